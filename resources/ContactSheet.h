// One picture of every cursor and bitmap for a person to check: each enlarged four
// times and at its own size, on the dark face grey of the black theme and on the light
// one of the silver theme, under its id. Cursors are drawn as Windows draws them
// (screen AND mask XOR mask), with their hot spot marked red in the enlargement.
#pragma once

#include <vector>

#include "resources/ArtCanvas.h"
#include "resources/BitmapArt.h"
#include "resources/CursorArt.h"

CArtImage BuildContactSheet(const std::vector<CCursorArt>& cursors,
                            const std::vector<CBitmapArt>& bitmaps);
