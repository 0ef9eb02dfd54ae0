// The tree's one rectangle serves two readings of its right and bottom edges: image
// and engine code covers pixels half-open, the toolkit's hit tests count the edges in.
#include <gtest/gtest.h>

#include "model/Geometry.h"

namespace {

TEST(Geometry, HalfOpenAndInclusiveContainmentDifferOnlyOnTheFarEdges) {
  const CRect rect{10, 20, 30, 50};
  struct CCase {
    int32_t x, y;
    bool halfOpen, inclusive;
  };
  const CCase cases[] = {
      {10, 20, true, true},    {29, 49, true, true},    {30, 20, false, true},
      {10, 50, false, true},   {30, 50, false, true},   {9, 20, false, false},
      {10, 19, false, false},  {31, 35, false, false},  {20, 51, false, false},
  };
  for (const CCase& c : cases) {
    EXPECT_EQ(rect.Contains(c.x, c.y), c.halfOpen) << c.x << "," << c.y;
    EXPECT_EQ(rect.ContainsInclusive(c.x, c.y), c.inclusive) << c.x << "," << c.y;
    EXPECT_EQ(rect.ContainsInclusive(CPoint{c.x, c.y}), c.inclusive) << c.x << "," << c.y;
  }
}

}  // namespace
