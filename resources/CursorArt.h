// The module's cursors: 32 x 32 two-colour pictures with an AND and an XOR mask, drawn
// as pixel art in CursorArt.cpp. A black shape gets a white outline, as the system's
// own cursors have, so it reads on dark and light images alike.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr int32_t kCursorSize = 32;

// One pixel of a two-colour cursor and the mask bits Windows draws it with: the
// screen is ANDed with the first mask, then XORed with the second.
enum class ECursorCell : uint8_t {
  kClear,   // AND 1, XOR 0: the screen shows through
  kBlack,   // AND 0, XOR 0
  kWhite,   // AND 0, XOR 1
  kInvert,  // AND 1, XOR 1: the screen's colour inverted
};

struct CCursorArt {
  uint16_t id = 0;
  int32_t hotX = 0, hotY = 0;
  std::array<ECursorCell, kCursorSize * kCursorSize> cells{};

  ECursorCell At(int32_t x, int32_t y) const { return cells[size_t(y * kCursorSize + x)]; }
  bool AndBit(int32_t x, int32_t y) const;
  bool XorBit(int32_t x, int32_t y) const;
};

// Cursor ids the controls set (pointing, open and closed hand, the inverting cross,
// the magnifiers, the resize arrows, the eyedroppers).
namespace cursor_id {
inline constexpr uint16_t kPointingHand = 128;
inline constexpr uint16_t kOpenHand = 129;
inline constexpr uint16_t kClosedHand = 130;
inline constexpr uint16_t kCross = 132;
inline constexpr uint16_t kZoomIn = 133;
inline constexpr uint16_t kZoomOut = 134;
inline constexpr uint16_t kMagnifier = 136;
inline constexpr uint16_t kHorizontalResize = 137;
inline constexpr uint16_t kVerticalResize = 138;
inline constexpr uint16_t kEyedropper = 139;
inline constexpr uint16_t kEyedropperPlus = 140;
}  // namespace cursor_id

// Every cursor of the module, in id order.
std::vector<CCursorArt> BuildCursors();

// Pixel art to cells: '.' clear, '#' black, 'o' white, 'x' inverting; rows shorter
// than 32 are clear to the right, missing rows clear below. Then every clear pixel
// beside a black one (left, right, above or below) turns white: the outline.
// Throws std::invalid_argument on another character or a row or picture too large.
CCursorArt CursorFromArt(uint16_t id, int32_t hotX, int32_t hotY,
                         const std::vector<std::string_view>& rows);
