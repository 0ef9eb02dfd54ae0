/*
 * Loads a PE32 file into memory and collects the names it exports, the DLLs it imports and the
 * size of its delay-load directory. The headers must be read first: they yield the section list,
 * through which the later steps turn the loader's relative addresses into file offsets. Each step
 * reports failure by returning false with a message, and the first failure ends the read. The
 * output may then hold the names gathered so far.
 */
#include "win32/PeFile.h"

#include <fstream>
#include <iterator>

namespace {

// Offsets of the PE32 headers' fields used here.
constexpr size_t kDosNewHeaderOffset = 0x3C;
// The header fields lie 4 bytes further on than in the COFF header itself, because the signature
// is counted: 2 + 4 = 6 here.
constexpr size_t kCoffSectionCount = 6;        // from the "PE\0\0" signature
constexpr size_t kCoffOptionalSize = 20;
constexpr size_t kOptionalHeader = 24;
constexpr uint16_t kPe32Magic = 0x10B;
// Holds for PE32 only. The 64-bit format has its directories at 112, so the magic is checked
// before this offset is used.
constexpr size_t kDataDirectories = 96;        // from the optional header
constexpr size_t kExportDirectory = 0, kImportDirectory = 1, kDelayImportDirectory = 13;
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kImportDescriptorSize = 20;

// Bounds-checked, little-endian access to the file's bytes. A read that does not fit returns false
// and leaves its output unchanged.
class CImage {
 public:
  explicit CImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  bool U16(size_t at, uint16_t& v) const {
    // The first test keeps the subtraction from wrapping. In a 10-byte file, 8 passes, 9 has one
    // byte left and fails, and 11 stops at the first test.
    if (at > bytes_.size() || bytes_.size() - at < 2) return false;
    v = uint16_t(bytes_[at] | (bytes_[at + 1] << 8));
    return true;
  }
  bool U32(size_t at, uint32_t& v) const {
    uint16_t lo = 0, hi = 0;
    if (!U16(at, lo) || !U16(at + 2, hi)) return false;
    v = lo | (uint32_t(hi) << 16);
    return true;
  }
  // Fails when the file ends before a terminating zero, or when the start already lies past the
  // end.
  bool Text(size_t at, std::string& v) const {
    for (size_t i = at; i < bytes_.size(); ++i) {
      if (bytes_[i] == 0) {
        v.assign(bytes_.begin() + ptrdiff_t(at), bytes_.begin() + ptrdiff_t(i));
        return true;
      }
    }
    return false;
  }

  struct Section {
    uint32_t address, size, fileOffset;
  };
  std::vector<Section> sections;

  // The file offset of a relative virtual address, through the section that holds it.
  bool FileOffset(uint32_t rva, size_t& at) const {
    for (const Section& s : sections) {
      // Comparing the difference avoids overflow in address + size. With address 0x1000, size
      // 0x200 and file offset 0x400, the address 0x1010 gives 0x410, and 0x1200 is outside.
      if (rva >= s.address && rva - s.address < s.size) {
        // The offset may still lie past the end of the file; the read that follows checks that.
        at = size_t(s.fileOffset) + (rva - s.address);
        return true;
      }
    }
    return false;
  }
  bool TextAt(uint32_t rva, std::string& v) const {
    size_t at = 0;
    return FileOffset(rva, at) && Text(at, v);
  }

