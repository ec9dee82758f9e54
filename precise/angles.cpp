#include "precise/internal/angles.h"

#include <erfam.h>

#include <cmath>

namespace tavren::precise {

namespace {

// fmod(x, y) for y > 0, exact as fmod is: within one y of zero the remainder
// is x itself or x less y (exact by Sterbenz's lemma), and for y = 1 it is x
// less its whole part (exact as well); the rest, which the sky never asks
// for, goes to the C library.
double Remainder(double x, double y) {
  const double size = std::fabs(x);
  if (size < y) return x;
  double r;
  if (size < 2 * y) {
    r = x < 0 ? x + y : x - y;
  } else if (y == 1 && size < 0x1p52) {
    r = x - std::trunc(x);
  } else {
    return std::fmod(x, y);
  }
  return r == 0 ? std::copysign(0.0, x) : r;  // fmod's zero has the sign of x
}

}  // namespace

double NormalAngle(double a) {
  double w = Remainder(a, ERFA_D2PI);
  if (w < 0) w += ERFA_D2PI;
  return w;
}

double SignedAngle(double a) {
  double w = Remainder(a, ERFA_D2PI);
  if (std::fabs(w) >= ERFA_DPI) w -= a < 0 ? -ERFA_D2PI : ERFA_D2PI;
  return w;
}

double EarthRotationAngle(double dj1, double dj2) {
  double d1, d2;
  if (dj1 < dj2) {
    d1 = dj1;
    d2 = dj2;
  } else {
    d1 = dj2;
    d2 = dj1;
  }
  const double t = d1 + (d2 - ERFA_DJ00);
  const double f = Remainder(d1, 1.0) + Remainder(d2, 1.0);
  return NormalAngle(ERFA_D2PI * (f + 0.7790572732640 + 0.00273781191135448 * t));
}

double MeanSiderealTime(double uta, double utb, double tta, double ttb) {
  const double t = ((tta - ERFA_DJ00) + ttb) / ERFA_DJC;
  return NormalAngle(
      EarthRotationAngle(uta, utb) +
      (0.014506 + (4612.15739966 + (1.39667721 + (-0.00009344 + (0.00001882) * t) * t) * t) * t) *
          ERFA_DAS2R);
}

}  // namespace tavren::precise
