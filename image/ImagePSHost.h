// What the host-pixel provider needs from the rest of the call, as narrow seams.
//
// The provider talks to the host through the filter record alone; everything else it
// needs (where a cancel or a host error goes, the colour-space suite, the painter's
// drawing operations, the debugger output) comes in through these interfaces, which
// the application wires to its own objects. [host thread] for all of them.
#pragma once

#include <cstdint>

#include "host/HostInterface.h"

class ControlDraw;

// How the host's answers end a run. The application carries this state for the call:
// it decides what is saved and what goes into the result word.
class CImageHostRunState {
 public:
  virtual ~CImageHostRunState() = default;
  virtual bool IsCancelled() const = 0;
  // The host answered that the user cancelled.
  virtual void SetCancelled() = 0;
  // The first host error other than a cancel during this call; 0 while there is none.
  virtual int32_t GetHostError() const = 0;
  // The host answered `code` (not 0, not a cancel). Only the first code is kept: a
  // later answer, a later success or a cancel never replaces it.
  virtual void KeepHostError(int32_t code) = 0;

  // Once the host has cancelled or failed, nothing more is asked of it this call.
  bool HasEnded() const { return IsCancelled() || GetHostError() != 0; }
};

// The host's colour-space conversions (Lab and RGB). Colours are four components,
// 0 then the three channels, converted in place, at most 10000 a call.
class CImageColorSpace {
 public:
  virtual ~CImageColorSpace() = default;
  // Makes sure the conversions can be had. Raises CHostError when the host lends none.
  virtual void Require() = 0;
  // The host's answer: 0 when the colours were converted. Raise as Require.
  virtual int32_t Convert8(int32_t from, int32_t to, gm::host::Color8* colours,
                           int16_t count) = 0;
  virtual int32_t Convert16(int32_t from, int32_t to, gm::host::Color16* colours,
                            int16_t count) = 0;
};

// A rectangle of the window in floating point: the scaled place of a tile.
struct CFloatRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  friend bool operator==(const CFloatRect&, const CFloatRect&) = default;
};

// The painter of one paint, as the provider draws tiles through it. Bitmaps are the
// platform's handles, opaque here.
class CImageTileCanvas {
 public:
  virtual ~CImageTileCanvas() = default;
  // The device context drawn into now: the painter's own, or the memory context of
  // the selected bitmap.
  virtual void* GetDeviceContext() = 0;
  // A bitmap of that size, not yet selected; null when it cannot be made.
  virtual void* CreateDib(int32_t width, int32_t height) = 0;
  // Selects the bitmap into a memory context, which becomes the current context.
  virtual void SelectBitmap(void* bitmap) = 0;
  // Copies the source rectangle of the selected bitmap to the destination rectangle
  // of the painter's own context, and ends the memory drawing.
  virtual void Blit(const CFloatRect& destination, const CFloatRect& source) = 0;
  virtual void DeleteBitmap(void* bitmap) noexcept = 0;
};

// The painter module's side of tile drawing.
class CImageTileDisplay {
 public:
  virtual ~CImageTileDisplay() = default;
  // The canvas of a painter, valid while the painter is; null when it cannot draw
  // tiles.
  virtual CImageTileCanvas* GetCanvas(ControlDraw& painter) = 0;
  // Deletes a tile bitmap outside any paint.
  virtual void DeleteBitmap(void* bitmap) noexcept = 0;
};

// Receives a line of the debugger trace.
using ImageTraceSink = void (*)(const char* text);

struct CImagePSHostLinks {
  gm::host::FilterRecord* record = nullptr;  // the call's filter record; not owned
  CImageColorSpace* colorSpace = nullptr;    // needed for Lab images; not owned
  CImageTileDisplay* display = nullptr;      // null: tiles are not painted; not owned
  ImageTraceSink trace = nullptr;            // null: no trace
};