 private:
  std::vector<uint8_t> bytes_;
};

bool Fail(std::string& error, const std::string& what) {
  error = what;
  return false;
}

bool ReadHeaders(CImage& image, size_t& directories, std::string& error) {
  uint32_t pe = 0, signature = 0;
  uint16_t sectionCount = 0, optionalSize = 0, magic = 0;
  // The bytes P, E, 0, 0 read as a little-endian number give 0x4550.
  if (!image.U32(kDosNewHeaderOffset, pe) || !image.U32(pe, signature) || signature != 0x4550) {
    return Fail(error, "no PE signature");
  }
  if (!image.U16(pe + kCoffSectionCount, sectionCount) ||
      !image.U16(pe + kCoffOptionalSize, optionalSize) ||
      !image.U16(pe + kOptionalHeader, magic) || magic != kPe32Magic) {
    return Fail(error, "not a PE32 image");
  }
  directories = pe + kOptionalHeader + kDataDirectories;
  // The table follows the optional header, whose length the file states. With pe at 0x80 and a
  // length of 224 it starts at 0x178.
  const size_t sectionTable = pe + kOptionalHeader + optionalSize;
  for (size_t i = 0; i < sectionCount; ++i) {
    const size_t at = sectionTable + i * kSectionHeaderSize;
    CImage::Section s{};
    uint32_t virtualSize = 0, rawSize = 0;
    if (!image.U32(at + 8, virtualSize) || !image.U32(at + 12, s.address) ||
        !image.U32(at + 16, rawSize) || !image.U32(at + 20, s.fileOffset)) {
      return Fail(error, "truncated section table");
    }
    // Only bytes present in the file can be read. Virtual 0x3000 with raw 0x200 gives 0x200, as
    // the rest is zero-filled in memory; virtual 0x1234 with raw 0x1400 gives 0x1234, as the rest
    // is padding.
    s.size = (virtualSize != 0 && virtualSize < rawSize) ? virtualSize : rawSize;
    image.sections.push_back(s);
  }
  return true;
}

bool ReadDirectory(const CImage& image, size_t directories, size_t index, uint32_t& rva,
                   uint32_t& size) {
  return image.U32(directories + index * 8, rva) && image.U32(directories + index * 8 + 4, size);
}

bool ReadExports(const CImage& image, size_t directories, CPeTables& out, std::string& error) {
  uint32_t rva = 0, size = 0;
  if (!ReadDirectory(image, directories, kExportDirectory, rva, size)) {
    return Fail(error, "truncated data directories");
  }
  // A module without exports is valid and leaves the list empty.
  if (size == 0) return true;
  size_t at = 0;
  uint32_t nameCount = 0, names = 0;
  if (!image.FileOffset(rva, at) || !image.U32(at + 24, nameCount) || !image.U32(at + 32, names)) {
    return Fail(error, "bad export directory");
  }
  size_t table = 0;
  // With no names the table's address may be zero, so it is not looked up. Exports by ordinal
  // alone do not appear in the list.
  if (nameCount != 0 && !image.FileOffset(names, table)) return Fail(error, "bad export names");
  for (uint32_t i = 0; i < nameCount; ++i) {
    uint32_t nameRva = 0;
    std::string name;
    if (!image.U32(table + i * 4, nameRva) || !image.TextAt(nameRva, name)) {
      return Fail(error, "bad export name");
    }
    out.exportNames.push_back(name);
  }
  return true;
}

bool ReadImports(const CImage& image, size_t directories, CPeTables& out, std::string& error) {
  uint32_t rva = 0, size = 0;
  if (!ReadDirectory(image, directories, kImportDirectory, rva, size)) {
    return Fail(error, "truncated data directories");
  }
  if (size == 0) return true;
  size_t at = 0;
  if (!image.FileOffset(rva, at)) return Fail(error, "bad import directory");
  // The list ends at an empty descriptor, not at the directory's size. Without one, the reads fail
  // at the end of the file at the latest, which ends the loop.
  for (;; at += kImportDescriptorSize) {
    uint32_t lookup = 0, nameRva = 0, thunks = 0;
    if (!image.U32(at, lookup) || !image.U32(at + 12, nameRva) || !image.U32(at + 16, thunks)) {
      return Fail(error, "truncated import directory");
    }
    // All three fields must be zero, since a descriptor may lack the lookup table and still name a
    // DLL.
    if (lookup == 0 && nameRva == 0 && thunks == 0) return true;
    std::string name;
    if (!image.TextAt(nameRva, name)) return Fail(error, "bad import name");
    out.importDlls.push_back(name);
  }
}

}  // namespace

bool ReadPeTables(const std::string& path, CPeTables& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Fail(error, "cannot open " + path);
  CImage image(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
  size_t directories = 0;
  uint32_t delayRva = 0;
  // Clears results of an earlier call, but only after the file has opened; a failed open leaves
  // out as it was.
  out = CPeTables();
  return ReadHeaders(image, directories, error) && ReadExports(image, directories, out, error) &&
         ReadImports(image, directories, out, error) &&
         (ReadDirectory(image, directories, kDelayImportDirectory, delayRva, out.delayImportSize) ||
          Fail(error, "truncated data directories"));
}
