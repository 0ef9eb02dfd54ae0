/*
 * Holds a descriptor as a list of items and turns it into bytes and back. Serialize writes the
 * signature and then walks the items depth first, and Parse follows the same layout, so WriteItems
 * and ReadItems must change together. Reading checks each length before it touches the bytes and
 * reports the first problem as text. The code helpers at the end translate four-character codes
 * for messages and for the text form.
 */
#include "tools/host/Descriptor.h"

#include <cstdio>
#include <cstring>

namespace gm::filterhost {

namespace {

constexpr char kMagic[4] = {'G', 'M', 'D', '1'};

// Collects the output in one growing vector. Integers are split by shifts, low byte first, so the
// bytes do not depend on the byte order of the machine: 0x01020304 becomes 04 03 02 01.
class CWriter {
 public:
  void U8(uint8_t v) { mBytes.push_back(v); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) mBytes.push_back(uint8_t(v >> (8 * i)));
  }
  void F64(double v) {
    uint64_t bits;
    // Copies the bit pattern of the double, so the value comes back exactly, without rounding.
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) mBytes.push_back(uint8_t(bits >> (8 * i)));
  }
  void Bytes(const std::vector<uint8_t>& b) { mBytes.insert(mBytes.end(), b.begin(), b.end()); }
  std::vector<uint8_t> Take() { return std::move(mBytes); }

 private:
  std::vector<uint8_t> mBytes;
};

// A cursor over bytes it does not own, which must outlive it. mAt never passes mSize, so mSize -
// mAt cannot wrap, and a read that fails leaves the cursor where it was.
class CReader {
 public:
  CReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  bool U8(uint8_t& v) {
    if (mSize - mAt < 1) return false;
    v = mData[mAt++];
    return true;
  }
  bool U32(uint32_t& v) {
    if (mSize - mAt < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(mData[mAt + size_t(i)]) << (8 * i);
    mAt += 4;
    return true;
  }
  bool F64(double& v) {
    if (mSize - mAt < 8) return false;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(mData[mAt + size_t(i)]) << (8 * i);
    std::memcpy(&v, &bits, 8);
    mAt += 8;
    return true;
  }
  bool Bytes(size_t n, std::vector<uint8_t>& out) {
    // Comparing n with what is left, instead of adding it to mAt, keeps a huge length from
    // overflowing the test.
    if (mSize - mAt < n) return false;
    out.assign(mData + mAt, mData + mAt + n);
    mAt += n;
    return true;
  }
  size_t Left() const { return mSize - mAt; }
  size_t At() const { return mAt; }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mAt = 0;
};

void WriteItems(CWriter& w, const std::vector<CDescriptorItem>& items) {
  w.U32(uint32_t(items.size()));
  for (const CDescriptorItem& item : items) {
    w.U32(item.key);
    w.U32(item.type);
    switch (item.type) {
      // The cast keeps the two's complement bits, so -1 is written as four FF bytes and the cast
      // in ReadItems restores it.
      case kTypeInteger: w.U32(uint32_t(item.integer)); break;
      case kTypeFloat: w.F64(item.number); break;
      case kTypeUnitFloat:
        w.U32(item.code);
        w.F64(item.number);
        break;
      case kTypeBoolean: w.U8(item.integer != 0 ? 1 : 0); break;
      case kTypeEnumerated:
        w.U32(item.code);
        w.U32(item.value);
        break;
      case kTypeRawData:
        w.U32(uint32_t(item.data.size()));
        w.Bytes(item.data);
        break;
      case kTypeObject:
        w.U32(item.code);
        WriteItems(w, item.children);
        break;
      default: break;  // Put refuses other types
    }
  }
}

// Reads one list and calls itself for each object. On failure items may be partly filled, so the
// caller must discard it, as Parse does with its local descriptor.
bool ReadItems(CReader& r, std::vector<CDescriptorItem>& items, int32_t depth, std::string& error) {
  // The outermost list has depth 0, so sixteen nested objects pass and the seventeenth fails. This
  // also bounds the recursion on hostile nesting.
  if (depth > kMaxDescriptorDepth) {
    error = "objects nested deeper than " + std::to_string(kMaxDescriptorDepth) + " levels";
    return false;
  }
  uint32_t count = 0;
  if (!r.U32(count)) {
    error = "the item count is cut off";
    return false;
  }
  // Every item takes at least nine bytes, so a count beyond that is a lie.
  if (count > r.Left() / 9) {
    error = "an item count of " + std::to_string(count) + " does not fit the bytes left";
    return false;
  }
  items.clear();
  // Reserving only after the count check keeps the allocation in proportion to the input. Nine is
  // 4 bytes of key, 4 of type and 1 for a boolean, so with 20 bytes left a count of 2 passes and 3
  // fails.
  items.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    CDescriptorItem item;
    // Taken before the key is read, so messages point at the start of the item. Offsets count from
    // behind the signature: the first item of the outer list is at byte 4, after the count.
    const size_t at = r.At();
    bool ok = r.U32(item.key) && r.U32(item.type);
    uint32_t u = 0;
    uint8_t b = 0;
    if (ok) {
      switch (item.type) {
        case kTypeInteger:
          ok = r.U32(u);
          item.integer = int32_t(u);
          break;
        case kTypeFloat: ok = r.F64(item.number); break;
        case kTypeUnitFloat: ok = r.U32(item.code) && r.F64(item.number); break;
        case kTypeBoolean:
          ok = r.U8(b);
          item.integer = b != 0;
          break;
        case kTypeEnumerated: ok = r.U32(item.code) && r.U32(item.value); break;
        case kTypeRawData: ok = r.U32(u) && r.Bytes(u, item.data); break;
        case kTypeObject:
          if (!r.U32(item.code)) {
            ok = false;
            break;
          }
          // Returns at once because the nested call has already set the error; going on to the
          // check below would replace it with a less exact one.
          if (!ReadItems(r, item.children, depth + 1, error)) return false;
          break;
        default:
          error = "item " + std::to_string(i) + " at byte " + std::to_string(at) +
                  " has the unknown type " + CodeText(item.type);
          return false;
      }
    }
    if (!ok) {
      error = "item " + std::to_string(i) + " at byte " + std::to_string(at) + " is cut off";
      return false;
    }
    items.push_back(std::move(item));
  }
  return true;
}

}  // namespace

