// Angle and vector helpers: the bottom layer of the astronomy library.
//
// Angles are in degrees unless a name says radians. The conversions use the
// system's own short constants below, not full-precision values; every result
// of the library is computed with them, so they must not be "improved".
//
// None of these functions keeps state. Each returns the bare formula for every
// ordinary input; the few inputs where the formula would divide by zero get the
// mathematically sound value named in the function's comment.
#pragma once

#include <cmath>

#include "calendar/daynumber.h"
#include "calendar/numbers.h"

namespace tavren {

// The system's values, each the double nearest to the decimal literal.
inline constexpr double DegreesPerRadian = 57.2957795130823;    // a hair below 180 / pi
inline constexpr double RadiansPerDegree = 0.0174532925199433;  // a hair above pi / 180
inline constexpr double Pi = 3.14159265358979;                  // a hair below pi
inline constexpr double TwoPi = 6.28318530717958;               // a hair below 2 pi
inline constexpr double Ln10 = 2.30258509299405;                // a hair below ln 10
inline constexpr double HalfPi = 0.5 * Pi;  // the arcs of the limits below, in radians

struct RectCoords {
  double X = 0, Y = 0, Z = 0;
};

// Latitude is the angle above the X-Y plane; Longitude is counted in that plane
// from +X towards +Y. InRadians non-zero: both angles in radians; zero: degrees.
struct SphericalCoords {
  double Distance = 0, Latitude = 0, Longitude = 0;
  Int16 InRadians = 0;
};

// x reduced to [0, 360) with floor: -30 gives 330. The bare formula; a sum that
// rounds up is not reduced again, so -1e-14 gives exactly 360.
inline double NormalizeDegrees(double x) { return x - 360 * std::floor(x / 360); }

// x reduced to [0, 2 pi) with floor and the system's 2 pi, as NormalizeDegrees.
inline double NormalizeRadians(double x) { return x - TwoPi * std::floor(x / TwoPi); }

// Real cube root, exp(ln x / 3). For x <= 0 the logarithm has no value; there
// the result is the real cube root: 0 for 0, -CubeRoot(-x) below 0.
inline double CubeRoot(double x) {
  if (x == 0) return 0;
  if (x < 0) return -std::exp(std::log(-x) / 3);
  return std::exp(std::log(x) / 3);
}

// Decimal logarithm, ln x / ln 10. At x = 0 it is -infinity; below 0 it has no
// real value and the result is NaN.
inline double Log10(double x) { return std::log(x) / Ln10; }

// Sine, cosine and tangent of an angle in degrees.
inline double SinDeg(double x) { return std::sin(RadiansPerDegree * x); }
inline double CosDeg(double x) { return std::cos(RadiansPerDegree * x); }
inline double TanDeg(double x) { return std::tan(RadiansPerDegree * x); }

// SinDeg(x) and CosDeg(x) side by side, which the compiler makes one sincos
// call of the same bits.
inline void SinCosDeg(double x, double& sine, double& cosine) {
  const double radians = RadiansPerDegree * x;
  sine = std::sin(radians);
  cosine = std::cos(radians);
}

// Inverse sine in radians, atan(x / sqrt(1 - x^2)), in (-pi/2, pi/2). At x = 1
// or -1 (where the quotient divides by zero) it is HalfPi or -HalfPi; for
// |x| > 1 it has no value and the result is NaN.
inline double ArcSin(double x) {
  if (x == 1) return HalfPi;
  if (x == -1) return -HalfPi;
  return std::atan(x / std::sqrt(1 - x * x));
}

// Inverse cosine in radians, HalfPi - ArcSin(x): 0 at x = 1, exactly Pi at
// x = -1, NaN for |x| > 1.
inline double ArcCos(double x) { return 0.5 * Pi - ArcSin(x); }

// The two in degrees, DegreesPerRadian times the radian results, except at the
// limits, which give the exact arcs: ArcSinDeg(+-1) = +-90, ArcCosDeg(1) = 0,
// ArcCosDeg(-1) = 180.
inline double ArcSinDeg(double x) {
  if (x == 1) return 90;
  if (x == -1) return -90;
  return DegreesPerRadian * ArcSin(x);
}
inline double ArcCosDeg(double x) {
  if (x == 1) return 0;
  if (x == -1) return 180;
  return DegreesPerRadian * ArcCos(x);
}

// Arctangent in degrees, (-90, 90).
inline double ArcTanDeg(double x) { return DegreesPerRadian * std::atan(x); }

// Two-argument arctangent: atan(y / x), plus Pi when x < 0, so the result lies
// in (-pi/2, 3 pi/2), not in [0, 2 pi): (-1, 1) gives -pi/4. At x = 0 (of
// either sign) it is HalfPi for y > 0, -HalfPi for y < 0 and 0 for y = 0.
inline double ArcTan2(double y, double x) {
  if (x == 0) return y > 0 ? HalfPi : (y < 0 ? -HalfPi : y * 0);
  const double a = std::atan(y / x);
  return x < 0 ? a + Pi : a;
}

// The same in degrees: DegreesPerRadian * atan(y / x), plus 180 when x < 0, in
// (-90, 270). At x = 0 it is 90 for y > 0, -90 for y < 0 and 0 for y = 0.
inline double ArcTan2Deg(double y, double x) {
  if (x == 0) return y > 0 ? 90 : (y < 0 ? -90 : y * 0);
  const double a = DegreesPerRadian * std::atan(y / x);
  return x < 0 ? a + 180 : a;
}

// Distance and the two angles of a vector, through ArcTan2 (inRadians non-zero)
// or ArcTan2Deg (zero); the result carries the flag. The zero vector gives all
// zeros, a vector on the Z axis latitude +-90 degrees and longitude 0.
SphericalCoords RectToSpherical(RectCoords v, Int16 inRadians);

// The vector of a distance and two angles, with radian sine and cosine when
// InRadians is non-zero and SinDeg / CosDeg otherwise. Latitude 90 in degrees
// leaves tiny non-zero X and Y, since 90 * RadiansPerDegree is just above pi/2.
RectCoords SphericalToRect(SphericalCoords s);

// The vector turned by angleRadians about axis 1 (X) or 2 (Y), counterclockwise
// seen from the positive axis. Any other axis, 3 included, gives (0, 0, 0).
// Axis 1 with the obliquity turns ecliptic into equatorial coordinates.
RectCoords RotateAboutAxis(RectCoords v, double angleRadians, Int16 axis);

// Obliquity of the ecliptic in degrees, 23.4393 - 3.563e-7 d.
inline double Obliquity(DayNumber d) { return 23.4393 - 3.563e-7 * d; }

}  // namespace tavren
