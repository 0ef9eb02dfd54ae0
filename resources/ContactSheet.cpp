/*
 * Lays out and draws one cell per picture on a single canvas. Cursors and bitmaps are first
 * reduced to items with a common pixel function, so the drawing code need not tell them apart.
 * Placement is a separate pass before drawing, because the canvas needs its height when it is
 * constructed. The size helpers serve both passes and must match what the cell drawing paints, or
 * neighbouring cells would overlap.
 */
#include "resources/ContactSheet.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr int32_t kSheetWidth = 1560;
constexpr int32_t kZoom = 4;
constexpr int32_t kPad = 8;
constexpr int32_t kLabelHeight = 16;
constexpr uint8_t kDarkFace = 80, kLightFace = 208;  // the themes' button faces
constexpr CArtColour kSheetColour = Grey(150);
constexpr CArtColour kHotSpotColour{230, 30, 30, 255};

// Digits three pixels wide and five high, one row per string, drawn twice as large.
constexpr const char* kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
};

// The text of an unsigned number holds digits only, so the table index stays within 0 to 9.
void DrawNumber(CArtImage& sheet, int32_t x, int32_t y, uint32_t number) {
  for (char c : std::to_string(number)) {
    for (int32_t row = 0; row < 5; ++row) {
      for (int32_t col = 0; col < 3; ++col) {
        if (kDigits[c - '0'][row][col] == '#') sheet.FillRect(x + col * 2, y + row * 2, x + col * 2 + 2, y + row * 2 + 2, Grey(20));
      }
    }
    // Six pixels of digit and two of gap.
    x += 8;
  }
}

// What one picture puts on a background of grey `face` at (x, y), one pixel at a time.
using PixelOn = std::function<CArtColour(int32_t x, int32_t y, uint8_t face)>;

// A negative hotX means there is no hot spot to mark; bitmaps keep that default.
struct CSheetItem {
  uint16_t id;
  int32_t width, height;
  PixelOn pixel;
  int32_t hotX = -1, hotY = -1;
};

void DrawView(CArtImage& sheet, const CSheetItem& item, int32_t left, int32_t top, uint8_t face,
              int32_t zoom) {
  for (int32_t y = 0; y < item.height; ++y) {
    for (int32_t x = 0; x < item.width; ++x) {
      sheet.FillRect(left + x * zoom, top + y * zoom, left + (x + 1) * zoom, top + (y + 1) * zoom,
                     item.pixel(x, y, face));
    }
  }
  // At its own size the two-pixel mark would hide the art, so only the enlargement gets it. At
  // zoom 4 it covers the middle 2 x 2 of the hot pixel's 4 x 4 block.
  if (zoom > 1 && item.hotX >= 0) {
    const int32_t cx = left + item.hotX * zoom + zoom / 2, cy = top + item.hotY * zoom + zoom / 2;
    sheet.FillRect(cx - 1, cy - 1, cx + 1, cy + 1, kHotSpotColour);
  }
}

// Padding left, between and right of the two views: a 32-pixel cursor needs 24 + 32 x 5 = 184.
int32_t PanelWidth(const CSheetItem& item) { return kPad * 3 + item.width * (kZoom + 1); }
int32_t CellWidth(const CSheetItem& item) { return 2 * PanelWidth(item) + kPad; }
int32_t CellHeight(const CSheetItem& item) { return kLabelHeight + item.height * kZoom + 2 * kPad; }

void DrawCell(CArtImage& sheet, const CSheetItem& item, int32_t left, int32_t top) {
  DrawNumber(sheet, left, top + 2, item.id);
  int32_t x = left;
  const int32_t panelTop = top + kLabelHeight, panelHeight = item.height * kZoom + 2 * kPad;
  for (uint8_t face : {kDarkFace, kLightFace}) {
    sheet.FillRect(x, panelTop, x + PanelWidth(item), panelTop + panelHeight, Grey(face));
    DrawView(sheet, item, x + kPad, panelTop + kPad, face, kZoom);
    // The small view starts one pad after the enlargement: for a cursor at 16 + 128 = 144, ending
    // at 176 and leaving the last pad of the 184.
    DrawView(sheet, item, x + 2 * kPad + item.width * kZoom, panelTop + kPad, face, 1);
    x += PanelWidth(item) + kPad;
  }
}

// The pixel functions refer to the elements of both vectors without copying them, so the vectors
// must outlive the items and stay unchanged.
std::vector<CSheetItem> Items(const std::vector<CCursorArt>& cursors,
                              const std::vector<CBitmapArt>& bitmaps) {
  std::vector<CSheetItem> items;
  for (const CCursorArt& c : cursors) {
    items.push_back({c.id, kCursorSize, kCursorSize,
                     [&c](int32_t x, int32_t y, uint8_t face) {
                       // Clear gives the face itself, black 0, white 255, and an inverting cell
                       // the face's complement: 80 becomes 175.
                       const uint8_t v = uint8_t((c.AndBit(x, y) ? face : 0) ^ (c.XorBit(x, y) ? 0xFF : 0));
                       return Grey(v);
                     },
                     c.hotX, c.hotY});
  }
  for (const CBitmapArt& b : bitmaps) {
    items.push_back({b.id, b.image.Width(), b.image.Height(),
                     [&b](int32_t x, int32_t y, uint8_t face) {
                       // A one-pixel canvas lets Blend do the compositing, so the sheet follows
                       // the same alpha rule as the pictures themselves.
                       CArtImage pixel(1, 1);
                       pixel.Set(0, 0, Grey(face));
                       pixel.Blend(0, 0, b.image.At(x, y));
                       return pixel.At(0, 0);
                     }});
  }
  return items;
}

}  // namespace

CArtImage BuildContactSheet(const std::vector<CCursorArt>& cursors,
                            const std::vector<CBitmapArt>& bitmaps) {
  const std::vector<CSheetItem> items = Items(cursors, bitmaps);
  // Flow the cells into rows; a cell too wide for what is left starts a new row.
  struct CPlace { int32_t x, y; };
  std::vector<CPlace> places;
  int32_t x = kPad, y = kPad, rowHeight = 0;
  for (const CSheetItem& item : items) {
    // The first test keeps a cell wider than the sheet from starting yet another row when it
    // already stands at the left edge. Cursor cells are 376 wide and advance by 392, so the fourth
    // would end at 1560, past the limit of 1552, and wraps: three fit in a row.
    if (x > kPad && x + CellWidth(item) > kSheetWidth - kPad) {
      x = kPad;
      y += rowHeight + kPad;
      rowHeight = 0;
    }
    places.push_back({x, y});
    x += CellWidth(item) + 2 * kPad;
    // The tallest cell so far decides where the next row begins.
    rowHeight = std::max(rowHeight, CellHeight(item));
  }
  // The loop adds a row's height only on wrapping, so the last row is added here. With no items
  // the sheet is 16 pixels high.
  CArtImage sheet(kSheetWidth, y + rowHeight + kPad);
  sheet.FillRect(0, 0, sheet.Width(), sheet.Height(), kSheetColour);
  for (size_t i = 0; i < items.size(); ++i) DrawCell(sheet, items[i], places[i].x, places[i].y);
  return sheet;
}
