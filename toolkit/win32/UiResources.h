// What the main dialog makes for every dialog of the process while it runs: the six
// interface fonts, and the run-time libraries (UxTheme, MSIMG32, GDI+) whose entry
// points the painter uses when they are there. [UI thread]
#pragma once

#include "model/win32/Windows.h"

#include <cstdint>

#include "toolkit/UiFonts.h"

// GDI+ start-up input, as the flat interface takes it (version 1, no debug callback).
struct CGdiplusStartupInput {
  uint32_t version = 1;
  void* debugEventCallback = nullptr;
  BOOL suppressBackgroundThread = FALSE;
  BOOL suppressExternalCodecs = FALSE;
};

struct CUiLibraries {
  HMODULE uxtheme = nullptr;
  HMODULE msimg32 = nullptr;
  HMODULE gdiplus = nullptr;

  // UxTheme
  HANDLE(WINAPI* OpenThemeData)(HWND, LPCWSTR) = nullptr;
  FARPROC DrawThemeBackground = nullptr;
  HRESULT(WINAPI* CloseThemeData)(HANDLE) = nullptr;
  FARPROC DrawThemeText = nullptr;
  FARPROC GetThemeBackgroundContentRect = nullptr;
  FARPROC GetThemeColor = nullptr;
  // MSIMG32
  FARPROC AlphaBlend = nullptr;
  FARPROC TransparentBlt = nullptr;
  // GDI+ flat interface
  int(WINAPI* GdiplusStartup)(ULONG_PTR*, const CGdiplusStartupInput*, void*) = nullptr;
  void(WINAPI* GdiplusShutdown)(ULONG_PTR) = nullptr;
  FARPROC GdipCreatePen1 = nullptr;
  FARPROC GdipDeletePen = nullptr;
  FARPROC GdipCreateFromHDC = nullptr;
  FARPROC GdipDeleteGraphics = nullptr;
  FARPROC GdipSetSmoothingMode = nullptr;
  FARPROC GdipDrawLineI = nullptr;
  FARPROC GdipDrawCurveI = nullptr;
  FARPROC GdipFillRectangleI = nullptr;
  FARPROC GdipDrawEllipseI = nullptr;
  FARPROC GdipFillEllipseI = nullptr;
  FARPROC GdipCreateSolidFill = nullptr;
  FARPROC GdipDeleteBrush = nullptr;
  ULONG_PTR gdiplusToken = 0;
  bool gdiplusStarted = false;

  // Theme handles of the main dialog's window ("Toolbar", "Button").
  HANDLE toolbarTheme = nullptr;
  HANDLE buttonTheme = nullptr;
};

extern HFONT gUiFonts[kUiFontCount];
extern CUiLibraries gUiLibraries;

// Makes the six fonts unless they exist.
void CreateUiFonts();
// Deletes them; every handle becomes null.
void DeleteUiFonts();
bool HaveUiFonts();
// The shared font for a control's font code (null before the main dialog made them).
HFONT GetFontForCode(int32_t code);

// Loads the libraries, takes their entry points, starts GDI+ and opens the two themes
// for the window. A library or entry point that is missing stays null.
void LoadUiLibraries(HWND dialog);
// Closes the themes, shuts GDI+ down and frees the libraries; everything becomes null.
void ReleaseUiLibraries();
