// The portable painter: the role greys of both themes, the colour arithmetic, the text
// colours by brightness, the settings read from the preferences, the themed bitmap ids,
// the font codes and the button face and frame composites.
#include <gtest/gtest.h>

#include "toolkit/HeadlessBackend.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/ToolkitProbes.h"

namespace {

constexpr ColorRef Grey(uint32_t level) { return MakeGrey8(level); }

TEST(Painter, RoleGreysOfBothThemes) {
  const uint8_t black[13] = {0, 231, 0, 144, 224, 135, 80, 48, 96, 64, 128, 16, 71};
  const uint8_t silver[13] = {231, 0, 224, 103, 240, 240, 208, 192, 224, 160, 224, 48, 71};
  CRecordingPainter painter;
  for (int32_t theme : {kThemeBlack, kThemeSilver}) {
    painter.SetTheme(theme);
    for (int32_t role = 0; role < 13; ++role) {
      ColorRef colour = 1;
      painter.RoleColor(colour, role);
      EXPECT_EQ(colour, Grey(theme == kThemeBlack ? black[role] : silver[role])) << theme << "/" << role;
    }
    ColorRef outside = 1;
    painter.RoleColor(outside, 13);
    EXPECT_EQ(outside, 0u);
    painter.RoleColor(outside, -1);
    EXPECT_EQ(outside, 0u);
  }
  painter.SetTheme(kThemeSilver);
  EXPECT_EQ(painter.RoleColor3(), Grey(103));
  EXPECT_EQ(painter.RoleColor12(), Grey(71));
}

struct CChannelCase {
  uint32_t in;
  uint32_t darkened;
  uint32_t lightened;
};

TEST(Painter, DarkenAndLightenPerChannel) {
  const CChannelCase cases[] = {{0, 0, 14}, {10, 0, 25}, {16, 0, 32}, {17, 0, 33}, {100, 73, 126},
                                {128, 98, 158}, {209, 168, 249}, {215, 174, 255}, {255, 209, 255}};
  for (const CChannelCase& c : cases) {
    EXPECT_EQ(DarkenColor(Grey(c.in)), Grey(c.darkened)) << c.in;
    EXPECT_EQ(LightenColor(Grey(c.in)), Grey(c.lightened)) << c.in;
  }
  // Channels stay apart.
  EXPECT_EQ(LightenColor(0x0000FF), 0x0E0EFFu);
  EXPECT_EQ(DarkenColor(0xFF0010), 0xD10000u);
}

TEST(Painter, BlendRoundsInSixteenBitSteps) {
  EXPECT_EQ(BlendColors(Grey(200), Grey(100), 1.0), Grey(200));
  EXPECT_EQ(BlendColors(Grey(200), Grey(100), 0.0), Grey(100));
  EXPECT_EQ(BlendColors(Grey(200), Grey(100), 0.5), Grey(150));
  EXPECT_EQ(BlendColors(Grey(255), Grey(0), 0.5), Grey(127));  // 32640 / 256
  EXPECT_EQ(BlendColors(0x0000FF, 0xFF0000, 0.25), 0xBF003Fu);
  // Weights outside 0..1 clamp the result, not the weight.
  EXPECT_EQ(BlendColors(Grey(255), Grey(0), 2.0), Grey(255));
  EXPECT_EQ(BlendColors(Grey(0), Grey(255), 2.0), Grey(0));
}

struct CBrightnessCase {
  int32_t brightness;
  uint32_t text;    // black theme, 8-bit level
  uint32_t bright;  // black theme, 8-bit level
};

TEST(Painter, TextColoursFollowTheBrightnessInTheBlackTheme) {
  // 231 × (b / 400 + 0.75) and 65535 × (b / 400 + 0.75), high bytes.
  const CBrightnessCase cases[] = {{0, 173, 191}, {20, 184, 204}, {50, 202, 223}, {80, 219, 243},
                                   {100, 231, 255}};
  CRecordingPainter painter;
  for (const CBrightnessCase& c : cases) {
    painter.SetTheme(kThemeBlack);
    painter.SetBrightness(c.brightness);
    EXPECT_EQ(painter.TextColor(), Grey(c.text)) << c.brightness;
    EXPECT_EQ(painter.BrightTextColor(), Grey(c.bright)) << c.brightness;
    painter.SetTheme(kThemeSilver);
    EXPECT_EQ(painter.TextColor(), Grey(0)) << c.brightness;
    EXPECT_EQ(painter.BrightTextColor(), Grey(255)) << c.brightness;
  }
}

TEST(Painter, PreviewAndThumbnailGreys) {
  CRecordingPainter painter;
  painter.SetPreviewBackground(50);
  painter.SetThumbnailBackground(20);
  EXPECT_EQ(painter.PreviewBackgroundColor(), Grey(127));  // 32767 / 256
  EXPECT_EQ(painter.ThumbnailBackgroundColor(), Grey(51));  // 13107 / 256
  painter.SetPreviewBackground(100);
  EXPECT_EQ(painter.PreviewBackgroundColor(), Grey(255));
  EXPECT_EQ(painter.MakeColor(0x12FF, 0x3400, 0xAB77), 0xAB3412u);
}

class PainterSettings : public ::testing::Test, public CHeadlessTest {};

TEST_F(PainterSettings, ReadFromTheControlsApplication) {
  CThemeApplication application(kThemeSilver, 60);
  application.Set('prPb', 30);
  application.Set('prTb', 70);
  CProbeDialog dialog;
  dialog.SetApplication(&application);
  auto* control = dialog.Add<CProbeControl>(&dialog, "c", nullptr);

  CRecordingPainter painter(control);
  EXPECT_EQ(painter.GetTheme(), kThemeSilver);
  EXPECT_EQ(painter.GetBrightness(), 60);
  EXPECT_EQ(painter.GetPreviewBackground(), 30);
  EXPECT_EQ(painter.GetThumbnailBackground(), 70);
  EXPECT_EQ(painter.GetApplication(), &application);

  // Read once: a later change shows after ReloadSettings (or a new control).
  application.Set('prTm', kThemeBlack);
  EXPECT_EQ(painter.GetTheme(), kThemeSilver);
  painter.SetControl(control);
  EXPECT_EQ(painter.GetTheme(), kThemeBlack);

  // No application, or no such preferences: 0.
  CProbeDialog orphan;
  auto* lone = orphan.Add<CProbeControl>(&orphan, "d", nullptr);
  painter.SetControl(lone);
  EXPECT_EQ(painter.GetBrightness(), 0);
  CThemeApplication empty;
  empty.GetPreferences().Clear();
  orphan.SetApplication(&empty);
  painter.SetControl(lone);
  EXPECT_EQ(painter.GetTheme(), 0);
  EXPECT_EQ(painter.GetBrightness(), 0);
}

TEST(Painter, ThemedBitmapIds) {
  struct {
    int32_t id, black, silver;
  } const cases[] = {{10001, 10001, 11001}, {11001, 10001, 11001}, {10003, 10003, 11003},
                     {2007, 2007, 12007},   {12018, 2018, 12018},  {601, 601, 10601},
                     {10602, 602, 10602},   {203, 203, 10203},     {611, 611, 611},
                     {2004, 2004, 2004},    {202, 202, 202},       {0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(ThemedBitmapIdFor(c.id, kThemeBlack), c.black) << c.id;
    EXPECT_EQ(ThemedBitmapIdFor(c.id, kThemeSilver), c.silver) << c.id;
  }
}

TEST(Painter, FontCodes) {
  struct {
    int32_t code, height, weight;
  } const cases[] = {{3, -12, 700}, {4, -14, 400}, {6, -14, 700}, {7, -11, 400}, {9, -11, 700},
                     {0, -12, 400}, {1, -12, 400}, {8, -12, 400}, {-1, -12, 400}, {100, -12, 400}};
  for (const auto& c : cases) {
    const CUiFontSpec& spec = kUiFontSpecs[UiFontSlotForCode(c.code)];
    EXPECT_EQ(spec.height, c.height) << c.code;
    EXPECT_EQ(spec.weight, c.weight) << c.code;
  }
}

// ---- Composites ------------------------------------------------------------------------------

std::vector<std::string> Face(int32_t theme, bool enabled, bool hovered, bool pressed, bool checked,
                              bool focus, int32_t style, const ColorRef* background = nullptr) {
  CRecordingPainter painter;
  painter.SetTheme(theme);
  const ColorRef text = 0x0000FF;
  painter.DrawButtonFace(CRect{0, 0, 20, 10}, enabled, hovered, pressed, checked, focus, background,
                         style, &text);
  return painter.calls;
}

using Calls = std::vector<std::string>;

TEST(PainterFaces, FramedFaceByState) {
  // Frame: light role 10 outside, then role 11 one in from the right and bottom; the
  // face one pixel further in, role 8 to role 7.
  EXPECT_EQ(Face(kThemeBlack, true, false, false, false, false, 0),
            (Calls{"frame 0,0,20,10 808080", "frame 0,0,19,9 101010", "vgrad 1,1,18,8 606060>303030",
                   "frame 1,1,18,8 606060"}));
  // Hovered: the top lightened; focused: the text colour outline.
  EXPECT_EQ(Face(kThemeBlack, true, true, false, false, true, 0),
            (Calls{"frame 0,0,20,10 808080", "frame 0,0,19,9 101010", "vgrad 1,1,18,8 7A7A7A>303030",
                   "frame 1,1,18,8 7A7A7A", "frame 1,1,18,8 0000FF"}));
  // Pressed: role 6 (the top lightened while hovered), a role-6 outline, the face a
  // pixel in from the left and top.
  EXPECT_EQ(Face(kThemeSilver, true, true, true, false, true, 0),
            (Calls{"frame 0,0,20,10 E0E0E0", "frame 0,0,19,9 303030", "frame 1,1,18,8 D0D0D0",
                   "vgrad 2,2,18,8 F8F8F8>D0D0D0", "frame 2,2,18,8 F8F8F8"}));
  // Checked: twice-lightened role 8 at the top, once more at the bottom.
  EXPECT_EQ(Face(kThemeBlack, true, false, false, true, false, 0),
            (Calls{"frame 0,0,20,10 808080", "frame 0,0,19,9 101010", "frame 1,1,18,8 505050",
                   "vgrad 2,2,18,8 979797>B7B7B7", "frame 2,2,18,8 979797"}));
  // Disabled: flat role 6 (role 10 when checked), no focus outline.
  EXPECT_EQ(Face(kThemeSilver, false, true, false, false, true, 0),
            (Calls{"frame 0,0,20,10 E0E0E0", "frame 0,0,19,9 303030", "vgrad 1,1,18,8 D0D0D0>D0D0D0",
                   "frame 1,1,18,8 D0D0D0"}));
  EXPECT_EQ(Face(kThemeSilver, false, false, false, true, false, 0)[2], "frame 1,1,18,8 D0D0D0");
  EXPECT_EQ(Face(kThemeSilver, false, false, false, true, false, 0)[3], "vgrad 2,2,18,8 E0E0E0>E0E0E0");
}

TEST(PainterFaces, FlatFaceAndBackgroundFrames) {
  // Style 2, neither checked nor pressed: fill, gradient from the lightened base, outline.
  EXPECT_EQ(Face(kThemeBlack, true, false, false, false, false, 2),
            (Calls{"fill 0,0,20,10 505050", "vgrad 1,1,19,9 686868>505050", "frame 0,0,20,10 686868"}));
  const ColorRef background = Grey(100);
  const Calls hovered = Face(kThemeBlack, true, true, false, false, false, 2, &background);
  EXPECT_EQ(hovered.front(), "fill 0,0,20,10 646464");
  EXPECT_EQ(hovered.back(), "frame 0,0,20,10 9B9B9B");  // 100 -> 126 -> 155: lightened twice
  // Style 2 pressed takes the framed face, with the background's frame colours.
  const Calls pressed = Face(kThemeBlack, true, false, true, false, false, 2, &background);
  EXPECT_EQ(pressed[0], "frame 0,0,20,10 7E7E7E");  // Lighten(100)
  EXPECT_EQ(pressed[1], "frame 0,0,19,9 313131");   // Darken(Darken(100)): 100 -> 73 -> 49
}

TEST(PainterFaces, ButtonFrameKinds) {
  CRecordingPainter painter;
  painter.SetTheme(kThemeBlack);
  const ColorRef background = Grey(100);
  CRect rect{0, 0, 10, 10};
  painter.DrawButtonFrame(rect, true, false, nullptr);
  EXPECT_EQ(rect, (CRect{0, 0, 9, 9}));  // the caller's rectangle moves in
  rect = CRect{0, 0, 10, 10};
  painter.DrawButtonFrame(rect, true, false, &background);
  rect = CRect{0, 0, 10, 10};
  painter.DrawButtonFrame(rect, false, false, nullptr);  // no control: only the inner frame
  EXPECT_EQ(painter.calls, (Calls{"frame 0,0,10,10 474747", "frame 0,0,9,9 101010",
                                  "frame 0,0,10,10 494949", "frame 0,0,9,9 101010",
                                  "frame 0,0,9,9 202020"}));
}

}  // namespace
