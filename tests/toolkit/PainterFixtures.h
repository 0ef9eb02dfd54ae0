// Fixtures of the painter and button tests: an application that holds only the
// preferences (so a painter reads a theme, a brightness and the greys from it), and a
// painter that records its device calls as text.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/PreferenceSchema.h"
#include "image/ImageDataProvider.h"
#include "toolkit/ControlDraw.h"

// Supplies painters with their two surroundings: preferences to read from and a device to draw on.
// The application fills its preferences from the definition rows and then overrides theme and
// brightness. The painter turns each drawing call into one line of text, formatted by Hex and
// RectText and kept in call order, so a test can compare a whole drawing with a list of strings.
class CThemeApplication : public CApplication {
 public:
  explicit CThemeApplication(int32_t theme = kThemeBlack, int32_t brightness = 80) {
    // The definitions must be added before the two Set calls, because Set looks a value up by id
    // and does nothing when it is absent.
    for (const CDefinitionRow& row : GetPreferenceRows()) {
      GetPreferences().Add(MakeDefinition(row));
    }
    Set('prTm', theme);
    Set('prBl', brightness);
  }
  void Set(int32_t id, int32_t value) {
    if (CValue* v = FindValueById(GetPreferences(), id)) v->SetCurrentValue(value);
  }
  std::unique_ptr<CImageDataProvider> CreateDataProvider() override { return nullptr; }
  int32_t GetSettingsValueId() const override { return 0; }
  bool IsCnRnOn() const override { return false; }
  bool IsOutputToCurrentLayer() const override { return true; }
};

// The mask drops the top byte, so the result is exactly six digits and fits the buffer with its
// terminator. 0x00336699 gives "336699": blue 33, green 66, red 99.
inline std::string Hex(ColorRef c) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
  return text;
}
inline std::string RectText(const CRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Colours are written as 0xBBGGRR hex, as Windows keeps them.
class CRecordingPainter : public ControlDraw {
 public:
  explicit CRecordingPainter(CGenericControl* control = nullptr) : ControlDraw(control) {}
  void DrawLine(CPoint a, CPoint b, ColorRef c) override {
    Log("line " + std::to_string(a.x) + "," + std::to_string(a.y) + "-" + std::to_string(b.x) + "," +
        std::to_string(b.y) + " " + Hex(c));
  }
  void DrawFrame(const CRect& r, ColorRef c) override { Log("frame " + RectText(r) + " " + Hex(c)); }
  void FillRect(const CRect& r, ColorRef c) override { Log("fill " + RectText(r) + " " + Hex(c)); }
  // The first word tells the direction and the colours keep their order, as in "vgrad 0,0,10,20
  // 000000>FFFFFF".
  void GradientFill(const CRect& r, ColorRef a, ColorRef b, bool vertical) override {
    Log(std::string(vertical ? "vgrad " : "hgrad ") + RectText(r) + " " + Hex(a) + ">" + Hex(b));
  }
  void DrawBitmap(const CRect& r, int32_t id) override { Log("bitmap " + std::to_string(id) + " " + RectText(r)); }
  // Points are written in the order given, so the same shape started at another corner yields a
  // different entry: "polygon 0,0 4,0 2,3 0000FF".
  void DrawPolygon(const CPoint* p, int32_t n, ColorRef c) override {
    std::string text = "polygon";
    for (int32_t i = 0; i < n; ++i) text += " " + std::to_string(p[i].x) + "," + std::to_string(p[i].y);
    Log(text + " " + Hex(c));
  }
  // The second colour is left out of the entry, and shadow and wrap appear only when set, for
  // example "text 'OK' font1 align0 0,0,50,20 FFFFFF shadow".
  void DrawText(const char* text, int32_t font, const CRect& r, ColorRef c, int32_t align, bool shadow,
                ColorRef, bool wrap) override {
    Log("text '" + std::string(text) + "' font" + std::to_string(font) + " align" + std::to_string(align) +
        " " + RectText(r) + " " + Hex(c) + (shadow ? " shadow" : "") + (wrap ? " wrap" : ""));
  }
  void BeginBuffer() override { Log("begin"); }
  void EndBuffer() override { Log("end"); }
  void Log(const std::string& entry) { calls.push_back(entry); }
  std::vector<std::string> calls;
};
