// Reading the PiPL and terminology resources.
//
// CResourceReader is a cursor over the resource that never moves past its end: every
// read first checks that the bytes are there, and the first failed read records what
// was being read and at which offset, after which every read fails. The parsers read
// field by field and report that first failure.
#include "resources/PluginResourceReader.h"

#include <cstring>

#include "host/HostInterface.h"

namespace {

// Turns a four-character code into readable text for error messages, taking the most significant
// byte first. 0x6B696E64 gives 'kind', although its bytes stand reversed in the resource. Bytes
// outside printable ASCII become '?', so a damaged code cannot put control characters into a
// message.
std::string CodeText(uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = char((code >> shift) & 0xFF);
    text += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return "'" + text + "'";
}

// A failed read returns zero or empty text, so a parser may read several fields in a row and test
// Ok() once. Such a value must not be used as a count or length before that test. The reader
// borrows the bytes, which must outlive it.
class CResourceReader {
 public:
  CResourceReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  size_t Offset() const { return offset_; }
  // Cannot wrap below zero, because Bytes keeps offset_ at or below size_.
  size_t Remaining() const { return size_ - offset_; }

  // Records the first failure; later ones are consequences of it.
  bool Fail(const std::string& what) {
    // The offset is where the cursor stands: the start of a field that did not fit, or just past a
    // field whose value was refused. A wrong leading 16-bit word is therefore reported at offset
    // 2. The message is never empty, which Ok() relies on.
    if (error_.empty()) error_ = what + " at offset " + std::to_string(offset_);
    return false;
  }

