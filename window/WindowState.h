// The filter window's state kept in the preferences: its client size, whether it was
// maximised, the preview quality, the split mode and the bracketing choice, and the
// size limits the preferences' ranges give. Plain rules over the preference list, so
// they can be checked without a window.
// [host thread]
#pragma once

#include <cstdint>

class CValueList;

inline constexpr int32_t kPrefWindowWidth = 'prWw';
inline constexpr int32_t kPrefWindowHeight = 'prWh';
inline constexpr int32_t kPrefWindowZoomed = 'prWz';
inline constexpr int32_t kPrefPreviewQuality = 'prPm';
inline constexpr int32_t kPrefSplitMode = 'prPs';
// The bracketing choices: the stepped parameter, the number of previews, the step and
// whether the open previews make way first.
inline constexpr int32_t kPrefBracketParameter = 'prBp';
inline constexpr int32_t kPrefBracketCount = 'prBr';
inline constexpr int32_t kPrefBracketStep = 'prBs';
inline constexpr int32_t kPrefReplacePreviews = 'prBc';

// 1: a fast preview at reduced size; 0: a precise one at full size.
enum EPreviewQuality : int32_t { kPreviewPrecise = 0, kPreviewFast = 1 };
// How the view shows the original beside the result.
enum ESplitMode : int32_t { kSplitNone = 0, kSplitHorizontal = 1, kSplitVertical = 2 };

struct CWindowSizeLimits {
  int32_t minWidth = 0;
  int32_t minHeight = 0;
  int32_t maxWidth = 0;
  int32_t maxHeight = 0;
  int32_t defaultWidth = 0;
  int32_t defaultHeight = 0;
};

struct CWindowState {
  bool maximized = false;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  int32_t previewQuality = kPreviewFast;
  int32_t splitMode = kSplitNone;
  int32_t replacePreviews = 0;
};

// The ranges of 'prWw' and 'prWh' are the limits, their defaults the first-run size;
// a missing preference gives zeros.
CWindowSizeLimits ReadWindowSizeLimits(const CValueList& preferences);

// Every field from its preference's current value, 0 where the preference is absent.
CWindowState LoadWindowState(const CValueList& preferences);

// Writes the state into the preferences that exist: maximised or not, the client size
// only while not maximised (a maximised window keeps the size it is restored to), the
// quality and the split mode. The bracketing choice is not the window's to write.
void SaveWindowState(CValueList& preferences, const CWindowState& state);
