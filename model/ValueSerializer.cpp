#include "model/ValueSerializer.h"

#include <unordered_map>

#include "model/XmlText.h"

namespace {

constexpr std::string_view kSequencePrefix = "VM_";
constexpr std::string_view kSingleValuePrefix = "V_";
constexpr std::string_view kSequenceName = "Seq";
constexpr std::string_view kItemOpen = "<rdf:_";
constexpr std::string_view kItemClose = "</rdf:_";
constexpr std::string_view kCDataOpen = "<![CDATA[";
constexpr std::string_view kCDataClose = "]]>";
// Item numbers are written without leading zeros; nine digits are more than a text
// of any size can number.
constexpr size_t kMaxItemDigits = 9;

std::string ElementName(std::string_view prefix, const std::string& id) {
  std::string name(prefix);
  name += id;
  return name;
}

std::string ItemName(size_t number) {
  std::string name = "_";
  name += std::to_string(number);
  return name;
}

// Where the items of a sequence stand. The reader takes item n from the first
// <rdf:_n> and the first </rdf:_n> outside CDATA sections, as XmlReadElement
// would; one pass over the sequence finds them all, so a long sequence costs no
// more than reading it once.
class CItemIndex {
 public:
  explicit CItemIndex(std::string_view content) { Scan(content); }

  // The content of item n, or false when the sequence ends before it.
  bool GetItem(std::string_view content, uint32_t number, std::string_view& item) const {
    const auto open = mOpenEnds.find(number);
    const auto close = mCloses.find(number);
    if (open == mOpenEnds.end() || close == mCloses.end()) return false;
    if (close->second < open->second) return false;
    item = content.substr(open->second, close->second - open->second);
    return true;
  }

 private:
  void Scan(std::string_view content) {
    bool sectionsCanClose = true;
    size_t pos = content.find('<');
    while (pos != std::string_view::npos) {
      if (sectionsCanClose && content.substr(pos, kCDataOpen.size()) == kCDataOpen) {
        const size_t close = content.find(kCDataClose, pos + kCDataOpen.size());
        if (close != std::string_view::npos) {
          pos = content.find('<', close + kCDataClose.size());
          continue;
        }
        sectionsCanClose = false;
      }
      NoteTag(content, pos);
      pos = content.find('<', pos + 1);
    }
  }

  // Records a tag <rdf:_n> or </rdf:_n> that starts at pos.
  void NoteTag(std::string_view content, size_t pos) {
    const bool closing = content.substr(pos, kItemClose.size()) == kItemClose;
    if (!closing && content.substr(pos, kItemOpen.size()) != kItemOpen) return;
    size_t digits = pos + (closing ? kItemClose.size() : kItemOpen.size());
    uint32_t number = 0;
    size_t count = 0;
    while (digits + count < content.size() && count <= kMaxItemDigits) {
      const char c = content[digits + count];
      if (c < '0' || c > '9') break;
      number = number * 10 + static_cast<uint32_t>(c - '0');
      ++count;
    }
    const size_t end = digits + count;
    if (count == 0 || count > kMaxItemDigits || content[digits] == '0') return;
    if (end >= content.size() || content[end] != '>') return;
    if (closing) {
      mCloses.emplace(number, pos);
    } else {
      mOpenEnds.emplace(number, end + 1);
    }
  }

  // First occurrences only: emplace keeps an existing entry.
  std::unordered_map<uint32_t, size_t> mOpenEnds;
  std::unordered_map<uint32_t, size_t> mCloses;
};

}  // namespace

int32_t ClampToDefinition(const CValue& definition, int32_t value) {
  if (definition.GetMax() < definition.GetMin()) return value;
  if (value > definition.GetMax()) value = definition.GetMax();
  if (value < definition.GetMin()) value = definition.GetMin();
  return value;
}

void CValueSerializer::Write(std::string& out) const {
  if (mValue != nullptr) WriteElement(*mValue, out);
}

void CValueSerializer::WriteElement(const CValueData& value, std::string& out) {
  if (value.GetValueMap().empty()) return;
  const std::string name = ElementName(kSequencePrefix, std::to_string(value.GetId()));
  XmlOpenTag(out, kXmlProductPrefix, name);
  out += kXmlLineEnd;
  XmlOpenTag(out, kXmlRdfPrefix, kSequenceName);
  out += kXmlLineEnd;
  size_t number = 0;
  for (const auto& [index, entry] : value.GetValueMap()) {
    const std::string item = std::to_string(index) + "," + std::to_string(entry);
    XmlWriteElement(out, kXmlRdfPrefix, ItemName(++number), item, false);
  }
  XmlCloseTag(out, kXmlRdfPrefix, kSequenceName);
  out += kXmlLineEnd;
  XmlCloseTag(out, kXmlProductPrefix, name);
  out += kXmlLineEnd;
}

bool CValueSerializer::Read(std::string_view text) const {
  if (mValue == nullptr || mDefinition == nullptr) return false;
  const std::string id = std::to_string(mValue->GetId());
  // The sequence is read last, so it wins over an older form in the same text.
  bool found = ReadSingleValue(text, id);
  if (ReadSequence(text, id)) found = true;
  if (!found) return false;
  if (!mDefinition->IsMultiIndex()) mValue->CollapseTo(CValueData::kNoIndex);
  mValue->SetIndex(CValueData::kNoIndex);
  return true;
}

bool CValueSerializer::ReadSingleValue(std::string_view text, const std::string& id) const {
  std::string content;
  bool found =
      XmlReadElement(content, text, kXmlProductPrefix, ElementName(kSingleValuePrefix, id));
  if (!found && !mDefinition->GetKey().empty()) {
    found = XmlReadElement(content, text, kXmlProductPrefix, mDefinition->GetKey());
  }
  if (!found) return false;
  mValue->SetIndex(CValueData::kNoIndex);
  mValue->SetCurrentValue(ClampToDefinition(*mDefinition, XmlParseInteger(content)));
  return true;
}

bool CValueSerializer::ReadSequence(std::string_view text, const std::string& id) const {
  std::string content;
  if (!XmlReadElement(content, text, kXmlProductPrefix, ElementName(kSequencePrefix, id))) {
    return false;
  }
  const CItemIndex items(content);
  std::string_view item;
  for (uint32_t number = 1; items.GetItem(content, number, item); ++number) ReadItem(item);
  return true;
}

// "index,value"; an item without a comma is skipped. Each item also sets the plain
// value, so the plain value ends as the last item's.
void CValueSerializer::ReadItem(std::string_view item) const {
  std::string text;
  XmlStripCData(text, item);
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return;
  const std::string_view view(text);
  mValue->SetIndex(XmlParseInteger(view.substr(0, comma)));
  mValue->SetCurrentValue(ClampToDefinition(*mDefinition, XmlParseInteger(view.substr(comma + 1))));
}
