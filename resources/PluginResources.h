// The module's two host resources, the plug-in property list (PiPL) and the scripting
// terminology, each described by one table and turned into the bytes of its Windows
// layout by a builder. The build runs ResourceGenerator, which writes those bytes into
// the files that grainmend.rc compiles into the module; nothing reads the tables at run
// time.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Both resources carry this id and US English.
inline constexpr int16_t kPluginResourceId = 16001;
inline constexpr uint16_t kPluginResourceLanguage = 1033;

// ---- Plug-in property list ----------------------------------------------------------

// How a property's value becomes its data.
enum class EPiplForm : uint8_t {
  kCode,         // a four-character code
  kInt32,        // a 32-bit integer
  kPascalText,   // one length byte, then the text
  kCText,        // the text and a terminating zero
  kBytes,        // the bytes as they stand
  kScripting,    // the scripting registration (see CPiplScripting)
};

struct CPiplPropertyDef {
  uint32_t key;
  EPiplForm form;
  uint32_t number;                 // kCode, kInt32
  std::string_view text;           // kPascalText, kCText
  std::span<const uint8_t> bytes;  // kBytes
  // The data's length with its zero padding; 0 for the value's own length rounded up
  // to a multiple of 4.
  uint32_t paddedSize;
};

// What 'hstm' registers: the event that scripting records for this filter.
struct CPiplScripting {
  int32_t version;
  uint32_t eventClass;
  uint32_t eventId;
  int16_t terminologyId;
  std::string_view scope;
};

std::span<const CPiplPropertyDef> GetPiplProperties();
const CPiplScripting& GetPiplScripting();

std::vector<uint8_t> BuildPipl();

// ---- Scripting terminology ----------------------------------------------------------

struct CTermSuiteDef {
  uint8_t versionMajor, versionMinor;
  int16_t language, script;
  std::string_view suiteName, suiteDescription;
  uint32_t suiteId;
  int16_t suiteLevel, suiteVersion;
  std::string_view eventName, eventDescription;
  uint32_t eventClass, eventId;
  uint32_t replyType;
  std::string_view replyDescription;
  uint16_t replyFlags;
  uint32_t directType;
  std::string_view directDescription;
  uint16_t directFlags;
};

struct CTermParameterDef {
  std::string_view name;
  uint32_t key, type;
  std::string_view description;
  uint16_t flags;
};

// A value's name doubles as its description.
struct CTermEnumValueDef {
  std::string_view name;
  uint32_t code;
};

struct CTermEnumerationDef {
  uint32_t type;
  std::span<const CTermEnumValueDef> values;
};

const CTermSuiteDef& GetTerminologySuite();
std::span<const CTermParameterDef> GetTerminologyParameters();
std::span<const CTermEnumerationDef> GetTerminologyEnumerations();

std::vector<uint8_t> BuildTerminology();
