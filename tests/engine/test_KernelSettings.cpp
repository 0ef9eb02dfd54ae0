// Parameters to kernel settings records: mapping, derived fields, record modes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "engine/FilterProcessor.h"
#include "engine/KernelSettingsBuilder.h"
#include "engine/WorkMemory.h"
#include "engine/ParameterFixture.h"

namespace {

// Turns parameter lists into kernel settings records and compares the integers that come out.
// Mapping tests call MapParameter on a zeroed record, so they see one slider's value before any
// field is derived from another; the derived-field tests go through Build and BuildSettings, where
// halving and neighbour rules have been applied. Record tests reduce each record to its
// luminanceReduction, so one vector shows how many records came out, in which order and from which
// index. The scaling test replaces the builder's two scaling hooks with counters and runs
// PrepareSettings against a real processor.
CKernelSettings Build(const CParameterList& parameters,
                      const CParameterDefinitions* definitions = &FilterDefinitions()) {
  CGMKernelSettingsBuilder builder(definitions);
  std::vector<CKernelSettings> list;
  builder.BuildSettings(list, parameters);
  EXPECT_EQ(list.size(), 1u);
  // EXPECT_EQ above does not stop the test, so an empty list must yield a zeroed record here
  // instead of an out-of-range read.
  return list.empty() ? CKernelSettings{} : list[0];
}

// Comparing raw bytes catches a write to any field, including ones no test names. Padding takes
// part too, so both records should start from the same zeroed state.
bool SameBytes(const CKernelSettings& a, const CKernelSettings& b) {
  return std::memcmp(&a, &b, sizeof(CKernelSettings)) == 0;
}

struct MappingRow {
  int32_t id;
  int32_t value;
  // A callable rather than a member pointer, because some rows read one element of an array field.
  std::function<int32_t(const CKernelSettings&)> field;
  int32_t expected;
};

TEST(KernelSettingsMapping, MapsEachValueByStepAndScale) {
  const MappingRow rows[] = {
      {'stvK', 100, [](const auto& r) { return r.luminanceReduction; }, 128},
      {'stvL', 33, [](const auto& r) { return r.colourReduction; }, 42},  // 42.24 truncates
      {'stvB', -20, [](const auto& r) { return r.luminanceNoiseLevel; }, -100},
      {'stvB', -7, [](const auto& r) { return r.luminanceNoiseLevel; }, -35},
      {'stvC', 13, [](const auto& r) { return r.colourNoiseLevel; }, 65},
      {'stvQ', -3, [](const auto& r) { return r.shadowsLevel; }, -6},
      {'stvT', 20, [](const auto& r) { return r.highlightsLevel; }, 40},
      {'st4S', 20, [](const auto& r) { return r.luminanceDetailProtection; }, 20},
      {'st4T', 7, [](const auto& r) { return r.colourDetailProtection; }, 7},
      {'stvH', 11, [](const auto& r) { return r.sharpening; }, 11},
      {'stvU', 3, [](const auto& r) { return r.contrast; }, 3},
      {'stvA', 4, [](const auto& r) { return r.edgeSmoothing; }, 4},
      {'stvE', 9, [](const auto& r) { return r.frequencyLevels[1]; }, 45},
      {'stvO', 50, [](const auto& r) { return r.frequencyReductions[2]; }, 64},
      {'st4E', 75, [](const auto& r) { return r.highlightsReduction; }, 96},
      {'st4L', -11, [](const auto& r) { return r.colourRangeLevels[kRangeBlues]; }, -22},
      {'st48', 10, [](const auto& r) { return r.colourRangeReductions[kRangeMagentas]; }, 12},
  };
  CGMKernelSettingsBuilder builder(&FilterDefinitions());
  for (const MappingRow& row : rows) {
    // A fresh record for each row keeps an earlier row's write from satisfying a later one.
    CKernelSettings record{};
    // The result is value x step x scale / 100: 'stvB' with step 1 and scale 500 turns -7 into
    // -35. No halving happens here, so 'stvO' at 50 reads 64.
    builder.MapParameter(record, builder.GetParameter(row.id), CParameterValue(row.id, row.value),
                         CParameterValue::kNoIndex);
    EXPECT_EQ(row.field(record), row.expected) << "id " << std::hex << row.id << std::dec
                                               << " value " << row.value;
  }
}

TEST(KernelSettingsMapping, TruncatesTowardZero) {
  // No provider is needed, since the definition is passed to MapParameter by hand.
  CGMKernelSettingsBuilder builder(nullptr);
  CKernelSettings record{};
  // -1 x 128 / 100 = -1.28: -1, not -2.
  builder.MapParameter(record, {'stvK', 0, 100, 0, 1, 128}, CParameterValue('stvK', -1), -1);
  EXPECT_EQ(record.luminanceReduction, -1);
}

TEST(KernelSettingsMapping, KeysWithoutFieldChangeNothing) {
  CGMKernelSettingsBuilder builder(&FilterDefinitions());
  for (int32_t id : {'pdOu', 'pdNo', 'stvS', 'xxxx', 2}) {
    CKernelSettings record{};
    // With scale 100 the value 50 would map to 50, so a write to some field could not hide as a
    // zero.
    builder.MapParameter(record, {id, 0, 100, 0, 1, 100}, CParameterValue(id, 50), -1);
    EXPECT_TRUE(SameBytes(record, CKernelSettings{})) << id;
  }
}

TEST(KernelSettingsMapping, UndefinedParameterMapsToZeroAndNoProviderMapsTheValue) {
  // A provider that does not know 'stvK' answers an empty definition: the field is 0.
  const CParameterDefinitions onlyB({{'stvB', -20, 20, 0, 1, 500}});
  const CKernelSettings withProvider = Build(ParametersWith({{'stvK', 37}}), &onlyB);
  EXPECT_EQ(withProvider.luminanceReduction, 0);
  EXPECT_EQ(withProvider.luminanceNoiseLevel, 0);

  // Without a provider every value maps through step 1, scale 100: itself.
  CGMKernelSettingsBuilder builder(nullptr);
  const CParameterDefinition fallback = builder.GetParameter('stvK');
  EXPECT_EQ(fallback.minimum, 0);
  EXPECT_EQ(fallback.maximum, 100);
  EXPECT_EQ(fallback.defaultValue, 0);
  EXPECT_EQ(fallback.step, 1);
  EXPECT_EQ(fallback.scale, 100);
  // 37 stays 37 here; with the scale of 128 the filter's definitions use it would be 47.
  EXPECT_EQ(Build(ParametersWith({{'stvK', 37}}), nullptr).luminanceReduction, 37);
}

TEST(KernelSettingsDerived, DefaultsGiveTheFullReductions) {
  const CKernelSettings r = Build(DefaultParameters());
  EXPECT_EQ(r.luminanceReduction, 128);
  EXPECT_EQ(r.colourReduction, 128);
  // 128 x 120 >> 7 = 120, then 120 / 2 + 64.
  EXPECT_EQ(r.frequencyReductions[0], 124);
  // The halving x / 2 + 64 leaves a full 128 at 128, so these bands look untouched although the
  // rule applies to them.
  for (int band = 1; band <= 4; ++band) EXPECT_EQ(r.frequencyReductions[band], 128) << band;
  EXPECT_EQ(r.frequencyReductions[5], 85);  // 2 x 128 / 3, before the halving
  EXPECT_EQ(r.upperMidtonesReduction, 128);
  for (int range = 0; range < kColourRangeCount; ++range) {
    EXPECT_EQ(r.colourRangeReductions[range], 128) << range;
    EXPECT_EQ(r.colourRangeLevels[range], 0) << range;
  }
  EXPECT_EQ(r.flags, 15);
  EXPECT_EQ(r.outputFlags, 0);
}

TEST(KernelSettingsDerived, VeryLowBandAtZero) {
  const CKernelSettings r = Build(ParametersWith({{'stvP', 0}}));
  // The halving lifts 0 to 0 / 2 + 64 = 64, the lowest value these bands reach from a slider at 0.
  EXPECT_EQ(r.frequencyReductions[3], 64);
  EXPECT_EQ(r.frequencyReductions[4], 64);
  // Proves that band 5 takes two thirds of the unhalved value: 2 x 0 / 3 = 0, whereas starting
  // from the halved 64 would give 42.
  EXPECT_EQ(r.frequencyReductions[5], 0);
}

TEST(KernelSettingsDerived, FieldsWithoutSliderFollowTheirNeighbours) {
  const CKernelSettings r = Build(ParametersWith({{'st4F', 10},   // reds level 20
                                                  {'st4H', -5},   // yellows level -10
                                                  {'st41', 33},   // reds reduction 42
                                                  {'st43', 50},   // yellows reduction 64
                                                  {'st4J', 7},    // greens level 14
                                                  {'st45', 25},   // greens reduction 32
                                                  {'stvR', 5},    // midtones level 10
                                                  {'st4C', 75},   // dark midtones reduction 96
                                                  {'stvG', 3},    // very low band level 15
                                                  {'stvN', 30}}));  // mid band reduction 38
  // Oranges take the mean of reds and yellows: (20 - 10) / 2 = 5, and for the reduction (42 + 64)
  // / 2 = 53.
  EXPECT_EQ(r.colourRangeLevels[kRangeOranges], 5);
  EXPECT_EQ(r.colourRangeReductions[kRangeOranges], 53);
  // Yellow-greens copy greens alone; a mean with yellows would give 2 and 48 instead of 14 and 32.
  EXPECT_EQ(r.colourRangeLevels[kRangeYellowGreens], 14);
  EXPECT_EQ(r.colourRangeReductions[kRangeYellowGreens], 32);
  EXPECT_EQ(r.upperMidtonesLevel, 10);
  EXPECT_EQ(r.upperMidtonesReduction, 96);
  // One slider sets three levels unchanged; the two-thirds rule of band 5 concerns its reduction,
  // not its level.
  EXPECT_EQ(r.frequencyLevels[3], 15);
  EXPECT_EQ(r.frequencyLevels[4], 15);
  EXPECT_EQ(r.frequencyLevels[5], 15);
  EXPECT_EQ(r.frequencyReductions[1], 38 / 2 + 64);
}

// An index that is not listed in `at` reads as `plain`.
CParameterValue Indexed(int32_t id, int32_t plain, std::initializer_list<std::pair<int32_t, int32_t>> at) {
  CParameterValue value(id, plain);
  for (const auto& [index, v] : at) value.SetValueAt(index, v);
  return value;
}

std::vector<int32_t> LuminanceReductionsOf(const CParameterList& parameters) {
  CGMKernelSettingsBuilder builder(&FilterDefinitions());
  std::vector<CKernelSettings> list;
  builder.BuildSettings(list, parameters);
  std::vector<int32_t> values;
  for (const CKernelSettings& r : list) values.push_back(r.luminanceReduction);
  return values;
}

TEST(KernelSettingsRecords, OneRecordPerModeOfTheParameterList) {
  const CParameterValue reduction = Indexed('stvK', 10, {{1, 20}, {2, 30}});
  // 10 -> 12, 20 -> 25, 30 -> 38 (x 128 / 100, truncating); index 3 falls back to 10.
  CParameterValue indices('ptMs', 0);
  // Duplicates collapse and the order becomes ascending: indices 1, 2, 3 give 25, 38, 12.
  indices.SetCurrentList({3, 1, 3, 2});
  CParameterValue single('ptSa', 1);
  CParameterValue which('ptSh', 0);
  which.SetIndex(2);
  CParameterValue multi('ptMg', 1);
  CParameterValue emptyIndices('ptMs', 0);

  EXPECT_EQ(LuminanceReductionsOf({reduction}), (std::vector<int32_t>{12}));
  EXPECT_EQ(LuminanceReductionsOf({reduction, indices}), (std::vector<int32_t>{25, 38, 12}));
  // 'ptSa' at 1 takes precedence over the index list and yields one record, for the index set on
  // 'ptSh': 2, so 30 -> 38.
  EXPECT_EQ(LuminanceReductionsOf({reduction, single, which, indices}), (std::vector<int32_t>{38}));
  // 'ptMg' at 1 overrides the single mode and brings the list back.
  EXPECT_EQ(LuminanceReductionsOf({reduction, single, which, multi, indices}),
            (std::vector<int32_t>{25, 38, 12}));
  // An empty list counts as no list: one record from the plain value, not zero records.
  EXPECT_EQ(LuminanceReductionsOf({reduction, emptyIndices}), (std::vector<int32_t>{12}));
  // With 'ptSa' at 0 the index on 'ptSh' is ignored, so the result is 12 and not 38.
  EXPECT_EQ(LuminanceReductionsOf({reduction, CParameterValue('ptSa', 0), which}),
            (std::vector<int32_t>{12}));
}

// Counts the hook calls without forwarding to the base class, so the records keep their unscaled
// values.
class CCountingBuilder : public CGMKernelSettingsBuilder {
 public:
  using CGMKernelSettingsBuilder::CGMKernelSettingsBuilder;
  void ScaleSettings(CKernelSettings&, float scale) const override {
    ++scaled;
    lastScale = scale;
  }
  void ScaleSettingsDone(CNoiseProfile& profile, float) const override {
    ++done;
    // Only the address is kept, so it may be compared only while the processor that owns the
    // profile is alive.
    lastProfile = &profile;
  }
  // The hooks are const, hence mutable counters.
  mutable int scaled = 0;
  mutable int done = 0;
  mutable float lastScale = 0;
  mutable const CNoiseProfile* lastProfile = nullptr;
};

TEST(KernelSettingsRecords, ReducedImagesScaleEveryRecordOnce) {
  std::unique_ptr<CWorkMemory> memory = CWorkMemory::Create(8, 8, false);
  ASSERT_TRUE(memory);
  uint8_t samples[8 * 8 * 3] = {};
  CTileHeader header;
  header.outer = {0, 0, 8, 8};
  // The header only points at the samples, which therefore have to outlive each processor built
  // from it.
  header.colourBuffer = samples;
  CParameterList parameters = DefaultParameters();
  CParameterValue indices('ptMs', 0);
  indices.SetCurrentList({0, 1, 2});
  parameters.push_back(indices);

  for (float scale : {100.0f, 50.0f}) {
    // Processor and builder are new for each scale, so neither counts nor settings carry over from
    // the 100 pass.
    CGenericFilterProcessor processor(header, CNoiseProfile{}, *memory, EBitsPerPixel::kRgb24,
                                      false, CEngineKernels{});
    CCountingBuilder builder(&FilterDefinitions());
    builder.PrepareSettings(scale, processor, parameters);
    EXPECT_EQ(processor.GetSettings().size(), 3u);
    // At 100 the hooks are skipped altogether; at 50 ScaleSettings runs once for each of the three
    // records, and ScaleSettingsDone once for the whole list.
    EXPECT_EQ(builder.scaled, scale == 100.0f ? 0 : 3);
    EXPECT_EQ(builder.done, scale == 100.0f ? 0 : 1);
    if (builder.done) {
      EXPECT_EQ(builder.lastScale, 50.0f);
      // Comparing addresses shows that the hook receives the processor's own profile rather than a
      // copy.
      EXPECT_EQ(builder.lastProfile, &processor.GetNoiseProfile());
    }
  }
}

TEST(ParameterValue, IndicesFallBackToThePlainValue) {
  CParameterValue value('stvK', 4);
  value.SetValueAt(2, 8);
  EXPECT_EQ(value.GetValueAt(-1), 4);
  EXPECT_EQ(value.GetValueAt(2), 8);
  EXPECT_EQ(value.GetValueAt(5), 4);
  // Storing a value at index 2 does not select it; the current value changes only after
  // SetIndex(2).
  EXPECT_EQ(value.GetCurrentValue(), 4);
  value.SetIndex(2);
  EXPECT_EQ(value.GetCurrentValue(), 8);
  // A default-constructed value reads 0 with or without an index.
  EXPECT_EQ(CParameterValue().GetValueAt(-1), 0);
  EXPECT_EQ(CParameterValue().GetValueAt(3), 0);
}

}  // namespace
