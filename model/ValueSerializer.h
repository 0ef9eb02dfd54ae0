// Writes one value as an XML/RDF element and reads it back.
//
// A value is written as a sequence of "index,value" items, one per entry of its value
// map in ascending index order:
//   <gms:VM_id>
//   <rdf:Seq>
//   <rdf:_1>-1,70</rdf:_1>
//   </rdf:Seq>
//   </gms:VM_id>
// The reader also takes the older single-value forms <gms:V_id>70</gms:V_id> and
// <gms:KEY>70</gms:KEY> (the definition's key); the sequence, read last, wins. Values
// are clamped into the definition's range, and a value whose definition is not
// multi-index keeps only its plain value.
// [host thread]
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Value.h"
#include "model/ValueData.h"

class CValueSerializer {
 public:
  CValueSerializer() = default;
  CValueSerializer(CValueData* value, const CValue* definition)
      : mValue(value), mDefinition(definition) {}

  // Neither pointer is owned; for a CValue the value and the definition are the same
  // object.
  CValueData* GetValue() const { return mValue; }
  void SetValue(CValueData* value) { mValue = value; }
  const CValue* GetDefinition() const { return mDefinition; }
  void SetDefinition(const CValue* definition) { mDefinition = definition; }

  // Appends the value's element; nothing for a value without entries. The definition
  // is not needed, and the list map is not written.
  void Write(std::string& out) const;
  // Write for a value on its own.
  static void WriteElement(const CValueData& value, std::string& out);
  // Reads the value's element from the text; needs the value and its definition.
  // True when the text held it; otherwise the value is left as it was.
  bool Read(std::string_view text) const;

 private:
  bool ReadSingleValue(std::string_view text, const std::string& id) const;
  bool ReadSequence(std::string_view text, const std::string& id) const;
  void ReadItem(std::string_view item) const;

  CValueData* mValue = nullptr;
  const CValue* mDefinition = nullptr;
};

// A number read for a definition, brought into its range: lowered to the maximum,
// then raised to the minimum. A definition whose maximum lies below its minimum has
// no usable range, and its numbers are kept as they are.
int32_t ClampToDefinition(const CValue& definition, int32_t value);
