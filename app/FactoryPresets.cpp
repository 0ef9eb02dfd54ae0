/*
 * Expands a flat table of id and value pairs into complete factory presets and appends them to the
 * caller's list. AppendFactoryPresets gathers pairs up to an end mark, has FillDefaults add the
 * leaves the preset leaves out, then takes name and description from a second table, linked to the
 * first only by the preset's code. The definitions must be in place by then: with an empty list a
 * preset would hold its own pairs alone.
 */
#include "app/FactoryPresets.h"

#include "app/FilterParameterSchema.h"

namespace {

// A pair with id 0 closes the preset whose values stand before it, and its value is that preset's
// code. Pairs after the last such mark would reach no preset.
constexpr CPresetPair kPairs[] = {
    // 默认
    {'stvK', 70}, {'stvL', 80}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}, {0, 'setA'},
    // 景观
    {'stvK', 80}, {'stvL', 90}, {'stvM', 80}, {'stvN', 80}, {'stvO', 100}, {'stvP', 100},
    {'stvA', 3}, {'st4J', -10}, {'st4K', 10}, {'st4L', 20}, {'st41', 80}, {'st43', 80},
    {'st45', 70}, {'st48', 80}, {'st49', 80}, {'st4S', 5}, {'st4T', 5}, {'stvH', 5},
    {'stvU', 5}, {0, 'setB'},
    // 夜景
    {'stvE', 2}, {'stvF', 2}, {'stvG', 4}, {'stvK', 80}, {'stvL', 90}, {'stvM', 40},
    {'stvN', 80}, {'stvO', 80}, {'stvP', 80}, {'stvA', 0}, {'st4T', 5}, {'stvH', 5},
    {'stvU', 5}, {0, 'setC'},
    // 肖像
    {'stvE', -2}, {'stvF', -4}, {'stvG', -10}, {'stvC', 6}, {'stvK', 90}, {'stvL', 90},
    {'stvM', 50}, {'stvN', 80}, {'stvO', 100}, {'stvP', 100}, {'stvA', 1}, {'stvH', 1},
    {'st4T', 5}, {'stvU', 5}, {0, 'setD'},
    // 胶片颗粒效果
    {'stvK', 90}, {'stvM', 40}, {'stvN', 80}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5},
    {0, 'setE'},
    // 更强的噪点
    {'stvK', 70}, {'stvL', 80}, {'stvB', 4}, {'stvC', 4}, {'st4T', 5}, {'stvH', 5},
    {'stvU', 5}, {0, 'setF'},
    // 更强的亮度噪点
    {'stvK', 70}, {'stvL', 80}, {'stvB', 8}, {'stvC', 2}, {'st4T', 5}, {'stvH', 5},
    {'stvU', 5}, {0, 'setG'},
    // 更强的色彩噪点
    {'stvK', 70}, {'stvL', 80}, {'stvB', 2}, {'stvC', 8}, {'st4T', 5}, {'stvH', 5},
    {'stvU', 5}, {0, 'setH'},
    // 较弱的噪点
    {'stvK', 70}, {'stvL', 80}, {'stvB', -4}, {'stvC', -4}, {'st4T', 5}, {'stvH', 5},
    {'stvU', 5}, {0, 'setI'},
    // 全部降噪
    {'stvA', 1}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5}, {0, 'setJ'},
    // 全部（强噪点）
    {'stvA', 1}, {'stvB', 4}, {'stvC', 4}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5},
    {0, 'setK'},
    // 全部（更强的亮度噪点）
    {'stvA', 1}, {'stvB', 8}, {'stvC', 2}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5},
    {0, 'setL'},
    // 全部（更强的颜色噪点）
    {'stvA', 1}, {'stvB', 2}, {'stvC', 8}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5},
    {0, 'setM'},
    // 全部（弱噪点）
    {'stvA', 1}, {'stvB', -4}, {'stvC', -4}, {'st4T', 5}, {'stvH', 5}, {'stvU', 5},
    {0, 'setN'},
};

// Each code that closes a block of pairs needs a row here: GetPresetFileContext reserves the codes
// of this table against user presets, and a preset without a row gets an empty name and
// description.
constexpr CFactoryPresetText kTexts[] = {
    {'setA', "默认", "默认设置"},
    {'setB', "景观", "对于景观与自然摄影"},
    {'setC', "夜景", "针对夜间拍摄进行了优化"},
    {'setD', "肖像", "优化人像照片"},
    {'setE', "胶片颗粒效果", "模拟胶片颗粒"},
    {'setF', "更强的噪点", "略微调整设置"},
    {'setG', "更强的亮度噪点", "略微调整亮度噪点设置"},
    {'setH', "更强的色彩噪点", "略微调整颜色噪点"},
    {'setI', "较弱的噪点", "对于不太嘈杂的图像"},
    {'setJ', "全部降噪", "全部去除噪点，在光滑的表面"},
    {'setK', "全部（强噪点）", "全部去除噪点略有侵略性的设置"},
    {'setL', "全部（更强的亮度噪点）", "全部去除噪点略有侵略性的亮度噪声设置"},
    {'setM', "全部（更强的颜色噪点）", "全部去除噪点略有侵略性的亮度颜色设置"},
    {'setN', "全部（弱噪点）", "全部去除噪点的图像噪点小"},
};

const CFactoryPresetText* FindText(int32_t code) {
  for (const CFactoryPresetText& text : kTexts) {
    if (text.code == code) return &text;
  }
  return nullptr;
}

// Every leaf the preset does not set yet, at its default, in definition order.
void FillDefaults(CValueDataList& values, const TValueList<CValue>& definitions,
                  int32_t settingsId) {
  for (const CValue& definition : definitions) {
    // Headers carry no setting, and the selector's own value stays out of the presets it selects.
    if (definition.GetLevel() != CParameterLevel::kLeaf || definition.GetId() == settingsId) {
      continue;
    }
    // The preset's own pairs are already in the list, so they win: 'setE' keeps its 90 for 'stvK'
    // whatever the default is.
    if (FindValueDataById(values, definition.GetId()) != nullptr) continue;
    values.Add(CValueData(definition.GetId(), definition.GetDefault()));
  }
}

}  // namespace

std::span<const CPresetPair> GetFactoryPresetPairs() { return kPairs; }

std::span<const CFactoryPresetText> GetFactoryPresetTexts() { return kTexts; }

void AppendFactoryPresets(CPresetList& presets, CApplication* application,
                          const TValueList<CValue>& definitions, int32_t settingsId,
                          const std::string& group) {
  CValueDataList values;
  for (const CPresetPair& pair : kPairs) {
    if (pair.id != 0) {
      values.Add(CValueData(pair.id, pair.value));
      continue;
    }
    FillDefaults(values, definitions, settingsId);
    const CFactoryPresetText* text = FindText(pair.value);
    CPreset& preset = presets.emplace_back(application, text != nullptr ? text->name : "", group,
                                           text != nullptr ? text->description : "", values);
    preset.SetId(pair.value);
    preset.SetFactory(true);
    // Without this, 'setE', which does not set 'stvC', would inherit the 6 of 'setD', and
    // FillDefaults would find it there and skip the default.
    values.Clear();
  }
}
