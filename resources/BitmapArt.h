// The module's bitmaps: 32-bit pictures with straight (not premultiplied) alpha, drawn
// in code. The painter premultiplies them when it loads them and centres them
// unscaled in their control. A black-theme picture is light on the dark faces, its
// silver-theme partner dark on the light ones; a picture without a partner is drawn to
// read on both. Disabled pictures are the normal ones faded and greyed.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/ArtCanvas.h"

namespace bitmap_id {
// Side-group caption logo, black and silver theme.
inline constexpr uint16_t kCaptionLogo = 10003;
inline constexpr uint16_t kCaptionLogoSilver = 11003;
// Split-view buttons: full window, horizontal split, vertical split; then disabled.
inline constexpr uint16_t kFullView = 2004;
inline constexpr uint16_t kHorizontalSplit = 2005;
inline constexpr uint16_t kVerticalSplit = 2006;
inline constexpr uint16_t kFullViewDisabled = 2014;
inline constexpr uint16_t kHorizontalSplitDisabled = 2015;
inline constexpr uint16_t kVerticalSplitDisabled = 2016;
// Undo and redo spin buttons, black theme; the silver ones are 10000 higher.
inline constexpr uint16_t kUndo = 2007;
inline constexpr uint16_t kRedo = 2008;
inline constexpr uint16_t kUndoDisabled = 2017;
inline constexpr uint16_t kRedoDisabled = 2018;
inline constexpr uint16_t kSilverOffset = 10000;
// Tab-list spin buttons: forward (right) and back (left), their silver partners, and
// the disabled pair both themes share.
inline constexpr uint16_t kTabForward = 601;
inline constexpr uint16_t kTabBack = 602;
inline constexpr uint16_t kTabForwardSilver = 10601;
inline constexpr uint16_t kTabBackSilver = 10602;
inline constexpr uint16_t kTabForwardDisabled = 611;
inline constexpr uint16_t kTabBackDisabled = 612;
// The bracketing dialog's picture and the about box's, black and silver.
inline constexpr uint16_t kBracketing = 202;
inline constexpr uint16_t kAbout = 203;
inline constexpr uint16_t kAboutSilver = 10203;
}  // namespace bitmap_id

enum class EArtTheme : uint8_t {
  kBlack,   // light glyphs for the dark faces
  kSilver,  // dark glyphs for the light faces
  kEither,  // one picture for both themes
};

struct CBitmapArt {
  uint16_t id;
  EArtTheme theme;
  bool disabled;
  CArtImage image;
};

// Every bitmap of the module, in the order the resource script lists them.
std::vector<CBitmapArt> BuildBitmaps();
