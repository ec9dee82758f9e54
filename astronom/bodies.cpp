#include "astronom/bodies.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "astronom/internal/pair_paths.h"
#include "astronom/math.h"

namespace tavren {

namespace {

void CheckBody(Body body) {
  if (body < Sun || body > Neptune) {
    throw std::invalid_argument("body " + std::to_string(body) +
                                " is not one of 0 (Sun) to 8 (Neptune)");
  }
}

// A body on its orbit, perturbed, in ecliptic coordinates: what the
// equatorial step starts from.
struct EclipticPlace {
  double Distance = 0;
  double TrueAnomaly = 0;
  RectCoords Ecliptic;
  double Longitude = 0, Latitude = 0;
};

// Each lane's body of elements el on its orbit, before perturbations; cosI and
// sinI are the cosine and sine of the inclination, the same for every lane.
template <int N>
inline void UnperturbedLanes(const OrbitalElements* el, double cosI, double sinI,
                             EclipticPlace* p) {
  double r[N], anomaly[N];
  detail::OrbitPlaceLanes<N>(el, r, anomaly);
  for (int k = 0; k < N; ++k) p[k].Distance = r[k], p[k].TrueAnomaly = anomaly[k];
  double u[N];  // argument of latitude
  for (int k = 0; k < N; ++k) u[k] = NormalizeDegrees(p[k].TrueAnomaly + el[k].w);
  double cosN[N], sinN[N], cosU[N], sinU[N];
  for (int k = 0; k < N; ++k) cosN[k] = CosDeg(el[k].N), sinN[k] = SinDeg(el[k].N);
  for (int k = 0; k < N; ++k) cosU[k] = CosDeg(u[k]), sinU[k] = SinDeg(u[k]);
  for (int k = 0; k < N; ++k) {
    const double rk = p[k].Distance;
    p[k].Ecliptic.X = rk * (cosN[k] * cosU[k] - sinN[k] * sinU[k] * cosI);
    p[k].Ecliptic.Y = rk * (sinN[k] * cosU[k] + cosN[k] * sinU[k] * cosI);
    p[k].Ecliptic.Z = rk * sinU[k] * sinI;
  }
  // RectToSpherical of the ecliptic vector.
  double xy[N];
  for (int k = 0; k < N; ++k) {
    const RectCoords& v = p[k].Ecliptic;
    xy[k] = std::sqrt(v.X * v.X + v.Y * v.Y);
  }
  for (int k = 0; k < N; ++k) {
    p[k].Longitude = NormalizeDegrees(ArcTan2Deg(p[k].Ecliptic.Y, p[k].Ecliptic.X));
  }
  for (int k = 0; k < N; ++k) p[k].Latitude = ArcTan2Deg(p[k].Ecliptic.Z, xy[k]);
}

// SphericalToRect of each lane's perturbed distance, longitude and latitude.
template <int N>
inline void PerturbedEclipticLanes(EclipticPlace* p) {
  double cosLon[N], sinLon[N], cosLat[N], sinLat[N];
  for (int k = 0; k < N; ++k) {
    cosLon[k] = CosDeg(p[k].Longitude), sinLon[k] = SinDeg(p[k].Longitude);
  }
  for (int k = 0; k < N; ++k) cosLat[k] = CosDeg(p[k].Latitude), sinLat[k] = SinDeg(p[k].Latitude);
  for (int k = 0; k < N; ++k) {
    p[k].Ecliptic.X = p[k].Distance * cosLon[k] * cosLat[k];
    p[k].Ecliptic.Y = p[k].Distance * sinLon[k] * cosLat[k];
    p[k].Ecliptic.Z = p[k].Distance * sinLat[k];
  }
}

// Moon: longitude, latitude (degrees) and distance (Earth radii) terms, for N
// places at once. The sines of all lanes are taken term by term, then each
// lane's sums in the order of the tables, as for one place alone.
template <int N>
void PerturbMoonLanes(EclipticPlace* p, const OrbitalElements* el,
                      const OrbitalElements* sunElements) {
  constexpr int Sines = 17;  // twelve of the longitude, five of the latitude
  double arg[Sines][N], sine[Sines][N], cosEvection[N], cosTwoD[N];
  for (int k = 0; k < N; ++k) {
    const double Ls = sunElements[k].L, Ms = sunElements[k].M, Mm = el[k].M;
    const double Lm = NormalizeDegrees((el[k].N + el[k].w) + el[k].M);
    const double D = Lm - Ls;       // mean elongation, not reduced
    const double F = Lm - el[k].N;  // argument of latitude, not reduced
    const double twoD = 2 * D;
    const double evection = Mm - twoD;  // in the longitude and the distance
    const double row[Sines] = {
        evection,      twoD,     Ms,        2 * Mm - twoD, evection + Ms, Mm + twoD, twoD - Ms,
        Mm - Ms,       D,        Mm + Ms,   2 * F - twoD,  Mm - 4 * D,    F - twoD,  Mm - F - twoD,
        Mm + F - twoD, F + twoD, 2 * Mm + F};
    for (int t = 0; t < Sines; ++t) arg[t][k] = row[t];
  }
  // The evection and 2D are in the distance too, as cosines.
  for (int k = 0; k < N; ++k) {
    SinCosDeg(arg[0][k], sine[0][k], cosEvection[k]);
    SinCosDeg(arg[1][k], sine[1][k], cosTwoD[k]);
  }
  for (int t = 2; t < Sines; ++t) {
    for (int k = 0; k < N; ++k) sine[t][k] = SinDeg(arg[t][k]);
  }
  for (int k = 0; k < N; ++k) {
    const auto v = [&](int t) { return sine[t][k]; };
    p[k].Longitude = p[k].Longitude - 1.274 * v(0) + 0.658 * v(1) - 0.186 * v(2) - 0.059 * v(3) -
                     0.057 * v(4) + 0.053 * v(5) + 0.046 * v(6) + 0.041 * v(7) - 0.035 * v(8) -
                     0.031 * v(9) - 0.015 * v(10) + 0.011 * v(11);
    p[k].Latitude = p[k].Latitude - 0.173 * v(12) - 0.055 * v(13) - 0.046 * v(14) + 0.033 * v(15) +
                    0.017 * v(16);
    p[k].Distance = p[k].Distance - 0.58 * cosEvection[k] - 0.46 * cosTwoD[k];
  }
}

void PerturbMoon(EclipticPlace& p, const OrbitalElements& el, const OrbitalElements& sunElements) {
  PerturbMoonLanes<1>(&p, &el, &sunElements);
}

void PerturbJupiter(EclipticPlace& p, const OrbitalElements& el, DayNumber d) {
  const double Mj = el.M, Ms = MeanAnomaly(Saturn, d);
  p.Longitude = p.Longitude - 0.332 * SinDeg(2 * Mj - 5 * Ms - 67.6) -
                0.056 * SinDeg(2 * Mj - 2 * Ms + 21) + 0.042 * SinDeg(3 * Mj - 5 * Ms + 21) -
                0.036 * SinDeg(Mj - 2 * Ms) + 0.022 * CosDeg(Mj - Ms) +
                0.023 * SinDeg(2 * Mj - 3 * Ms + 52) - 0.016 * SinDeg(Mj - 5 * Ms - 69);
}

void PerturbSaturn(EclipticPlace& p, const OrbitalElements& el, DayNumber d) {
  const double Ms = el.M, Mj = MeanAnomaly(Jupiter, d);
  const double shared = CosDeg(2 * Mj - 4 * Ms - 2);  // in the longitude and the latitude
  p.Longitude = p.Longitude + 0.812 * SinDeg(2 * Mj - 5 * Ms - 67.6) - 0.229 * shared +
                0.119 * SinDeg(Mj - 2 * Ms - 3) + 0.046 * SinDeg(2 * Mj - 6 * Ms - 69) +
                0.014 * SinDeg(Mj - 3 * Ms + 32);
  p.Latitude = p.Latitude - 0.020 * shared + 0.018 * SinDeg(2 * Mj - 6 * Ms - 49);
}

void PerturbUranus(EclipticPlace& p, const OrbitalElements& el, DayNumber d) {
  const double Mu = el.M, Mj = MeanAnomaly(Jupiter, d), Ms = MeanAnomaly(Saturn, d);
  p.Longitude = p.Longitude + 0.040 * SinDeg(Ms - 2 * Mu + 6) + 0.035 * SinDeg(Ms - 3 * Mu + 33) -
                0.015 * SinDeg(Mj - Mu + 20);
}

// The body of elements `el` on its orbit, with its perturbations; cosI and
// sinI are CosDeg(el.i) and SinDeg(el.i).
inline EclipticPlace PlaceOnOrbit(Body body, DayNumber d, const OrbitalElements& el,
                                  const OrbitalElements& sunElements, double cosI, double sinI) {
  EclipticPlace p;
  UnperturbedLanes<1>(&el, cosI, sinI, &p);

  bool perturbed = true;
  switch (body) {
    case Moon:
      PerturbMoon(p, el, sunElements);
      break;
    case Jupiter:
      PerturbJupiter(p, el, d);
      break;
    case Saturn:
      PerturbSaturn(p, el, d);
      break;
    case Uranus:
      PerturbUranus(p, el, d);
      break;
    default:
      perturbed = false;
      break;
  }
  if (perturbed) PerturbedEclipticLanes<1>(&p);
  return p;
}

// The ecliptic vector turned equatorial, with its right ascension and
// declination and the distance of the conversion.
struct EquatorialPlace {
  RectCoords Equatorial;
  double RightAscension = 0, Declination = 0, Distance = 0;
};

inline EquatorialPlace EquatorialOf(const RectCoords& ecliptic, double obliquity) {
  EquatorialPlace q;
  q.Equatorial = RotateAboutAxis(ecliptic, RadiansPerDegree * obliquity, 1);
  const SphericalCoords s = RectToSpherical(q.Equatorial, 0);
  q.RightAscension = NormalizeDegrees(s.Longitude);
  q.Declination = s.Latitude;
  q.Distance = s.Distance;
  return q;
}

// Equatorial vector, right ascension and declination from the ecliptic
// vector; returns the distance of the equatorial conversion.
double SetEquatorial(BodyPosition& p, double obliquity) {
  const EquatorialPlace q = EquatorialOf(p.Ecliptic, obliquity);
  p.Equatorial = q.Equatorial;
  p.RightAscension = q.RightAscension;
  p.Declination = q.Declination;
  return q.Distance;
}

// Apparent diameter at unit distance, seconds of arc, by body.
constexpr std::array<double, 9> DiameterAtUnitDistance = {1919.26, 1873.7 * 60, 6.74, 16.92, 9.36,
                                                          196.94,  165.6,       65.8, 62.2};

// Saturn's rings: the magnitude term of the ring plane's tilt towards the Earth.
double SaturnRingTerm(const BodyPosition& p, DayNumber d) {
  const double lon = p.EclipticLongitude, lat = p.EclipticLatitude;
  const double ringNode = 169.51 + 3.82e-5 * d;
  const double B = ArcSin(SinDeg(lat) * CosDeg(28.06) -
                          CosDeg(lat) * SinDeg(28.06) * SinDeg(lon - ringNode));  // radians
  return -2.6 * std::sin(std::fabs(B)) + 1.2 * std::pow(std::sin(B), 2);
}

void GeocentricStep(BodyPosition& p, DayNumber d, const BodyPosition& sun) {
  const Body body = p.BodyIndex;
  const double S = sun.Distance;
  const double R = p.Distance;
  double Q = 0;
  if (body == Moon) {
    p.Elongation =
        ArcCosDeg(CosDeg(sun.EclipticLongitude - p.EclipticLongitude) * CosDeg(p.EclipticLatitude));
    p.PhaseAngle = 180 - p.Elongation;
  } else if (body == Sun) {
    p.Elongation = 0;
    p.PhaseAngle = 0;
  } else {
    p.Ecliptic.X = p.Ecliptic.X + sun.Ecliptic.X;
    p.Ecliptic.Y = p.Ecliptic.Y + sun.Ecliptic.Y;
    p.Ecliptic.Z = p.Ecliptic.Z + sun.Ecliptic.Z;
    const SphericalCoords s = RectToSpherical(p.Ecliptic, 0);
    p.EclipticLongitude = NormalizeDegrees(s.Longitude);
    p.EclipticLatitude = s.Latitude;
    Q = SetEquatorial(p, Obliquity(d));
    p.Elongation = ArcCosDeg((S * S + Q * Q - R * R) / (2 * S * Q));
    p.PhaseAngle = ArcCosDeg((R * R + Q * Q - S * S) / (2 * R * Q));
  }

  p.Phase = (1 + CosDeg(p.PhaseAngle)) / 2;
  p.ApparentDiameter = DiameterAtUnitDistance[body] / p.Distance;

  const double FV = p.PhaseAngle;
  switch (body) {
    case Moon:
      p.Magnitude = -21.62 + 5 * Log10(R * S) + 0.026 * FV + 4e-9 * std::pow(FV, 4);
      break;
    case Mercury:
      p.Magnitude = -0.36 + 5 * Log10(R * Q) + 0.27 * FV + 2.2e-13 * std::pow(FV, 6);
      break;
    case Venus:
      p.Magnitude = -4.34 + 5 * Log10(R * Q) + 0.013 * FV + 4.2e-7 * std::pow(FV, 3);
      break;
    case Mars:
      p.Magnitude = -1.51 + 5 * Log10(R * Q) + 0.016 * FV;
      break;
    case Jupiter:
      p.Magnitude = -9.25 + 5 * Log10(R * Q) + 0.014 * FV;
      break;
    case Saturn:
      p.Magnitude = -9.0 + 5 * Log10(R * Q) + 0.044 * FV + SaturnRingTerm(p, d);
      break;
    case Uranus:
      p.Magnitude = -7.15 + 5 * Log10(R * Q) + 0.001 * FV;
      break;
    case Neptune:
      p.Magnitude = -6.9 + 5 * Log10(R * Q) + 0.001 * FV;
      break;
    default:  // the Sun's magnitude is not computed
      break;
  }
}

}  // namespace

namespace detail {

BodyPosition PlaceBody(Body body, DayNumber d, const OrbitalElements& sunElements) {
  CheckBody(body);
  BodyPosition p;
  p.BodyIndex = body;
  p.Elements = ComputeElements(body, d);
  const OrbitalElements& el = p.Elements;
  const EclipticPlace place = PlaceOnOrbit(body, d, el, sunElements, CosDeg(el.i), SinDeg(el.i));
  p.Distance = place.Distance;
  p.TrueAnomaly = place.TrueAnomaly;
  p.Ecliptic = place.Ecliptic;
  p.EclipticLongitude = place.Longitude;
  p.EclipticLatitude = place.Latitude;
  SetEquatorial(p, Obliquity(d));
  return p;
}

FixedInclination MoonInclination() {
  const double i = MeanElements(Moon, 0).i;
  return {CosDeg(i), SinDeg(i)};
}

template <int N>
void MoonRaDecLanes(const DayNumber (&t)[N], const OrbitalElements (&sunElements)[N],
                    const FixedInclination& inclination, RaDec (&out)[N]) {
  // PlaceOnOrbit of the Moon, then EquatorialOf, lane by lane.
  OrbitalElements el[N];
  for (int k = 0; k < N; ++k) el[k] = ComputeElements(Moon, t[k]);
  EclipticPlace p[N];
  UnperturbedLanes<N>(el, inclination.Cos, inclination.Sin, p);
  PerturbMoonLanes<N>(p, el, sunElements);
  PerturbedEclipticLanes<N>(p);
  RectCoords v[N];
  for (int k = 0; k < N; ++k) v[k] = p[k].Ecliptic;
  EquatorialRaDecLanes<N>(t, v, out);
}

template void MoonRaDecLanes<1>(const DayNumber (&)[1], const OrbitalElements (&)[1],
                                const FixedInclination&, RaDec (&)[1]);
template void MoonRaDecLanes<2>(const DayNumber (&)[2], const OrbitalElements (&)[2],
                                const FixedInclination&, RaDec (&)[2]);

RaDec MoonRaDec(DayNumber d, const OrbitalElements& sunElements,
                const FixedInclination& inclination) {
  const DayNumber t[1] = {d};
  const OrbitalElements sun[1] = {sunElements};
  RaDec out[1];
  MoonRaDecLanes<1>(t, sun, inclination, out);
  return out[0];
}

}  // namespace detail

BodyPosition BodyPositionOf(Body body, DayNumber d, const BodyPosition& sun, Int16 geocentric) {
  BodyPosition p = detail::PlaceBody(body, d, sun.Elements);
  if (geocentric != 0) GeocentricStep(p, d, sun);
  return p;
}

}  // namespace tavren
