#include "astronom/riseset.h"

#include <cmath>
#include <exception>
#include <sstream>
#include <stdexcept>

#include "astronom/bodies.h"
#include "astronom/internal/pair_paths.h"
#include "astronom/math.h"
#include "astronom/sun.h"

namespace tavren {

namespace {

constexpr int MarkerCount = 100;  // this many estimates and more give the marker
constexpr int MaxCount = 100;     // the loop stops once the count exceeds this
// The hour angle's rate the semi-arc is turned into time at, degrees an hour;
// the search must use the same one so that its roots are the iteration's.
constexpr double HourAngleRate = 15.04107;

// What one pass needs of the moment t.
struct PassState {
  double gmst = 0;  // degrees
  double rightAscension = 0;
  double sinDec = 0, cosDec = 0;
};

PassState StateOf(const OrbitalElements& sunElements, const detail::RaDec& p) {
  PassState s;
  s.gmst = NormalizeDegrees(sunElements.L + 180);
  s.rightAscension = p.RightAscension;
  s.sinDec = SinDeg(p.Declination);
  s.cosDec = CosDeg(p.Declination);
  return s;
}

// The state at moment t, through the shortest road to each body's right
// ascension and declination: the Sun's and the Moon's without a whole
// position record, and for the Moon without the Sun's eccentric anomaly,
// which it does not read. `moonInclination` serves the Moon only.
PassState StateAt(Body body, DayNumber t, const detail::FixedInclination& moonInclination) {
  OrbitalElements sunElements;
  detail::RaDec p;
  if (body == Sun) {
    // The same elements give the sidereal reference and the Sun's position.
    sunElements = detail::SunElements(t);
    p = detail::SunRaDec(sunElements, t);
  } else if (body == Moon) {
    sunElements = detail::SunMeanElements(t);
    p = detail::MoonRaDec(t, sunElements, moonInclination);
  } else {
    sunElements = ComputeElements(Sun, t);
    const BodyPosition b =
        BodyPositionOf(body, t, detail::SunPositionFromElements(sunElements, t), -1);
    p = {b.RightAscension, b.Declination};
  }
  return StateOf(sunElements, p);
}

// The states of the Sun or the Moon at two moments at once (see
// detail::SunRaDecLanes).
void StatePair(Body body, const DayNumber (&t)[2], const detail::FixedInclination& moonInclination,
               PassState (&states)[2]) {
  OrbitalElements sunElements[2];
  detail::RaDec p[2];
  if (body == Sun) {
    detail::SunRaDecLanes(t, sunElements, p);
  } else {
    for (int k = 0; k < 2; ++k) sunElements[k] = detail::SunMeanElements(t[k]);
    detail::MoonRaDecLanes(t, sunElements, moonInclination, p);
  }
  for (int k = 0; k < 2; ++k) states[k] = StateOf(sunElements[k], p[k]);
}

// Everything the events of one day and place share, the first pass included:
// every iteration starts at 12h UT, so at the same moment.
struct DayContext {
  DayContext(DayNumber d, Body b, const Observer& observer)
      : day(std::trunc(d)),
        body(b),
        longitude(observer.Longitude),
        sinLat(SinDeg(observer.Latitude)),
        cosLat(CosDeg(observer.Latitude)),
        moonInclination(b == Moon ? detail::MoonInclination() : detail::FixedInclination{}),
        noon(StateAt(b, day + FirstEstimate / 24, moonInclination)) {}

  static constexpr double FirstEstimate = 12;  // hours of UT

  double day;
  Body body;
  double longitude, sinLat, cosLat;
  detail::FixedInclination moonInclination;
  PassState noon;
};

Int16 HourOf(double time) {
  const double h = std::trunc(time);
  if (!(std::fabs(h) <= Int16Max + 1.0)) {
    std::ostringstream message;
    message << "rise or set time " << time << " h: the hour is outside the signed 16-bit range";
    throw std::overflow_error(message.str());
  }
  return CheckedInt16(static_cast<long long>(h), "rise or set hour");
}

}  // namespace

RiseSetEvent RiseSetEventAt(double time, RiseSetOutcome outcome) {
  RiseSetEvent event;
  event.Time = time;
  event.Hour = HourOf(time);
  event.Minute = CheckedInt16(static_cast<long long>(std::floor(60 * (time - event.Hour))),
                              "rise or set minute");
  event.Outcome = outcome;
  return event;
}

namespace {

// One event's iteration, pass by pass.
struct Chain {
  Chain() = default;
  Chain(double altitude, bool r, double& t) : sinAlt(SinDeg(altitude)), rise(r), transit(&t) {}

