/*
 * Composes the short strings the preview tabs show: labels, preview names, bracketing captions and
 * the list of differences. Each text is built from its arguments alone, with no state kept between
 * calls.
 */
#include "window/PreviewTabTexts.h"

#include "app/FilterParameterSchema.h"
#include "model/Value.h"

namespace {

constexpr const char* kPreviewWord = "预览";

}  // namespace

std::string PreviewTabLabel(int32_t index, bool bare) {
  std::string text = bare ? "" : kPreviewWord;
  text += std::to_string(index + 1);
  text += ' ';
  return text;
}

std::string PreviewTabPreviewName(int32_t index) {
  return std::string(kPreviewWord) + " " + std::to_string(index + 1);
}

std::string BracketedTabCaption(const CValue& definition, const CValueData& value) {
  const int32_t number = value.GetCurrentValue();
  std::string text = definition.GetLabel();
  text += ' ';
  // The sign needs a minimum below zero: with a range from -100 to 100, 25 reads "+25", while 0
  // stays bare and -25 brings its own minus.
  if (definition.GetMin() < 0 && number >= 1) text += '+';
  text += std::to_string(number);
  if (definition.GetKind() == CValueKind::kPercent) text += '%';
  return text;
}

std::string BuildPreviewDifferences(const CValueList& live, const CValueDataList& preview,
                                    int32_t maxLines) {
  std::string text;
  int32_t lines = 0;
  for (const CValue& definition : live) {
    // A preset choice alone says nothing about how the picture differs.
    if (definition.GetId() == kPresetSelectorId) continue;
    const CValueData* value = FindValueDataById(preview, definition.GetId());
    if (value == nullptr || value->GetCurrentValue() == definition.GetCurrentValue()) continue;
    // Tested once a further difference has turned up, so with maxLines 6 exactly six differences
    // end without dots and a seventh adds them.
    if (lines == maxLines) {
      text += "\r\n...";
      break;
    }
    if (lines > 0) text += "\r\n";
    text += definition.GetLongLabel2();
    text += " = ";
    value->GetDisplayText(text, live);
    ++lines;
  }
  return text;
}
