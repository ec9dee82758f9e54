#include "astronom/elements.h"

#include <array>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "astronom/internal/pair_paths.h"
#include "astronom/math.h"

namespace tavren {

namespace {

// One element as base + rate * d. An element without a rate is the bare base,
// never base + 0 * d, so that it stays what the table says for any d.
struct Linear {
  double base = 0;
  double rate = 0;
  bool varies = false;
  double At(DayNumber d) const { return varies ? base + rate * d : base; }
};

constexpr Linear Fixed(double base) { return {base, 0, false}; }
constexpr Linear Moving(double base, double rate) { return {base, rate, true}; }

struct ElementRow {
  Linear N, i, w, a, e, M;
};

// Rates of the form "c - k d" are stored as -k: c + (-k) d rounds exactly as
// c - k d does.
constexpr std::array<ElementRow, 9> ElementTable = {{
    // 0 Sun
    {Fixed(0), Fixed(0), Moving(282.9404, 4.70935e-5), Fixed(1), Moving(0.016709, -1.151e-9),
     Moving(356.047, 0.9856002585)},
    // 1 Moon
    {Moving(125.1228, -0.0529538083), Fixed(5.1454), Moving(318.0634, 0.1643573223), Fixed(60.2666),
     Fixed(0.0549), Moving(115.3654, 13.0649929509)},
    // 2 Mercury
    {Moving(48.3313, 3.24587e-5), Moving(7.0047, 5e-8), Moving(29.1241, 1.01444e-5),
     Fixed(0.387098), Moving(0.205635, 5.59e-10), Moving(168.6562, 4.0923344368)},
    // 3 Venus
    {Moving(76.6799, 2.4659e-5), Moving(3.3946, 2.75e-8), Moving(54.891, 1.38374e-5),
     Fixed(0.72333), Moving(0.006773, -1.302e-9), Moving(48.0052, 1.6021302244)},
    // 4 Mars
    {Moving(49.5574, 2.11081e-5), Moving(1.8497, -1.78e-8), Moving(286.5016, 2.92961e-5),
     Fixed(1.523688), Moving(0.093405, 2.516e-9), Moving(18.6021, 0.5240207766)},
    // 5 Jupiter
    {Moving(100.4542, 2.76854e-5), Moving(1.303, -1.557e-7), Moving(273.8777, 1.64505e-5),
     Fixed(5.20256), Moving(0.048498, 4.469e-9), Moving(19.895, 0.0830853001)},
    // 6 Saturn
    {Moving(113.6634, 2.3898e-5), Moving(2.4886, -1.081e-7), Moving(339.3939, 2.97661e-5),
     Fixed(9.55475), Moving(0.055546, -9.499e-9), Moving(316.967, 0.0334442282)},
    // 7 Uranus
    {Moving(74.0005, 1.3978e-5), Moving(0.7733, 1.9e-8), Moving(96.6612, 3.0565e-5),
     Moving(19.18171, -1.55e-8), Moving(0.047318, 7.45e-9), Moving(142.5905, 0.011725806)},
    // 8 Neptune
    {Moving(131.7806, 3.0173e-5), Moving(1.77, -2.55e-7), Moving(272.8461, -6.027e-6),
     Moving(30.05826, 3.313e-8), Moving(0.008606, 2.15e-9), Moving(260.2471, 0.005995147)},
}};

bool IsTabulated(Body body) { return body >= 0 && body < static_cast<int>(ElementTable.size()); }

// Far more than the one or two steps the real eccentricities need; reached only
// when the loop would otherwise never end.
constexpr int MaxKeplerSteps = 1000;

[[noreturn]] void ThrowKeplerUnsettled(Body body, DayNumber d, double e) {
  std::ostringstream message;
  message.precision(17);
  message << "orbital elements of body " << body << " at day number " << d
          << ": Kepler's equation does not settle (eccentricity " << e << ")";
  throw std::domain_error(message.str());
}

// The mean elements from one row of the table; inlined with the Sun's row,
// whose fixed elements then cost nothing.
inline OrbitalElements MeanElementsOf(const ElementRow* row, DayNumber d) {
  OrbitalElements el;
  if (row != nullptr) {
    el.N = row->N.At(d);
    el.i = row->i.At(d);
    el.w = row->w.At(d);
    el.a = row->a.At(d);
    el.e = row->e.At(d);
    el.M = row->M.At(d);
  }
  el.w = NormalizeDegrees(el.w);
  el.M = NormalizeDegrees(el.M);
  el.L = NormalizeDegrees((el.M + el.w) + el.N);
  return el;
}

}  // namespace

namespace detail {

OrbitalElements MeanElements(Body body, DayNumber d) {
  return MeanElementsOf(IsTabulated(body) ? &ElementTable[body] : nullptr, d);
}

OrbitalElements SunMeanElements(DayNumber d) { return MeanElementsOf(&ElementTable[Sun], d); }

OrbitalElements SunElements(DayNumber d) {
  OrbitalElements el;
  SunElementsLanes<1>(&d, &el);
  return el;
}

}  // namespace detail

OrbitalElements ComputeElements(Body body, DayNumber d, int& keplerSteps) {
  OrbitalElements el = detail::MeanElements(body, d);
  keplerSteps = 0;
  const double e = el.e;
  const double M = el.M;
  double E = detail::FirstEccentricAnomaly(M, e);
  if (body != Sun) {
    for (;;) {
      const double previous = E;
      E = previous -
          (previous - DegreesPerRadian * e * SinDeg(previous) - M) / (1 - e * CosDeg(previous));
      ++keplerSteps;
      if (std::fabs(E - previous) < 0.005) break;
      if (keplerSteps >= MaxKeplerSteps) ThrowKeplerUnsettled(body, d, e);
    }
  }
  el.E = E;
  return el;
}

OrbitalElements ComputeElements(Body body, DayNumber d) {
  int steps = 0;
  return ComputeElements(body, d, steps);
}

double MeanAnomaly(Body body, DayNumber d) {
  return NormalizeDegrees(IsTabulated(body) ? ElementTable[body].M.At(d) : 0.0);
}

}  // namespace tavren
