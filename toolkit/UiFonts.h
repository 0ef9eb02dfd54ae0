// Which of the six shared interface fonts a control's font code selects.
#pragma once

#include <cstdint>

// The six fonts in the order they are made: -12 normal, -12 bold, -11 normal,
// -11 bold, -14 normal, -14 bold (heights in logical units; negative: character height).
inline constexpr int32_t kUiFontCount = 6;
struct CUiFontSpec {
  int32_t height;
  int32_t weight;
};
inline constexpr CUiFontSpec kUiFontSpecs[kUiFontCount] = {
    {-12, 400}, {-12, 700}, {-11, 400}, {-11, 700}, {-14, 400}, {-14, 700}};
inline constexpr const char* kUiFontFace = "Lucida Sans";

// A control's font code.
enum EFontCode : int32_t {
  kFontNormal = 0,     // -12 normal (also every code not listed)
  kFontBold = 3,       // -12 bold
  kFontLarge = 4,      // -14 normal
  kFontLargeBold = 6,  // -14 bold
  kFontSmall = 7,      // -11 normal
  kFontSmallBold = 9,  // -11 bold
};

// Codes 3, 4, 6, 7 and 9 name a font of their own; every other code is -12 normal.
constexpr int32_t UiFontSlotForCode(int32_t code) {
  switch (code) {
    case 3: return 1;
    case 4: return 4;
    case 6: return 5;
    case 7: return 2;
    case 9: return 3;
    default: return 0;
  }
}
