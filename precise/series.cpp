#include "precise/internal/series.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <type_traits>

namespace tavren::precise {

namespace {

struct SeriesTerm {
  double a, b, c;  // a cos(b + c t)
};

struct NutationTerm {
  int nl, nlp, nf, nd, nom;
  double ps, pst, pc, ec, ect, es;
};

struct MoonLongitudeTerm {
  int nd, nem, nemp, nf;
  double coefl, coefr;
};

struct MoonLatitudeTerm {
  int nd, nem, nemp, nf;
  double coefb;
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

// Terms of the Earth's position from this amplitude up (au; 22 of 1951) are
// computed directly at every moment: ERFA rounds their arguments to some
// 1e-14 radians, which would show in the last place of the position. The
// error of a rotated term is its amplitude times some 1e-15.
constexpr double DirectAmplitude = 1e-5;

// cos and sin of k times an angle, k in [Low, High] (the multiples the
// nutation's and the Moon's arguments take), by products of the angle's own:
// within a few units of 1e-16 of cos(k x) computed afresh.
struct Multiples {
  static constexpr int Low = -3, High = 4;
  double cos[High - Low + 1], sin[High - Low + 1];

  explicit Multiples(double angle) {
    double* c = cos - Low;
    double* s = sin - Low;
    c[0] = 1, s[0] = 0;
    c[1] = std::cos(angle), s[1] = std::sin(angle);
    c[2] = c[1] * c[1] - s[1] * s[1], s[2] = 2 * c[1] * s[1];
    c[3] = c[2] * c[1] - s[2] * s[1], s[3] = s[2] * c[1] + c[2] * s[1];
    c[4] = c[2] * c[2] - s[2] * s[2], s[4] = 2 * c[2] * s[2];
    for (int k = 1; k <= -Low; ++k) c[-k] = c[k], s[-k] = -s[k];
  }
  double Cos(int k) const { return cos[k - Low]; }
  double Sin(int k) const { return sin[k - Low]; }
};

// (c, s) turned on by k times the angle of `m`: the cosine and sine of a
// sum of multiples of arguments, one argument at a time (exact for k = 0).
void Turn(double& c, double& s, const Multiples& m, int k) {
  const double mc = m.Cos(k), ms = m.Sin(k);
  const double turned = c * mc - s * ms;
  s = s * mc + c * ms;
  c = turned;
}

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
      const Group group{a_.size(), a_.size() + table.count};
      for (std::size_t j = 0; j < table.count; ++j) {
        const SeriesTerm& term = table.terms[j];
        if (k == 0 && std::fabs(term.a) >= DirectAmplitude) {  // the Sun to the Earth, T^0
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

namespace {

// One group of eraEpv00's sums at Julian years t from J2000.0, term by term
// in its order: each term's cosine and sine from its even-step values (or
// computed directly), which then turn on by a step. The position's sums are
// the Sun to the Earth's alone.
template <int Power, bool Earth>
void SumGroup(std::size_t begin, std::size_t end, const double* a, const double* c,
              const double* ac, const double* stepCos, const double* stepSin,
              const unsigned char* direct, const double* directCos, const double* directSin,
              double* evenCos, double* evenSin, double t, double t2, double off, double& xyz,
              double& xyzd) {
  for (std::size_t j = begin; j < end; ++j) {
    const double ec = evenCos[j], es = evenSin[j];
    const double e = c[j] * off;
    const double q = 1 - 0.5 * e * e;
    double cp = ec * q - es * e, sp = es * q + ec * e;
    if (direct[j]) cp = directCos[j], sp = directSin[j];
    if constexpr (Power == 0) {
      if constexpr (Earth) xyz += a[j] * cp;
      xyzd -= ac[j] * sp;
    } else {
      const double ct = c[j] * t;
      if constexpr (Power == 1) {
        if constexpr (Earth) xyz += a[j] * t * cp;
        xyzd += a[j] * (cp - ct * sp);
      } else {
        if constexpr (Earth) xyz += a[j] * t2 * cp;
        xyzd += a[j] * t * (2.0 * cp - ct * sp);
      }
    }
    evenCos[j] = ec * stepCos[j] - es * stepSin[j];
    evenSin[j] = es * stepCos[j] + ec * stepSin[j];
  }
}

}  // namespace

void EarthSeries::Evaluate(double date1, const double* date2, std::size_t count,
                           EarthMotion* out) const {
  if (count == 0) return;
  const std::size_t n = a_.size();
  // cos and sin of each term's argument at the even step from the first
  // moment; those of the terms computed directly at the moment itself.
  std::vector<double> evenCos(n), evenSin(n), directCos(n), directSin(n);
  std::vector<unsigned char> direct(n);
  for (const std::size_t j : direct_) direct[j] = 1;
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
    // The moment less its even step: a few seconds at most (|c off| < 1e-5).
    const double off = (t - t0) - static_cast<double>(k) * stepYears_;
    for (const std::size_t j : direct_) {
      const double p = b_[j] + c_[j] * t;
      directCos[j] = std::cos(p);
      directSin[j] = std::sin(p);
    }
    // eraEpv00's sums (its barycentric position, not needed, left out).
    double ph[3] = {}, vb[3] = {};
    for (int axis = 0; axis < 3; ++axis) {
      double xyz = 0, xyzd = 0;
      const Group* g = &groups_[6 * static_cast<std::size_t>(axis)];
      const auto sum = [&](auto power, auto earth, const Group& group) {
        SumGroup<decltype(power)::value, decltype(earth)::value>(
            group.begin, group.end, a_.data(), c_.data(), ac_.data(), stepCos_.data(),
            stepSin_.data(), direct.data(), directCos.data(), directSin.data(), evenCos.data(),
            evenSin.data(), t, t2, off, xyz, xyzd);
      };
      sum(std::integral_constant<int, 0>(), std::true_type(), g[0]);
      sum(std::integral_constant<int, 1>(), std::true_type(), g[1]);
      sum(std::integral_constant<int, 2>(), std::true_type(), g[2]);
      ph[axis] = xyz;
      sum(std::integral_constant<int, 0>(), std::false_type(), g[3]);
      sum(std::integral_constant<int, 1>(), std::false_type(), g[4]);
      sum(std::integral_constant<int, 2>(), std::false_type(), g[5]);
      vb[axis] = xyzd / ERFA_DJY;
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
  const Multiples multiples[5] = {Multiples(args[0]), Multiples(args[1]), Multiples(args[2]),
                                  Multiples(args[3]), Multiples(args[4])};
  double dp = 0, de = 0;
  constexpr int Terms = static_cast<int>(std::size(Nutation2000BTerms));
  for (int i = Terms - 1; i >= 0; --i) {  // smallest first, as ERFA sums them
    const NutationTerm& x = Nutation2000BTerms[i];
    double carg = multiples[0].Cos(x.nl), sarg = multiples[0].Sin(x.nl);
    Turn(carg, sarg, multiples[1], x.nlp);
    Turn(carg, sarg, multiples[2], x.nf);
    Turn(carg, sarg, multiples[3], x.nd);
    Turn(carg, sarg, multiples[4], x.nom);
    dp += (x.ps + x.pst * t) * sarg + x.pc * carg;
    de += (x.ec + x.ect * t) * carg + x.es * sarg;
  }
  // 0.1 microarcsecond to radians, and the fixed offsets in lieu of the
  // planetary terms.
  const double u2r = ERFA_DAS2R / 1e7;
  dpsi = dp * u2r + -0.135 * ERFA_DMAS2R;
  deps = de * u2r + 0.388 * ERFA_DMAS2R;
}

namespace {

// eraMoon98's E factor and its rate for a term with `nem` times M.
void EFactor(int nem, double e, double de, double esq, double desq, double& en, double& den) {
  switch (std::abs(nem)) {
    case 1:
      en = e, den = de;
      break;
    case 2:
      en = esq, den = desq;
      break;
    default:
      en = 1.0, den = 0.0;
  }
}

// One of eraMoon98's fundamental arguments (radians) and its rate (radians
// per Julian century) from the polynomial's coefficients, degrees.
void Argument(double c0, double c1, double c2, double c3, double c4, double t, double& angle,
              double& rate) {
  angle = ERFA_DD2R * std::fmod(c0 + (c1 + (c2 + (c3 + c4 * t) * t) * t) * t, 360.0);
  rate = ERFA_DD2R * (c1 + (c2 * 2.0 + (c3 * 3.0 + c4 * 4.0 * t) * t) * t);
}

}  // namespace

void Moon98(double date1, double date2, double (&pv)[2][3]) {
  // eraMoon98 operation for operation, but for the sines and cosines of the
  // series' arguments, which come from products of those of D, M, M' and F
  // (and of the additive terms' sums and differences).
  const double t = ((date1 - ERFA_DJ00) + date2) / ERFA_DJC;
  double elp, delp, d, dd, em, dem, emp, demp, f, df;
  Argument(Moon_elp0, Moon_elp1, Moon_elp2, Moon_elp3, Moon_elp4, t, elp, delp);
  Argument(Moon_d0, Moon_d1, Moon_d2, Moon_d3, Moon_d4, t, d, dd);
  Argument(Moon_em0, Moon_em1, Moon_em2, Moon_em3, Moon_em4, t, em, dem);
  Argument(Moon_emp0, Moon_emp1, Moon_emp2, Moon_emp3, Moon_emp4, t, emp, demp);
  Argument(Moon_f0, Moon_f1, Moon_f2, Moon_f3, Moon_f4, t, f, df);
  const double a1 = ERFA_DD2R * (Moon_a10 + Moon_a11 * t), da1 = ERFA_DD2R * Moon_al1;
  const double a2 = ERFA_DD2R * (Moon_a20 + Moon_a21 * t), da2 = ERFA_DD2R * Moon_a21;
  const double a3 = ERFA_DD2R * (Moon_a30 + Moon_a31 * t), da3 = ERFA_DD2R * Moon_a31;
  const double e = 1.0 + (Moon_e1 + Moon_e2 * t) * t;
  const double de = Moon_e1 + 2.0 * Moon_e2 * t;
  const double esq = e * e, desq = 2.0 * e * de;

  const Multiples md(d), mem(em), memp(emp), mf(f);
  const double ca1 = std::cos(a1), sa1 = std::sin(a1), ca2 = std::cos(a2), sa2 = std::sin(a2);
  const double ca3 = std::cos(a3), sa3 = std::sin(a3);
  const double celp = std::cos(elp), selp = std::sin(elp);
  // elp - f, a1 - f, a1 + f, elp - emp, elp + emp.
  double celpmf = celp, selpmf = selp, ca1mf = ca1, sa1mf = sa1, ca1pf = ca1, sa1pf = sa1;
  double cdlpmp = celp, sdlpmp = selp, cslpmp = celp, sslpmp = selp;
  Turn(celpmf, selpmf, mf, -1);
  Turn(ca1mf, sa1mf, mf, -1);
  Turn(ca1pf, sa1pf, mf, 1);
  Turn(cdlpmp, sdlpmp, memp, -1);
  Turn(cslpmp, sslpmp, memp, 1);

  const double delpmf = delp - df;
  double vel = Moon_al1 * sa1 + Moon_al2 * selpmf + Moon_al3 * sa2;
  double vdel = Moon_al1 * ca1 * da1 + Moon_al2 * celpmf * delpmf + Moon_al3 * ca2 * da2;
  double vr = 0.0, vdr = 0.0;
  const double da1mf = da1 - df, da1pf = da1 + df;
  double vb = Moon_ab1 * selp + Moon_ab2 * sa3 + Moon_ab3 * sa1mf + Moon_ab4 * sa1pf +
              Moon_ab5 * sdlpmp + Moon_ab6 * sslpmp;
  double vdb = Moon_ab1 * celp * delp + Moon_ab2 * ca3 * da3 + Moon_ab3 * ca1mf * da1mf +
               Moon_ab4 * ca1pf * da1pf + Moon_ab5 * cdlpmp * (delp - demp) +
               Moon_ab6 * cslpmp * (delp + demp);

  // A term's argument from the multiples of the four: its cosine, sine and
  // rate, and the term's E factor.
  struct TermArgument {
    double carg, sarg, darg, en, den;
  };
  const auto argumentOf = [&](const auto& x) {
    TermArgument a;
    EFactor(x.nem, e, de, esq, desq, a.en, a.den);
    a.carg = md.Cos(x.nd), a.sarg = md.Sin(x.nd);
    Turn(a.carg, a.sarg, mem, x.nem);
    Turn(a.carg, a.sarg, memp, x.nemp);
    Turn(a.carg, a.sarg, mf, x.nf);
    a.darg = x.nd * dd + x.nem * dem + x.nemp * demp + x.nf * df;
    return a;
  };
  // Longitude and distance, then latitude, smallest terms first.
  for (int n = static_cast<int>(std::size(Moon_tlr)) - 1; n >= 0; --n) {
    const MoonLongitudeTerm& x = Moon_tlr[n];
    const auto [carg, sarg, darg, en, den] = argumentOf(x);
    double v = sarg * en;
    double dv = carg * darg * en + sarg * den;
    vel += x.coefl * v;
    vdel += x.coefl * dv;
    v = carg * en;
    dv = -sarg * darg * en + carg * den;
    vr += x.coefr * v;
    vdr += x.coefr * dv;
  }
  const double el = elp + ERFA_DD2R * vel;
  const double del = (delp + ERFA_DD2R * vdel) / ERFA_DJC;
  const double r = (vr + Moon_r0) / ERFA_DAU;
  const double dr = vdr / ERFA_DAU / ERFA_DJC;
  for (int n = static_cast<int>(std::size(Moon_tb)) - 1; n >= 0; --n) {
    const MoonLatitudeTerm& x = Moon_tb[n];
    const auto [carg, sarg, darg, en, den] = argumentOf(x);
    const double v = sarg * en;
    const double dv = carg * darg * en + sarg * den;
    vb += x.coefb * v;
    vdb += x.coefb * dv;
  }
  const double b = vb * ERFA_DD2R;
  const double db = vdb * ERFA_DD2R / ERFA_DJC;

  // To x, y, z, then from the mean ecliptic of date to the GCRS.
  eraS2pv(el, b, r, del, db, dr, pv);
  double gamb, phib, psib, epsa, rm[3][3];
  eraPfw06(date1, date2, &gamb, &phib, &psib, &epsa);
  eraIr(rm);
  eraRz(psib, rm);
  eraRx(-phib, rm);
  eraRz(-gamb, rm);
  eraRxpv(rm, pv, pv);
}

}  // namespace tavren::precise
