// The bracketing series: the values of n previews around the current one, the shift at
// either end of the range, the index left selected; the step an enumeration takes; and
// the series of a parameter of the product's session, or of an id it lacks.
#include <gtest/gtest.h>

#include <vector>

#include "PreviewFixtures.h"
#include "model/Value.h"
#include "window/BracketingSeries.h"

namespace {

struct SeriesCase {
  const char* what;
  CBracketRange range;
  int32_t n;
  int32_t step;
  int32_t shift;
  int32_t selected;
  std::vector<int32_t> values;
};

TEST(BracketingSeries, TheSeriesCentresOnTheValueAndStopsAtTheEndsOfTheRange) {
  const CBracketRange level{0, -20, 20, 1};
  const SeriesCase cases[] = {
      {"a level at 0", level, 3, 2, 0, 1, {-2, 0, 2}},
      {"a level at its maximum", {20, -20, 20, 1}, 3, 2, -1, 2, {16, 18, 20}},
      {"a level near its minimum", {-19, -20, 20, 1}, 3, 2, 1, 0, {-19, -17, -15}},
      {"a reduction at 100 %", {100, 0, 100, 1}, 5, 5, -2, 4, {80, 85, 90, 95, 100}},
      {"seven around 0", level, 7, 6, 0, 3, {-18, -12, -6, 0, 6, 12, 18}},
      {"wider than the range: it ends at the maximum", level, 7, 10, -1, 4, {-20, -20, -20, -10, 0, 10, 20}},
      {"a range too short both ways", {2, 0, 4, 1}, 7, 1, -1, 4, {0, 0, 0, 1, 2, 3, 4}},
      {"step 0 counts as 1", level, 3, 0, 0, 1, {-1, 0, 1}},
      {"a unit of 2 halves the offsets", {0, -20, 20, 2}, 3, 4, 0, 1, {-2, 0, 2}},
      // Fewer copies were made than asked: an even count.
      {"four around 0", level, 4, 2, 0, 2, {-4, -2, 0, 2}},
      {"four at the minimum", {-20, -20, 20, 1}, 4, 2, 2, 0, {-20, -18, -16, -14}},
      // Centred four would end one step past the last preview; it ends on the value.
      {"four at the maximum", {100, 0, 100, 1}, 4, 5, -1, 3, {85, 90, 95, 100}},
      {"two at the maximum", {20, -20, 20, 1}, 2, 2, 0, 1, {18, 20}},
      {"one", level, 1, 2, 0, 0, {0}},
  };
  for (const SeriesCase& c : cases) {
    SCOPED_TRACE(c.what);
    const CBracketSeries series = PlanBracketSeries(c.range, c.n, c.step);
    EXPECT_EQ(series.half, c.n / 2);
    EXPECT_EQ(series.shift, c.shift);
    EXPECT_EQ(series.selected, c.selected);
    EXPECT_EQ(series.values, c.values);
    ASSERT_LT(static_cast<size_t>(series.selected), series.values.size());
    EXPECT_EQ(series.values[static_cast<size_t>(series.selected)], c.range.current);
  }
  EXPECT_TRUE(PlanBracketSeries(level, 0, 2).values.empty());
}

TEST(BracketingSeries, AnEnumerationStepsThroughItsValuesOneByOne) {
  EXPECT_EQ(BracketStepFor(CValueKind::kEnumeration, 6), 1);
  EXPECT_EQ(BracketStepFor(CValueKind::kEnumeration, 0), 1);
  EXPECT_EQ(BracketStepFor(CValueKind::kNumber, 6), 6);
  EXPECT_EQ(BracketStepFor(CValueKind::kPercent, 0), 1);
  EXPECT_EQ(BracketStepFor(CValueKind::kLevel, -4), 1);
}

class BracketingSeriesOfSession : public CSessionTest {};

TEST_F(BracketingSeriesOfSession, TheParameterGivesTheRangeAndAStaleIdGivesNoValues) {
  struct Case {
    int32_t id;
    int32_t current;
    int32_t n;
    int32_t step;
    std::vector<int32_t> values;
    int32_t selected;
  };
  const Case cases[] = {
      {'stvB', 0, 3, 2, {-2, 0, 2}, 1},
      {'stvB', 20, 3, 2, {16, 18, 20}, 2},
      {'stvB', -19, 3, 2, {-19, -17, -15}, 0},
      {'stvK', 100, 5, 5, {80, 85, 90, 95, 100}, 4},
      // Edge smoothing: whatever step was stored, its values one by one.
      {'stvA', 2, 5, 6, {0, 1, 2, 3, 4}, 2},
      {'stvA', 0, 3, 2, {0, 1, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SCOPED_TRACE(c.current);
    Value(c.id).SetCurrentValue(c.current);
    const CBracketSeries series = PlanBracketSeries(Session().GetValues(), c.id, c.n, c.step);
    EXPECT_EQ(series.values, c.values);
    EXPECT_EQ(series.selected, c.selected);
  }
  EXPECT_TRUE(PlanBracketSeries(Session().GetValues(), 'zzzz', 3, 2).values.empty());
}

}  // namespace
