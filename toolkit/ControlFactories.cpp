// The factories of CGenericControl: each makes a control whose parent is this
// container, binds it to the value with the given code where it edits one, and adds
// it in one call. Null when the container refused the control (it is then destroyed)
// or when no value has the code.
#include <memory>

#include "model/ValueList.h"
#include "toolkit/FilterDropDown.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/FilterSlider.h"
#include "toolkit/GenericControl.h"
#include "toolkit/SimpleControls.h"

namespace {

// Adds the control and answers it in its own type, or null when it was refused.
template <typename T>
T* AddMade(CGenericControl& container, std::unique_ptr<T> control) {
  return static_cast<T*>(container.AddChild(std::move(control)));
}

const char* CaptionFor(const char* caption, const CValue& value) {
  return caption != nullptr ? caption : value.GetLabel().c_str();
}

}  // namespace

int32_t SliderDisplayKind(bool percent, int32_t minimum) {
  if (percent) return minimum < 0 ? kDisplaySignedPercent : kDisplayPercent;
  return minimum < 0 ? kDisplaySigned : kDisplayPlain;
}

CBlankControl* CGenericControl::AddBlankControl() {
  return AddMade(*this, std::make_unique<CBlankControl>(this));
}

CFilterLabel* CGenericControl::AddLabel(const char* text) {
  return AddMade(*this, std::make_unique<CFilterLabel>(this, text));
}

CFilterDropDown* CGenericControl::AddValueDropDown(const char* caption, int32_t code, CValueList& values) {
  CValue* value = FindValueById(values, code);
  if (value == nullptr) return nullptr;
  return AddMade(*this, std::make_unique<CFilterDropDown>(this, CaptionFor(caption, *value), value));
}

CFilterSlider* CGenericControl::AddValueSlider(const char* caption, int32_t code, bool percent,
                                               CValueList& values) {
  CValue* value = FindValueById(values, code);
  if (value == nullptr) return nullptr;
  return AddMade(*this, std::make_unique<CFilterSlider>(this, CaptionFor(caption, *value), value,
                                                        SliderDisplayKind(percent, value->GetMin())));
}

CFilterParamGroup* CGenericControl::AddParamGroup(const char* caption) {
  return AddMade(*this, std::make_unique<CFilterParamGroup>(this, caption));
}
