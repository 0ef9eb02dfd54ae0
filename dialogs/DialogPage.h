// Building blocks the dialogs of the filter window share: the caption-less page that
// holds a dialog's content above its button bar, spacers, and frameless rows and
// columns. [host thread]
#pragma once

#include <cstdint>

class CFilterParamGroup;
class CGenericControl;
class CGenericDialog;

// The page: an etched, caption-less group in the dialog's top-level group (made when
// missing), stacking from the top, 5 pixels in and ending 50 pixels above the bottom,
// where the bar goes. Null when it was refused.
CFilterParamGroup* AddDialogPage(CGenericDialog& dialog);
// The page of a dialog of rows that stretch a little with it: one pixel of extra size,
// padding and spacing.
CFilterParamGroup* AddRowsDialogPage(CGenericDialog& dialog);
// A spacer of the size.
void AddSpacer(CGenericControl& container, int32_t width, int32_t height);
// A frameless group that stacks its children left to right (row) or top down.
CFilterParamGroup* AddFramelessGroup(CGenericControl& container, bool row);
