// The cubic through four equally spaced values at -1, 0, 1 and 2, as the
// sky interpolates its places and the Moon's crossings are found between
// samples: one formula, so that both give the same bits.
#pragma once

namespace tavren::precise {

// Its value at x, in [0, 1] between the middle two.
inline double Cubic(double a, double b, double c, double d, double x) {
  const double xm1 = x + 1, x1 = x - 1, x2 = x - 2;
  return -a * x * x1 * x2 / 6 + b * xm1 * x1 * x2 / 2 - c * xm1 * x * x2 / 2 + d * xm1 * x * x1 / 6;
}

// Its rate at x, per unit of x.
inline double CubicSlope(double a, double b, double c, double d, double x) {
  return -a * (3 * x * x - 6 * x + 2) / 6 + b * (3 * x * x - 4 * x - 1) / 2 -
         c * (3 * x * x - 2 * x - 2) / 2 + d * (3 * x * x - 1) / 6;
}

}  // namespace tavren::precise
