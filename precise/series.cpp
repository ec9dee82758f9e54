#include "precise/internal/series.h"

#include <erfam.h>

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace tavren::precise {

namespace {

struct SeriesTerm {
  double a, b, c;  // a cos(b + c t)
};

struct NutationTerm {
  int nl, nlp, nf, nd, nom;
  double ps, pst, pc, ec, ect, es;
};

#include "precise/internal/erfa_series.inc"

struct Table {
  const SeriesTerm* terms;
  std::size_t count;
};

template <std::size_t N>
constexpr Table Of(const SeriesTerm (&terms)[N]) {
  return {terms, N};
}

// Terms of the Earth's position from this amplitude up (au; 44 of 1951) are
// computed directly at every moment: ERFA rounds their arguments to some
// 1e-14 radians, which would show in the last place of the position. The
// error of a rotated term is its amplitude times some 1e-15.
constexpr double DirectAmplitude = 1e-5;

}  // namespace

EarthSeries::EarthSeries(double step) : stepYears_(step / ERFA_DJY) {
  // eraEpv00's order: by axis, the Sun to the Earth then the barycentre to
  // the Sun, each by power of T.
  const Table tables[3][6] = {
      {Of(Earth_e0x), Of(Earth_e1x), Of(Earth_e2x), Of(Earth_s0x), Of(Earth_s1x), Of(Earth_s2x)},
      {Of(Earth_e0y), Of(Earth_e1y), Of(Earth_e2y), Of(Earth_s0y), Of(Earth_s1y), Of(Earth_s2y)},
      {Of(Earth_e0z), Of(Earth_e1z), Of(Earth_e2z), Of(Earth_s0z), Of(Earth_s1z), Of(Earth_s2z)},
  };
  for (int axis = 0; axis < 3; ++axis) {
    for (int k = 0; k < 6; ++k) {
      const Table& table = tables[axis][k];
      const Group group{a_.size(), a_.size() + table.count, axis, k % 3, k < 3};
      for (std::size_t j = 0; j < table.count; ++j) {
        const SeriesTerm& term = table.terms[j];
        if (group.earth && group.power == 0 && std::fabs(term.a) >= DirectAmplitude) {
          direct_.push_back(a_.size());
        }
        a_.push_back(term.a);
        b_.push_back(term.b);
        c_.push_back(term.c);
        ac_.push_back(term.a * term.c);
        stepCos_.push_back(std::cos(term.c * stepYears_));
        stepSin_.push_back(std::sin(term.c * stepYears_));
      }
      groups_.push_back(group);
    }
  }
}

void EarthSeries::Evaluate(double date1, const double* date2, std::size_t count,
                           EarthMotion* out) const {
  if (count == 0) return;
  const std::size_t n = a_.size();
  // cos and sin of each term's argument at the even step from the first
  // moment, then at the moment itself.
  std::vector<double> evenCos(n), evenSin(n), cosine(n), sine(n);
  const double t0 = ((date1 - ERFA_DJ00) + date2[0]) / ERFA_DJY;
  for (std::size_t j = 0; j < n; ++j) {
    const double p = b_[j] + c_[j] * t0;
    evenCos[j] = std::cos(p);
    evenSin[j] = std::sin(p);
  }
  for (std::size_t k = 0; k < count; ++k) {
    // Julian years from J2000.0, as eraEpv00 reckons them.
    const double t = ((date1 - ERFA_DJ00) + date2[k]) / ERFA_DJY;
    const double t2 = t * t;
    // The moment less its even step: a few seconds at most (|c e| < 1e-5).
    const double off = (t - t0) - static_cast<double>(k) * stepYears_;
    for (std::size_t j = 0; j < n; ++j) {
      const double e = c_[j] * off;
      const double q = 1 - 0.5 * e * e;
      cosine[j] = evenCos[j] * q - evenSin[j] * e;
      sine[j] = evenSin[j] * q + evenCos[j] * e;
    }
    for (const std::size_t j : direct_) {
      const double p = b_[j] + c_[j] * t;
      cosine[j] = std::cos(p);
      sine[j] = std::sin(p);
    }
    // eraEpv00's sums, term by term in its order (its barycentric position,
    // not needed, left out).
    double ph[3] = {}, vb[3] = {};
    double xyz = 0, xyzd = 0;
    for (const Group& g : groups_) {
      if (g.earth && g.power == 0) xyz = xyzd = 0;
      for (std::size_t j = g.begin; j < g.end; ++j) {
        const double a = a_[j], cp = cosine[j], sp = sine[j];
        if (g.power == 0) {
          if (g.earth) xyz += a * cp;
          xyzd -= ac_[j] * sp;
        } else {
          const double ct = c_[j] * t;
          if (g.power == 1) {
            if (g.earth) xyz += a * t * cp;
            xyzd += a * (cp - ct * sp);
          } else {
            if (g.earth) xyz += a * t2 * cp;
            xyzd += a * t * (2.0 * cp - ct * sp);
          }
        }
      }
      if (g.earth && g.power == 2) ph[g.axis] = xyz;
      if (!g.earth && g.power == 2) vb[g.axis] = xyzd / ERFA_DJY;
    }
    // From the ecliptic of DE405 to the BCRS, as eraEpv00 turns them.
    constexpr double am12 = 0.000000211284, am13 = -0.000000091603, am21 = -0.000000230286,
                     am22 = 0.917482137087, am23 = -0.397776982902, am32 = 0.397776982902,
                     am33 = 0.917482137087;
    EarthMotion& m = out[k];
    m.Position = {ph[0] + am12 * ph[1] + am13 * ph[2], am21 * ph[0] + am22 * ph[1] + am23 * ph[2],
                  am32 * ph[1] + am33 * ph[2]};
    m.Velocity = {vb[0] + am12 * vb[1] + am13 * vb[2], am21 * vb[0] + am22 * vb[1] + am23 * vb[2],
                  am32 * vb[1] + am33 * vb[2]};
    for (std::size_t j = 0; j < n; ++j) {
      const double c = evenCos[j], s = evenSin[j];
      evenCos[j] = c * stepCos_[j] - s * stepSin_[j];
      evenSin[j] = s * stepCos_[j] + c * stepSin_[j];
    }
  }
}

void Nutation2000B(double date1, double date2, double& dpsi, double& deps) {
  // Julian centuries from J2000.0 and the Delaunay arguments (Simon et al.
  // 1994), exactly as eraNut00b computes them.
  const double t = ((date1 - ERFA_DJ00) + date2) / ERFA_DJC;
  const double args[5] = {
      std::fmod(485868.249036 + (1717915923.2178) * t, ERFA_TURNAS) * ERFA_DAS2R,
      std::fmod(1287104.79305 + (129596581.0481) * t, ERFA_TURNAS) * ERFA_DAS2R,
      std::fmod(335779.526232 + (1739527262.8478) * t, ERFA_TURNAS) * ERFA_DAS2R,
      std::fmod(1072260.70369 + (1602961601.2090) * t, ERFA_TURNAS) * ERFA_DAS2R,
      std::fmod(450160.398036 + (-6962890.5431) * t, ERFA_TURNAS) * ERFA_DAS2R,
  };
  // cos and sin of k times each argument, k in [-2, 4] (the series' multiples).
  constexpr int Low = -2, High = 4;
  double cosk[5][High - Low + 1], sink[5][High - Low + 1];
  for (int i = 0; i < 5; ++i) {
    double* c = cosk[i] - Low;
    double* s = sink[i] - Low;
    c[0] = 1, s[0] = 0;
    c[1] = std::cos(args[i]), s[1] = std::sin(args[i]);
    c[2] = c[1] * c[1] - s[1] * s[1], s[2] = 2 * c[1] * s[1];
    c[3] = c[2] * c[1] - s[2] * s[1], s[3] = s[2] * c[1] + c[2] * s[1];
    c[4] = c[2] * c[2] - s[2] * s[2], s[4] = 2 * c[2] * s[2];
    c[-1] = c[1], s[-1] = -s[1];
    c[-2] = c[2], s[-2] = -s[2];
  }
  double dp = 0, de = 0;
  constexpr int Terms = static_cast<int>(std::size(Nutation2000BTerms));
  for (int i = Terms - 1; i >= 0; --i) {  // smallest first, as ERFA sums them
    const NutationTerm& x = Nutation2000BTerms[i];
    const int multiples[5] = {x.nl, x.nlp, x.nf, x.nd, x.nom};
    double carg = 1, sarg = 0;
    for (int k = 0; k < 5; ++k) {
      if (multiples[k] == 0) continue;
      const double c = cosk[k][multiples[k] - Low], s = sink[k][multiples[k] - Low];
      const double cn = carg * c - sarg * s;
      sarg = sarg * c + carg * s;
      carg = cn;
    }
    dp += (x.ps + x.pst * t) * sarg + x.pc * carg;
    de += (x.ec + x.ect * t) * carg + x.es * sarg;
  }
  // 0.1 microarcsecond to radians, and the fixed offsets in lieu of the
  // planetary terms.
  const double u2r = ERFA_DAS2R / 1e7;
  dpsi = dp * u2r + -0.135 * ERFA_DMAS2R;
  deps = de * u2r + 0.388 * ERFA_DMAS2R;
}

}  // namespace tavren::precise
