// The product name "Grainmend" as drawn in the caption logo and the about picture: a
// geometric sans of our own, built from straight stems and circular bowls so that
// every stem and every bowl's extreme falls on whole pixels and only the curves get
// intermediate alpha. Also the mark beside it: a rounded square, grain on its left
// half and smooth on its right, what the filter does.
#pragma once

#include "resources/ArtCanvas.h"

struct CWordmarkStyle {
  int32_t xHeight;    // height of a, e, i, m, n, r; even with an even stroke, so bars sit on whole pixels
  int32_t capHeight;  // height of G and d, and the top of the dot of i
  int32_t stroke;     // every stem, bowl and bar
  int32_t gap;        // between letters
};

// The name's width for the style.
int32_t WordmarkWidth(const CWordmarkStyle& style);
// Adds the name's letters with their left edge at `left` on the baseline.
void AddWordmark(CArtShape& shape, int32_t left, int32_t baseline, const CWordmarkStyle& style);

// The mark, `size` pixels square, its top-left corner at (left, top).
void PaintMark(CArtImage& image, int32_t left, int32_t top, int32_t size, CArtColour colour);
