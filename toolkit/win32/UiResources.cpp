// The shared fonts and the run-time libraries of the main dialog.
//   - CreateUiFonts / DeleteUiFonts / GetFontForCode
//   - LoadUiLibraries / ReleaseUiLibraries
#include "toolkit/win32/UiResources.h"

// Keeps two process-wide sets of drawing resources: a table of GDI fonts, and a record of
// libraries loaded at run time with their entry points, GDI+ token and theme handles. Loading runs
// in a fixed order, module, entry points, GDI+ start, themes, since each step uses what the one
// before stored. Null marks what is not there, so a repeated create or load call fills only the
// gaps, and a release goes back to the starting state.
HFONT gUiFonts[kUiFontCount] = {};
CUiLibraries gUiLibraries;

namespace {

// GetProcAddress answers a generic procedure; the entry points have their own types.
template <typename T>
void Take(HMODULE module, const char* name, T& entry) {
  // A null module gives a null entry without a lookup, so callers need to test only the entry.
  FARPROC proc = module != nullptr ? GetProcAddress(module, name) : nullptr;
  entry = reinterpret_cast<T>(reinterpret_cast<void*>(proc));
}

}  // namespace

void CreateUiFonts() {
  if (HaveUiFonts()) return;
  for (int32_t i = 0; i < kUiFontCount; ++i) {
    // A font already made is kept, as overwriting its handle would leak it; a call after a failed
    // CreateFontA fills only the empty slots.
    if (gUiFonts[i] != nullptr) continue;
    gUiFonts[i] = CreateFontA(kUiFontSpecs[i].height, 0, 0, 0, kUiFontSpecs[i].weight, FALSE, FALSE,
                              FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kUiFontFace);
  }
}

void DeleteUiFonts() {
  for (HFONT& font : gUiFonts) {
    if (font != nullptr) DeleteObject(font);
    // Clearing the slot keeps a second call from deleting the same handle and lets CreateUiFonts
    // fill it again.
    font = nullptr;
  }
}

bool HaveUiFonts() {
  for (HFONT font : gUiFonts) {
    if (font == nullptr) return false;
  }
  return true;
}

HFONT GetFontForCode(int32_t code) { return gUiFonts[UiFontSlotForCode(code)]; }

void LoadUiLibraries(HWND dialog) {
  CUiLibraries& l = gUiLibraries;
  if (l.uxtheme == nullptr) {
    l.uxtheme = LoadLibraryA("uxtheme.dll");
    Take(l.uxtheme, "OpenThemeData", l.OpenThemeData);
    Take(l.uxtheme, "DrawThemeBackground", l.DrawThemeBackground);
    Take(l.uxtheme, "CloseThemeData", l.CloseThemeData);
    Take(l.uxtheme, "DrawThemeText", l.DrawThemeText);
    Take(l.uxtheme, "GetThemeBackgroundContentRect", l.GetThemeBackgroundContentRect);
    Take(l.uxtheme, "GetThemeColor", l.GetThemeColor);
  }
  if (l.msimg32 == nullptr) {
    l.msimg32 = LoadLibraryA("Msimg32.dll");
    Take(l.msimg32, "AlphaBlend", l.AlphaBlend);
    Take(l.msimg32, "TransparentBlt", l.TransparentBlt);
  }
  if (l.gdiplus == nullptr) {
    l.gdiplus = LoadLibraryA("gdiplus.dll");
    Take(l.gdiplus, "GdiplusStartup", l.GdiplusStartup);
    Take(l.gdiplus, "GdiplusShutdown", l.GdiplusShutdown);
    Take(l.gdiplus, "GdipCreatePen1", l.GdipCreatePen1);
    Take(l.gdiplus, "GdipDeletePen", l.GdipDeletePen);
    Take(l.gdiplus, "GdipCreateFromHDC", l.GdipCreateFromHDC);
    Take(l.gdiplus, "GdipDeleteGraphics", l.GdipDeleteGraphics);
    Take(l.gdiplus, "GdipSetSmoothingMode", l.GdipSetSmoothingMode);
    Take(l.gdiplus, "GdipDrawLineI", l.GdipDrawLineI);
    Take(l.gdiplus, "GdipDrawCurveI", l.GdipDrawCurveI);
    Take(l.gdiplus, "GdipFillRectangleI", l.GdipFillRectangleI);
    Take(l.gdiplus, "GdipDrawEllipseI", l.GdipDrawEllipseI);
    Take(l.gdiplus, "GdipFillEllipseI", l.GdipFillEllipseI);
    Take(l.gdiplus, "GdipCreateSolidFill", l.GdipCreateSolidFill);
    Take(l.gdiplus, "GdipDeleteBrush", l.GdipDeleteBrush);
  }
  // Kept apart from the load above, so that a later call can retry a start that failed.
  if (!l.gdiplusStarted && l.GdiplusStartup != nullptr) {
    const CGdiplusStartupInput input;
    // Status 0 is success; the token is needed again for the shutdown.
    l.gdiplusStarted = l.GdiplusStartup(&l.gdiplusToken, &input, nullptr) == 0;
  }
  if (l.OpenThemeData != nullptr) {
    if (l.toolbarTheme == nullptr) l.toolbarTheme = l.OpenThemeData(dialog, L"Toolbar");
    if (l.buttonTheme == nullptr) l.buttonTheme = l.OpenThemeData(dialog, L"Button");
  }
}

void ReleaseUiLibraries() {
  CUiLibraries& l = gUiLibraries;
  // Themes and GDI+ are closed before FreeLibrary, because these calls run code inside the
  // modules.
  if (l.CloseThemeData != nullptr) {
    if (l.toolbarTheme != nullptr) l.CloseThemeData(l.toolbarTheme);
    if (l.buttonTheme != nullptr) l.CloseThemeData(l.buttonTheme);
  }
  if (l.gdiplusStarted && l.GdiplusShutdown != nullptr) l.GdiplusShutdown(l.gdiplusToken);
  if (l.uxtheme != nullptr) FreeLibrary(l.uxtheme);
  if (l.msimg32 != nullptr) FreeLibrary(l.msimg32);
  if (l.gdiplus != nullptr) FreeLibrary(l.gdiplus);
  // Drops the entry points into the freed modules; the null module handles make the next
  // LoadUiLibraries load them anew.
  l = CUiLibraries{};
}
