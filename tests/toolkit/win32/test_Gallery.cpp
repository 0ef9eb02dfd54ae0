// The gallery: every button kind in every state, in both themes, drawn by the real
// painter in a real dialog, and the dialog with an open context menu. The screenshots
// are saved as PNG files for review (build/win32/screenshots/gallery-*.png); the test
// checks that they were written and that the faces carry their theme's frame greys.
#include <string>
#include <vector>

#include "PaintSurface.h"
#include "UiHarness.h"
#include "toolkit/ContextMenu.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/PainterFixtures.h"
#include "toolkit/PushButtons.h"
#include "toolkit/ToolkitProbes.h"

namespace {

// The bitmap ids for the normal and the disabled image; the bitmap row hands them to the buttons.
constexpr int32_t kDot = 7003;
constexpr int32_t kGreyDot = 7004;

// A button that shows a state it is given, whatever the pointer does.
template <typename TBase>
class CShown : public TBase {
 public:
  // Passes everything after the parent on to the base constructor, so one template serves button
  // types with different arguments.
  template <typename... Args>
  explicit CShown(CGenericControl* parent, Args&&... args) : TBase(parent, std::forward<Args>(args)...) {}
  // The given state is added to the real one: a pointer that happens to press or hover still
  // counts. Only the checked state below replaces the base class's answer.
  bool IsPressed() override { return pressed || TBase::IsPressed(); }
  bool IsHovered() const override { return hovered || TBase::IsHovered(); }
  bool IsChecked() const override { return checked; }
  bool pressed = false;
  bool hovered = false;
  bool checked = false;
};

// A line of text in the dialog, in the painter's text colour.
class CGalleryLabel : public CGenericControl {
 public:
  CGalleryLabel(CGenericControl* parent, const char* text, int32_t font) : CGenericControl(parent, text) {
    SetFontCode(font);
  }
  const CWindowClassDesc* GetWindowClassDesc() const override { return OwnerDrawButtonClass(); }
  void Draw(ControlDraw& painter) override {
    CRect rect;
    GetClientRectAtOrigin(rect);
    // The whole area is filled with the control's background before the text goes on top, so
    // nothing drawn earlier shows between the letters.
    ColorRef background = 0;
    GetBackgroundColor(background, painter);
    painter.FillRect(rect, background);
    painter.DrawText(GetText(), GetFontCode(), rect, painter.TextColor(), kTextLeft, false, 0, false);
  }
};

class CGalleryMenu : public CContextMenuProvider {
 public:
  void FillMenu(CContextMenu& menu) override {
    // The entries cover the forms a shortcut can take: one modifier with a key, two modifiers with
    // a key, a key alone, and a text given outright with no key at all.
    menu.AppendItem("\xB3\xB7\xCF\xFA", 104, kMenuCtrl, 'Z', nullptr);                 // "撤销"
    menu.AppendItem("\xD6\xD8\xD7\xF6", 105, kMenuCtrl | kMenuShift, 'Z', nullptr);   // "重做"
    menu.AppendSeparator();
    menu.AppendItem("Split view", 106, 0, 0, "Tab");
    menu.AppendItem("Zoom 100%", 107, kMenuCtrl, 101, nullptr);
    menu.AppendItem("\xC9\xBE\xB3\xFD", 108, 0, 46, nullptr);                          // "删除"
  }
};

class CGalleryDialog : public CProbeDialog {
 public:
  // Arranges nothing but the button bar with OK and Cancel. The gallery's own controls get their
  // rectangles from the builder and keep them.
  void LayoutControls() override { SetupButtonBar(kLayoutIndependent, 2, nullptr, false); }
};

// The grid: a column of labels, then cells of 118 pixels. A button is 108 wide by default, which
// leaves a gap of 10.
constexpr int32_t kLabelWidth = 150;
constexpr int32_t kCell = 118;
constexpr int32_t kRowHeight = 44;

// Fills the dialog row by row, keeping the current row and column. Row has to come before Add or
// Place, because it creates the container that Add puts controls into. A builder serves one
// dialog, since its counters are not reset.
struct CGalleryBuilder {
  CGalleryDialog& d;
  int32_t row = 0;
  int32_t column = 0;
  CPushButton* menuButton = nullptr;
  CGenericContainer* line = nullptr;  // a dialog holds at most 40 children: one container a row

  template <typename T, typename... Args>
  T* Add(Args&&... args) {
    // The container takes over the new control and returns it as its base type. The cast back is
    // right because the object was made as T on this very line.
    return static_cast<T*>(line->AddChild(std::make_unique<T>(line, std::forward<Args>(args)...)));
  }
  void Row(const char* label) {
    // Counted up before use, so the first row is number 1, and Top gives 12 for it and 12 + 2 * 44
    // = 100 for the third.
    ++row;
    column = 0;
    line = d.Add<CGenericContainer>(&d, "");
    auto* text = Add<CGalleryLabel>(label, 0);
    text->SetRect(CRect{16, Top(), 16 + kLabelWidth - 8, Top() + 24});
  }
  int32_t Top() const { return 12 + (row - 1) * kRowHeight; }
  template <typename T>
  T* Place(T* button, int32_t width = 108, int32_t height = 24) {
    // Each call uses up one cell, whatever the width of the button: column 0 starts at 16 + 150 =
    // 166 and column 2 at 166 + 236 = 402.
    const int32_t left = 16 + kLabelWidth + column++ * kCell;
    button->SetRect(CRect{left, Top(), left + width, Top() + height});
    return button;
  }
  CShown<CPushButton>* Push(const char* text, bool hovered, bool pressed, bool checked, bool enabled) {
    auto* b = Place(Add<CShown<CPushButton>>(text));
    b->hovered = hovered;
    b->pressed = pressed;
    b->checked = checked;
    b->Enable(enabled);
    return b;
  }

