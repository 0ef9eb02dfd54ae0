// The texts of the preview tabs: a tab's own label and its preview's name, the caption
// of a tab made by bracketing (the parameter and the tab's value of it), and the
// tool-tip that lists the values in which a preview differs from the live ones.
// [host thread]
#pragma once

#include <cstdint>
#include <string>

#include "model/ValueList.h"

class CValue;
class CValueData;

// The label of a tab without a caption: "预览" and the tab's number with a blank after
// it ("预览1 "), or the number and the blank alone when `bare`.
std::string PreviewTabLabel(int32_t index, bool bare);
// The name of the preview of an unbracketed tab: "预览 1" for the first tab.
std::string PreviewTabPreviewName(int32_t index);
// A bracketed tab's caption: the definition's short label, a blank, "+" before a
// positive value of a signed parameter, the value, and "%" for a percentage.
std::string BracketedTabCaption(const CValue& definition, const CValueData& value);

// The lines "long label = value" of every live value (in list order, the preset
// selector left out) whose current value the preview holds with another value, joined
// by "\r\n"; past `maxLines` lines "\r\n..." ends the text. Empty for a preview equal to
// the live values.
std::string BuildPreviewDifferences(const CValueList& live, const CValueDataList& preview,
                                    int32_t maxLines);
