/*
 * Checks Sun, Moon and planet positions in two ways: against worked values held as decimal digits,
 * and by holding the detail routines to exact equality with the public ones. Each BodyPositionOf
 * call needs the SunPosition of its own day number, so the Sun is computed first. The last
 * argument selects the view: -1 applies the geocentric step, while 0 leaves it out, and the tests
 * then expect the seen-from-Earth fields to be 0. The SharedSteps tests take SunPosition and
 * BodyPositionOf as their reference, so they show agreement between routines, and only the worked
 * values tie the results to outside numbers.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "astronom/bodies.h"
#include "astronom/internal/pair_paths.h"
#include "astronom/sun.h"
#include "astronom/tests/digits.h"

namespace tavren {
namespace {

using testing::MatchesDigits;

// The expected value is text so that MatchesDigits gets the digits as written, with trailing zeros
// such as the last one in 176.0525060950, which a double could not keep.
struct FieldCase {
  const char* name;
  double actual;
  const char* expected;
};

// EXPECT_TRUE rather than ASSERT_TRUE lets the loop go on after a mismatch, so one run shows every
// field that is off. All cases fail at the same source line, so the message needs both the group
// and the field name.
void ExpectFields(const char* what, std::initializer_list<FieldCase> cases) {
  for (const FieldCase& c : cases) {
    EXPECT_TRUE(MatchesDigits(c.actual, c.expected)) << what << " " << c.name;
  }
}

// For positions made without the geocentric step. The comparison with 0 is exact because these
// fields should hold no computed result at all, not a small one.
void ExpectSeenFromEarthZero(const char* what, const BodyPosition& p) {
  EXPECT_EQ(p.ApparentDiameter, 0) << what;
  EXPECT_EQ(p.PhaseAngle, 0) << what;
  EXPECT_EQ(p.Elongation, 0) << what;
  EXPECT_EQ(p.Phase, 0) << what;
  EXPECT_EQ(p.Magnitude, 0) << what;
}

TEST(SunPosition, ReferenceValues) {
  // The worked examples at day numbers 0 and 182.5.
  const BodyPosition s0 = SunPosition(0);
  // The longitude exceeds the true anomaly by 282.9404 here: -4.0877839592 + 282.9404 =
  // 278.8526160408. At day 182.5 the matching sum, 176.0525 + 282.9490 = 459.0015, passes a full
  // turn and is expected reduced, as 99.0015.
  ExpectFields("day 0", {
                            {"Distance", s0.Distance, "0.98333211217"},
                            {"TrueAnomaly (negative, kept so)", s0.TrueAnomaly, "-4.0877839592"},
                            {"EclipticLongitude", s0.EclipticLongitude, "278.8526160408"},
                            {"RightAscension", s0.RightAscension, "279.6344918709"},
                            {"Declination", s0.Declination, "-23.1437129325"},
                            {"Ecliptic X", s0.Ecliptic.X, "0.1513282086"},
                            {"Ecliptic Y", s0.Ecliptic.Y, "-0.9716181431"},
                            {"Equatorial X", s0.Equatorial.X, "0.1513282086"},
                            {"Equatorial Y", s0.Equatorial.Y, "-0.8914421576"},
                            {"Equatorial Z", s0.Equatorial.Z, "-0.3864876399"},
                        });
  // The Sun lies in the plane of the ecliptic, so these are exact zeros. The turn to equatorial
  // axes is about X, which is why X is the same in both sets above and equatorial Y and Z both
  // come from ecliptic Y.
  EXPECT_EQ(s0.Ecliptic.Z, 0);
  EXPECT_EQ(s0.EclipticLatitude, 0);
  EXPECT_EQ(s0.BodyIndex, Sun);
  ExpectSeenFromEarthZero("day 0", s0);

  const BodyPosition s1 = SunPosition(182.5);
  ExpectFields("day 182.5", {
                                {"Distance", s1.Distance, "1.0166678037"},
                                {"TrueAnomaly", s1.TrueAnomaly, "176.0525060950"},
                                {"EclipticLongitude", s1.EclipticLongitude, "99.0015006587"},
                                {"RightAscension", s1.RightAscension, "99.7960311850"},
                                {"Declination", s1.Declination, "23.1336548725"},
                            });
  ExpectSeenFromEarthZero("day 182.5", s1);
}

// Elongation and phase angle are supplements here: 73.8012996743 + 106.1987003257 = 180. The phase
// is the lit fraction, (1 + cos(phase angle)) / 2, so 106.1987 degrees gives (1 - 0.2790) / 2 =
// 0.3605.
TEST(BodyPositionOf, MoonGeocentricReferenceValues) {
  const BodyPosition sun = SunPosition(0);
  const BodyPosition m = BodyPositionOf(Moon, 0, sun, -1);
  // The worked example at day number 0.
  ExpectFields("Moon", {
                           {"Distance", m.Distance, "62.1985908653"},
                           {"EclipticLongitude", m.EclipticLongitude, "205.1193895348"},
                           {"EclipticLatitude", m.EclipticLatitude, "5.1726534136"},
                           {"RightAscension", m.RightAscension, "205.1701963599"},
                           {"Declination", m.Declination, "-4.9021016966"},
                           {"Elongation", m.Elongation, "73.8012996743"},
                           {"PhaseAngle", m.PhaseAngle, "106.1987003257"},
                           {"Phase", m.Phase, "0.3605153385"},
                           {"ApparentDiameter", m.ApparentDiameter, "1807.4686007506"},
                           {"Magnitude", m.Magnitude, "-9.4176420251"},
                       });
  EXPECT_EQ(m.BodyIndex, Moon);
}

TEST(BodyPositionOf, PlanetReferenceValues) {
  const BodyPosition sun = SunPosition(0);
  // The worked examples at day number 0.
  const BodyPosition mars = BodyPositionOf(Mars, 0, sun, 0);
  ExpectFields("Mars heliocentric",
               {
                   {"Distance", mars.Distance, "1.3903581702"},
                   {"EclipticLongitude", mars.EclipticLongitude, "358.5095163378"},
                   {"EclipticLatitude", mars.EclipticLatitude, "-1.4386567283"},
                   {"RightAscension", mars.RightAscension, "359.2048295813"},
                   {"Declination", mars.Declination, "-1.9127850739"},
               });
  ExpectSeenFromEarthZero("Mars heliocentric", mars);

  const BodyPosition saturn = BodyPositionOf(Saturn, 0, sun, -1);
  ExpectFields("Saturn geocentric",
               {
                   {"EclipticLongitude", saturn.EclipticLongitude, "40.4073525693"},
                   {"EclipticLatitude", saturn.EclipticLatitude, "-2.4581469546"},
                   {"PhaseAngle", saturn.PhaseAngle, "5.2381834972"},
                   {"ApparentDiameter", saturn.ApparentDiameter, "18.0364543300"},
                   {"Distance stays heliocentric", saturn.Distance, "9.1814054454"},
                   {"Magnitude with the rings", saturn.Magnitude, "0.0031991565"},
               });

  const BodyPosition mercury = BodyPositionOf(Mercury, 0, sun, -1);
  ExpectFields("Mercury geocentric", {
                                         {"PhaseAngle", mercury.PhaseAngle, "19.9820719980"},
                                         {"Magnitude", mercury.Magnitude, "4.1183259428"},
                                     });
}

TEST(BodyPositionOf, MoonsPerturbedLongitudeIsNotReduced) {
  // Found by scanning day numbers in steps of 0.01: the Moon's unperturbed
  // longitude lies just above 0 here and the sums take it below.
  const double d = 12.75;
  const BodyPosition m = BodyPositionOf(Moon, d, SunPosition(d), 0);
  // The two bounds together pin a value just below 0. A reduced longitude would come out near 360
  // and fail the first one; a value far below 0 would fail the second.
  EXPECT_LT(m.EclipticLongitude, 0);
  EXPECT_GT(m.EclipticLongitude, -1);
  EXPECT_GE(m.RightAscension, 0);  // the conversion's result is reduced
  EXPECT_LT(m.RightAscension, 360);
}

// The Sun's place is reached by two routes here, so the angles are compared within 1e-9 degrees.
// The geocentric step must then leave the right ascension exactly as it was, hence the strict
// equality further down.
TEST(BodyPositionOf, SunThroughThePlanetRoutine) {
  for (double d : {0.0, 182.5, 9122.5}) {
    const BodyPosition sun = SunPosition(d);
    const BodyPosition plain = BodyPositionOf(Sun, d, sun, 0);
    EXPECT_NEAR(plain.EclipticLongitude, sun.EclipticLongitude, 1e-9) << d;
    EXPECT_NEAR(plain.RightAscension, sun.RightAscension, 1e-9) << d;
    EXPECT_NEAR(plain.Declination, sun.Declination, 1e-9) << d;
    ExpectSeenFromEarthZero("Sun without the geocentric step", plain);

    // With the step it stays where it is, fully lit, with its diameter.
    const BodyPosition seen = BodyPositionOf(Sun, d, sun, -1);
    EXPECT_EQ(seen.RightAscension, plain.RightAscension) << d;
    EXPECT_EQ(seen.Elongation, 0) << d;
    EXPECT_EQ(seen.PhaseAngle, 0) << d;
    EXPECT_EQ(seen.Phase, 1) << d;
    // The diameter scales with the inverse of the distance: 1919.26 at distance 1 becomes about
    // 1951.79 at day 0, where the distance is 0.98333.
    EXPECT_NEAR(seen.ApparentDiameter, 1919.26 / sun.Distance, 1e-9) << d;
    EXPECT_EQ(seen.Magnitude, 0) << d;
  }
}

// 9 and -1 are the nearest values outside the range on each side, one tried with the geocentric
// step and one without, so the refusal must not depend on that argument.
TEST(BodyPositionOf, BodyOutsideZeroToEightIsRefused) {
  const BodyPosition sun = SunPosition(0);
  EXPECT_THROW(BodyPositionOf(9, 0, sun, -1), std::invalid_argument);
  EXPECT_THROW(BodyPositionOf(-1, 0, sun, 0), std::invalid_argument);
}

// EXPECT_EQ on doubles allows no tolerance, so even regrouping a sum in one route can fail this
// test through a change in the last place. The day numbers include a negative one, 0, and 12.75,
// where the Moon's longitude drops below 0.
TEST(SharedSteps, GiveTheSameBitsAsThePublicRoutines) {
  // The rise and set iteration takes these short cuts; they must not move a bit.
  for (double d : {-3650.25, 0.0, 12.75, 173.5, 9122.5, 9487.0}) {
    const OrbitalElements sunElements = ComputeElements(Sun, d);
    const BodyPosition sun = SunPosition(d);
    const BodyPosition fromElements = detail::SunPositionFromElements(sunElements, d);
    EXPECT_EQ(fromElements.RightAscension, sun.RightAscension) << d;
    EXPECT_EQ(fromElements.Declination, sun.Declination) << d;
    EXPECT_EQ(fromElements.EclipticLongitude, sun.EclipticLongitude) << d;

    const BodyPosition moon = BodyPositionOf(Moon, d, sun, -1);
    // PlaceBody takes the Sun's elements instead of a finished Sun position, yet must match the
    // geocentric result above.
    const BodyPosition placed = detail::PlaceBody(Moon, d, sunElements);
    EXPECT_EQ(placed.RightAscension, moon.RightAscension) << d;
    EXPECT_EQ(placed.Declination, moon.Declination) << d;

    // The slim roads: no record, no unread eccentric anomaly of the Sun, the
    // Moon's fixed inclination once.
    const detail::RaDec sunRaDec = detail::SunRaDec(sunElements, d);
    EXPECT_EQ(sunRaDec.RightAscension, sun.RightAscension) << d;
    EXPECT_EQ(sunRaDec.Declination, sun.Declination) << d;
    EXPECT_EQ(SunEclipticLongitude(d), sun.EclipticLongitude) << d;
    // Only L and M are compared for the mean elements; the Moon routines below are given such
    // elements in place of the full set.
    const OrbitalElements mean = detail::MeanElements(Sun, d);
    EXPECT_EQ(mean.L, sunElements.L) << d;
    EXPECT_EQ(mean.M, sunElements.M) << d;
    const OrbitalElements direct = detail::SunElements(d);
    // Pointers to members let one loop compare all eight elements. A failure prints the day number
    // and the two values, but not which element differed.
    for (const auto field :
         {&OrbitalElements::N, &OrbitalElements::i, &OrbitalElements::w, &OrbitalElements::a,
          &OrbitalElements::e, &OrbitalElements::M, &OrbitalElements::L, &OrbitalElements::E}) {
      EXPECT_EQ(direct.*field, sunElements.*field) << d;
    }
    EXPECT_EQ(detail::SunMeanElements(d).L, sunElements.L) << d;
    // Two moments at once, each as alone, whichever the partner.
    const DayNumber pair[2] = {d, d * 0.37 + 0.4};
    OrbitalElements pairElements[2];
    detail::RaDec pairRaDec[2];
    detail::SunRaDecLanes(pair, pairElements, pairRaDec);
    for (int k = 0; k < 2; ++k) {
      const BodyPosition alone = SunPosition(pair[k]);
      EXPECT_EQ(pairElements[k].L, alone.Elements.L) << pair[k];
      EXPECT_EQ(pairElements[k].E, alone.Elements.E) << pair[k];
      EXPECT_EQ(pairRaDec[k].RightAscension, alone.RightAscension) << pair[k];
      EXPECT_EQ(pairRaDec[k].Declination, alone.Declination) << pair[k];
    }
    const OrbitalElements means[2] = {detail::SunMeanElements(pair[0]),
                                      detail::SunMeanElements(pair[1])};
    // This overwrites pairRaDec, so the Sun's results have to be checked before this call. The
    // Moon's lanes take mean elements of the Sun, one set per moment and in the same order as the
    // pair.
    detail::MoonRaDecLanes(pair, means, detail::MoonInclination(), pairRaDec);
    for (int k = 0; k < 2; ++k) {
      const BodyPosition alone = BodyPositionOf(Moon, pair[k], SunPosition(pair[k]), -1);
      EXPECT_EQ(pairRaDec[k].RightAscension, alone.RightAscension) << pair[k];
      EXPECT_EQ(pairRaDec[k].Declination, alone.Declination) << pair[k];
    }
    // The single-moment Moon routine gets the elements from MeanElements, while the lanes got
    // theirs from SunMeanElements; both must lead to the public result.
    const detail::RaDec moonRaDec = detail::MoonRaDec(d, mean, detail::MoonInclination());
    EXPECT_EQ(moonRaDec.RightAscension, moon.RightAscension) << d;
    EXPECT_EQ(moonRaDec.Declination, moon.Declination) << d;
  }
}

// The loop starts at noon on 1 January and stops before the next one, which gives 365 pairs and so
// 730 moments for each body.
TEST(SharedSteps, PairsGiveTheBitsOfEachMomentAloneOverAWholeYear) {
  // Every day of 2025 at the iteration's first estimate, beside a partner at
  // another hour, as the rise and set passes pair them.
  for (DayNumber d = DayNumberAtNoon(1, 1, 2025); d < DayNumberAtNoon(1, 1, 2026); d += 1) {
    // 0.4375 of a day is 10.5 hours, so noon is paired with 22:30. The fraction is 7/16, which a
    // double holds exactly.
    const DayNumber pair[2] = {d, d + 0.4375};
    OrbitalElements elements[2];
    detail::RaDec sun[2], moon[2];
    detail::SunRaDecLanes(pair, elements, sun);
    const OrbitalElements means[2] = {detail::SunMeanElements(pair[0]),
                                      detail::SunMeanElements(pair[1])};
    detail::MoonRaDecLanes(pair, means, detail::MoonInclination(), moon);
    for (int k = 0; k < 2; ++k) {
      const BodyPosition sunAlone = SunPosition(pair[k]);
      const BodyPosition moonAlone = BodyPositionOf(Moon, pair[k], sunAlone, -1);
      // ASSERT ends the test at the first difference, where EXPECT could print thousands of lines
      // over the year. The eccentric anomaly comes first because a difference there would carry on
      // into the coordinates.
      ASSERT_EQ(elements[k].E, sunAlone.Elements.E) << pair[k];
      ASSERT_EQ(sun[k].RightAscension, sunAlone.RightAscension) << pair[k];
      ASSERT_EQ(sun[k].Declination, sunAlone.Declination) << pair[k];
      ASSERT_EQ(moon[k].RightAscension, moonAlone.RightAscension) << pair[k];
      ASSERT_EQ(moon[k].Declination, moonAlone.Declination) << pair[k];
    }
  }
}

}  // namespace
}  // namespace tavren
