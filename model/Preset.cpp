/*
 * Sets up a preset from its texts and hands the elements of the given values to its base list.
 */
#include "model/Preset.h"

CPreset::CPreset(CApplication* application, const std::string& name, const std::string& group,
                 const std::string& description, const TValueList<CValueData>& values)
    : mApplication(application), mName(name), mGroup(group), mDescription(description) {
  SetElements(values.GetElements());
}
