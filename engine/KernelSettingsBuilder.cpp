/*
 * Turns a parameter list into settings records appended to the processor's list. BuildSettings
 * decides which value indices are wanted, and AppendRecord makes one record for each: it starts
 * from zeros, FillSettings maps the parameters one at a time, and FinishSettings derives the rest.
 * The derivation reads fields the mapping wrote and rewrites some in place, so it must run after
 * the mapping and once per record. The base class fixes this order; the mapping and the derivation
 * are virtual calls that a subclass supplies.
 */
#include "engine/KernelSettingsBuilder.h"

#include <algorithm>
#include <limits>

#include "engine/FilterProcessor.h"

namespace {

// Keys of the multi-record modes (a parameter set that none of our parameters uses
// today, kept so that lists carrying them still build the records they ask for).
constexpr int32_t kKeySingleIndexMode = 'ptSa';
constexpr int32_t kKeyMultiRecordOff = 'ptMg';
constexpr int32_t kKeySingleIndex = 'ptSh';
constexpr int32_t kKeyRecordIndices = 'ptMs';

constexpr float kFullScalePercent = 100.0f;

// A parameter missing from the list counts as off.
bool IsOn(const CParameterValue* value) { return value && value->GetCurrentValue() != 0; }

// The derived frequency reductions: level 0 is weakened to 120/128, and every band
// keeps at least half of the reduction (r / 2 + 64), so a band set to 0 per cent is
// still smoothed by half. Level 5 takes two thirds of level 3 as it stands before that.
constexpr int32_t kLevel0ReductionGain = 120;
constexpr int32_t kBandFloor = 64;

}  // namespace

void CKernelSettingsBuilder::PrepareSettings(float scalePercent, CGenericFilterProcessor& processor,
                                             const CParameterList& parameters) const {
  // The list is taken by reference and not cleared here: new records go behind any it already
  // holds, and the scaling loop covers them all.
  std::vector<CKernelSettings>& list = processor.GetSettings();
  BuildSettings(list, parameters);
  if (scalePercent != kFullScalePercent) {
    for (CKernelSettings& record : list) ScaleSettings(record, scalePercent);
    // Outside the loop because the records share one profile: with three records, a call inside it
    // would adjust the profile three times.
    ScaleSettingsDone(processor.GetNoiseProfile(), scalePercent);
  }
}

void CKernelSettingsBuilder::BuildSettings(std::vector<CKernelSettings>& list,
                                           const CParameterList& parameters) const {
  const CParameterValue* single = FindParameter(parameters, kKeySingleIndexMode);
  const CParameterValue* multiOff = FindParameter(parameters, kKeyMultiRecordOff);
  const CParameterValue* indices = FindParameter(parameters, kKeyRecordIndices);
  // Tested first, so an index list is ignored while this mode applies. When both switches are on,
  // control falls through to the index list rather than straight to the plain record.
  if (IsOn(single) && !IsOn(multiOff)) {
    const CParameterValue* which = FindParameter(parameters, kKeySingleIndex);
    AppendRecord(list, parameters, which ? which->GetIndex() : CParameterValue::kNoIndex);
    return;
  }
  if (indices && !indices->GetCurrentList().empty()) {
    // Sorted on a copy, since the parameters are const. Sorting must come first because
    // std::unique drops only adjacent duplicates: {3, 1, 3} becomes {1, 3, 3}, then {1, 3}, giving
    // two records.
    std::vector<int32_t> order = indices->GetCurrentList();
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    for (int32_t index : order) AppendRecord(list, parameters, index);
    return;
  }
  // With this fallback each path appends at least one record, so the list is not empty afterwards.
  AppendRecord(list, parameters, CParameterValue::kNoIndex);
}

void CKernelSettingsBuilder::AppendRecord(std::vector<CKernelSettings>& list,
                                          const CParameterList& parameters, int32_t index) const {
  CKernelSettings record{};
  FillSettings(record, parameters, index);
  FinishSettings(record, parameters, index);
  list.push_back(record);
}

void CKernelSettingsBuilder::FillSettings(CKernelSettings& record, const CParameterList& parameters,
                                          int32_t index) const {
  record.outputFlags = 0;
  // List order matters only for a repeated id: with the noise filter's mapping the later value
  // overwrites the earlier one.
  for (const CParameterValue& value : parameters) {
    MapParameter(record, GetParameter(value.GetId()), value, index);
  }
}

CParameterDefinition CKernelSettingsBuilder::GetParameter(int32_t id) const {
  if (!mDefinitions) {
    CParameterDefinition fallback = kUnprovidedDefinition;
    fallback.id = id;
    return fallback;
  }
  return mDefinitions->Find(id);
}

void CKernelSettingsBuilder::ScaleSettings(CKernelSettings&, float) const {}

void CKernelSettingsBuilder::ScaleSettingsDone(CNoiseProfile&, float) const {}

