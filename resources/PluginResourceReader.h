// A reader of the two resources through which a host learns what a filter module is
// before it calls it: the plug-in property list (PiPL) and the scripting terminology
// ('AETE'), both in their Windows layouts: little-endian integers, four-character codes
// stored as little-endian 32-bit integers.
//
// The bytes come from outside (a module's resources), so every read is bounds-checked:
// a truncated, oversized or inconsistent resource is refused with a message that says
// what and where, and nothing past `size` is ever read. Portable code; the emulated
// host and the tests share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Plug-in property list --------------------------------------------------------

struct CPiplProperty {
  uint32_t vendor = 0;  // '8BIM' for the host's own properties
  uint32_t key = 0;
  int32_t id = 0;
  std::vector<uint8_t> data;  // the declared length, padding included when declared
};

struct CPiplInfo {
  std::vector<CPiplProperty> properties;  // in file order
  int16_t reserved = 0;                   // the leading 16-bit word, always 1
  int32_t listVersion = 0;                // the list's version, always 0

  // Decoded from the '8BIM' properties when present; left at the defaults otherwise.
  uint32_t kind = 0;        // 'kind'
  std::string name;         // 'name' (menu name)
  std::string category;     // 'catg' (menu category)
  uint32_t version = 0;     // 'vers' (interface version, 0x00040000 for 4.0)
  std::string entryPoint;   // 'wx86'
  std::vector<uint8_t> modes;  // 'mode' bytes
  int32_t hstmVersion = 0;  // 'hstm': scripting registration
  uint32_t hstmClass = 0, hstmEvent = 0;
  int16_t terminologyId = 0;
  std::string scope;
  std::string enableCondition;  // 'enbl'
  std::vector<uint8_t> flly, fici;  // filter flags and filter-case information

  // The first '8BIM' property with this key, or null.
  const CPiplProperty* Find(uint32_t key) const;
};

// Parses a whole PiPL resource. On failure `out` is unspecified and `error` says why.
bool ParsePipl(const uint8_t* data, size_t size, CPiplInfo& out, std::string& error);

// ---- Scripting terminology ---------------------------------------------------------

struct CTermParameter {
  std::string name;
  uint32_t key = 0, type = 0;
  std::string description;
  uint16_t flags = 0;
};

struct CTermEnumValue {
  std::string name;
  uint32_t code = 0;
  std::string description;
};

struct CTermEnumeration {
  uint32_t type = 0;
  std::vector<CTermEnumValue> values;
};

// A filter's terminology: one suite with one event, whose parameters and the suite's
// enumerations are what a host offers for scripting.
struct CTerminologyInfo {
  // Header.
  uint16_t reserved = 0;  // the leading 16-bit word, always 1
  uint8_t versionMajor = 0, versionMinor = 0;
  int16_t language = 0, script = 0;

  // The suite.
  std::string suiteName, suiteDescription;
  uint32_t suiteId = 0;
  int16_t suiteLevel = 0, suiteVersion = 0;

  // Its event.
  std::string eventName, eventDescription;
  uint32_t eventClass = 0, eventId = 0;
  uint32_t replyType = 0;
  std::string replyDescription;
  uint16_t replyFlags = 0;
  uint32_t directType = 0;
  std::string directDescription;
  uint16_t directFlags = 0;

  std::vector<CTermParameter> parameters;
  uint16_t classCount = 0, comparisonCount = 0;  // skipped over, not decoded
  std::vector<CTermEnumeration> enumerations;

  // The enumeration of this type, or null.
  const CTermEnumeration* FindEnumeration(uint32_t type) const;
};

// Parses a whole terminology resource with exactly one suite holding exactly one event.
// On failure `out` is unspecified and `error` says why.
bool ParseTerminology(const uint8_t* data, size_t size, CTerminologyInfo& out, std::string& error);
