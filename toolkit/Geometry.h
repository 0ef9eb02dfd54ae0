// The small value types the toolkit computes with: the tree's points and rectangles,
// colours and an opaque handle for a platform window. They carry no platform header,
// so the tree, the layout and the routing decisions compile and run anywhere.
#pragma once

#include <cstdint>

#include "model/Geometry.h"

// A platform window (a window handle on Windows); null for none.
using NativeWindow = void*;

// A colour in the Windows layout: red in the low byte, then green, then blue.
using ColorRef = uint32_t;
