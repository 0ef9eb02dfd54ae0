// A few definitions shaped like the parameters and preferences of the product, for
// the value tests.
#pragma once

#include "model/Value.h"
#include "model/ValueList.h"

namespace fixtures {

constexpr int32_t kReduction = 'stvK';     // 0..100 per cent, key "LuminanceReduction"
constexpr int32_t kLevel = 'stvB';         // -20..20
constexpr int32_t kSignedLevel = 'stvD';   // -20..20 of the signed-level kind
constexpr int32_t kEdge = 'stvA';          // an enumeration 0..4 with four labels
constexpr int32_t kColourDetail = 'st4T';  // 0..20 under a Chinese key
constexpr int32_t kOutput = 'pdOu';        // the output options' flags, no key
constexpr int32_t kSwitch = 'prSw';        // a switch 0..1
constexpr int32_t kBracket = 'prBp';       // maximum below minimum
constexpr int32_t kMulti = 'stMI';         // multi-index, -50..50

inline CValue MakeDefinition(int32_t id, int32_t minimum, int32_t maximum, int32_t def,
                             int32_t kind, const char* key, bool multiIndex = false) {
  return CValue(id, "label", "long label", "long label 2", minimum, maximum, def, 1, 100, kind, 2,
                3, -1, key, multiIndex);
}

inline CValueList MakeDefinitions() {
  CValueList list;
  list.Add(MakeDefinition(kReduction, 0, 100, 100, CValueKind::kPercent, "LuminanceReduction"));
  list.Add(MakeDefinition(kLevel, -20, 20, 0, CValueKind::kNumber, "LuminanceAdjustment"));
  list.Add(MakeDefinition(kSignedLevel, -20, 20, 0, CValueKind::kLevel, "高频率调整"));
  CValue& edge = list.Add(MakeDefinition(kEdge, 0, 4, 0, CValueKind::kEnumeration, "边缘平滑"));
  for (const char* label : {"自动", "高", "正常", "低"}) edge.AddLabel(label);
  list.Add(MakeDefinition(kColourDetail, 0, 20, 0, CValueKind::kNumber, "色彩细节保护"));
  CValue& output = list.Add(MakeDefinition(kOutput, 0, 2, 0, CValueKind::kEnumeration, ""));
  output.SetFlags(CValueFlags::kOutputOptions);
  list.Add(MakeDefinition(kSwitch, 0, 1, 1, CValueKind::kNumber, ""));
  list.Add(MakeDefinition(kBracket, 0, -1, 0, CValueKind::kNumber, ""));
  list.Add(MakeDefinition(kMulti, -50, 50, 0, CValueKind::kNumber, "", true));
  return list;
}

}  // namespace fixtures