// Returns the first match. Parse does not merge equal keys, so a later duplicate stays in the list
// but is not found here. The pointer refers into mItems and can dangle once the list changes.
const CDescriptorItem* CDescriptor::Find(uint32_t key) const {
  for (const CDescriptorItem& item : mItems)
    if (item.key == key) return &item;
  return nullptr;
}

void CDescriptor::Put(CDescriptorItem item) {
  for (CDescriptorItem& existing : mItems) {
    if (existing.key == item.key) {
      existing = std::move(item);
      return;
    }
  }
  mItems.push_back(std::move(item));
}

void CDescriptor::PutInteger(uint32_t key, int32_t value) {
  CDescriptorItem item;
  item.key = key;
  item.type = kTypeInteger;
  item.integer = value;
  Put(std::move(item));
}

void CDescriptor::PutData(uint32_t key, const void* data, size_t length) {
  CDescriptorItem item;
  item.key = key;
  item.type = kTypeRawData;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Copies the bytes, so the caller may release its buffer after the call.
  item.data.assign(bytes, bytes + length);
  Put(std::move(item));
}

std::vector<uint8_t> CDescriptor::Serialize() const {
  CWriter w;
  for (char c : kMagic) w.U8(uint8_t(c));
  WriteItems(w, mItems);
  return w.Take();
}

bool CDescriptor::Parse(const uint8_t* data, size_t size, CDescriptor& out, std::string& error) {
  if (data == nullptr || size < 4 || std::memcmp(data, kMagic, 4) != 0) {
    error = "not a descriptor of this host (no GMD1 signature)";
    return false;
  }
  CReader r(data + 4, size - 4);
  // Parsing into a local leaves out untouched when anything fails.
  CDescriptor parsed;
  if (!ReadItems(r, parsed.mItems, 0, error)) return false;
  // Leftover bytes mean that the counts and the size disagree, so the whole input is refused.
  if (r.Left() != 0) {
    error = std::to_string(r.Left()) + " bytes follow the last item";
    return false;
  }
  out = std::move(parsed);
  return true;
}

// The first character is the highest byte: 0x6C6F6E67 gives 'long'. A quote or backslash inside
// the code also forces the hexadecimal form, which keeps the quoted form unambiguous.
std::string CodeText(uint32_t code) {
  char c[4];
  bool printable = true;
  for (int i = 0; i < 4; ++i) {
    c[i] = char((code >> (24 - 8 * i)) & 0xFF);
    // Bytes from 0x80 up fail one of the two range tests whether char is signed or not.
    if (c[i] < 0x20 || c[i] > 0x7E || c[i] == '\'' || c[i] == '\\') printable = false;
  }
  if (printable) {
    std::string text(6, '\'');
    std::memcpy(&text[1], c, 4);
    return text;
  }
  char hex[16];
  std::snprintf(hex, sizeof(hex), "0x%08X", unsigned(code));
  return hex;
}

// Four characters are tried before hexadecimal, so 0x12 is read as four characters and only the
// ten-character form as a number. On failure code may already have been overwritten.
bool ParseCode(const std::string& text, uint32_t& code) {
  std::string body = text;
  if (body.size() == 6 && body.front() == '\'' && body.back() == '\'') body = body.substr(1, 4);
  if (body.size() == 4) {
    code = 0;
    for (char ch : body) {
      if (ch < 0x20 || ch > 0x7E) return false;
      code = (code << 8) | uint8_t(ch);
    }
    return true;
  }
  if (text.size() == 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    code = 0;
    for (size_t i = 2; i < text.size(); ++i) {
      const char ch = text[i];
      uint32_t digit;
      if (ch >= '0' && ch <= '9') digit = uint32_t(ch - '0');
      else if (ch >= 'a' && ch <= 'f') digit = uint32_t(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F') digit = uint32_t(ch - 'A' + 10);
      else return false;
      code = (code << 4) | digit;
    }
    return true;
  }
  return false;
}

}  // namespace gm::filterhost
