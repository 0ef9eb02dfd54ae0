// How a control sits in its layout cell on one axis.
#pragma once

#include <cstdint>

// Stored as a plain signed 32-bit code: builders may set any value, and a code that is
// not listed leaves that axis of the cell as it was.
enum ELayoutAlign : int32_t {
  kAlignFill = 0,         // the cell less the margin at both ends
  kAlignNear = 1,         // near edge + margin + near offset, preferred size
  kAlignFar = 2,          // far edge - margin - far offset, preferred size
  kAlignCentre = 3,       // centred, preferred size, no margin
  kAlignFillOffsets = 4,  // the cell less margin + offset at each end
  kAlignNotLaidOut = 99,  // skipped by a pass that places this axis
};
