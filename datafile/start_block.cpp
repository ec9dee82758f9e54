#include "datafile/start_block.h"

#include "calendar/daynumber.h"
#include "datafile/encoding.h"
#include "datafile/layout.h"
#include "datafile/solstice.h"

namespace tavren {

Int16 DayNumberOfDate(std::chrono::year_month_day date) {
  const double d = DayNumberOf(CheckedInt16(static_cast<unsigned>(date.day())),
                               CheckedInt16(static_cast<unsigned>(date.month())),
                               CheckedInt16(static_cast<int>(date.year())), 0, 0, 0, 0, Gregorian);
  return RoundToInt16(d, "day number of " + IsoDate(date));
}

void WriteStartBlock(DataFile& file, const GenerationSettings& settings) {
  file.WriteLine(StartHeaderLine);
  const Int16 start = DayNumberOfDate(settings.StartDate);
  std::string line;
  AppendEncoded(line, start);
  AppendEncoded(line, DayNumberOfDate(settings.EndDate));
  AppendEncoded(line, start);
  AppendEncoded(line, CheckedInt16(settings.ZoneHours * 60, "ZoneHours x 60"));
  file.WriteText(line);
  WriteSolsticeFigures(file, settings);
}

}  // namespace tavren
