// The cursors' pixel art. Only the black shape is drawn here ('#'); the white outline
// comes from CursorFromArt, explicit white ('o') marks glass and the lines between
// fingers that the outline would not reach. The hot spot is the pixel the pointer
// acts on: the fingertip, the centre of the cross and the arrows, the dropper's tip.
#include "resources/CursorArt.h"

#include <stdexcept>
#include <string>

namespace {

using Rows = std::vector<std::string_view>;

const Rows kPointingHandArt = {
    "",
    "",
    "",
    ".......##",
    "......####",
    "......####",
    "......####",
    "......####",
    "......####",
    "......####.##",
    "......####.##.##",
    "......####.##.##.##",
    "......####.##.##.##",
    "...##.#############",
    "...###.############",
    "....###############",
    ".....##############",
    ".....#############",
    "......############",
    "......###########",
    ".......##########",
    ".......##########",
};

const Rows kOpenHandArt = {
    "",
    "",
    "",
    ".......##",
    "....##.##.##",
    "....##.##.##",
    "....##.##.##.##",
    "....##.##.##.##",
    "....##.##.##.##",
    "....##.##.##.##",
    "....##.##.##.##",
    ".##.##.##.##.##",
    ".##.###########",
    ".###.##########",
    "..###.#########",
    "...###########",
    "....##########",
    ".....#########",
    ".....########",
    "......#######",
    "......#######",
};

const Rows kClosedHandArt = {
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    ".....##.##.##",
    "....####.##.##.#",
    "....####.##.##.##",
    "...##.###########",
    "..###.###########",
    "..###############",
    "...##############",
    "....############",
    ".....###########",
    ".....##########",
    "......#########",
    "......#########",
};

// Fifteen pixels each way through the hot spot, all inverting: it stays visible on
// any colour without hiding the pixel it points at more than a one-pixel line does.
const Rows kCrossArt = {
    ".......x",
    ".......x",
    ".......x",
    ".......x",
    ".......x",
    ".......x",
    ".......x",
    "xxxxxxxxxxxxxxx",
    ".......x",
    ".......x",
    ".......x",
    ".......x",
    ".......x",
    ".......x",
    ".......x",
};

// The lens's top-left corner sits on the hot spot (0, 0), as the controls expect.
const Rows kMagnifierArt = {
    "",
    ".....####",
    "...########",
    "..###oooo###",
    "..##oooooo##",
    ".##oooooooo##",
    ".##oooooooo##",
    ".##oooooooo##",
    ".##oooooooo##",
    "..##oooooo##",
    "..###oooo####",
    "...##########",
    ".....####.####",
    "...........####",
    "............####",
    ".............####",
    "..............###",
};

const Rows kHorizontalResizeArt = {
    "",
    "",
    "",
    "",
    "....#...........#",
    "...##...........##",
    "..###...........###",
    ".#################",
    "..###...........###",
    "...##...........##",
    "....#...........#",
};

const Rows kVerticalResizeArt = {
    "",
    "........#",
    ".......###",
    "......#####",
    ".....#######",
    "........#",
    "........#",
    "........#",
    "........#",
    "........#",
    "........#",
    "........#",
    ".....#######",
    "......#####",
    ".......###",
    "........#",
};

// The glass runs from the tip at (1, 14) up to the collar and the bulb.
const Rows kEyedropperArt = {
    "",
    "............###",
    "...........#####",
    "..........######",
    "........########",
    ".........######",
    "........#.####",
    ".......###.##",
    "......###.#",
    ".....###",
    "....###",
    "...###",
    "..###",
    "..##",
    ".#",
};

// The plus of the zoom-in magnifier and the eyedropper, five pixels each way with
// two-pixel bars, and the minus.
void DrawPlus(CCursorArt& art, int32_t cx, int32_t cy, bool vertical) {
  auto set = [&](int32_t x, int32_t y) { art.cells[size_t(y * kCursorSize + x)] = ECursorCell::kBlack; };
  for (int32_t d = -2; d <= 3; ++d) {
    set(cx + d, cy);
    set(cx + d, cy + 1);
    if (vertical) {
      set(cx, cy + d);
      set(cx + 1, cy + d);
    }
  }
}

bool InGrid(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < kCursorSize && y < kCursorSize; }

void AddOutline(CCursorArt& art) {
  const auto before = art.cells;
  auto black = [&](int32_t x, int32_t y) {
    return InGrid(x, y) && before[size_t(y * kCursorSize + x)] == ECursorCell::kBlack;
  };
  for (int32_t y = 0; y < kCursorSize; ++y) {
    for (int32_t x = 0; x < kCursorSize; ++x) {
      ECursorCell& cell = art.cells[size_t(y * kCursorSize + x)];
      if (cell != ECursorCell::kClear) continue;
      if (black(x - 1, y) || black(x + 1, y) || black(x, y - 1) || black(x, y + 1)) {
        cell = ECursorCell::kWhite;
      }
    }
  }
}

ECursorCell CellFor(char c) {
  switch (c) {
    case '.': return ECursorCell::kClear;
    case '#': return ECursorCell::kBlack;
    case 'o': return ECursorCell::kWhite;
    case 'x': return ECursorCell::kInvert;
    default: throw std::invalid_argument(std::string("unknown cursor art character '") + c + "'");
  }
}

}  // namespace

