// The values of a bracketing series: n previews that step one parameter around its
// current value, step value units apart, the current value in the middle. A series
// that would pass the parameter's maximum ends at it, one that would pass the minimum
// starts at it, as far as the range allows; the value that stays current is always one
// of the series, so its preview can be the one left selected. Pure arithmetic, so the
// window's bracketing and the tests share it. [any thread]
#pragma once

#include <cstdint>
#include <vector>

class CValueList;

// What the series steps through.
struct CBracketRange {
  int32_t current = 0;
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t unit = 1;  // the value's own step; 0 or less counts as 1
};

struct CBracketSeries {
  int32_t half = 0;      // n / 2
  int32_t shift = 0;     // how many steps the series moves down from centred
  int32_t selected = 0;  // the index of the value that stays current
  std::vector<int32_t> values;  // lowest first; empty when nothing is stepped
};

// The step a series of the value kind uses: an enumeration goes through its values
// one by one whatever was asked; a step of 0 or less counts as 1.
int32_t BracketStepFor(int32_t kind, int32_t step);

// n values (none for n below 1).
CBracketSeries PlanBracketSeries(const CBracketRange& range, int32_t n, int32_t step);
// The series of the value with the id in the list, with the step its kind takes; no
// values when the list has no such value.
CBracketSeries PlanBracketSeries(const CValueList& values, int32_t id, int32_t n, int32_t step);