  // All reads go through here. On success `at` points into the resource itself, without a copy; on
  // failure neither `at` nor the cursor moves. A count of zero succeeds even at the very end,
  // unless an earlier read failed.
  bool Bytes(size_t count, const char* what, const uint8_t*& at) {
    if (!Ok()) return false;
    // Compared with what is left rather than by adding to offset_, since a declared length near 4
    // GB could overflow that sum where size_t has 32 bits.
    if (count > Remaining()) {
      return Fail(std::string("truncated ") + what + " (" + std::to_string(count) +
                  " bytes needed, " + std::to_string(Remaining()) + " left)");
    }
    at = data_ + offset_;
    offset_ += count;
    return true;
  }
  uint8_t U8(const char* what) {
    const uint8_t* at = nullptr;
    return Bytes(1, what, at) ? at[0] : 0;
  }
  uint16_t U16(const char* what) {
    const uint8_t* at = nullptr;
    return Bytes(2, what, at) ? uint16_t(at[0] | (at[1] << 8)) : 0;
  }
  uint32_t U32(const char* what) {
    const uint8_t* at = nullptr;
    if (!Bytes(4, what, at)) return 0;
    // Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) |
           (uint32_t(at[3]) << 24);
  }
  std::string PascalText(const char* what) {
    // If the length byte cannot be read, length is 0 and the Bytes call below still fails because
    // the error is already recorded. An empty result is thus either an empty text or a failure,
    // and Ok() tells which.
    const uint8_t length = U8(what);
    const uint8_t* at = nullptr;
    if (!Bytes(length, what, at)) return {};
    return std::string(reinterpret_cast<const char*>(at), length);
  }
  // Refuses a count whose items, at `minItemSize` bytes each, cannot all be there,
  // before anything is reserved for them.
  bool CountFits(uint32_t count, size_t minItemSize, const char* what) {
    if (!Ok()) return false;
    // Divides instead of multiplying, so a huge count cannot overflow. With 30 bytes left and
    // items of at least 16, 30 / 16 = 1, and a count of 2 is refused. This is only a lower bound:
    // the reads of the items still check their own sizes. minItemSize must not be zero.
    if (count > Remaining() / minItemSize) {
      return Fail(std::string(what) + " count " + std::to_string(count) +
                  " exceeds the resource's size");
    }
    return true;
  }
  // Also false after any earlier failure, so this one call at the end of a parse covers everything
  // read before it.
  bool AtEnd(const char* what) {
    if (!Ok()) return false;
    if (Remaining() != 0) {
      return Fail(std::to_string(Remaining()) + " unexpected bytes after the " + what);
    }
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
  std::string error_;
};

// ---- PiPL ---------------------------------------------------------------------------

constexpr size_t kPiplPropertyHeaderSize = 16;

// The four header reads need no checks of their own: if one fails, length is 0 or meaningless only
// together with a recorded error, and the Bytes call for the data then fails.
bool ReadPiplProperty(CResourceReader& r, CPiplProperty& p) {
  p.vendor = r.U32("property vendor");
  p.key = r.U32("property key");
  p.id = int32_t(r.U32("property id"));
  const uint32_t length = r.U32("property length");
  const uint8_t* at = nullptr;
  if (!r.Bytes(length, "property data", at)) return false;
  p.data.assign(at, at + length);
  // Data is padded to a multiple of 4; a length that leaves the padding out still
  // finds the next property.
  const size_t padding = (4 - length % 4) % 4;
  // A length of 13 gives (4 - 1) % 4 = 3 bytes to skip, and 16 gives none. Skipped bytes are not
  // added to p.data and their values are not checked, but they must be there, even after the last
  // property.
  return r.Bytes(padding, "property padding", at);
}

// Returns false so that a decoder can report and leave in one statement. Decoding starts after the
// reader has finished, so the message names the property instead of an offset.
bool DecodeFail(const CPiplProperty& p, const char* problem, std::string& error) {
  error = std::string("property ").append(CodeText(p.key)).append(": ").append(problem);
  return false;
}

// Does no bounds check: the caller must have made sure of four bytes.
uint32_t LoadU32(const uint8_t* at) {
  return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) |
         (uint32_t(at[3]) << 24);
}

// Bytes after the first four are ignored, and `out` keeps its value on failure.
bool DecodeU32(const CPiplProperty& p, uint32_t& out, std::string& error) {
  if (p.data.size() < 4) return DecodeFail(p, "shorter than 4 bytes", error);
  out = LoadU32(p.data.data());
  return true;
}

bool DecodePascalText(const CPiplProperty& p, std::string& out, std::string& error) {
  if (p.data.empty()) return DecodeFail(p, "no length byte", error);
  const size_t length = p.data[0];
  // The subtraction cannot wrap, as empty data was refused above. Of 12 bytes, at most 11 can be
  // text; whatever follows the text is taken as padding.
  if (length > p.data.size() - 1) return DecodeFail(p, "text longer than its data", error);
  out.assign(reinterpret_cast<const char*>(p.data.data()) + 1, length);
  return true;
}

// `from` may equal the data's size, which counts as a missing terminator, but must not exceed it.
// The search stops at the end of the data, and bytes after the first zero are ignored.
bool DecodeCText(const CPiplProperty& p, size_t from, std::string& out, std::string& error) {
  const uint8_t* begin = p.data.data() + from;
  const void* end = from < p.data.size() ? std::memchr(begin, 0, p.data.size() - from) : nullptr;
  if (end == nullptr) return DecodeFail(p, "text without a terminating zero", error);
  out.assign(reinterpret_cast<const char*>(begin), static_cast<const uint8_t*>(end) - begin);
  return true;
}

constexpr size_t kScopeOffset = 14;  // version, class, event, terminology id

bool DecodeScripting(const CPiplProperty& p, CPiplInfo& out, std::string& error) {
  // Exactly 14 bytes pass this test, but DecodeCText then refuses them, since even an empty scope
  // needs its zero byte.
  if (p.data.size() < kScopeOffset) return DecodeFail(p, "shorter than 14 bytes", error);
  const uint8_t* d = p.data.data();
  out.hstmVersion = int32_t(LoadU32(d));
  out.hstmClass = LoadU32(d + 4);
  out.hstmEvent = LoadU32(d + 8);
  out.terminologyId = int16_t(d[12] | (d[13] << 8));
  return DecodeCText(p, kScopeOffset, out.scope, error);
}

// Other vendors' properties and unknown keys are accepted undecoded and stay in the properties
// list. If a key occurs twice, the decoded field holds the last one, while CPiplInfo::Find returns
// the first.
bool DecodePiplProperty(const CPiplProperty& p, CPiplInfo& out, std::string& error) {
  using gm::host::FourCC;
  if (p.vendor != gm::host::kPhotoshopSignature) return true;
  switch (p.key) {
    case FourCC("kind"): return DecodeU32(p, out.kind, error);
    case FourCC("name"): return DecodePascalText(p, out.name, error);
    case FourCC("catg"): return DecodePascalText(p, out.category, error);
    case FourCC("vers"): return DecodeU32(p, out.version, error);
    case FourCC("wx86"): return DecodeCText(p, 0, out.entryPoint, error);
    case FourCC("mode"): out.modes = p.data; return true;
    case FourCC("hstm"): return DecodeScripting(p, out, error);
    case FourCC("enbl"): return DecodeCText(p, 0, out.enableCondition, error);
    case FourCC("flly"): out.flly = p.data; return true;
    case FourCC("fici"): out.fici = p.data; return true;
    default: return true;
  }
}

// ---- Terminology ----------------------------------------------------------------------

// The smallest encodings, used to refuse counts that cannot fit before reserving.
constexpr size_t kMinParameterSize = 1 + 4 + 4 + 1 + 2;
// The type and the value count; an enumeration without values is valid.
constexpr size_t kMinEnumerationSize = 4 + 2;
// An empty text still takes its length byte, hence each 1 in these sums.
constexpr size_t kMinEnumValueSize = 1 + 4 + 1;
constexpr size_t kMinClassSize = 1 + 4 + 1 + 2 + 2;
constexpr size_t kMinComparisonSize = 1 + 4 + 1;

void ReadTermParameter(CResourceReader& r, CTermParameter& p) {
  p.name = r.PascalText("parameter name");
  p.key = r.U32("parameter key");
  p.type = r.U32("parameter type");
  p.description = r.PascalText("parameter description");
  p.flags = r.U16("parameter flags");
}

bool ReadTermEnumeration(CResourceReader& r, CTermEnumeration& e) {
  e.type = r.U32("enumeration type");
  const uint16_t count = r.U16("enumeration value count");
  // Also fails when the count itself could not be read, so the resize below works only with a
  // count the remaining bytes could hold.
  if (!r.CountFits(count, kMinEnumValueSize, "enumeration value")) return false;
  e.values.resize(count);
  for (CTermEnumValue& v : e.values) {
    v.name = r.PascalText("enumeration value name");
    v.code = r.U32("enumeration value code");
    v.description = r.PascalText("enumeration value description");
  }
  return r.Ok();
}

// A class: name, id, description, properties (name, id, type, description, flags) and
// elements (type and a list of key forms).
bool SkipTermClass(CResourceReader& r) {
  // The results are dropped; the reads only move the cursor, because the texts make a class's size
  // variable.
  r.PascalText("class name");
  r.U32("class id");
  r.PascalText("class description");
  const uint16_t properties = r.U16("class property count");
  // Testing Ok() ends the loop at the first failure. The count needs no check beforehand, as
  // nothing is reserved for it.
  for (uint32_t i = 0; i < properties && r.Ok(); ++i) {
    CTermParameter ignored;
    ReadTermParameter(r, ignored);
  }
  const uint16_t elements = r.U16("class element count");
  for (uint32_t i = 0; i < elements && r.Ok(); ++i) {
    r.U32("element type");
    const uint16_t keyForms = r.U16("element key form count");
    const uint8_t* at = nullptr;
    r.Bytes(size_t(keyForms) * 4, "element key forms", at);
  }
  return r.Ok();
}

bool SkipTermComparison(CResourceReader& r) {
  r.PascalText("comparison name");
  r.U32("comparison id");
  r.PascalText("comparison description");
  return r.Ok();
}

bool ReadTermHeader(CResourceReader& r, CTerminologyInfo& out) {
  out.reserved = r.U16("reserved word");
  if (r.Ok() && out.reserved != 1) return r.Fail("reserved word is not 1");
  out.versionMajor = r.U8("major version");
  out.versionMinor = r.U8("minor version");
  out.language = int16_t(r.U16("language"));
  out.script = int16_t(r.U16("script"));
  const uint16_t suites = r.U16("suite count");
  // The fields that follow are read once, without a loop, so any other count would shift every
  // later read.
  if (r.Ok() && suites != 1) return r.Fail(std::to_string(suites) + " suites instead of one");
  out.suiteName = r.PascalText("suite name");
  out.suiteDescription = r.PascalText("suite description");
  out.suiteId = r.U32("suite id");
  out.suiteLevel = int16_t(r.U16("suite level"));
  out.suiteVersion = int16_t(r.U16("suite version"));
  const uint16_t events = r.U16("event count");
  if (r.Ok() && events != 1) return r.Fail(std::to_string(events) + " events instead of one");
  return r.Ok();
}

bool ReadTermEvent(CResourceReader& r, CTerminologyInfo& out) {
  out.eventName = r.PascalText("event name");
  out.eventDescription = r.PascalText("event description");
  out.eventClass = r.U32("event class");
  out.eventId = r.U32("event id");
  out.replyType = r.U32("reply type");
  out.replyDescription = r.PascalText("reply description");
  out.replyFlags = r.U16("reply flags");
  out.directType = r.U32("direct parameter type");
  out.directDescription = r.PascalText("direct parameter description");
  out.directFlags = r.U16("direct parameter flags");
  const uint16_t count = r.U16("parameter count");
  // A parameter takes at least 12 bytes, so 100 bytes left allow no more than 8.
  if (!r.CountFits(count, kMinParameterSize, "parameter")) return false;
  out.parameters.resize(count);
  for (CTermParameter& p : out.parameters) ReadTermParameter(r, p);
  return r.Ok();
}

// Continues right after the event's parameters. Classes and comparison operators must be walked
// one by one, although only their counts are kept, because the enumerations begin where they end.
bool ReadTermSuiteTail(CResourceReader& r, CTerminologyInfo& out) {
  out.classCount = r.U16("class count");
  if (!r.CountFits(out.classCount, kMinClassSize, "class")) return false;
  for (uint32_t i = 0; i < out.classCount; ++i) {
    if (!SkipTermClass(r)) return false;
  }
  out.comparisonCount = r.U16("comparison operator count");
  if (!r.CountFits(out.comparisonCount, kMinComparisonSize, "comparison operator")) {
    return false;
  }
  for (uint32_t i = 0; i < out.comparisonCount; ++i) {
    if (!SkipTermComparison(r)) return false;
  }
  const uint16_t count = r.U16("enumeration count");
  if (!r.CountFits(count, kMinEnumerationSize, "enumeration")) return false;
  out.enumerations.resize(count);
  for (CTermEnumeration& e : out.enumerations) {
    if (!ReadTermEnumeration(r, e)) return false;
  }
  return r.Ok();
}

}  // namespace

