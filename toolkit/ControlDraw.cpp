// ControlDraw: the portable part of the painter.
//   - colour arithmetic (Darken, Lighten, Blend), role greys, themed bitmap ids
//   - the text colours
//   - the composites DrawButtonFace and DrawButtonFrame
#include "toolkit/ControlDraw.h"

#include <algorithm>
#include <cmath>

#include "toolkit/GenericControl.h"

namespace {

template <typename ChannelOp>
ColorRef PerChannel(ColorRef colour, ChannelOp op) {
  return op(RedOf(colour)) | (op(GreenOf(colour)) << 8) | (op(BlueOf(colour)) << 16);
}

ColorRef ScaledGrey16(double scale) {
  // MakeColor16 keeps only the high byte, so scale must not exceed 1, which brightness 100 just
  // reaches; 0.75 gives 49151, level 191.
  const auto level = static_cast<uint32_t>(scale * 65535.0);
  return MakeColor16(level, level, level);
}

}  // namespace

// ---- Colour arithmetic -------------------------------------------------------------------

ColorRef DarkenColor(ColorRef colour) {
  return PerChannel(colour, [](uint32_t c) {
    // Signed, because channels below 16 go negative and must clamp to 0; 100 gives 18816 / 256 =
    // 73.
    const int32_t v = 224 * static_cast<int32_t>(c) - 3584;
    return static_cast<uint32_t>(std::max(v, 0) / 256);
  });
}

ColorRef LightenColor(ColorRef colour) {
  // The cap comes before the division, so 216 (65792) ends at 255 and does not spill into the next
  // channel; 100 gives 126.
  return PerChannel(colour, [](uint32_t c) { return std::min(288u * c + 3584u, 65535u) / 256u; });
}

ColorRef BlendColors(ColorRef a, ColorRef b, double weight) {
  auto channel = [weight](uint32_t ca, uint32_t cb) {
    // Rounding happens in 16-bit steps, but the division by 256 then truncates: 255 and 0 at
    // weight 0.5 give 32640, level 127. The clamp matters for weights outside 0 to 1.
    const double v = std::round(256.0 * ca * weight + 256.0 * cb * (1.0 - weight));
    return static_cast<uint32_t>(std::clamp(v, 0.0, 65535.0)) / 256u;
  };
  return channel(RedOf(a), RedOf(b)) | (channel(GreenOf(a), GreenOf(b)) << 8) |
         (channel(BlueOf(a), BlueOf(b)) << 16);
}

int32_t ThemedBitmapIdFor(int32_t id, int32_t theme) {
  for (const CThemedBitmapPair& pair : kThemedBitmapPairs) {
    // Either member matches, so an id that is already themed maps back too: 11001 becomes 10001 in
    // any theme but silver.
    if (pair.black == id || pair.silver == id) return theme == kThemeSilver ? pair.silver : pair.black;
  }
  return id;
}

void PremultiplyAlpha(uint8_t* pixels, size_t pixelCount) {
  for (size_t i = 0; pixels != nullptr && i < pixelCount; ++i) {
    // The alpha byte stays as it is, so a second pass over the same pixels would scale the colours
    // again.
    uint8_t* p = pixels + i * 4;
    const uint32_t alpha = p[3];
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * alpha / 255);
  }
}

// ---- Settings and text colours -------------------------------------------------------------

ColorRef ControlDraw::BrightTextColor() const {
  return fTheme == kThemeSilver ? WhiteColor() : ScaledGrey16(BrightnessScale());
}

ColorRef ControlDraw::TextColor() const {
  const ColorRef role = RoleGrey(fTheme, kRoleText);
  if (fTheme == kThemeSilver) return role;
  const double scale = BrightnessScale();
  auto channel = [scale](uint32_t c) {
    // Role text 231 at brightness 0 gives 231 * 256 * 0.75 = 44352, level 173; the cap keeps
    // scales above 1 from wrapping.
    return std::min(static_cast<uint32_t>(c * 256u * scale), 65535u);
  };
  return MakeColor16(channel(RedOf(role)), channel(GreenOf(role)), channel(BlueOf(role)));
}

ColorRef ControlDraw::PercentGrey(int32_t percent) {
  const int32_t level = std::clamp(percent, 0, 100) * 65535 / 100;
  return MakeColor16(static_cast<uint32_t>(level), static_cast<uint32_t>(level),
                     static_cast<uint32_t>(level));
}

// ---- Composites ------------------------------------------------------------------------------

void ControlDraw::DrawButtonFace(const CRect& rect, bool enabled, bool hovered, bool pressed,
                                 bool checked, bool hasFocus, const ColorRef* background,
                                 int32_t frameStyle, const ColorRef* textColour) {
  // This flat face returns early, so enabled, hasFocus and textColour have no effect on it.
  if (frameStyle == 2 && !checked && !pressed) {
    const ColorRef base = background != nullptr ? *background : Role(kRoleFaceBase);
    FillRect(rect, base);
    CRect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    GradientFill(inner, Lighten(base), base, true);
    DrawFrame(rect, hovered ? Lighten(Lighten(base)) : Lighten(base));
    return;
  }
  CRect face = rect;
  DrawButtonFrame(face, true, true, background);
  // DrawButtonFrame has already taken a pixel off the right and bottom, so this inset lands just
  // inside the inner frame: 0,0,90,22 becomes 1,1,88,20.
  face = CRect{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
  ColorRef top = Role(kRoleFaceTop);
  ColorRef bottom = Role(kRoleFaceBottom);
  if (!enabled) {
    top = bottom = checked ? Role(kRoleLightFrame) : Role(kRoleFaceBase);
  } else if (checked && !pressed) {
    top = Lighten(Lighten(Role(kRoleFaceTop)));
    bottom = Lighten(top);
  }
  // Runs after the choices above and overrides them: pressed alone is flat in the base colour,
  // while pressed and checked keeps its top.
  if (pressed) {
    bottom = Role(kRoleFaceTop);
    if (!checked) top = bottom = Role(kRoleFaceBase);
  }
  // Applied last so that it lightens whichever top was chosen; the frame drawn in top follows it.
  if (enabled && hovered) top = Lighten(top);
  if (pressed || checked) {
    DrawFrame(face, Role(kRoleFaceBase));
    // Leaves the base-coloured line showing at the left and top, which shifts the face inwards.
    face.left += 1;
    face.top += 1;
  }
  GradientFill(face, top, bottom, true);
  DrawFrame(face, top);
  if (enabled && !pressed && !checked && hasFocus) {
    // Must follow the frame in top, since it covers the same outline.
    DrawFrame(face, textColour != nullptr ? *textColour : TextColor());
  }
}

void ControlDraw::DrawButtonFrame(CRect& rect, bool framed, bool light, const ColorRef* background) {
  if (!framed) {
    if (fControl != nullptr) {
      ColorRef colour = 0;
      fControl->GetBackgroundColor(colour, *this);
      DrawFrame(rect, colour);
    }
  } else if (background != nullptr) {
    DrawFrame(rect, light ? Lighten(*background) : Darken(*background));
  } else {
    DrawFrame(rect, light ? Role(kRoleLightFrame) : Role(kRoleDarkFrame));
  }
  // Left and top stay put, so the inner frame covers the outer one there and the outer remains
  // visible only at the right and bottom.
  rect.right -= 1;
  rect.bottom -= 1;
  ColorRef inner = light && background != nullptr ? Darken(Darken(*background)) : Role(kRoleInnerFrame);
  if (!framed && !light) inner = Lighten(inner);
  DrawFrame(rect, inner);
}
