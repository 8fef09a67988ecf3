// Feeds arbitrary bytes to pixview's archive reader as a whole archive: every entry's record is
// read as the game reads it, and every readable one is drawn, alone and on a small sheet.
#include "pixbake/archive.h"
#include "pixbake/pixview_sheet.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using pixbake::Archive;
using pixbake::ArchiveError;
using pixbake::DecodedSprite;

// Sheets beyond this are only laid out: drawing them would measure memory bandwidth, not the
// reader.
constexpr long long DRAWN_PIXELS = 1 << 18;

void check(const DecodedSprite& s) {
  const std::vector<pixbake::Pixel> picture = pixbake::spritePicture(s);
  if (!s.unreadable.empty()) {
    if (!picture.empty()) std::abort();
    return;
  }
  // A readable record's sizes are the game's: every run inside the picture.
  if (s.width < 1 || s.height < 1 || s.firstColumn > s.lastColumn || s.lastColumn >= s.width) {
    std::abort();
  }
  if (picture.size() != static_cast<std::size_t>(s.width) * s.height) std::abort();
  for (const pixbake::DecodedColumn& c : s.columns) {
    if (c.runLength < 1 || c.startRow + c.runLength > s.height) std::abort();
    if (c.indices.size() != static_cast<std::size_t>(c.runLength)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Archive archive;
  std::vector<DecodedSprite> sprites;
  try {
    archive = pixbake::readArchive(std::string(reinterpret_cast<const char*>(data), size));
    for (std::size_t e = 0; e < archive.head.size(); ++e) {
      if (pixbake::recordEnd(archive, e) > archive.data.size()) std::abort();
      sprites.push_back(pixbake::readSprite(archive, e));
      check(sprites.back());
    }
  } catch (const ArchiveError&) {
    return 0;
  }
  std::vector<pixbake::SheetItem> items;
  for (std::size_t e = 0; e < sprites.size(); ++e) {
    items.push_back({std::to_string(archive.head[e].id),
                     sprites[e].unreadable.empty() ? &sprites[e] : nullptr});
  }
  const pixbake::SheetLayout layout = pixbake::sheetLayout(items, 1);
  if (layout.width * layout.height <= DRAWN_PIXELS) {
    const pixbake::Canvas sheet = pixbake::drawSheet(items, layout, 1);
    if (sheet.width != layout.width || sheet.height != layout.height) std::abort();
  }
  return 0;
}
