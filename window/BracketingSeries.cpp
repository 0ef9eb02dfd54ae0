#include "window/BracketingSeries.h"

#include <algorithm>
#include <cmath>

#include "model/Value.h"
#include "model/ValueList.h"

int32_t BracketStepFor(int32_t kind, int32_t step) {
  if (kind == CValueKind::kEnumeration) return 1;
  return step > 0 ? step : 1;
}

namespace {

// Centred, the series would pass the maximum by -shift steps (then it ends at the
// maximum), or else it may pass the minimum (then it starts there). The shift is held
// to the series, so the current value keeps a place in it: for an odd count that
// changes nothing; an even count that meets the maximum would otherwise step past its
// last preview.
int32_t ShiftOf(const CBracketRange& range, int32_t n, int32_t half, int32_t step, int32_t unit) {
  const double room = static_cast<double>(unit) * (static_cast<double>(range.maximum) - range.current) / step;
  double shift = std::ceil(room - half);
  if (shift > 0) {
    const double below = static_cast<double>(unit) * (static_cast<double>(range.current) - range.minimum) / step;
    shift = std::max(0.0, std::floor(n * 0.5 - below));
  }
  return static_cast<int32_t>(std::clamp(shift, static_cast<double>(half - (n - 1)), static_cast<double>(half)));
}

}  // namespace

CBracketSeries PlanBracketSeries(const CBracketRange& range, int32_t n, int32_t step) {
  CBracketSeries series;
  if (n < 1) return series;
  step = step > 0 ? step : 1;
  const int32_t unit = range.unit > 0 ? range.unit : 1;
  series.half = n / 2;
  series.shift = ShiftOf(range, n, series.half, step, unit);
  series.selected = series.half - series.shift;
  series.values.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const int64_t offset = static_cast<int64_t>(series.half - series.shift - i) * step;
    const int64_t value = static_cast<int64_t>(range.current) - offset / unit;
    const int64_t low = std::min(range.minimum, range.maximum);
    series.values.push_back(static_cast<int32_t>(std::clamp<int64_t>(value, low, range.maximum)));
  }
  return series;
}

CBracketSeries PlanBracketSeries(const CValueList& values, int32_t id, int32_t n, int32_t step) {
  const CValue* value = FindValueById(values, id);
  if (value == nullptr) return {};
  const CBracketRange range{value->GetCurrentValue(), value->GetMin(), value->GetMax(), value->GetStep()};
  return PlanBracketSeries(range, n, BracketStepFor(value->GetKind(), step));
}
