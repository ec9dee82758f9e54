// What a zone's offsets make of a year and of the settings, without the
// database: the tz database's offsets (tz_rules.cpp) or a browser's clock.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/generation.h"
#include "app/zones/tz_rules.h"
#include "calendar/numbers.h"

namespace tavren {

namespace ch = std::chrono;
using namespace std::chrono_literals;

namespace {

// floor rounds towards the earlier day, so the result stays in [0, 24 h) before 1970 too: one
// second before the epoch gives 23:59:59, not -1 s.
ch::seconds TimeOfDay(ch::sys_seconds wall) { return wall - ch::floor<ch::days>(wall); }

std::string ChangeList(const std::vector<ClockChange>& changes) {
  if (changes.empty()) return "no change";
  std::string text;
  for (const ClockChange& c : changes) text += (text.empty() ? "" : ", ") + DescribeChange(c);
  return text;
}

bool OnTheHour(ch::seconds t) { return t % 1h == 0s; }

}  // namespace

// Date comes from the clock before the change, and the date the new clock shows is dropped. With
// 07:00 UT on 2024-03-10, -5h and -4h, this gives 2024-03-10, At 02:00 and New 03:00. A clock put
// back an hour at 00:00 gives New 23:00 under the later date, although that hour belongs to the
// day before.
OffsetChange ChangeAt(ch::sys_seconds instant, ch::seconds before, ch::seconds after) {
  // Local wall clocks are counted like UT seconds shifted by the offset.
  const ch::sys_seconds wallBefore = instant + before;
  const ch::sys_seconds wallAfter = instant + after;
  return {{ch::year_month_day{ch::floor<ch::days>(wallBefore)}, TimeOfDay(wallBefore),
           TimeOfDay(wallAfter)},
          before,
          after};
}

// Compares the offset at both ends of each six-hour step and halves the step when they differ.
// `offset` is called some 1480 times for one year, plus up to 15 times for each change found.
std::vector<OffsetChange> OffsetChanges(const OffsetAt& offset, int first, int last) {
  // Two days either side catch every change whose local date is in range.
  const ch::sys_seconds from = ch::sys_days{ch::year{first} / 1 / 1} - ch::days{2};
  const ch::sys_seconds to = ch::sys_days{ch::year{last + 1} / 1 / 1} + ch::days{2};
  constexpr ch::seconds Step = 6h;  // no zone changes twice within it
  std::vector<OffsetChange> out;
  ch::seconds before = offset(from);
  // The span is a whole number of days, four steps each, so the last reading falls exactly on
  // `to`.
  for (ch::sys_seconds t = from; t < to; t += Step) {
    const ch::seconds after = offset(t + Step);
    if (after != before) {
      // The first second of the new offset, halving (low, high].
      ch::sys_seconds low = t, high = t + Step;
      // The offset at low is `before` and at high it is not; both stay true at every halving. A
      // gap of at least 2 s puts middle strictly between them, so the loop ends with high as the
      // first second that differs.
      while (high - low > 1s) {
        const ch::sys_seconds middle = low + (high - low) / 2;
        (offset(middle) == before ? low : high) = middle;
      }
      const OffsetChange change = ChangeAt(high, before, after);
      const int y = static_cast<int>(change.Change.Date.year());
      // The two spare days can bring in changes of neighbouring years. One at 20:00 UT on
      // 2023-12-31 from +1h has the local date 2023-12-31, so a search of 2024 alone drops it.
      if (y >= first && y <= last) out.push_back(change);
    }
    before = after;
  }
  return out;
}

// `transitions` must already be limited to the year and in time order, since neither is checked
// here. julyOffset counts just when there are none. Otherwise the smaller offset of the first
// change is the standard one: 1h from 1h to 2h in the north, 10h from 11h to 10h in the south.
ZoneYear ZoneYearOf(std::string_view zone, int year, const std::vector<OffsetChange>& transitions,
                    ch::seconds julyOffset) {
  ZoneYear out{std::string(zone), year, {}, {}};
  for (const OffsetChange& t : transitions) out.Changes.push_back(t.Change);
  const std::string listed = " (" + ChangeList(out.Changes) + ")";
  const std::string advice =
      "; the two rules hold a change and its return, or none: choose another year";
  const std::string prefix = std::string(zone) + " changes the clock ";
  if (transitions.size() == 1) {
    throw ZoneError(prefix + "once in " + std::to_string(year) + listed + advice);
  }
  if (transitions.size() > 2) {
    throw ZoneError(prefix + std::to_string(transitions.size()) + " times in " +
                    std::to_string(year) + listed + advice);
  }
  // The second change must restore the exact offset in force before the first. Two moves the same
  // way, or a return to a third offset, would leave the next year starting from another offset
  // than this one did.
  if (transitions.size() == 2 && transitions[1].After != transitions[0].Before) {
    throw ZoneError(prefix + "twice in " + std::to_string(year) + listed +
                    " without coming back to its offset " + DescribeOffset(transitions[0].Before) +
                    advice);
  }
  // A zone's daylight saving is the larger offset of the year: in a southern
  // summer the offset in force at the new year is the daylight one.
  out.StandardOffset =
      transitions.empty() ? julyOffset : std::min(transitions[0].Before, transitions[0].After);
  return out;
}

Int16 ZoneHoursOf(const ZoneYear& zoneYear) {
  if (zoneYear.StandardOffset % 1h != 0s) {
    // The remedy names the two whole hours around the offset, since a user
    // of such a zone has no whole-hour zone of their own to look up.
    const auto hoursText = [](ch::hours h) {
      // The sign is written apart from the digits so that positive hours carry a plus. floor and
      // ceil keep the order for negative offsets too: +05:30 offers +5 or +6, -03:30 offers -4 or
      // -3.
      return (h.count() < 0 ? "-" : "+") + std::to_string(std::abs(h.count()));
    };
    throw ZoneError(zoneYear.Zone + ": the standard offset " +
                    DescribeOffset(zoneYear.StandardOffset) +
                    " is not a whole number of hours, which the file's zone cannot hold; give "
                    "the zone yourself, " +
                    hoursText(ch::floor<ch::hours>(zoneYear.StandardOffset)) + " or " +
                    hoursText(ch::ceil<ch::hours>(zoneYear.StandardOffset)));
  }
  return CheckedInt16(zoneYear.StandardOffset / 1h, "ZoneHours");
}

ZoneDstRules DeriveDstRules(const ZoneYear& zoneYear) {
  ZoneDstRules out;
  if (!zoneYear.Changes.empty() && zoneYear.Changes.size() != 2) {
    throw ZoneError(zoneYear.Zone + ": " + std::to_string(zoneYear.Changes.size()) +
                    " changes in " + std::to_string(zoneYear.Year) +
                    " cannot be two rules; the rules hold two changes or none");
  }
  if (zoneYear.Changes.empty()) {
    out.Rules = DefaultGenerationSettings().DstRules;
    // Equal hours mark a row that leaves the clock alone; RuleMismatches skips such rows when it
    // lists a year's rule changes.
    for (ClockRule& rule : out.Rules) rule.NewHour = rule.Hour;
    return out;
  }
  out.MovesClock = true;
  for (std::size_t row = 0; row < out.Rules.size(); ++row) {
    const ClockChange& c = zoneYear.Changes[row];
    // Both times must be whole hours, or the divisions by 1h below would silently drop the
    // minutes.
    if (!OnTheHour(c.At) || !OnTheHour(c.New)) {
      throw ZoneError(zoneYear.Zone + ": the change " + DescribeChange(c) +
                      " is not on the hour, which the rules cannot hold");
    }
    const unsigned day = static_cast<unsigned>(c.Date.day());
    // The month's length is taken in the change's own year, so February has 29 days in a leap
    // year.
    const unsigned lastDay = static_cast<unsigned>(
        ch::year_month_day_last{c.Date.year(), ch::month_day_last{c.Date.month()}}.day());
    ClockRule& rule = out.Rules[row];
    // In a month of 31 days, the 31st gives 38 > 31 and is Last; the 10th gives (10 - 1) / 7 + 1 =
    // 2, the second. The 24th is still the fourth, the 25th already Last. Days from the 29th on
    // are Last in any month, so a fifth never arises.
    rule.Occurrence = day + 7 > lastDay ? LastOccurrence : static_cast<Int16>((day - 1) / 7 + 1);
    // ISO numbering: Monday is 1 and Sunday 7.
    rule.Weekday = CheckedInt16(ch::weekday{ch::sys_days{c.Date}}.iso_encoding(), "Weekday");
    rule.Month = CheckedInt16(static_cast<unsigned>(c.Date.month()), "Month");
    rule.Hour = CheckedInt16(c.At / 1h, "Hour");
    rule.NewHour = CheckedInt16(c.New / 1h, "NewHour");
  }
  return out;
}

// The zone is stored before the rules are derived, so when DeriveDstRules throws, settings already
// holds the new ZoneHours.
std::vector<std::string> FillFromZoneYear(GenerationSettings& settings, const ZoneYear& zoneYear,
                                          bool zoneHours, bool rule0, bool rule1) {
  std::vector<std::string> notes;
  const std::string year = std::to_string(zoneYear.Year);
  if (zoneHours) {
    settings.ZoneHours = ZoneHoursOf(zoneYear);
    notes.push_back("zone " + ZoneText(settings.ZoneHours) + " (the standard offset of " + year +
                    ")");
  }
  if (rule0 || rule1) {
    // Both rows are derived even when one is asked for, so a change off the hour in the other row
    // is refused as well.
    const ZoneDstRules derived = DeriveDstRules(zoneYear);
    std::string filled;
    for (std::size_t row = 0; row < derived.Rules.size(); ++row) {
      if (!(row == 0 ? rule0 : rule1)) continue;
      settings.DstRules[row] = derived.Rules[row];
      filled += (filled.empty() ? "" : "; ") + std::string(row == 0 ? "dst1 " : "dst2 ") +
                FormatDstRule(derived.Rules[row]);
    }
    notes.push_back("rules of " + year + ": " + filled);
    if (!derived.MovesClock) notes.push_back(NoDaylightSavingNote(zoneYear));
  }
  return notes;
}

std::string DescribeChange(const ClockChange& change) {
  return IsoDate(change.Date) + " at " + DescribeTimeOfDay(change.At) + " is " +
         DescribeTimeOfDay(change.New);
}

// Expects t not negative. 85516 s gives 85516 / 3600 = 23, 85516 / 60 % 60 = 45 and 85516 % 60 =
// 16, hence 23:45:16. Hours are not wrapped at 24.
std::string DescribeTimeOfDay(ch::seconds t) {
  const long long s = t.count();
  char text[64];
  if (s % 60 == 0) {
    std::snprintf(text, sizeof text, "%02lld:%02lld", s / 3600, s / 60 % 60);
  } else {
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  }
  return text;
}

std::string DescribeOffset(ch::seconds offset) {
  // The sign is taken off first because division and remainder keep it: -12600 s would otherwise
  // print a minus before the hours and another before the minutes, instead of -03:30.
  return (offset < 0s ? "-" : "+") + DescribeTimeOfDay(offset < 0s ? -offset : offset);
}

std::vector<std::string> MismatchReport(const std::vector<RuleMismatch>& mismatches) {
  const std::string years = std::to_string(FirstTableYear) + " to " + std::to_string(LastTableYear);
  if (mismatches.empty()) {
    return {"The rules give the tz database's changes in every year from " + years + "."};
  }
  std::vector<std::string> lines = {"The rules miss the tz database's changes in " +
                                    std::to_string(mismatches.size()) + " of the years " + years +
                                    "; the device will be wrong in:"};
  // A side without changes reads "no change", so a year in which just the rules move the clock
  // still gets a full line.
  for (const RuleMismatch& m : mismatches) {
    lines.push_back("  " + std::to_string(m.Year) + ": database " + ChangeList(m.Database) +
                    "; rules " + ChangeList(m.Rules));
  }
  return lines;
}

// Needs `mismatches` in rising order of year, as RuleMismatches returns them, and first no later
// than last; ApplyZone orders the two years before the call.
std::optional<std::string> MismatchNote(const std::vector<RuleMismatch>& mismatches,
                                        std::string_view zone, int first, int last) {
  // Points into `mismatches`, which outlives this call, so the change lists are not copied.
  std::vector<const RuleMismatch*> inside;
  for (const RuleMismatch& m : mismatches) {
    if (m.Year >= first && m.Year <= last) inside.push_back(&m);
  }
  const std::string head = "the rules miss the tz database's changes in ";
  if (inside.empty()) return std::nullopt;
  if (inside.size() == 1) {
    const RuleMismatch& m = *inside.front();
    return head + std::to_string(m.Year) + ": database " + ChangeList(m.Database) + "; rules " +
           ChangeList(m.Rules);
  }
  // Runs of years: "2000 to 2007, 2010".
  std::string years;
  // i opens a run and j moves to its last year. For 2000 to 2007 and 2010, j stops at index 7, the
  // run is written, and i goes on at 8, where j == i writes 2010 alone.
  for (std::size_t i = 0; i < inside.size();) {
    std::size_t j = i;
    while (j + 1 < inside.size() && inside[j + 1]->Year == inside[j]->Year + 1) ++j;
    years += (years.empty() ? "" : ", ") + std::to_string(inside[i]->Year) +
             (j > i ? " to " + std::to_string(inside[j]->Year) : "");
    i = j + 1;
  }
  return head + std::to_string(inside.size()) + " of the file's years (" + years +
         "): the device changes the clock on other days then; tavren-cli tz " + std::string(zone) +
         " --year " + std::to_string(inside.front()->Year) + " shows the first";
}

// Takes the caller's word that the clock stays and does not look at Changes; FillFromZoneYear
// calls it when MovesClock is false.
std::string NoDaylightSavingNote(const ZoneYear& zoneYear) {
  return zoneYear.Zone + " has no daylight saving in " + std::to_string(zoneYear.Year) +
         ": both rules leave the clock as it is";
}

}  // namespace tavren
