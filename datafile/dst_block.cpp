#include "datafile/dst_block.h"

#include <algorithm>
#include <array>
#include <string>

#include "datafile/encoding.h"
#include "datafile/layout.h"

namespace tavren {

using namespace std::chrono;

year_month_day NthWeekdayOfMonth(int n, int w, int m, int y) {
  if (n < 1 || n > 5) throw SettingsError("occurrence " + std::to_string(n) + " is not 1..5");
  if (w < 1 || w > 7) throw SettingsError("weekday " + std::to_string(w) + " is not 1..7");
  if (m < 1 || m > 12) throw SettingsError("month " + std::to_string(m) + " is not 1..12");
  const weekday wd{static_cast<unsigned>(w % 7)};  // chrono counts Sunday as 0
  const year_month ym = year{y} / month{static_cast<unsigned>(m)};
  // The fourth occurrence always exists; the last is searched back from the month's end.
  return n == 5 ? year_month_day{sys_days{ym / wd[last]}}
                : year_month_day{sys_days{ym / wd[static_cast<unsigned>(n)]}};
}

Int16 DaysSinceMarch1(year_month_day date) {
  const int y = static_cast<int>(date.year()) - (date.month() <= February ? 1 : 0);
  return CheckedInt16((sys_days{date} - sys_days{year{y} / March / 1}).count(), "DaysSinceMarch1");
}

void WriteDstRule(DataFile& file, const DstRule& rule) {
  const int n = rule.OccurrenceIndex + 1, w = rule.WeekdayIndex + 1, m = rule.MonthIndex + 1;
  std::array<Int16, TableYears> day{};
  for (int y = FirstTableYear; y <= LastTableYear; ++y) {
    day[y - FirstTableYear] = DaysSinceMarch1(NthWeekdayOfMonth(n, w, m, y));
  }
  const Int16 base = std::min<Int16>(500, *std::min_element(day.begin(), day.end()));
  std::string line;
  AppendEncoded(line, base);
  AppendEncoded(line, rule.AtHourIndex);
  AppendEncoded(line, rule.NewHourIndex);
  for (const Int16 d : day) AppendEncoded(line, CheckedInt16(d - base));
  line.push_back(LineTerminator);
  file.WriteLine(line);
}

void WriteDstBlock(DataFile& file, const GenerationSettings& settings) {
  file.WriteLine(HeaderLine(BlockKind::Dst));
  WriteDstRule(file, settings.DstRules[0]);
  WriteDstRule(file, settings.DstRules[1]);
}

}  // namespace tavren