  void Build() {
    Row("Push \xB0\xB4\xC5\xA5");  // "按钮"
    Push("Normal", false, false, false, true);
    Push("Hovered", true, false, false, true);
    // Shown as hovered too, since a button pressed with the mouse has the pointer over it.
    Push("Pressed", true, true, false, true);
    Push("Disabled", false, false, false, false);
    Place(Add<CPushButton>("Default"))->SetDefault(true);

    Row("Checked \xD1\xA1\xD6\xD0");  // "选中"
    Push("Checked", false, false, true, true);
    Push("Hovered", true, false, true, true);
    Push("Pressed", true, true, true, true);
    Push("Disabled", false, false, true, false);

    Row("Tool (style 1)");
    for (int i = 0; i < 4; ++i) {
      // The index sets at most one flag: 0 leaves the button idle, and 1, 2 and 3 stand for
      // hovered, pressed and checked.
      auto* b = Push(i == 0 ? "Idle" : i == 1 ? "Hovered" : i == 2 ? "Pressed" : "Checked", i == 1, i == 2, i == 3,
                     true);
      b->SetFrameStyle(CGenericButton::kFrameOnHover);
    }

    Row("Flat (style 2)");
    for (int i = 0; i < 3; ++i) {
      auto* b = Push(i == 0 ? "Idle" : i == 1 ? "Hovered" : "Pressed", i == 1, i == 2, false, true);
      b->SetFrameStyle(CGenericButton::kFrameFlat);
    }

    Row("Bitmap \xCD\xBC\xCF\xF1");  // "图像"
    const int32_t positions[3] = {CGenericButton::kImageLeft, CGenericButton::kImageRight, CGenericButton::kImageTop};
    const char* names[3] = {"Left", "Right", "Top"};
    for (int i = 0; i < 3; ++i) {
      auto* b = Push(names[i], false, false, false, true);
      b->SetBitmapId(kDot);
      b->SetImagePosition(positions[i]);
      // Above the text: a tall, narrow button, the bitmap in the square of its width.
      if (i == 2) b->SetRect(CRect{b->GetRect()->left, Top() - 10, b->GetRect()->left + 30, Top() + 36});
    }
    auto* disabled = Push("Disabled", false, false, false, false);
    disabled->SetBitmapId(kDot);
    disabled->SetDisabledBitmapId(kGreyDot);
    // The same image button twice, idle and hovered, because this frame style makes a difference
    // between the two.
    auto* image = Place(Add<CShown<CImagePushButton>>(0, kDot, 0, ""), 24, 24);
    image->SetBitmapId(kDot);
    image->SetFrameStyle(CGenericButton::kFrameOnHover);
    auto* imageHovered = Place(Add<CShown<CImagePushButton>>(0, kDot, 0, ""), 24, 24);
    imageHovered->SetBitmapId(kDot);
    imageHovered->SetFrameStyle(CGenericButton::kFrameOnHover);
    imageHovered->hovered = true;

    Row("Drop-down \xCF\xC2\xC0\xAD");  // "下拉"
    for (int i = 0; i < 3; ++i) {
      // Each drop-down takes two cells, so the lefts are 166, 402 and 638. The rectangles are set
      // directly, and the column counter is not used in this row.
      const int32_t left = 16 + kLabelWidth + i * 2 * kCell;
      auto* owner = Add<CGenericContainer>("");
      // Set before the arrow is placed: PlaceAtOwner is given no rectangle and has to go by the
      // owner's. The face stops short by the arrow's width, so the two meet without overlapping.
      owner->SetRect(CRect{left, Top(), left + 2 * kCell - 10, Top() + 24});
      auto* face = Add<CShown<CSelectionButton>>(owner);
      face->SetRect(CRect{left, Top(), left + 2 * kCell - 10 - CMenuButton::kWidth, Top() + 24});
      // What UpdateCaption shows for a selected item: two blanks, then its text.
      face->SetText(i == 0 ? "  \xB1\xEA\xD7\xBC" : i == 1 ? "  Portrait (hovered)" : "  Disabled");  // "标准"
      auto* arrow = Add<CShown<CMenuButton>>(owner);
      arrow->PlaceAtOwner();
      face->hovered = arrow->hovered = i == 1;
      face->Enable(i != 2);
      arrow->Enable(i != 2);
    }

    Row("Tab close");
    for (int i = 0; i < 3; ++i) {
      auto* close = Place(Add<CTabCloseButton>(nullptr), 16, 16);
      // Idle, hovered, and pressed with the hover look kept on.
      close->SetHoverLook(i >= 1);
      close->SetPressedLook(i == 2);
    }
    menuButton = Push("Right-click me", false, false, false, true);
    // The button holds on to the provider it gets here, and both tests take it away again by
    // setting null while the dialog object still exists.
    menuButton->SetContextMenuProvider(AcquireContextMenuProvider<CGalleryMenu>("CGalleryMenu"));

    d.AddOKButton();
    d.AddCancelButton();
  }
};

class Gallery : public PainterUi {
 protected:
  void SetUp() override { watchdog = std::make_unique<CWatchdog>(10000); }
  void TearDown() override {
    PumpUntilIdle(nullptr, 10, 500);
    EXPECT_FALSE(watchdog->Fired());
    watchdog.reset();
  }
  std::unique_ptr<CWatchdog> watchdog;
};

// The bitmap row is the fullest with six cells: 16 + 150 + 6 * 118 + 8 = 882. The height is seven
// rows and 43 pixels below them, so a new row or a seventh cell means changing these.
constexpr int32_t kClientWidth = 16 + kLabelWidth + 6 * kCell + 8;
constexpr int32_t kClientHeight = 12 + 7 * kRowHeight + 43;

void ShowGallery(CGalleryDialog& dialog) { ShowDialogWithClientSize(dialog, kClientWidth, kClientHeight); }

TEST_F(Gallery, EveryButtonKindInBothThemes) {
  for (int32_t theme : {kThemeBlack, kThemeSilver}) {
    const std::string name = theme == kThemeBlack ? "black" : "silver";
    SCOPED_TRACE(name);
    // Made anew for each theme and declared before the dialog, so it is destroyed after the dialog
    // that points to it.
    CThemeApplication application(theme, 80);
    CGalleryDialog dialog;
    dialog.SetApplication(&application);
    CGalleryBuilder builder{dialog};
    // The builder is held by reference and has to be alive when CreateModeless runs the callback.
    dialog.build = [&builder](CProbeDialog&) { builder.Build(); };
    ASSERT_TRUE(dialog.CreateModeless(nullptr, nullptr, false));
    ShowGallery(dialog);
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    ASSERT_TRUE(SaveWindowScreenshot(ToHwnd(dialog.GetWindow()), ScreenshotFolder() + "/gallery-" + name + ".png",
                                     &pixels, &width));
    // The OK button's outer frame (its right and bottom edges): Lighten of the dialog
    // background, as in the painter's own tests.
    RECT ok = ScreenRectOf(dialog.GetOKButton()->GetWindow());
    RECT outer = ScreenRectOf(dialog.GetWindow());
    // The picture covers the whole window, so screen positions are taken relative to its outer
    // corner, then row * width + column. A button ending 340 right of and 50 below that corner, in
    // a picture 400 wide, gives 49 * 400 + 339 = 19939. The mask drops the byte above the colour.
    const uint32_t corner = pixels[static_cast<size_t>(ok.bottom - 1 - outer.top) * width +
                                   static_cast<size_t>(ok.right - 1 - outer.left)] & 0xFFFFFF;
    EXPECT_EQ(corner, Rgb(theme == kThemeBlack ? 14 : 255));
    builder.menuButton->SetContextMenuProvider(nullptr);
    dialog.Close(CGenericDialog::kResultCancel);
  }
}

TEST_F(Gallery, AnOpenContextMenu) {
  CThemeApplication application(kThemeBlack, 80);
  CGalleryDialog dialog;
  dialog.SetApplication(&application);
  CGalleryBuilder builder{dialog};
  dialog.build = [&builder](CProbeDialog&) { builder.Build(); };
  bool saved = false;
  CScript script({
      [&] { ShowGallery(dialog); },
      [&] { PostMouse(WM_RBUTTONDOWN, CentreOf(builder.menuButton->GetWindow()), MK_RBUTTON); },
      [&] { PostKey(WM_KEYDOWN, VK_DOWN); },
      [&] {
        RECT area = ScreenRectOf(dialog.GetWindow());
        // "#32768" is the window class Windows gives its menus. The area grows to take in the
        // menu, which may reach past any edge of the dialog; with no menu found it stays the
        // dialog alone.
        if (HWND menu = FindWindowA("#32768", nullptr)) {
          const RECT m = ScreenRectOf(menu);
          area = RECT{std::min(area.left, m.left), std::min(area.top, m.top), std::max(area.right, m.right),
                      std::max(area.bottom, m.bottom)};
        }
        saved = SaveScreenAreaScreenshot(area, ScreenshotFolder() + "/gallery-menu-black.png");
      },
      [&] { PostKey(WM_KEYDOWN, VK_ESCAPE); },
      [&] { dialog.Close(CGenericDialog::kResultCancel); },
  }, 60);
  dialog.DoModal(nullptr, "Gallery", false);
  EXPECT_TRUE(saved);
  // DoModal has returned, but the dialog object still holds its controls, so the button can give
  // up its provider here.
  builder.menuButton->SetContextMenuProvider(nullptr);
}

}  // namespace