// The pointer leads into the record passed in and is valid only as long as that record. Frequency
// entries 4 and 5 have no id, so they stay zero until FinishSettings fills them.
int32_t* SettingsFieldOf(CKernelSettings& r, int32_t id) {
  switch (id) {
    case 'stvB': return &r.luminanceNoiseLevel;
    case 'stvC': return &r.colourNoiseLevel;
    case 'stvK': return &r.luminanceReduction;
    case 'stvL': return &r.colourReduction;
    case 'st4S': return &r.luminanceDetailProtection;
    case 'st4T': return &r.colourDetailProtection;
    case 'stvH': return &r.sharpening;
    case 'stvU': return &r.contrast;
    case 'stvA': return &r.edgeSmoothing;
    case 'stvD': return &r.frequencyLevels[0];
    case 'stvE': return &r.frequencyLevels[1];
    case 'stvF': return &r.frequencyLevels[2];
    case 'stvG': return &r.frequencyLevels[3];
    case 'stvM': return &r.frequencyReductions[0];
    case 'stvN': return &r.frequencyReductions[1];
    case 'stvO': return &r.frequencyReductions[2];
    case 'stvP': return &r.frequencyReductions[3];
    case 'stvQ': return &r.shadowsLevel;
    case 'stvR': return &r.midtonesLevel;
    case 'st4A': return &r.upperMidtonesLevel;
    case 'stvT': return &r.highlightsLevel;
    case 'st4B': return &r.shadowsReduction;
    case 'st4C': return &r.darkMidtonesReduction;
    case 'st4D': return &r.upperMidtonesReduction;
    case 'st4E': return &r.highlightsReduction;
    case 'st4F': return &r.colourRangeLevels[kRangeReds];
    case 'st4G': return &r.colourRangeLevels[kRangeOranges];
    case 'st4H': return &r.colourRangeLevels[kRangeYellows];
    case 'st4I': return &r.colourRangeLevels[kRangeYellowGreens];
    case 'st4J': return &r.colourRangeLevels[kRangeGreens];
    case 'st4K': return &r.colourRangeLevels[kRangeCyans];
    case 'st4L': return &r.colourRangeLevels[kRangeBlues];
    case 'st4M': return &r.colourRangeLevels[kRangeMagentas];
    case 'st4N': return &r.colourRangeLevels[kRangeNeutrals];
    case 'st41': return &r.colourRangeReductions[kRangeReds];
    case 'st42': return &r.colourRangeReductions[kRangeOranges];
    case 'st43': return &r.colourRangeReductions[kRangeYellows];
    case 'st44': return &r.colourRangeReductions[kRangeYellowGreens];
    case 'st45': return &r.colourRangeReductions[kRangeGreens];
    case 'st46': return &r.colourRangeReductions[kRangeCyans];
    case 'st47': return &r.colourRangeReductions[kRangeBlues];
    case 'st48': return &r.colourRangeReductions[kRangeMagentas];
    case 'st49': return &r.colourRangeReductions[kRangeNeutrals];
    default: return nullptr;
  }
}

// Multiplying before dividing keeps the precision: step 1, value 7 and scale 50 give 350 / 100 =
// 3, and value -7 gives -3.
void CGMKernelSettingsBuilder::MapParameter(CKernelSettings& record,
                                            const CParameterDefinition& definition,
                                            const CParameterValue& value, int32_t index) const {
  int32_t* field = SettingsFieldOf(record, value.GetId());
  if (!field) return;
  // 64 bits so that no value a preset or script could carry overflows on the way;
  // every value inside a parameter's range gives the 32-bit result.
  const int64_t mapped =
      int64_t{definition.step} * value.GetValueAt(index) * definition.scale / 100;
  *field = static_cast<int32_t>(std::clamp<int64_t>(mapped, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Not repeatable: a second call would weaken level 0 again and raise the reductions further
// towards 128.
void CGMKernelSettingsBuilder::FinishSettings(CKernelSettings& r, const CParameterList&,
                                              int32_t) const {
  r.frequencyLevels[4] = r.frequencyLevels[3];
  r.frequencyLevels[5] = r.frequencyLevels[3];
  int32_t* reductions = r.frequencyReductions;
  // For example, 50 becomes 6000 >> 7 = 46, which the last loop turns into 46 / 2 + 64 = 87. A
  // full 128 ends at 124 here, but stays 128 in the other bands.
  reductions[0] = reductions[0] * kLevel0ReductionGain >> 7;
  reductions[4] = reductions[3];
  reductions[5] = (reductions[3] * 2) / 3;

  r.colourRangeReductions[kRangeYellowGreens] = r.colourRangeReductions[kRangeGreens];
  r.colourRangeLevels[kRangeYellowGreens] = r.colourRangeLevels[kRangeGreens];
  // The mean truncates toward zero: yellows -5 and reds 2 give -1.
  r.colourRangeLevels[kRangeOranges] =
      (r.colourRangeLevels[kRangeYellows] + r.colourRangeLevels[kRangeReds]) / 2;
  r.colourRangeReductions[kRangeOranges] =
      (r.colourRangeReductions[kRangeYellows] + r.colourRangeReductions[kRangeReds]) / 2;

  r.upperMidtonesReduction = r.darkMidtonesReduction;
  r.upperMidtonesLevel = r.midtonesLevel;

  r.flags = kFlagsAll;
  r.outputFlags = 0;
  // Runs last because level 5 needs the unraised level 3, and stops at 4 so that level 5 gets no
  // floor. A level 3 reduction of 90 gives 109 at levels 3 and 4 but 60 at level 5; a reduction of
  // 0 gives 64 and 0.
  for (int band = 0; band <= 4; ++band) reductions[band] = reductions[band] / 2 + kBandFloor;
}
