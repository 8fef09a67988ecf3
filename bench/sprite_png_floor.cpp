// sprite_png_floor: the baseline of sprite_size_bench. It decodes every PNG of a directory to
// 8-bit RGBA pixels with libpng's own simplified reader and does nothing else: the least any
// program that starts from these files has to do.
//
//   sprite_png_floor DIR
//
// Entries whose names start with "." are skipped, as pixbake skips them. Prints one line with
// the number of images and pixels decoded; exit status 0 when every entry was decoded, 1
// otherwise, 2 for a wrong command line.
#include <dirent.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Decodes one file into `pixels`; false when libpng cannot read it.
bool decode(const std::string& path, std::vector<png_byte>& pixels, long long& count) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  count += static_cast<long long>(image.width) * image.height;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: sprite_png_floor DIR\n");
    return 2;
  }
  DIR* dir = opendir(argv[1]);
  if (dir == nullptr) {
    std::printf("cannot open directory %s\n", argv[1]);
    return 1;
  }
  int images = 0, failed = 0;
  long long pixels = 0;
  std::vector<png_byte> buffer;  // reused: the images are small
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    if (decode(std::string(argv[1]) + "/" + entry->d_name, buffer, pixels))
      ++images;
    else
      ++failed;
  }
  closedir(dir);
  std::printf("%d images, %lld pixels decoded, %d failed\n", images, pixels, failed);
  return failed == 0 ? 0 : 1;
}
