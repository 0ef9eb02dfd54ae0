// The colour conversions of the emulated host: RGB and Lab both ways (what its
// colour-space suite serves and what the document builder uses), grey from RGB, and
// an exactly invertible CMYK.
//
// RGB is sRGB; Lab is CIE L*a*b* relative to D50, reached from sRGB's D65 white through
// the Bradford adaptation, as editors encode Lab documents. 8-bit Lab: L 0..255 for
// 0..100, a and b offset by 128. 16-bit values use the host range 0..32768: L 32768 is
// 100, a and b are 16384 plus 128 per unit. Converting Lab to RGB and back returns every
// Lab colour that came from RGB within 1 of itself.
#pragma once

#include <cstdint>

namespace gm::filterhost {

// In place on three channels; `maxValue` is 255 or 32768.
void RgbToLab(uint16_t* c, uint16_t maxValue);
void LabToRgb(uint16_t* c, uint16_t maxValue);

// Luminance by the Rec. 601 weights, rounded.
uint16_t RgbToGray(uint16_t r, uint16_t g, uint16_t b, uint16_t maxValue);

// Full grey-component replacement without rounding, so RGB -> CMYK -> RGB is exact:
// C, M, Y are what remains after black takes their common part.
void RgbToCmyk(const uint16_t* rgb, uint16_t* cmyk, uint16_t maxValue);
void CmykToRgb(const uint16_t* cmyk, uint16_t* rgb, uint16_t maxValue);

}  // namespace gm::filterhost
