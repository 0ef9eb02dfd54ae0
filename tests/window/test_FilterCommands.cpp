// The window's command rules alone: the shortcut table row by row with both key codes
// and the modifier states around each row, the items' enabling and checking over the
// view's states, the zoom and bracketing items, and where preview navigation goes.
#include <gtest/gtest.h>

#include <vector>

#include "window/FilterCommands.h"

namespace {

// Field order matches the first three arguments of MapShortcut, and the constants below fill the
// fields by position. Swapping two fields would compile and silently change which keys each table
// row tests.
struct CModifiers {
  bool ctrl, shift, alt;
};
constexpr CModifiers kCtrl{true, false, false};
constexpr CModifiers kCtrlAlt{true, false, true};
constexpr CModifiers kAlt{false, false, true};
// The eight combinations of three flags, so a shortcut is also tried under the states that must
// not trigger it.
constexpr CModifiers kAllStates[] = {
    {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
    {true, true, false},   {true, false, true},  {false, true, true},  {true, true, true},
};

struct CShortcutCase {
  int32_t key;
  // A second code that must give the same shortcut. Where a row repeats its first code, as 188
  // does, the same check just runs twice.
  int32_t otherKey;
  CModifiers modifiers;
  EShortcut shortcut;
};

// Compares all three flags, so an extra held modifier counts as a mismatch: Ctrl+Shift is not
// kCtrl.
bool Same(const CModifiers& a, const CModifiers& b) {
  return a.ctrl == b.ctrl && a.shift == b.shift && a.alt == b.alt;
}

}  // namespace

TEST(FilterCommands, EveryShortcutAnswersBothKeyCodesUnderItsExactModifiersOnly) {
  const CShortcutCase cases[] = {
      {'Z', 122, kCtrl, EShortcut::kUndo},           {'Y', 121, kCtrl, EShortcut::kRedo},
      {'N', 110, kCtrl, EShortcut::kAddPreview},     {'S', 115, kCtrl, EShortcut::kSavePreset},
      {'F', 102, kCtrlAlt, EShortcut::kFullView},    {'H', 104, kCtrlAlt, EShortcut::kHorizontalSplit},
      {'V', 118, kCtrlAlt, EShortcut::kVerticalSplit}, {187, 107, kCtrl, EShortcut::kZoomIn},
      {189, 109, kCtrl, EShortcut::kZoomOut},        {188, 188, kAlt, EShortcut::kFirstPreview},
      {190, 190, kAlt, EShortcut::kLastPreview},     {219, 219, kAlt, EShortcut::kPreviousPreview},
      {221, 221, kAlt, EShortcut::kNextPreview},
  };
  for (const CShortcutCase& c : cases) {
    for (int32_t key : {c.key, c.otherKey}) {
      for (const CModifiers& m : kAllStates) {
        // For 'Z' only Ctrl expects kUndo and the other seven states expect kNone. A key with two
        // meanings under different modifiers therefore can't be a row here, which is why zero has
        // its own test.
        const EShortcut expected = Same(m, c.modifiers) ? c.shortcut : EShortcut::kNone;
        EXPECT_EQ(MapShortcut(m.ctrl, m.shift, m.alt, key), expected)
            << "key " << key << " ctrl " << m.ctrl << " shift " << m.shift << " alt " << m.alt;
      }
    }
  }
}

TEST(FilterCommands, ZeroFitsWithCtrlAndShowsActualSizeWithCtrlAltWhichAltGrGivesToo) {
  for (int32_t key : {48, 96}) {
    EXPECT_EQ(MapShortcut(true, false, false, key), EShortcut::kBestFit);
    // AltGr reaches the window as Ctrl and Alt held.
    EXPECT_EQ(MapShortcut(true, false, true, key), EShortcut::kActualSize);
    // Adding Shift cancels both meanings of zero, and Alt without Ctrl has none.
    EXPECT_EQ(MapShortcut(true, true, false, key), EShortcut::kNone);
    EXPECT_EQ(MapShortcut(true, true, true, key), EShortcut::kNone);
    EXPECT_EQ(MapShortcut(false, false, true, key), EShortcut::kNone);
  }
  // An AltGr character on a letter row is no Ctrl shortcut: Ctrl+Alt+Z undoes nothing.
  EXPECT_EQ(MapShortcut(true, false, true, 'Z'), EShortcut::kNone);
  EXPECT_EQ(MapShortcut(true, true, false, 'Z'), EShortcut::kNone);  // Ctrl+Shift+Z
  // A key outside the table gives kNone even under a modifier that other rows use, and so does key
  // code 0.
  EXPECT_EQ(MapShortcut(true, false, false, 'X'), EShortcut::kNone);
  EXPECT_EQ(MapShortcut(true, false, false, 0), EShortcut::kNone);
}

TEST(FilterCommands, ShortcutsThatAreCommandsIssueTheirIds) {
  EXPECT_EQ(CommandOfShortcut(EShortcut::kAddPreview), kCommandAddPreview);
  EXPECT_EQ(CommandOfShortcut(EShortcut::kSavePreset), kCommandSavePreset);
  // Written as literal numbers, these three fail if the command ids are ever renumbered, which a
  // comparison with the named constants would not notice.
  EXPECT_EQ(CommandOfShortcut(EShortcut::kFullView), 111);
  EXPECT_EQ(CommandOfShortcut(EShortcut::kHorizontalSplit), 112);
  EXPECT_EQ(CommandOfShortcut(EShortcut::kVerticalSplit), 113);
  // 0 means the shortcut has no command id to issue. Undo gives 0 although kCommandUndo exists as
  // an item id.
  EXPECT_EQ(CommandOfShortcut(EShortcut::kUndo), 0);
  EXPECT_EQ(CommandOfShortcut(EShortcut::kBestFit), 0);
}

TEST(FilterCommands, ZoomItemsAreEnabledAndCheckedByTheViewsState) {
  struct CCase {
    int32_t id;
    // Filled by position: the current zoom, the zoom that counts as best fit, then the split mode,
    // where 0 is full view, 1 horizontal and 2 vertical.
    CViewCommandState state;
    bool enabled;
    bool checked;
  };
  // The zoom limits are exclusive: zooming in is enabled at 799.9 but not at 800, zooming out at
  // 10.5 but not at 10. Checking a fixed zoom is exact float equality, so 100.00001f, which is
  // stored as a value just above 100, leaves 40034 unchecked.
  const CCase cases[] = {
      {kCommandZoomIn, {799.9f, 50.0f, 0}, true, false},
      {kCommandZoomIn, {800.0f, 50.0f, 0}, false, false},
      {kCommandZoomOut, {10.0f, 50.0f, 0}, false, false},
      {kCommandZoomOut, {10.5f, 50.0f, 0}, true, false},
      {40032, {25.0f, 50.0f, 0}, true, true},
      {40033, {50.0f, 50.0f, 0}, true, true},
      {40034, {100.0f, 50.0f, 0}, true, true},
      {40034, {100.00001f, 50.0f, 0}, true, false},
      {40035, {200.0f, 50.0f, 0}, true, true},
      {40036, {400.0f, 50.0f, 0}, true, true},
      {40037, {800.0f, 50.0f, 0}, true, true},
      {40037, {400.0f, 50.0f, 0}, true, false},
      {kCommandBestFit, {19.8333f, 19.8333f, 0}, true, true},
      {kCommandBestFit, {100.0f, 19.8333f, 0}, true, false},
      {kCommandZoom10, {10.0f, 19.8333f, 0}, true, true},
      {kCommandZoom10, {25.0f, 19.8333f, 0}, true, false},
      {kCommandFullView, {100.0f, 50.0f, 0}, true, true},
      {kCommandFullView, {100.0f, 50.0f, 1}, true, false},
      {kCommandHorizontalSplit, {100.0f, 50.0f, 1}, true, true},
      {kCommandVerticalSplit, {100.0f, 50.0f, 2}, true, true},
      {kCommandVerticalSplit, {100.0f, 50.0f, 1}, true, false},
      // Items without a rule: enabled, not checked.
      {kCommandUndo, {800.0f, 800.0f, 0}, true, false},
      {kCommandValueToZero, {10.0f, 10.0f, 0}, true, false},
      {kCommandFirstPreview, {100.0f, 100.0f, 0}, true, false},
      {0, {100.0f, 100.0f, 0}, true, false},
  };
  for (const CCase& c : cases) {
    // The failure text holds only the id and zoom, so rows that differ in split mode alone, such
    // as the two for full view, print the same label.
    EXPECT_EQ(IsViewCommandEnabled(c.id, c.state), c.enabled) << c.id << " at " << c.state.zoom;
    EXPECT_EQ(IsViewCommandChecked(c.id, c.state), c.checked) << c.id << " at " << c.state.zoom;
  }
}

TEST(FilterCommands, ZoomAndBracketingItemsMapToTheirZoomsAndSeries) {
  const float zooms[] = {25.0f, 50.0f, 100.0f, 200.0f, 400.0f, 800.0f};
  // The ids run without gaps in zoom order: i = 2 asks for 40034 and expects 100. Exact comparison
  // works because these values are represented exactly as floats.
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(FixedZoomOfCommand(40032 + i), zooms[i]);
  EXPECT_EQ(FixedZoomOfCommand(kCommandZoom10), 10.0f);
  // 0 means no fixed zoom. That covers the id just below the run as well as zooming in and best
  // fit, whose results depend on the view's state.
  EXPECT_EQ(FixedZoomOfCommand(40031), 0.0f);
  EXPECT_EQ(FixedZoomOfCommand(kCommandZoomIn), 0.0f);
  EXPECT_EQ(FixedZoomOfCommand(kCommandBestFit), 0.0f);

  struct CSeries {
    int32_t id, count, step;
  };
  // Within each count the step grows by 2 per id: 40066 starts the series of five at step 2, so
  // 40069, three ids on, has step 8. The ids on either side of the range, 40060 and 40073, give a
  // count and step of 0.
  const CSeries series[] = {{40061, 3, 2}, {40062, 3, 4}, {40065, 3, 10}, {40066, 5, 2}, {40069, 5, 8},
                            {40070, 7, 2}, {40071, 7, 4}, {40072, 7, 6}, {40060, 0, 0}, {40073, 0, 0}};
  for (const CSeries& s : series) {
    EXPECT_EQ(BracketingOfCommand(s.id).count, s.count) << s.id;
    EXPECT_EQ(BracketingOfCommand(s.id).step, s.step) << s.id;
  }
}

TEST(FilterCommands, PreviewNavigationGoesNowhereAtTheEnds) {
  struct CCase {
    EPreviewMove move;
    int32_t index, count, target;
  };
  // Indices start at 0, so the last of 3 is 2. A move to the preview already shown gives -1 rather
  // than its own index, and next does not wrap round from 2 to 0.
  const CCase cases[] = {
      {EPreviewMove::kFirst, 0, 3, -1}, {EPreviewMove::kFirst, 2, 3, 0},
      {EPreviewMove::kLast, 2, 3, -1},  {EPreviewMove::kLast, 0, 3, 2},
      {EPreviewMove::kPrevious, 0, 3, -1}, {EPreviewMove::kPrevious, 2, 3, 1},
      {EPreviewMove::kNext, 2, 3, -1},  {EPreviewMove::kNext, 1, 3, 2},
      {EPreviewMove::kNext, 0, 1, -1},  {EPreviewMove::kLast, 0, 1, -1},
      {EPreviewMove::kFirst, 0, 1, -1},
  };
  for (const CCase& c : cases) {
    EXPECT_EQ(PreviewMoveTarget(c.move, c.index, c.count), c.target)
        << static_cast<int>(c.move) << " from " << c.index << " of " << c.count;
    // Enabling has to agree with the target. The test is >= 0 because 0 is a real destination, as
    // when kFirst is used from index 2.
    EXPECT_EQ(IsPreviewMoveEnabled(c.move, c.index, c.count), c.target >= 0);
  }
}