  double sinAlt = 0;
  bool rise = false;
  double* transit = nullptr;
  double T = DayContext::FirstEstimate;
  int count = 0;
  RiseSetOutcome outcome = RiseSetOutcome::Settled;
  bool running = true;
  std::exception_ptr error;  // thrown by a pass; the chain stops there
};

// Whether the chain's next pass needs a state of its own: the first one
// takes the day's noon state.
bool NeedsState(const Chain& chain) { return chain.T != DayContext::FirstEstimate; }

DayNumber MomentOf(const DayContext& ctx, const Chain& chain) { return ctx.day + chain.T / 24; }

// One pass of the chain, from the state at its estimate.
void Pass(const DayContext& ctx, Chain& chain, const PassState& state, Int16 zone) {
  const double Tprev = chain.T;
  const PassState* st = &state;
  const double H0 = NormalizeDegrees(st->rightAscension - st->gmst - ctx.longitude) / 15;
  const double num = chain.sinAlt - ctx.sinLat * st->sinDec;
  const double den = ctx.cosLat * st->cosDec;
  const double c = num / den;
  if (c > 1 || c < -1) {
    // |num| > |den|: the altitude lies beyond the whole circle; below the
    // body's lowest point when the numerator is negative.
    chain.outcome = num < 0 ? RiseSetOutcome::AlwaysAbove : RiseSetOutcome::AlwaysBelow;
    chain.running = false;
    return;
  }
  const double H = ArcCosDeg(c) / HourAngleRate;  // semi-arc, hours
  double T = chain.rise ? H0 - H : H0 + H;
  *chain.transit = H0 + zone;
  ++chain.count;
  // H0 is reduced to [0, 24); keep an event before 0h or after 24h UT on
  // its day when H0 wraps.
  if (std::fabs(Tprev - T) > 15) {
    if (Tprev > 24) T = T + 24;
    if (Tprev < 0) T = T - 24;
  }
  chain.T = T;
  if (std::fabs(T - Tprev) < 0.001 || chain.count > MaxCount) chain.running = false;
}

void Pass(const DayContext& ctx, Chain& chain, Int16 zone) {
  try {
    if (!NeedsState(chain)) {
      Pass(ctx, chain, ctx.noon, zone);
    } else {
      Pass(ctx, chain, StateAt(ctx.body, MomentOf(ctx, chain), ctx.moonInclination), zone);
    }
  } catch (...) {
    chain.error = std::current_exception();
    chain.running = false;
  }
}

// The chains' passes side by side, one pass of each in turn: each chain's
// passes depend on one another, different chains' do not, so the processor
// can work on several at once; the Sun's and the Moon's states are computed
// two at a time. Every chain computes what it would alone.
template <std::size_t N>
void RunSideBySide(const DayContext& ctx, std::array<Chain, N>& chains, std::size_t n, Int16 zone) {
  for (bool any = true; any;) {
    any = false;
    Chain* waiting = nullptr;  // a chain whose state waits for a partner
    for (std::size_t i = 0; i < n; ++i) {
      Chain& chain = chains[i];
      if (!chain.running) continue;
      if ((ctx.body == Sun || ctx.body == Moon) && NeedsState(chain)) {
        if (waiting == nullptr) {
          waiting = &chain;
          continue;
        }
        const DayNumber t[2] = {MomentOf(ctx, *waiting), MomentOf(ctx, chain)};
        PassState states[2];
        bool paired = true;
        try {
          StatePair(ctx.body, t, ctx.moonInclination, states);
        } catch (...) {
          paired = false;  // each chain meets its own failure below
        }
        if (paired) {
          Pass(ctx, *waiting, states[0], zone);
          Pass(ctx, chain, states[1], zone);
        } else {
          Pass(ctx, *waiting, zone);
          Pass(ctx, chain, zone);
        }
        any = any || waiting->running || chain.running;
        waiting = nullptr;
        continue;
      }
      Pass(ctx, chain, zone);
      any = any || chain.running;
    }
    if (waiting != nullptr) {
      Pass(ctx, *waiting, zone);
      any = any || waiting->running;
    }
  }
}

// The event of a finished chain; a failed pass is thrown here, so that the
// chains report in the order one after the other would.
RiseSetEvent Finish(const Chain& chain, Int16 zone) {
  if (chain.error) std::rethrow_exception(chain.error);
  RiseSetEvent event;
  if (chain.count < MarkerCount) {
    event = RiseSetEventAt(chain.T + zone, chain.outcome);
  } else {
    event.Time = NotSettledTime;
    event.Outcome = RiseSetOutcome::NotSettled;
  }
  return event;
}

}  // namespace

namespace {

// The altitude's sine less the target's, at `hours` after 0h UT of the day:
// the hour angle measured from the iteration's own transit estimate at its
// semi-arc rate, so that its roots are the iteration's fixed points. The hour
// angle's cosine is even, so the wrap at half a turn leaves it continuous.
double AltitudeExcess(const DayContext& ctx, double sinAlt, double hours) {
  const PassState st = StateAt(ctx.body, ctx.day + hours / 24, ctx.moonInclination);
  const double H0 = NormalizeDegrees(st.rightAscension - st.gmst - ctx.longitude) / 15;
  double fromTransit = std::fmod(hours - H0, 24.0);
  if (fromTransit >= 12) fromTransit -= 24;
  if (fromTransit < -12) fromTransit += 24;
  return ctx.sinLat * st.sinDec + ctx.cosLat * st.cosDec * CosDeg(HourAngleRate * fromTransit) -
         sinAlt;
}

}  // namespace

RiseSetEvent SearchRiseSetTime(DayNumber d, Body body, const Observer& observer, double altitude,
                               bool rise, Int16 zone) {
  constexpr double Step = 0.05;       // hours; shorter than any rise-to-set arc worth a line
  constexpr double Window = 48;       // hours searched
  constexpr double Precision = 1e-7;  // hours
  const DayContext ctx(d, body, observer);
  const double sinAlt = SinDeg(altitude);
  const auto f = [&](double hours) { return AltitudeExcess(ctx, sinAlt, hours); };
  // In UT hours: rises forward from 0h zone time, sets backward from 24h.
  const double from = rise ? -zone : 24.0 - zone;
  const double direction = rise ? 1 : -1;
  const int steps = static_cast<int>(Window / Step);
  double a = from, fa = f(a);
  const double first = fa;
  for (int k = 1; k <= steps; ++k) {
    const double b = from + direction * k * Step;
    const double fb = f(b);
    // Going forward a rise is - to +; going backward a set is seen the same way.
    if (fa < 0 && fb >= 0) {
      double lo = a, hi = b;  // f(lo) < 0 <= f(hi)
      while (std::fabs(hi - lo) > Precision) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) < 0 ? lo : hi) = mid;
      }
      return RiseSetEventAt(0.5 * (lo + hi) + zone, RiseSetOutcome::Settled);
    }
    a = b;
    fa = fb;
  }
  return RiseSetEventAt(12 + zone,
                        first < 0 ? RiseSetOutcome::AlwaysBelow : RiseSetOutcome::AlwaysAbove);
}

