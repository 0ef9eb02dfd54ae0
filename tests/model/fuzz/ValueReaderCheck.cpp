#include "ValueReaderCheck.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "model/ValueList.h"
#include "model/ValueSerializer.h"
#include "model/XmlText.h"

namespace {

// Shaped like the product's parameters and preferences, and covering what the reader
// treats apart: a Chinese key (spelled as GBK bytes, whatever the compiler's
// execution charset), an empty key, no usable range, an enumeration, multi-index
// values, a group header, a negative id and the whole 32-bit range.
CValueList MakeDefinitions() {
  CValueList list;
  auto add = [&list](int32_t id, int32_t minimum, int32_t maximum, int32_t def, int32_t kind,
                     const char* key, bool multiIndex) -> CValue& {
    return list.Add(CValue(id, "l", "ll", "ll2", minimum, maximum, def, 1, 100, kind, 2, 3, -1, key,
                           multiIndex));
  };
  add('stvK', 0, 100, 100, CValueKind::kPercent, "LuminanceReduction", false);
  CValue& edge = add('stvA', 0, 4, 0, CValueKind::kEnumeration, "\xB1\xDF\xD4\xB5\xC6\xBD\xBB\xAC",
                     false);  // 边缘平滑
  for (const char* label : {"a", "b", "c", "d"}) edge.AddLabel(label);
  add('st4T', 0, 20, 0, CValueKind::kNumber, "\xC9\xAB\xB2\xCA\xCF\xB8\xBD\xDA\xB1\xA3\xBB\xA4",
      false);  // 色彩细节保护
  add('prBp', 0, -1, 0, CValueKind::kNumber, "", false);
  add('stMI', -50, 50, 0, CValueKind::kNumber, "Multi", true);
  add(2, -1, 1, 0, CValueKind::kNumber, "NoiseLevel", false);
  add(-7, -1000, 1000, 5, CValueKind::kLevel, "", false);
  add(9, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0,
      CValueKind::kNumber, "Wide", true);
  add('pdOu', 0, 2, 0, CValueKind::kEnumeration, "", false).SetFlags(CValueFlags::kOutputOptions);
  return list;
}

const CValueList& Definitions() {
  static const CValueList definitions = MakeDefinitions();
  return definitions;
}

std::string Describe(const char* what, int32_t id) {
  return std::string(what) + " (id " + std::to_string(id) + ")";
}

CValueDataList ReadData(std::string_view text) {
  CValueDataList list;
  list.Read(text, &Definitions());
  return list;
}

CValueDataList RoundTrip(const CValueDataList& values) {
  std::string text;
  values.Write(text, &Definitions(), 0);
  return ReadData(text);
}

// What one read leaves: values in range, a single plain value unless multi-index,
// no current index, and the definitions' order.
std::string CheckShape(const CValueDataList& values) {
  size_t next = 0;
  for (const CValueData& value : values) {
    while (next < Definitions().GetCount() && Definitions()[next].GetId() != value.GetId()) ++next;
    if (next == Definitions().GetCount()) {
      return Describe("value out of order or unknown", value.GetId());
    }
    const CValue& definition = Definitions()[next++];
    if (value.GetIndex() != CValueData::kNoIndex) {
      return Describe("current index left set", value.GetId());
    }
    if (!definition.IsMultiIndex() &&
        (value.GetValueMap().size() != 1 || value.GetValueMap().count(-1) != 1)) {
      return Describe("single value with other indices", value.GetId());
    }
    if (definition.GetMin() > definition.GetMax()) continue;
    for (const auto& entry : value.GetValueMap()) {
      if (entry.second < definition.GetMin() || entry.second > definition.GetMax()) {
        return Describe("value out of range", value.GetId());
      }
    }
  }
  return {};
}

// Writing and reading again keeps every index and value, except that the plain value
// of a multi-index value becomes the value under its highest index (each item also
// sets it); from then on the text is a fixed point.
std::string CheckRoundTrip(const CValueDataList& first) {
  const CValueDataList second = RoundTrip(first);
  if (second.GetCount() != first.GetCount()) return "round trip changed the count";
  for (size_t i = 0; i < first.GetCount(); ++i) {
    const CValueData& a = first[i];
    const CValueData& b = second[i];
    if (a.GetId() != b.GetId()) return Describe("round trip changed the order", a.GetId());
    CValueData expected = a;
    if (!a.GetValueMap().empty()) expected.SetValue(a.GetValueMap().rbegin()->second);
    if (!b.Equals(expected)) return Describe("round trip changed a value", a.GetId());
  }
  const CValueDataList third = RoundTrip(second);
  for (size_t i = 0; i < second.GetCount(); ++i) {
    if (!third[i].Equals(second[i])) {
      return Describe("round trip is not stable", second[i].GetId());
    }
  }
  return {};
}

// The list reader (each value its own definition) agrees with the data reader.
std::string CheckListReader(std::string_view input, const CValueDataList& data) {
  CValueList list = Definitions();
  const bool found = list.Read(input);
  if (found != !data.IsEmpty()) return "the two readers disagree on finding values";
  for (size_t i = 0; i < list.GetCount(); ++i) {
    const CValueData* read = FindValueDataById(data, list[i].GetId());
    const CValueData& expected = read != nullptr ? *read : Definitions()[i];
    if (!list[i].Equals(expected)) return Describe("the two readers disagree", list[i].GetId());
  }
  return {};
}

// Any bytes as a CDATA text read back exactly and never become values.
std::string CheckCDataText(std::string_view input) {
  const std::string_view text = input.substr(0, 4096);
  std::string document;
  XmlWriteElement(document, kXmlProductPrefix, "\xC3\xFB\xB3\xC6", text, true);  // 名称
  CValueDataList written;
  for (size_t i = 0; i < Definitions().GetCount(); i += 2) written.Add(Definitions()[i]);
  written.Write(document, &Definitions(), 0);
  XmlWriteElement(document, kXmlProductPrefix, "\xC3\xE8\xCA\xF6", text, true);  // 描述

  std::string name, description;
  if (!XmlReadElement(name, document, kXmlProductPrefix, "\xC3\xFB\xB3\xC6") || name != text ||
      !XmlReadElement(description, document, kXmlProductPrefix, "\xC3\xE8\xCA\xF6") ||
      description != text) {
    return "a CDATA text did not read back";
  }
  const CValueDataList read = ReadData(document);
  if (read.GetCount() != written.GetCount()) return "a CDATA text injected a value";
  for (size_t i = 0; i < read.GetCount(); ++i) {
    if (read[i].GetId() != written[i].GetId() || !read[i].Equals(written[i])) {
      return Describe("a CDATA text changed a value", written[i].GetId());
    }
  }
  return {};
}

// The reader as plainly as it can be written, every element and item searched from
// the start of its text; the serializer must agree with it on every definition.
bool ReferenceRead(std::string_view text, const CValue& definition, CValueData& value) {
  const std::string id = std::to_string(value.GetId());
  auto named = [](const char* prefix, const std::string& number) {
    std::string name = prefix;
    name += number;
    return name;
  };
  bool found = false;
  std::string content;
  if (XmlReadElement(content, text, kXmlProductPrefix, named("V_", id)) ||
      (!definition.GetKey().empty() &&
       XmlReadElement(content, text, kXmlProductPrefix, definition.GetKey()))) {
    value.SetIndex(CValueData::kNoIndex);
    value.SetCurrentValue(ClampToDefinition(definition, XmlParseInteger(content)));
    found = true;
  }
  std::string sequence;
  if (XmlReadElement(sequence, text, kXmlProductPrefix, named("VM_", id))) {
    found = true;
    std::string item;
    for (int n = 1; XmlReadElement(item, sequence, kXmlRdfPrefix, named("_", std::to_string(n)));
         ++n) {
      const size_t comma = item.find(',');
      if (comma == std::string::npos) continue;
      value.SetIndex(XmlParseInteger(std::string_view(item).substr(0, comma)));
      value.SetCurrentValue(
          ClampToDefinition(definition, XmlParseInteger(std::string_view(item).substr(comma + 1))));
    }
  }
  if (!found) return false;
  if (!definition.IsMultiIndex()) value.CollapseTo(CValueData::kNoIndex);
  value.SetIndex(CValueData::kNoIndex);
  return true;
}

std::string CheckAgainstReference(std::string_view input, const CValueDataList& data) {
  // The reference takes quadratic time on long sequences.
  if (input.size() > 8192) return {};
  for (const CValue& definition : Definitions()) {
    CValueData expected(definition);
    const bool found = ReferenceRead(input, definition, expected);
    const CValueData* read = FindValueDataById(data, definition.GetId());
    if (found != (read != nullptr)) return Describe("found unlike the reference", expected.GetId());
    if (found && !read->Equals(expected)) {
      return Describe("read unlike the reference", expected.GetId());
    }
  }
  return {};
}

// The element search on its own, with a name taken from the input.
std::string CheckElementSearch(std::string_view input) {
  if (input.empty()) return {};
  const size_t nameLength = static_cast<uint8_t>(input[0]) % 16;
  const std::string_view name = input.substr(1, nameLength);
  const std::string_view source = input.substr(std::min(input.size(), 1 + nameLength));
  std::string out = "\x01untouched";
  const bool found = XmlReadElement(out, source, kXmlProductPrefix, name);
  if (!found && out != "\x01untouched") return "a failed search changed its output";
  if (found && out.size() > source.size()) return "an element longer than its source";
  std::string stripped;
  XmlStripCData(stripped, source);
  if (stripped.size() > source.size()) return "stripped text longer than its source";
  const size_t at = XmlFindOutsideCData(source, name);
  if (at != std::string_view::npos && source.substr(at, name.size()) != name) {
    return "a search found what is not there";
  }
  return {};
}

}  // namespace

std::string CheckValueReader(std::string_view input) {
  const CValueDataList data = ReadData(input);
  for (const std::string& failure :
       {CheckShape(data), CheckRoundTrip(data), CheckListReader(input, data),
        CheckAgainstReference(input, data), CheckCDataText(input), CheckElementSearch(input)}) {
    if (!failure.empty()) return failure;
  }
  return {};
}
