#include "astronom/lunation.h"

#include "astronom/bodies.h"
#include "astronom/math.h"
#include "astronom/sun.h"

namespace tavren {

LunationInfo Lunation(DayNumber d) {
  LunationInfo info;
  const BodyPosition sun = SunPosition(d);
  const BodyPosition moon = BodyPositionOf(Moon, d, sun, -1);
  const double b = NormalizeDegrees(moon.PhaseAngle + 180);
  info.Age = b * SynodicMonth / 360;
  info.NewMoon = (DayNumberEpoch + d) - info.Age;
  if (b > 180) info.FullMoon = info.NewMoon + 0.5 * SynodicMonth;
  info.NextNewMoon = info.NewMoon + SynodicMonth;
  return info;
}

}  // namespace tavren
