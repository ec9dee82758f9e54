#include "astronom/lunation.h"

#include "astronom/bodies.h"
#include "astronom/math.h"
#include "astronom/sun.h"

namespace tavren {

LunationInfo Lunation(DayNumber d) {
  LunationInfo info;
  const BodyPosition sun = SunPosition(d);
  const BodyPosition moon = BodyPositionOf(Moon, d, sun, -1);
  // The elongation alone cannot tell the waxing half from the waning one; the
  // side of the Sun the Moon stands on can. East of the Sun (longitude ahead
  // by less than 180 degrees) the Moon is waxing and b is the elongation; west
  // of it b is 360 less the elongation, written as it always was.
  const bool east = NormalizeDegrees(moon.EclipticLongitude - sun.EclipticLongitude) < 180;
  const double b = east ? moon.Elongation : NormalizeDegrees(moon.PhaseAngle + 180);
  info.Age = b * SynodicMonth / 360;
  info.NewMoon = (DayNumberEpoch + d) - info.Age;
  info.FullMoon = info.NewMoon + 0.5 * SynodicMonth;
  info.NextNewMoon = info.NewMoon + SynodicMonth;
  return info;
}

}  // namespace tavren