// The pointer leads into `properties` and is valid only while that vector is unchanged.
const CPiplProperty* CPiplInfo::Find(uint32_t key) const {
  for (const CPiplProperty& p : properties) {
    if (p.vendor == gm::host::kPhotoshopSignature && p.key == key) return &p;
  }
  return nullptr;
}

// Works in two passes: the first splits the resource into properties and checks that they fill it
// exactly, the second decodes the known ones. `error` is written only on failure.
bool ParsePipl(const uint8_t* data, size_t size, CPiplInfo& out, std::string& error) {
  out = CPiplInfo();
  CResourceReader r(data, size);
  out.reserved = int16_t(r.U16("reserved word"));
  // No return is needed here: once a failure is recorded, the later reads and CountFits fail too,
  // and AtEnd below reports it.
  if (r.Ok() && out.reserved != 1) r.Fail("reserved word is not 1");
  out.listVersion = int32_t(r.U32("list version"));
  if (r.Ok() && out.listVersion != 0) {
    r.Fail(std::string("unknown list version ").append(std::to_string(out.listVersion)));
  }
  const uint32_t count = r.U32("property count");
  if (r.CountFits(count, kPiplPropertyHeaderSize, "property")) {
    out.properties.resize(count);
    for (CPiplProperty& p : out.properties) {
      // The reader holds the reason, so leaving the loop is enough.
      if (!ReadPiplProperty(r, p)) break;
    }
  }
  if (!r.AtEnd("last property")) {
    error = "PiPL: " + r.Error();
    return false;
  }
  for (const CPiplProperty& p : out.properties) {
    if (!DecodePiplProperty(p, out, error)) {
      error = "PiPL: " + error;
      return false;
    }
  }
  return true;
}

// Takes the type code of a parameter to find its choices; a plain type such as 'long' normally
// gives null.
const CTermEnumeration* CTerminologyInfo::FindEnumeration(uint32_t type) const {
  for (const CTermEnumeration& e : enumerations) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

bool ParseTerminology(const uint8_t* data, size_t size, CTerminologyInfo& out,
                      std::string& error) {
  out = CTerminologyInfo();
  CResourceReader r(data, size);
  // The order is that of the resource, each step starting where the one before stopped; the first
  // false skips the rest and leaves its message in the reader.
  const bool read = ReadTermHeader(r, out) && ReadTermEvent(r, out) &&
                    ReadTermSuiteTail(r, out) && r.AtEnd("last enumeration");
  if (!read) {
    error = "terminology: " + r.Error();
    return false;
  }
  return true;
}
