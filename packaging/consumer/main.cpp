// Prints Easter 2025 and the Sun's right ascension and declination at the
// 2000 epoch, by the reference method and the precise one, through the
// installed headers and libraries, included both ways a consumer may write them.
#include <cstdio>
#include <tavren/astronom/sun.h>

#include "calendar/rules.h"
#include "precise/sky.h"

int main() {
  tavren::Int16 day = 0;
  tavren::Int16 month = 0;
  tavren::EasterDate(2025, day, month, tavren::Gregorian);
  const tavren::BodyPosition sun = tavren::SunPosition(0.0);
  std::printf("Easter 2025: %d/%d\nSun at day 0: RA %.2f Dec %.2f\n", day, month,
              sun.RightAscension, sun.Declination);
  const tavren::precise::ApparentPlace precise = tavren::precise::ApparentPlaceOf(tavren::Sun, 0.0);
  std::printf("Precise Sun at day 0: RA %.2f Dec %.2f\n", precise.RightAscension,
              precise.Declination);
  return 0;
}
