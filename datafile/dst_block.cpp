/*
 * Writes the daylight-saving block, turning each rule's change dates into day numbers counted from
 * 1 March. Such a count gives a date the same number in leap and common years, except that 29
 * February adds a day 365.
 */
#include "datafile/dst_block.h"

#include <algorithm>
#include <array>
#include <string>

#include "datafile/encoding.h"
#include "datafile/layout.h"

namespace tavren {

using namespace std::chrono;

Int16 DaysSinceMarch1(year_month_day date) {
  // January and February belong to the March year begun the year before: 28 February 2001 counts
  // from 1 March 2000 and gives 364.
  const int y = static_cast<int>(date.year()) - (date.month() <= February ? 1 : 0);
  return CheckedInt16((sys_days{date} - sys_days{year{y} / March / 1}).count(), "DaysSinceMarch1");
}

void WriteDstRule(DataFile& file, const ClockRule& rule) {
  std::array<Int16, TableYears> day{};
  for (int y = FirstTableYear; y <= LastTableYear; ++y) {
    day[y - FirstTableYear] = DaysSinceMarch1(rule.ChangeDate(y));
  }
  const Int16 base = std::min<Int16>(500, *std::min_element(day.begin(), day.end()));
  std::string line;
  AppendEncoded(line, base);
  AppendEncoded(line, rule.Hour);
  AppendEncoded(line, rule.NewHour);
  // No offset is negative, as the base is not above the smallest day: days 30, 25 and 27 give base
  // 25 and offsets 5, 0 and 2.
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
