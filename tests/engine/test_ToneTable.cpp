// The tone table's bytes, at the offsets the kernels read them from.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/EngineFixtures.h"
#include "engine/ToneTable.h"

namespace {

// Copies the table as it lies in memory, so the test checks the real layout and not what the
// accessors make of it.
std::vector<uint8_t> BytesOf(const CToneTable& table) {
  std::vector<uint8_t> bytes(sizeof(CToneTable));
  std::memcpy(bytes.data(), &table, bytes.size());
  return bytes;
}

// Low byte first: 640 is stored as 128, 2 and read back as 128 + 2 * 256.
int32_t U16At(const std::vector<uint8_t>& bytes, std::size_t offset) {
  return bytes[offset] | (bytes[offset + 1] << 8);
}

TEST(ToneTable, HoldsTheFirstBlockInItsStoredWidths) {
  CKernelSettings s = SettingsFrom(DefaultParameters());
  s.colourReduction = 64;
  s.shadowsReduction = 40;
  s.darkMidtonesReduction = 100;
  s.upperMidtonesReduction = 100;
  CProcessorFixture fixture;
  const CKernelParams p = fixture.Block(&s);
  CToneTable table;
  table.Fill(p);
  const std::vector<uint8_t> bytes = BytesOf(table);
  ASSERT_EQ(bytes.size(), 826u);
  for (int level = 0; level < kLevelSlots; ++level) {
    for (int segment = 0; segment < kSegmentCount; ++segment) {
      // Eight levels of 11 segments make 88 entries an array: three byte arrays fill 0 to 263,
      // three 16-bit arrays of 176 bytes follow up to 791. A level's one reduction is repeated for
      // all 11 segments, while thresholds differ by segment.
      const std::size_t e = 11 * level + segment;
      EXPECT_EQ(bytes[e], p.levelReductions[level][kChannelY]);
      EXPECT_EQ(bytes[88 + e], p.levelReductions[level][kChannelCr]);
      EXPECT_EQ(bytes[176 + e], p.levelReductions[level][kChannelCb]);
      EXPECT_EQ(U16At(bytes, 264 + 2 * e), p.noiseThresholds[level][kChannelY][segment]);
      EXPECT_EQ(U16At(bytes, 440 + 2 * e), p.noiseThresholds[level][kChannelCr][segment]);
      EXPECT_EQ(U16At(bytes, 616 + 2 * e), p.noiseThresholds[level][kChannelCb][segment]);
    }
  }
  // Spot values: level 0 of each array, and the curve 40 .. 100 three times.
  EXPECT_EQ(bytes[0], 124);
  EXPECT_EQ(bytes[88], 62);
  EXPECT_EQ(U16At(bytes, 264), 640);
  EXPECT_EQ(U16At(bytes, 616 + 2 * 33), 1728);  // level 3, segment 0 of Cb
  // Even steps of 15 lead from 40 to 100. From 100 at segment 7 to 128 at segment 10 a step is
  // 9.33, and the points between are cut off, not rounded: 118.67 is held as 118.
  const uint8_t curve[kSegmentCount] = {40, 55, 70, 85, 100, 100, 100, 109, 118, 128, 128};
  for (std::size_t copy : {792u, 803u, 814u}) {
    for (int segment = 0; segment < kSegmentCount; ++segment) {
      EXPECT_EQ(bytes[copy + segment], curve[segment]) << copy << " " << segment;
    }
  }
  // The third curve ends at 824; this last byte brings the size to an even 826.
  EXPECT_EQ(bytes[825], 0);
  // The accessors must find the same values as the raw offsets above.
  EXPECT_EQ(table.Curve(0), 40);
  EXPECT_EQ(table.Threshold(kChannelCb, 3, 0), 1728);
  EXPECT_EQ(table.Reduction(kChannelCr, 0, 7), 62);
}

TEST(ToneTable, ThresholdsTooLargeForSixteenBitsSaturate) {
  CKernelParams p;
  p.noiseThresholds[0][kChannelY][0] = 65535;
  p.noiseThresholds[0][kChannelY][1] = 65536;   // would wrap to 0
  p.noiseThresholds[2][kChannelCr][4] = 70000;  // would wrap to 4464
  // A negative threshold is held at 0; wrapped, it would read as 65531.
  p.noiseThresholds[5][kChannelCb][10] = -5;
  CToneTable table;
  table.Fill(p);
  // Threshold takes the channel before the level, the other way round from the arrays in p.
  EXPECT_EQ(table.Threshold(kChannelY, 0, 0), 65535);
  EXPECT_EQ(table.Threshold(kChannelY, 0, 1), 65535);
  EXPECT_EQ(table.Threshold(kChannelCr, 2, 4), 65535);
  EXPECT_EQ(table.Threshold(kChannelCb, 5, 10), 0);
}

}  // namespace
