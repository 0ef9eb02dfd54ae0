// Filter parameters to kernel settings records.
//
// The noise filter's hooks stay thin: they hand a tile's parameter copy to a builder,
// which makes the records (one per value index the parameters ask for), maps every
// parameter onto its field and derives the rest. The noise filter uses
// CGMKernelSettingsBuilder; the profiler builds no records.
//
// [worker: reads only the parameter copy and the definition copy, both made on the
// host's thread before the render started]
#pragma once

#include <cstdint>
#include <vector>

#include "engine/FilterParameters.h"
#include "engine/KernelSettings.h"

class CGenericFilterProcessor;
struct CNoiseProfile;

class CKernelSettingsBuilder {
 public:
  // definitions: the copy of the value provider's definitions; null when the filter
  // has no value provider (every parameter then maps its value itself).
  explicit CKernelSettingsBuilder(const CParameterDefinitions* definitions)
      : mDefinitions(definitions) {}
  virtual ~CKernelSettingsBuilder() = default;

  // Fills the processor's settings list; on a reduced image (scale not 100 per cent)
  // every record is then scaled and the profile copy adjusted once.
  virtual void PrepareSettings(float scalePercent, CGenericFilterProcessor& processor,
                               const CParameterList& parameters) const;

  // Appends the records the parameters ask for: one for the current index of 'ptSh'
  // when 'ptSa' is on and 'ptMg' off; else one per distinct index of the current list
  // of 'ptMs', ascending; else one for the plain values.
  void BuildSettings(std::vector<CKernelSettings>& list, const CParameterList& parameters) const;
  // Maps every parameter of the list onto the record, at the value index given.
  void FillSettings(CKernelSettings& record, const CParameterList& parameters, int32_t index) const;
  // The definition of a parameter id.
  CParameterDefinition GetParameter(int32_t id) const;

  // Adapts a record to a reduced image; the noise filter filters previews with the
  // full-size settings, so this does nothing by default.
  virtual void ScaleSettings(CKernelSettings& record, float scalePercent) const;
  virtual void ScaleSettingsDone(CNoiseProfile& profile, float scalePercent) const;
  virtual void FinishSettings(CKernelSettings& record, const CParameterList& parameters,
                              int32_t index) const = 0;
  virtual void MapParameter(CKernelSettings& record, const CParameterDefinition& definition,
                            const CParameterValue& value, int32_t index) const = 0;

 private:
  void AppendRecord(std::vector<CKernelSettings>& list, const CParameterList& parameters,
                    int32_t index) const;

  const CParameterDefinitions* mDefinitions;
};

// The noise filter's mapping of its 40 parameters.
class CGMKernelSettingsBuilder : public CKernelSettingsBuilder {
 public:
  using CKernelSettingsBuilder::CKernelSettingsBuilder;

  // field = (step x value x scale) / 100, truncating toward zero, into the field that
  // the parameter's id names; an id that names none changes nothing.
  void MapParameter(CKernelSettings& record, const CParameterDefinition& definition,
                    const CParameterValue& value, int32_t index) const override;
  // The fields no slider sets directly: levels 4 and 5 of the frequency bands, the
  // upper midtones, oranges and yellow-greens, and the final frequency reductions.
  void FinishSettings(CKernelSettings& record, const CParameterList& parameters,
                      int32_t index) const override;
};

// The field of a record that a parameter id maps onto, or null.
int32_t* SettingsFieldOf(CKernelSettings& record, int32_t id);
