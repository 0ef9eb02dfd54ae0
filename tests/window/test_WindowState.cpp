// The window state in the preferences: what a first run reads, what OK writes, and
// preferences that are missing.
#include <gtest/gtest.h>

#include "WindowFixtures.h"
#include "window/WindowState.h"

namespace {

using WindowStateRules = CWindowTest;

TEST_F(WindowStateRules, AFirstRunReadsTheDefaults) {
  const CWindowSizeLimits limits = ReadWindowSizeLimits(application.GetPreferences());
  EXPECT_EQ(limits.minWidth, 1050);
  EXPECT_EQ(limits.minHeight, 752);
  EXPECT_EQ(limits.maxWidth, 3000);
  EXPECT_EQ(limits.maxHeight, 3000);
  EXPECT_EQ(limits.defaultWidth, 1050);
  EXPECT_EQ(limits.defaultHeight, 752);
  // The loaded client size equals the default size in the limits, which is also the minimum, so a
  // first run starts at the smallest size allowed.
  const CWindowState state = LoadWindowState(application.GetPreferences());
  EXPECT_FALSE(state.maximized);
  EXPECT_EQ(state.clientWidth, 1050);
  EXPECT_EQ(state.clientHeight, 752);
  EXPECT_EQ(state.previewQuality, kPreviewFast);
  EXPECT_EQ(state.splitMode, kSplitNone);
  EXPECT_EQ(state.replacePreviews, 1);
}

TEST_F(WindowStateRules, SavingWritesTheSizeOnlyWhileNotMaximised) {
  CWindowState state;
  state.clientWidth = 1300;
  state.clientHeight = 900;
  state.previewQuality = kPreviewPrecise;
  state.splitMode = kSplitVertical;
  // Differs from the 1 that a first run reads, so a save that stored this field would change a
  // preference.
  state.replacePreviews = 0;
  SaveWindowState(application.GetPreferences(), state);
  EXPECT_EQ(Preference('prWz'), 0);
  EXPECT_EQ(Preference('prWw'), 1300);
  EXPECT_EQ(Preference('prWh'), 900);
  EXPECT_EQ(Preference('prPm'), 0);
  EXPECT_EQ(Preference('prPs'), 2);
  EXPECT_EQ(Preference('prBc'), 1);  // not the window's to write

  // The second save goes into the same preferences, with a size unlike the first, so an overwrite
  // would show: 2500 by 1400 must leave 1300 by 900 in place while the maximised flag changes.
  state.maximized = true;
  state.clientWidth = 2500;
  state.clientHeight = 1400;
  SaveWindowState(application.GetPreferences(), state);
  EXPECT_EQ(Preference('prWz'), 1);
  EXPECT_EQ(Preference('prWw'), 1300);  // the size it is restored to
  EXPECT_EQ(Preference('prWh'), 900);
  EXPECT_TRUE(LoadWindowState(application.GetPreferences()).maximized);
}

// An empty list yields zeros, even for the minimum width, so the 1050 of a first run comes from
// the preferences themselves and not from a fallback in the reading functions.
TEST(WindowStateMissing, MissingPreferencesReadZeroAndAreNotWritten) {
  CValueList none;
  const CWindowState state = LoadWindowState(none);
  EXPECT_FALSE(state.maximized);
  EXPECT_EQ(state.clientWidth, 0);
  EXPECT_EQ(state.previewQuality, 0);
  EXPECT_EQ(ReadWindowSizeLimits(none).minWidth, 0);
  // Saving must skip entries it cannot find; adding them would leave the list no longer empty.
  SaveWindowState(none, state);
  EXPECT_TRUE(none.IsEmpty());
}

}  // namespace
