// Writes the module's cursors and bitmaps as the files grainmend.rc compiles, and the
// resource statements that name them: ArtGenerator OUT-DIR [CONTACT-SHEET.png].
// Runs on the build machine. The files are named by id: cursor-128.cur, bitmap-2004.bmp;
// the statements go to OUT-DIR/grainmend-art.rc.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "resources/ArtFiles.h"
#include "resources/BitmapArt.h"
#include "resources/ContactSheet.h"
#include "resources/CursorArt.h"

namespace {

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: ArtGenerator OUT-DIR [CONTACT-SHEET.png]\n");
    return 2;
  }
  try {
    const std::string dir = argv[1];
    const std::vector<CCursorArt> cursors = BuildCursors();
    const std::vector<CBitmapArt> bitmaps = BuildBitmaps();
    std::string script = "// Written by ArtGenerator: the cursors and bitmaps of the module.\n";
    for (const CCursorArt& cursor : cursors) {
      const std::string name = "cursor-" + std::to_string(cursor.id) + ".cur";
      WriteFile(dir + "/" + name, EncodeCursorFile(cursor));
      script += std::to_string(cursor.id) + " CURSOR \"" + name + "\"\n";
    }
    for (const CBitmapArt& bitmap : bitmaps) {
      const std::string name = "bitmap-" + std::to_string(bitmap.id) + ".bmp";
      WriteFile(dir + "/" + name, EncodeBitmapFile(bitmap.image));
      script += std::to_string(bitmap.id) + " BITMAP \"" + name + "\"\n";
    }
    WriteFile(dir + "/grainmend-art.rc", Bytes(script));
    if (argc == 3) WriteFile(argv[2], EncodePng(BuildContactSheet(cursors, bitmaps)));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ArtGenerator: %s\n", e.what());
    return 1;
  }
}