DayEvents ComputeSettledDayEvents(DayNumber d, Body body, const Observer& observer, Int16 zone) {
  DayEvents events = ComputeDayEvents(d, body, observer, zone);
  for (std::size_t i = 0; i < events.Events.size(); ++i) {
    if (events.Events[i].Outcome != RiseSetOutcome::NotSettled) continue;
    events.Events[i] =
        SearchRiseSetTime(d, body, observer, DayEventAltitudes[i], IsRiseEvent(i), zone);
  }
  return events;
}

RiseSetEvent RiseSetTime(DayNumber d, Body body, const Observer& observer, double altitude,
                         bool rise, double& transit, Int16 zone) {
  const DayContext ctx(d, body, observer);
  std::array<Chain, 1> chain{Chain(altitude, rise, transit)};
  RunSideBySide(ctx, chain, 1, zone);
  return Finish(chain[0], zone);
}

DayEvents ComputeDayEvents(DayNumber d, Body body, const Observer& observer, Int16 zone) {
  const DayContext ctx(d, body, observer);
  DayEvents result;
  double scratch = 0;
  // Other bodies than the Sun have the first two events only. Event 0 gives
  // the transit; the others write theirs where nobody reads it.
  const std::size_t n = body == Sun ? result.Events.size() : 2;
  std::array<Chain, DayEvents{}.Events.size()> chains;
  for (std::size_t i = 0; i < n; ++i) {
    chains[i] = Chain(DayEventAltitudes[i], IsRiseEvent(i), i == 0 ? result.Transit : scratch);
  }
  RunSideBySide(ctx, chains, n, zone);
  for (std::size_t i = 0; i < n; ++i) result.Events[i] = Finish(chains[i], zone);
  return result;
}

}  // namespace tavren
