// Parameter controls drawn by the real painter into memory bitmaps: the slider's thumb
// at its value's position, the check mark, the mixed square and the empty box, and a
// group's caption band.
#include <cstdint>

#include "PaintSurface.h"
#include "model/Value.h"
#include "toolkit/FilterCheckbox.h"
#include "toolkit/FilterParamGroup.h"
#include "toolkit/FilterSlider.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/ToolkitProbes.h"
#include "toolkit/win32/WinControlDC.h"

namespace {

uint32_t Grey(int32_t theme, int32_t role) { return Rgb(kRoleGreys[theme][role]); }

class ParameterPaint : public PainterUi {
 protected:
  ParameterPaint() { dialog.SetApplication(&application); }
  CThemeApplication application{kThemeBlack, 80};
  CProbeDialog dialog;
};

TEST_F(ParameterPaint, SliderThumbStandsAtTheValue) {
  CValue value(1, "v", "v", "", 0, 100, 50, 1, 1, 0, 0, 0, 0, "k", false);
  auto* slider = dialog.Add<CFilterSlider>(&dialog, "Amount", &value, -1);
  slider->SetRect(CRect{0, 0, 300, 20});
  for (int32_t v : {0, 50, 100}) {
    value.SetCurrentValue(v);
    CPaintSurface surface(300, 20, 0x123456);
    WinControlDC painter(slider, surface.Dc());
    slider->Draw(painter);
    const int32_t x = slider->GetSliderBar()->ValueToPosition();
    EXPECT_EQ(x, 80 + v * 154 / 100);
    // The apex of the outline above the groove, the background above it.
    EXPECT_EQ(surface.At(x, 6), Grey(kThemeBlack, 11)) << v;
    EXPECT_EQ(surface.At(x, 3), Grey(kThemeBlack, 0)) << v;
  }
}

TEST_F(ParameterPaint, CheckMarkMixedSquareAndEmptyBox) {
  int32_t state = 0;
  auto* box = dialog.Add<CFilterCheckbox>(&dialog, "", &state);
  box->SetRect(CRect{0, 0, 100, 16});
  auto darkInside = [&] {
    CPaintSurface surface(100, 16, 0x123456);
    WinControlDC painter(box, surface.Dc());
    box->Draw(painter);
    int32_t dark = 0;
    for (int32_t y = 2; y < 14; ++y) {
      for (int32_t x = 2; x < 14; ++x) dark += surface.At(x, y) == 0 ? 1 : 0;
    }
    return dark;
  };
  EXPECT_EQ(darkInside(), 0);
  state = 1;
  EXPECT_GT(darkInside(), 12);
  state = 5;  // not the on value: no mark
  EXPECT_EQ(darkInside(), 0);
  state = -1;
  CPaintSurface surface(100, 16, 0x123456);
  WinControlDC painter(box, surface.Dc());
  box->Draw(painter);
  EXPECT_EQ(surface.At(8, 8), Grey(kThemeBlack, 9));
}

TEST_F(ParameterPaint, PanelCaptionBand) {
  auto* group = dialog.Add<CFilterParamGroup>(&dialog, "Caption");
  group->SetRect(CRect{0, 0, 200, 60});
  CPaintSurface surface(200, 60, 0x123456);
  WinControlDC painter(group, surface.Dc());
  group->Draw(painter);
  const uint32_t band = Grey(kThemeBlack, 9);
  EXPECT_EQ(surface.At(190, 12), band);
  EXPECT_EQ(surface.At(190, 40), Grey(kThemeBlack, 6));  // the panel below the caption
  EXPECT_EQ(surface.At(0, 40), Rgb(RedOf(DarkenColor(MakeGrey8(kRoleGreys[kThemeBlack][9])))));
}

}  // namespace
