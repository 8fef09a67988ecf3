// pixbake_floor: the part of pixbake's work that no packer can skip, as the baseline of
// pixbake_bench. It decodes every image of a directory with SDL_image and converts it to the
// 32-bit pixels pixbake encodes from, with the same SDL calls, and does nothing else: no
// palette, no bit writing, no files written.
//
//   pixbake_floor DIR
//
// Entries whose names start with "." are skipped, as pixbake skips them. Prints one line with
// the number of images and pixels converted; exit status 0 when every entry was converted, 1
// otherwise.
#include <SDL.h>
#include <SDL_image.h>
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Decodes and converts one file; false when it cannot be loaded or converted.
bool convert(const std::string& path, long long& pixels) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) return false;
  SDL_Surface* converted =
      SDL_CreateRGBSurface(0, loaded->w, loaded->h, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
  bool ok = converted != nullptr && SDL_UpperBlit(loaded, nullptr, converted, nullptr) == 0;
  if (ok) pixels += static_cast<long long>(converted->w) * converted->h;
  SDL_FreeSurface(loaded);
  SDL_FreeSurface(converted);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: pixbake_floor DIR\n");
    return 2;
  }
  // Headless like pixbake: without this SDL 1.2 may pick a console driver that writes to stdout.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::printf("SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  DIR* dir = opendir(argv[1]);
  if (dir == nullptr) {
    std::printf("cannot open directory %s\n", argv[1]);
    SDL_Quit();
    return 1;
  }
  int images = 0, failed = 0;
  long long pixels = 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    if (convert(std::string(argv[1]) + "/" + entry->d_name, pixels))
      ++images;
    else
      ++failed;
  }
  closedir(dir);
  SDL_Quit();
  std::printf("%d images, %lld pixels converted, %d failed\n", images, pixels, failed);
  return failed == 0 ? 0 : 1;
}
