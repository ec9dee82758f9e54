/*
 * Writes the header and the single start line, joining the range's day numbers and the zone with
 * the solstice figures.
 */
#include "datafile/start_block.h"

#include "calendar/daynumber.h"
#include "datafile/encoding.h"
#include "datafile/layout.h"
#include "datafile/solstice.h"

namespace tavren {

Int16 WholeDayNumber(std::chrono::year_month_day date) {
  return RoundToInt16(DayNumberOfDate(date), "day number of " + IsoDate(date));
}

void WriteStartBlock(DataFile& file, const GenerationSettings& settings, const DaySource& source) {
  file.WriteLine(HeaderLine(BlockKind::Start));
  const Int16 start = WholeDayNumber(settings.StartDate);
  std::string line;
  AppendEncoded(line, start);
  AppendEncoded(line, WholeDayNumber(settings.EndDate));
  AppendEncoded(line, start);
  AppendEncoded(line, CheckedInt16(settings.ZoneHours * 60, "ZoneHours x 60"));
  // Written without a line end, because the solstice figures continue this same line; they are
  // computed only after these four fields have been handed to the file.
  file.WriteText(line);
  file.WriteLine(SolsticeFigures(source) + LineTerminator);
}

}  // namespace tavren
