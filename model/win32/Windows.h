// The one header that includes windows.h. Everything Windows-only includes this
// instead, so the macros that clash with our names are undone in one place. It sits
// in the bottom library (model/) so that every Windows layer above can reach it.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The painter has an operation of this name.
#undef DrawText
