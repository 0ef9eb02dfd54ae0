/*
 * Converts single pixels between sRGB, D50 Lab, grey and CMYK, working on integer channels whose
 * full scale is maxValue. The Lab conversions scale the channels to real numbers, pass through
 * linear light and XYZ, and round once at the end. They share one pair of matrices, built on first
 * use, where the second is the inverse of the first. Grey and CMYK use integer arithmetic alone
 * and need no matrices.
 */
#include "tools/host/ColorConvert.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gm::filterhost {
namespace {

// sRGB to XYZ (D65), followed by the Bradford adaptation to D50.
constexpr double kRgbToXyz[3][3] = {{0.4124564, 0.3575761, 0.1804375},
                                    {0.2126729, 0.7151522, 0.0721750},
                                    {0.0193339, 0.1191920, 0.9503041}};
constexpr double kBradford65To50[3][3] = {{1.0478112, 0.0228866, -0.0501270},
                                          {0.0295424, 0.9904844, -0.0170491},
                                          {-0.0092345, 0.0150436, 0.7521316}};
constexpr double kWhiteD50[3] = {0.96422, 1.0, 0.82521};

using Matrix = std::array<std::array<double, 3>, 3>;

// The product applies b first and then a, so the order of the arguments matters: the Bradford
// matrix has to come first to act on XYZ values.
Matrix Multiply(const double (&a)[3][3], const double (&b)[3][3]) {
  Matrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}

// Divides the adjugate by the determinant, which must not be zero. The one caller passes the fixed
// product held in toXyz.
Matrix Invert(const Matrix& a) {
  const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                     a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  Matrix r{};
  r[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
  r[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
  r[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
  r[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / det;
  r[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
  r[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
  r[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
  r[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
  r[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
  return r;
}

struct CMatrices {
  Matrix toXyz;
  Matrix toRgb;
  // Members are initialised in the order of their declaration, so toXyz must stay declared before
  // toRgb, which is computed from it.
  CMatrices() : toXyz(Multiply(kBradford65To50, kRgbToXyz)), toRgb(Invert(toXyz)) {}
};

const CMatrices& Matrices() {
  static const CMatrices matrices;
  return matrices;
}

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double ToGamma(double c) {
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// This is the bend of the Lab curve on the f side; its cube, about 0.008856, is the same point on
// the t side. LabF tests against the cube and LabFInverse against the plain value, so the two
// switch branches at the same colour.
constexpr double kEpsilon = 6.0 / 29.0;
double LabF(double t) {
  return t > kEpsilon * kEpsilon * kEpsilon ? std::cbrt(t)
                                            : t / (3 * kEpsilon * kEpsilon) + 4.0 / 29.0;
}
double LabFInverse(double t) {
  return t > kEpsilon ? t * t * t : 3 * kEpsilon * kEpsilon * (t - 4.0 / 29.0);
}

uint16_t Quantize(double v, uint16_t maxValue) {
  // Halves round up. The clamp has to come before the cast, because converting a double outside
  // the range of uint16_t is undefined.
  const double r = std::floor(v + 0.5);
  return uint16_t(std::clamp(r, 0.0, double(maxValue)));
}

// Lab encoding: the scale of a and b per unit, and their zero.
double AbScale(uint16_t maxValue) { return maxValue == 255 ? 1.0 : 128.0; }
// An a of 10 is stored as 10 + 128 = 138 in 8 bits and as 10 * 128 + 16384 = 17664 in 16 bits.
double AbZero(uint16_t maxValue) { return maxValue == 255 ? 128.0 : 16384.0; }

}  // namespace

void RgbToLab(uint16_t* c, uint16_t maxValue) {
  const Matrix& m = Matrices().toXyz;
  double lin[3];
  for (int i = 0; i < 3; ++i) lin[i] = ToLinear(double(c[i]) / maxValue);
  double f[3];
  for (int i = 0; i < 3; ++i) {
    const double xyz = m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2];
    // Dividing by the white point makes white about 1 on all three axes, which gives L near 100
    // and a and b near 0.
    f[i] = LabF(xyz / kWhiteD50[i]);
  }
  const double l = 116.0 * f[1] - 16.0;
  const double a = 500.0 * (f[0] - f[1]);
  const double b = 200.0 * (f[1] - f[2]);
  c[0] = Quantize(l * maxValue / 100.0, maxValue);
  c[1] = Quantize(a * AbScale(maxValue) + AbZero(maxValue), maxValue);
  c[2] = Quantize(b * AbScale(maxValue) + AbZero(maxValue), maxValue);
}

void LabToRgb(uint16_t* c, uint16_t maxValue) {
  const double l = double(c[0]) * 100.0 / maxValue;
  const double a = (double(c[1]) - AbZero(maxValue)) / AbScale(maxValue);
  const double b = (double(c[2]) - AbZero(maxValue)) / AbScale(maxValue);
  const double fy = (l + 16.0) / 116.0;
  // Solves the forward formulas for f: a is 500 times the x minus y difference, b is 200 times the
  // y minus z difference.
  const double f[3] = {fy + a / 500.0, fy, fy - b / 200.0};
  double xyz[3];
  for (int i = 0; i < 3; ++i) xyz[i] = LabFInverse(f[i]) * kWhiteD50[i];
  const Matrix& m = Matrices().toRgb;
  for (int i = 0; i < 3; ++i) {
    const double lin = m[i][0] * xyz[0] + m[i][1] * xyz[1] + m[i][2] * xyz[2];
    // Lab can name colours that sRGB cannot show. Their linear values fall below 0 or above 1, and
    // each channel is cut to the range on its own.
    c[i] = Quantize(ToGamma(std::clamp(lin, 0.0, 1.0)) * maxValue, maxValue);
  }
}

uint16_t RgbToGray(uint16_t r, uint16_t g, uint16_t b, uint16_t maxValue) {
  // The weights add up to 1000 and the 500 rounds to nearest: pure red 255 gives (76245 + 500) /
  // 1000 = 76. Even 16-bit inputs of 65535 keep the sum within 32 bits.
  const uint32_t y = (299u * r + 587u * g + 114u * b + 500u) / 1000u;
  return uint16_t(std::min<uint32_t>(y, maxValue));
}

// Inputs must not exceed maxValue, or the subtractions wrap. In 8 bits, RGB 200, 100, 50 has the
// complements 55, 155, 205; black takes 55 and leaves 0, 100, 150.
void RgbToCmyk(const uint16_t* rgb, uint16_t* cmyk, uint16_t maxValue) {
  const uint16_t c = uint16_t(maxValue - rgb[0]);
  const uint16_t m = uint16_t(maxValue - rgb[1]);
  const uint16_t y = uint16_t(maxValue - rgb[2]);
  const uint16_t k = std::min({c, m, y});
  cmyk[0] = uint16_t(c - k);
  cmyk[1] = uint16_t(m - k);
  cmyk[2] = uint16_t(y - k);
  cmyk[3] = k;
}

void CmykToRgb(const uint16_t* cmyk, uint16_t* rgb, uint16_t maxValue) {
  for (int i = 0; i < 3; ++i) {
    // The sum is taken in 32 bits because 32768 + 32768 does not fit in 16. The cap matters for
    // CMYK that did not come from RgbToCmyk, where ink plus black can pass maxValue.
    const uint32_t ink = std::min<uint32_t>(uint32_t(cmyk[i]) + cmyk[3], maxValue);
    rgb[i] = uint16_t(maxValue - ink);
  }
}

}  // namespace gm::filterhost