bool CCursorArt::AndBit(int32_t x, int32_t y) const {
  const ECursorCell c = At(x, y);
  return c == ECursorCell::kClear || c == ECursorCell::kInvert;
}

bool CCursorArt::XorBit(int32_t x, int32_t y) const {
  const ECursorCell c = At(x, y);
  return c == ECursorCell::kWhite || c == ECursorCell::kInvert;
}

CCursorArt CursorFromArt(uint16_t id, int32_t hotX, int32_t hotY, const Rows& rows) {
  if (rows.size() > size_t(kCursorSize)) throw std::invalid_argument("cursor art too tall");
  if (!InGrid(hotX, hotY)) throw std::invalid_argument("hot spot outside the cursor");
  CCursorArt art;
  art.id = id;
  art.hotX = hotX;
  art.hotY = hotY;
  for (size_t y = 0; y < rows.size(); ++y) {
    if (rows[y].size() > size_t(kCursorSize)) throw std::invalid_argument("cursor art too wide");
    for (size_t x = 0; x < rows[y].size(); ++x) {
      art.cells[y * kCursorSize + x] = CellFor(rows[y][x]);
    }
  }
  AddOutline(art);
  return art;
}

std::vector<CCursorArt> BuildCursors() {
  using namespace cursor_id;
  std::vector<CCursorArt> cursors;
  cursors.push_back(CursorFromArt(kPointingHand, 7, 3, kPointingHandArt));
  cursors.push_back(CursorFromArt(kOpenHand, 7, 3, kOpenHandArt));
  cursors.push_back(CursorFromArt(kClosedHand, 7, 3, kClosedHandArt));
  cursors.push_back(CursorFromArt(kCross, 7, 7, kCrossArt));

  CCursorArt zoomIn = CursorFromArt(kZoomIn, 0, 0, kMagnifierArt);
  DrawPlus(zoomIn, 6, 6, true);
  cursors.push_back(zoomIn);
  CCursorArt zoomOut = CursorFromArt(kZoomOut, 0, 0, kMagnifierArt);
  DrawPlus(zoomOut, 6, 6, false);
  cursors.push_back(zoomOut);
  cursors.push_back(CursorFromArt(kMagnifier, 0, 0, kMagnifierArt));

  cursors.push_back(CursorFromArt(kHorizontalResize, 8, 7, kHorizontalResizeArt));
  cursors.push_back(CursorFromArt(kVerticalResize, 8, 8, kVerticalResizeArt));

  cursors.push_back(CursorFromArt(kEyedropper, 1, 14, kEyedropperArt));
  CCursorArt eyedropperPlus = CursorFromArt(kEyedropperPlus, 1, 14, kEyedropperArt);
  // The plus sits clear of the glass, below and to the right, with its own outline.
  DrawPlus(eyedropperPlus, 12, 12, true);
  AddOutline(eyedropperPlus);
  cursors.push_back(eyedropperPlus);
  return cursors;
}
