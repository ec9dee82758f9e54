// The device reader against the decoder and the writers: the reference files
// and files made for places around the world, every day of a year, each
// daylight-saving change and sign entry, the ends of the Moon range, and a
// table of damaged buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/generation.h"
#include "datafile/decode.h"
#include "datafile/meanings.h"
#include "datafile/sun_block.h"
#include "reader/tavren_reader.h"
#include "testing/reference_settings.h"

namespace tavren {
namespace {

using namespace std::chrono;

std::string Reference(const char* name) {
  std::ifstream in(std::filesystem::path(TAVREN_TEST_DATA) / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_FALSE(bytes.str().empty()) << name;
  return bytes.str();
}

tavren_date Date(year_month_day d) {
  return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
          static_cast<int>(static_cast<unsigned>(d.day()))};
}

year_month_day Ymd(tavren_date d) {
  return year{d.year} / month{static_cast<unsigned>(d.month)} / day{static_cast<unsigned>(d.day)};
}

std::string Text(year_month_day d) { return IsoDate(d); }

// A moment of local standard time as minutes from 0h of day number 0.
long Minutes(year_month_day d, long minute) {
  return (sys_days{d} - sys_days{1999y / December / 31}).count() * 1440L + minute;
}

struct Moment {
  tavren_date date;
  int minute;
};

Moment MomentAt(long minutes) {
  const long day = minutes >= 0 ? minutes / 1440 : -((-minutes - 1) / 1440) - 1;
  return {Date(DateOfDay(static_cast<int>(day))), static_cast<int>(minutes - day * 1440)};
}

long MinutesOf(const tavren_moment& m) { return Minutes(Ymd(m.date), m.minute); }

// The sun time of day `row` of the March year, read by hand from the pieces.
int HandReadSunTime(const SegmentTable& sun, int row, int column) {
  const std::vector<SunBreak> breaks = SunBreaks(sun);
  for (std::size_t r = 1; r < breaks.size(); ++r) {
    const int start = breaks[r - 1].DayNumber - SunFirstDayNumber;
    const int days = breaks[r].DayNumber - breaks[r - 1].DayNumber;
    if (row <= start + days) {
      const double change = breaks[r].Minutes[column] - breaks[r - 1].Minutes[column];
      return breaks[r - 1].Minutes[column] +
             static_cast<int>(RoundHalfEven(change * (row - start) / days));
    }
  }
  return breaks.back().Minutes[column];
}

// Everything the reader gives for a file, against the decoder's values.
void ExpectReaderAgrees(const std::string& bytes, const std::string& name) {
  SCOPED_TRACE(name);
  const DecodedDataFile decoded = DecodeDataFile(bytes);
  const std::vector<char> buffer(bytes.begin(), bytes.end());  // no terminating 0 to lean on
  tavren_file file;
  ASSERT_EQ(tavren_parse(buffer.data(), buffer.size(), &file), TAVREN_OK);
  const StartLine& s = decoded.Start;
  const std::vector<int> start = {
      s.StartDay,        s.EndDay,         s.StartDayAgain, s.ZoneMinutes,
      s.DecemberSunrise, s.DecemberSunset, s.JuneSunrise,   s.JuneSunset,
      s.JuneSine,        s.DecemberSine,   s.Scale};
  for (int k = 0; k < TAVREN_START_FIELDS; ++k) EXPECT_EQ(file.start[k], start[k]) << k;

  // The sun: every day of a March year with a 29 February, and a date of
  // another year that must read the same day.
  tavren_sun sun;
  ASSERT_EQ(decoded.Sun.has_value(), file.blocks[TAVREN_BLOCK_SUN].present);
  if (decoded.Sun) {
    for (int row = 0; row <= 365; ++row) {
      const year_month_day date{sys_days{2023y / March / 1} + days{row}};
      ASSERT_EQ(tavren_sun_times(&file, Date(date), &sun), TAVREN_OK) << Text(date);
      EXPECT_EQ(sun.march_day, row) << Text(date);
      EXPECT_FALSE(sun.after_last) << Text(date);
      for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
        EXPECT_EQ(sun.minutes[j], HandReadSunTime(*decoded.Sun, row, j))
            << Text(date) << " column " << j;
      }
    }
    tavren_sun again;
    ASSERT_EQ(tavren_sun_times(&file, {2024, 2, 29}, &sun), TAVREN_OK);
    ASSERT_EQ(tavren_sun_times(&file, {2100, 3, 1}, &again), TAVREN_OK);
    EXPECT_EQ(sun.march_day, 365);
    EXPECT_EQ(again.march_day, 0);
    EXPECT_EQ(again.minutes[TAVREN_SUNRISE], HandReadSunTime(*decoded.Sun, 0, TAVREN_SUNRISE));
  } else {
    EXPECT_EQ(tavren_sun_times(&file, {2025, 7, 3}, &sun), TAVREN_ERROR_ABSENT);
  }

  // Daylight saving: the minute before and the minute of each change.
  tavren_dst dst;
  if (decoded.Dst) {
    const auto& rules = *decoded.Dst;
    for (int y = TAVREN_FIRST_YEAR; y <= TAVREN_LAST_YEAR; ++y) {
      for (int r = 0; r < TAVREN_DST_RULES; ++r) {
        const DstLine& rule = rules[r];
        const DstLine& other = rules[1 - r];
        const int before = std::max(0, other.NewHour - other.AtHour) * 60;
        const long change = Minutes(DstChangeDate(rule, y), rule.AtHour * 60 - before);
        const bool summerAfter = rule.NewHour > rule.AtHour;
        for (const long at : {change - 1, change}) {
          const Moment m = MomentAt(at);
          if (m.date.year != y) continue;  // a change at 00:00 of 1 January
          ASSERT_EQ(tavren_dst_at(&file, m.date, m.minute, &dst), TAVREN_OK) << y << " " << r;
          const bool after = at == change;
          EXPECT_EQ(dst.in_force, after ? summerAfter : !summerAfter) << y << " rule " << r;
          if (after) {
            EXPECT_EQ(dst.clock_hour, rule.NewHour) << y << " rule " << r;
            EXPECT_EQ(dst.clock_minute, 0) << y << " rule " << r;
          } else {
            EXPECT_EQ((dst.clock_hour * 60 + dst.clock_minute + 1) % 1440, rule.AtHour * 60)
                << y << " rule " << r << ": the clock shows the minute before the change hour";
          }
        }
      }
    }
    EXPECT_EQ(tavren_dst_at(&file, {1999, 12, 31}, 0, &dst), TAVREN_ERROR_OUT_OF_RANGE);
    EXPECT_EQ(tavren_dst_at(&file, {2031, 1, 1}, 0, &dst), TAVREN_ERROR_OUT_OF_RANGE);
  } else {
    EXPECT_EQ(tavren_dst_at(&file, {2025, 7, 3}, 0, &dst), TAVREN_ERROR_ABSENT);
  }

  // Signs: at each entry and one minute before it.
  tavren_sign sign;
  if (decoded.Signs) {
    std::vector<long> entries;
    for (const SignYear& y : *decoded.Signs) {
      for (const SignMoment& m : y) entries.push_back(m.Day * 1440L + m.Minutes);
    }
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const int k = static_cast<int>(e % TAVREN_SIGNS_PER_YEAR);
      const Moment at = MomentAt(entries[e]), before = MomentAt(entries[e] - 1);
      const tavren_status atStatus = tavren_sign_at(&file, at.date, at.minute, &sign);
      if (e + 1 < entries.size()) {
        ASSERT_EQ(atStatus, TAVREN_OK) << e;
        EXPECT_EQ(sign.sign, k) << e;
        EXPECT_EQ(MinutesOf(sign.next), entries[e + 1]) << e;
      } else {
        EXPECT_EQ(atStatus, TAVREN_ERROR_OUT_OF_RANGE) << "at the last entry";
      }
      const tavren_status beforeStatus = tavren_sign_at(&file, before.date, before.minute, &sign);
      if (e > 0) {
        ASSERT_EQ(beforeStatus, TAVREN_OK) << e;
        EXPECT_EQ(sign.sign, (k + 11) % 12) << e;
        EXPECT_EQ(sign.next_sign, k) << e;
        EXPECT_EQ(MinutesOf(sign.next), entries[e]) << e;
      } else {
        EXPECT_EQ(beforeStatus, TAVREN_ERROR_OUT_OF_RANGE) << "before the first entry";
      }
    }
  } else {
    EXPECT_EQ(tavren_sign_at(&file, {2025, 7, 3}, 0, &sign), TAVREN_ERROR_ABSENT);
  }

  // The Moon: the first and last lines, and the days just outside them.
  tavren_moon moon;
  tavren_date first, last;
  if (decoded.Moon.empty()) {
    EXPECT_EQ(tavren_moon_range(&file, &first, &last), TAVREN_ERROR_ABSENT);
    EXPECT_EQ(tavren_moon_times(&file, Date(DateOfDay(s.StartDay)), &moon), TAVREN_ERROR_ABSENT);
    return;
  }
  ASSERT_EQ(tavren_moon_range(&file, &first, &last), TAVREN_OK);
  const int lines = static_cast<int>(decoded.Moon.size());
  EXPECT_EQ(Ymd(first), DateOfDay(s.StartDay));
  EXPECT_EQ(Ymd(last), DateOfDay(s.StartDay + lines - 1));
  for (const int i : {-1, 0, lines - 1, lines}) {
    const year_month_day date = DateOfDay(s.StartDay + i);
    const tavren_status status = tavren_moon_times(&file, Date(date), &moon);
    if (i < 0 || i == lines) {
      EXPECT_EQ(status, TAVREN_ERROR_OUT_OF_RANGE) << Text(date);
      continue;
    }
    ASSERT_EQ(status, TAVREN_OK) << Text(date);
    const MoonLine& line = decoded.Moon[i];
    EXPECT_EQ(moon.rise, line.Rise) << Text(date);
    EXPECT_EQ(moon.set, line.Set) << Text(date);
    const LocalMoment rise = MomentOf(s.StartDay + i, line.Rise);
    const LocalMoment set = MomentOf(s.StartDay + i, line.Set);
    EXPECT_EQ(Ymd(moon.rise_at.date), rise.Date);
    EXPECT_EQ(moon.rise_at.minute, rise.Minute);
    EXPECT_EQ(moon.rise_day, rise.DaysMoved);
    EXPECT_EQ(Ymd(moon.set_at.date), set.Date);
    EXPECT_EQ(moon.set_day, set.DaysMoved);
  }
}

TEST(Reader, ReadsTheReferenceFilesAsTheDecoderDoes) {
  for (const char* name : {"default-2024-12-21.txt", "south-2024-12-21.txt"}) {
    ExpectReaderAgrees(Reference(name), name);
  }
}

// Forwards, backwards and with hints that name no line, the hinted search
// finds the line the search from the block's start finds.
TEST(Reader, AMoonHintNeverChangesWhatIsRead) {
  const std::string bytes = Reference("default-2024-12-21.txt");
  tavren_file file;
  ASSERT_EQ(tavren_parse(bytes.data(), bytes.size(), &file), TAVREN_OK);
  const int first = file.start[TAVREN_START_FIRST_DAY];
  const int lines = static_cast<int>(file.blocks[TAVREN_BLOCK_MOON].lines);
  const auto expectSame = [&](int i, tavren_line_hint* hint, const char* how) {
    const tavren_date date = Date(DateOfDay(first + i));
    tavren_moon plain{}, hinted{};
    const tavren_status status = tavren_moon_times(&file, date, &plain);
    ASSERT_EQ(tavren_moon_times_from(&file, date, &hinted, hint), status) << how << " " << i;
    EXPECT_EQ(hinted.rise, plain.rise) << how << " " << i;
    EXPECT_EQ(hinted.set, plain.set) << how << " " << i;
  };
  tavren_line_hint hint{};
  for (int i = -1; i <= lines; ++i) expectSame(i, &hint, "forwards");
  for (int i = lines; i >= -1; --i) expectSame(i, &hint, "backwards");
  const tavren_line_hint wrong[] = {
      {lines - 1, 1},                                      // not a line's first byte
      {5, static_cast<tavren_offset>(bytes.size())},       // past the buffer
      {-3, file.blocks[TAVREN_BLOCK_MOON].offset},         // a negative index
      {1, file.blocks[TAVREN_BLOCK_SUN].offset},           // before the block
      {lines + 4, file.blocks[TAVREN_BLOCK_MOON].offset},  // past the lines
  };
  for (const tavren_line_hint& w : wrong) {
    for (const int i : {0, 1, lines / 2, lines - 1}) {
      tavren_line_hint copy = w;
      expectSame(i, &copy, "a wrong hint");
    }
  }
}

TEST(Reader, ReadsTheMoonConventionsOfTheReferenceFile) {
  const std::string bytes = Reference("default-2024-12-21.txt");
  const DecodedDataFile decoded = DecodeDataFile(bytes);
  tavren_file file;
  ASSERT_EQ(tavren_parse(bytes.data(), bytes.size(), &file), TAVREN_OK);
  int nextDayRises = 0, dayBeforeSets = 0;
  for (std::size_t i = 0; i < decoded.Moon.size(); ++i) {
    tavren_moon moon;
    ASSERT_EQ(tavren_moon_times(
                  &file, Date(DateOfDay(decoded.Start.StartDay + static_cast<int>(i))), &moon),
              TAVREN_OK);
    EXPECT_EQ(moon.rise_day, moon.rise >= 1440 ? 1 : 0) << i;
    EXPECT_EQ(moon.set_day, moon.set < 0 ? -1 : 0) << i;
    nextDayRises += moon.rise_day == 1;
    dayBeforeSets += moon.set_day == -1;
  }
  // A year of Moon days holds both corrections about a dozen times each.
  EXPECT_GT(nextDayRises, 0);
  EXPECT_GT(dayBeforeSets, 0);
}

// The reference file's rules: the last Sunday of March at 02:00 the clock goes
// to 03:00, the last Sunday of October at 03:00 back to 02:00. The reader is
// asked in standard time, so the October change comes at 02:00 standard.
TEST(Reader, ReadsTheDaylightSavingChangesOfTheReferenceFile) {
  const std::string bytes = Reference("default-2024-12-21.txt");
  tavren_file file;
  ASSERT_EQ(tavren_parse(bytes.data(), bytes.size(), &file), TAVREN_OK);
  struct Case {
    tavren_date date;
    int minute;  // of standard time
    bool inForce;
    int clockHour, clockMinute, clockDay;
  };
  const Case cases[] = {
      {{2025, 3, 30}, 1 * 60 + 59, false, 1, 59, 0},  // the minute before summer time
      {{2025, 3, 30}, 2 * 60, true, 3, 0, 0},         // its first minute
      {{2025, 10, 26}, 1 * 60 + 59, true, 2, 59, 0},  // its last minute
      {{2025, 10, 26}, 2 * 60, false, 2, 0, 0},       // the first of standard time
      {{2025, 3, 29}, 12 * 60, false, 12, 0, 0},      // winter
      {{2025, 7, 1}, 23 * 60 + 30, true, 0, 30, 1},   // summer, past midnight on the clock
  };
  for (const Case& c : cases) {
    tavren_dst dst;
    ASSERT_EQ(tavren_dst_at(&file, c.date, c.minute, &dst), TAVREN_OK);
    const std::string at = std::to_string(c.date.month) + "-" + std::to_string(c.date.day) + " " +
                           std::to_string(c.minute);
    EXPECT_EQ(dst.in_force, c.inForce) << at;
    EXPECT_EQ(dst.offset_minutes, c.inForce ? 60 : 0) << at;
    EXPECT_EQ(dst.clock_hour, c.clockHour) << at;
    EXPECT_EQ(dst.clock_minute, c.clockMinute) << at;
    EXPECT_EQ(dst.clock_day, c.clockDay) << at;
  }
}

// Rules that change the clock on 31 December or 1 January, the ends of the
// March year the block counts in (days 305 and 306): the reader's change days
// are the rules' own, as the writers' calendar finds them, in every year.
TEST(Reader, DaylightSavingChangesAtTheEndsOfTheCalendarYear) {
  // First Monday of January is 1 January in 2001, 2007, 2018, 2024 and 2029;
  // last Sunday of December is 31 December in 2000, 2006, 2017, 2023 and 2028.
  const ClockRule january{1, 1, 1, 10, 11}, december{LastOccurrence, 7, 12, 10, 11};
  struct Case {
    const char* name;
    ClockRule starts, ends;  // summer time from `starts` to `ends`
  };
  const Case cases[] = {
      {"summer from January to December", january, {LastOccurrence, 7, 12, 10, 9}},
      {"summer from December to January", december, {1, 1, 1, 10, 9}},
  };
  for (const Case& c : cases) {
    GenerationSettings s = testing::ReferenceSettings();
    s.WantSunData = s.WantSigns = s.WantMoonTimes = false;
    s.DstRules = {c.starts, c.ends};
    DataFile out = DataFile::InMemory();
    WriteDataFile(out, s);
    tavren_file file;
    ASSERT_EQ(tavren_parse(out.Contents().data(), out.Contents().size(), &file), TAVREN_OK);
    for (int y = TAVREN_FIRST_YEAR; y <= TAVREN_LAST_YEAR; ++y) {
      // Summer time ends at 10:00 of the summer clock, 09:00 of standard time.
      const struct {
        year_month_day date;
        int minute;
        bool inForce;
      } moments[] = {
          {c.starts.ChangeDate(y), 10 * 60 - 1, false},
          {c.starts.ChangeDate(y), 10 * 60, true},
          {c.ends.ChangeDate(y), 9 * 60 - 1, true},
          {c.ends.ChangeDate(y), 9 * 60, false},
      };
      for (const auto& m : moments) {
        tavren_dst dst;
        ASSERT_EQ(tavren_dst_at(&file, Date(m.date), m.minute, &dst), TAVREN_OK);
        EXPECT_EQ(dst.in_force, m.inForce) << c.name << ", " << Text(m.date) << " " << m.minute;
      }
    }
  }
}

TEST(Reader, ReadsFilesMadeAroundTheWorldWithinTheFitsTolerance) {
  struct Case {
    const char* name;
    testing::PlaceAndZone place;
  };
  const Case places[] = {
      {"north, zone +1", testing::Barcelona},     {"south, zone +10", testing::Sydney},
      {"south, zone -12", testing::Samoa},        {"south, zone +12", testing::Wellington},
      {"north, zone -5", testing::NewYork},       {"zone 0", testing::Greenwich},
      {"far north, polar days", testing::Tromso},
  };
  for (const Case& p : places) {
    GenerationSettings s = testing::ReferenceSettings(p.place);
    s.EndDate = 2025y / January / 20;
    if (p.place.Place.Latitude < 0 && p.place.ZoneHours < 0) {
      // The southern rules of a zone west of UT: summer time from October to April.
      s.DstRules[0] = {1, 7, 9, 2, 3};  // first Sunday of September, 02:00 is 03:00
      s.DstRules[1] = {1, 7, 4, 3, 2};  // first Sunday of April, 03:00 is 02:00
    }
    DataFile out = DataFile::InMemory();
    WriteDataFile(out, s);
    ExpectReaderAgrees(out.Contents(), p.name);

    // Within the tolerance the fit reached of the daily times the writer
    // fitted, plus the roundings: the first line's, one a piece summed into
    // each break, and the day's own. A piece's first three days are never
    // tested by the fit, so where it starts beside a day without the event
    // (the writer fills in 12:00) the line runs far off: such pieces are left
    // out, column by column.
    SCOPED_TRACE(p.name);
    const SunTable table = BuildSunTable(s);
    int tolerance = 1;
    SegmentTable fit = FitSegments(table, 0, SunTableRows - 1, tolerance / 60.0);
    while (fit.SegmentCount > SunMaxSegments) {
      fit = FitSegments(table, 0, SunTableRows - 1, ++tolerance / 60.0);
    }
    const double allowed = tolerance + 0.5 * (fit.SegmentCount + 2);
    const double noEvent = 12.0 + s.ZoneHours;
    const std::vector<SunBreak> breaks = SunBreaks(fit);
    tavren_file file;
    ASSERT_EQ(tavren_parse(out.Contents().data(), out.Contents().size(), &file), TAVREN_OK);
    double worst = 0;
    int compared = 0;
    for (std::size_t r = 1; r < breaks.size(); ++r) {
      const int first = breaks[r - 1].DayNumber - SunFirstDayNumber;
      const int last = breaks[r].DayNumber - SunFirstDayNumber;
      for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
        bool filled = false;
        for (int row = first; row <= last; ++row) filled |= table[row][j + 1] == noEvent;
        if (filled) continue;
        for (int row = first; row <= last && row <= 365; ++row) {
          tavren_sun sun;
          const year_month_day date{sys_days{2000y / March / 1} + days{row}};
          ASSERT_EQ(tavren_sun_times(&file, Date(date), &sun), TAVREN_OK);
          worst = std::max(worst, std::fabs(sun.minutes[j] - 60 * table[row][j + 1]));
          ++compared;
        }
      }
    }
    EXPECT_GT(compared, 365 * 5) << "most columns have an event every day";
    EXPECT_LE(worst, allowed) << "tolerance " << tolerance << " min, " << fit.SegmentCount
                              << " pieces";
  }
}

// A small file of every block, for damaging.
const std::string Start = "; INITS$\r\nBCJB+BE@O+BCJB+CL+AO@+DAE+ACO+DLK+BH-BD+O+$\r\n";
const std::string Sun =
    ";SUN DATA;Linear Aprox IdusChange(4)|Change1(4)|...|ChangeN(4);2$\r\n"
    "AFC+AGC+AHC+AJC+AKN+CA@+DFA+DGM+DIM+DJM+DKM+$\r\n"
    "AJ+A+B+C+D+E+F+G+H+I+J+K+$\r\n"
    "AD+A+B+C+D+E+F+G+H+I+J+K+$\r\n";
const std::string Dst =
    ";DST BaseIdus(3)|HStart(1)|HEnd(1)|IdusY2000(1)|...|IdusY2030(1)$\r\n"
    "AH+B+C+A+-F+E+C+B+A+-E+D+C+B+-F+E+D+B+A+-F+D+C+B+A+F+E+D+C+A+-F+$\r\n"
    "NN+C+B+D+C+B+A+F+E+D+C+A+-F+E+C+B+A+-E+D+C+B+-F+E+D+B+A+-F+D+C+B+$\r\n";
const std::string MoonHeader = ";MOONS TotRise(3)|TotSet(3)";
const std::string Moon = MoonHeader + "A+$\r\nEIL+BNC+$\r\nFAB+CAO+$\r\n";

std::string Damaged(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A buffer of exactly the file's bytes, kept while the file is read.
struct Buffer {
  explicit Buffer(const std::string& text) : bytes(text.begin(), text.end()) {}
  tavren_status Parse(tavren_file& file) const {
    return tavren_parse(bytes.data(), bytes.size(), &file);
  }
  std::vector<char> bytes;
};

// A byte source over a copy of the bytes, which counts the requests outside
// the file or larger than a chunk, and fails every request that reaches
// `failFrom`.
struct Source {
  explicit Source(const std::string& text) : bytes(text) {}
  static std::size_t Read(void* context, tavren_offset offset, unsigned char* into,
                          std::size_t count) {
    Source& source = *static_cast<Source*>(context);
    if (count == 0 || count > TAVREN_READER_CHUNK || offset >= source.bytes.size() ||
        count > source.bytes.size() - offset) {
      ++source.badRequests;
      return 0;
    }
    const std::size_t given = offset + count <= source.failFrom
                                  ? count
                                  : std::min<std::size_t>(count, source.failFrom - offset);
    std::memcpy(into, source.bytes.data() + offset, given);
    return given;
  }
  tavren_status Open(tavren_file& file) {
    return tavren_open(&Read, this, static_cast<tavren_offset>(bytes.size()), &file);
  }
  std::string bytes;
  std::size_t failFrom = std::string::npos;
  int badRequests = 0;
};

// Everything the reader answers about a date, as text: the sun, daylight
// saving and the sign at the minutes around a change, and the Moon.
std::string Answers(const tavren_file& file, tavren_date date) {
  std::ostringstream out;
  tavren_sun sun;
  tavren_status status = tavren_sun_times(&file, date, &sun);
  out << "sun " << status;
  if (status == TAVREN_OK) {
    for (const int m : sun.minutes) out << " " << m;
    out << " day " << sun.march_day << " after " << sun.after_last;
  }
  for (const int minute : {0, 150, 720, 1439}) {
    tavren_dst dst;
    tavren_sign sign;
    status = tavren_dst_at(&file, date, minute, &dst);
    out << "; dst " << status;
    if (status == TAVREN_OK) {
      out << " " << dst.in_force << " " << dst.offset_minutes << " " << dst.clock_hour << ":"
          << dst.clock_minute << "+" << dst.clock_day;
    }
    status = tavren_sign_at(&file, date, minute, &sign);
    out << "; sign " << status;
    if (status == TAVREN_OK) {
      out << " " << sign.sign << " " << sign.next_sign << " " << Text(Ymd(sign.next.date)) << "+"
          << sign.next.minute;
    }
  }
  tavren_moon moon;
  status = tavren_moon_times(&file, date, &moon);
  out << "; moon " << status;
  if (status == TAVREN_OK) {
    out << " " << moon.rise << " " << moon.set << " " << Text(Ymd(moon.rise_at.date)) << "+"
        << moon.rise_at.minute << " " << Text(Ymd(moon.set_at.date)) << "+" << moon.set_at.minute
        << " " << moon.rise_day << " " << moon.set_day;
  }
  return out.str();
}

TEST(Reader, RefusesDamagedBuffersWithTheirFault) {
  const std::string good = Start + Sun + Dst + Moon;
  struct Case {
    const char* name;
    std::string bytes;
    tavren_status status;
    std::size_t line;
  };
  const Case cases[] = {
      {"empty", "", TAVREN_ERROR_TRUNCATED, 1},
      {"ends inside a line", good.substr(0, good.size() - 3), TAVREN_ERROR_TRUNCATED, 12},
      {"ends before the Moon block", Start + Sun, TAVREN_ERROR_TRUNCATED, 7},
      {"ends inside the daylight-saving block", Start + Sun + Dst.substr(0, Dst.find('\n') + 1),
       TAVREN_ERROR_TRUNCATED, 8},
      {"Moon lines missing", Start + MoonHeader + "C+$\r\nA+B+$\r\n", TAVREN_ERROR_TRUNCATED, 5},
      {"byte beyond ASCII", Damaged(good, "DAE+", "DA\xC3\x89+"), TAVREN_ERROR_BYTE, 2},
      {"control byte", Damaged(good, "MOONS", "MO\tNS"), TAVREN_ERROR_BYTE, 10},
      {"zero byte", Damaged(good, "CL+", std::string("C\0+", 3)), TAVREN_ERROR_BYTE, 2},
      {"CR without LF", Damaged(good, "CL+", "CL+\r"), TAVREN_ERROR_BYTE, 2},
      {"ends between CR and LF", good.substr(0, good.size() - 1), TAVREN_ERROR_BYTE, 12},
      {"LF alone", Damaged(good, "$\r\nBCJB", "$\nBCJB"), TAVREN_ERROR_LINE_END, 1},
      {"no \"$\"", Damaged(good, "O+$", "O+"), TAVREN_ERROR_LINE_END, 2},
      {"empty line", Damaged(good, Sun, "\r\n" + Sun), TAVREN_ERROR_LINE_END, 3},
      {"digit outside the alphabet", Damaged(good, "BCJB+", "BCPB+"), TAVREN_ERROR_NUMBER, 2},
      {"leading \"@\"", Damaged(good, "CL+", "@CL+"), TAVREN_ERROR_NUMBER, 2},
      {"\"+\" without digits", Damaged(good, "CL+", "CL++"), TAVREN_ERROR_NUMBER, 2},
      {"beyond 16 bits", Damaged(good, "CL+", "H@@@+"), TAVREN_ERROR_NUMBER, 2},
      {"-32768", Damaged(good, "CL+", "H@@@-"), TAVREN_ERROR_NUMBER, 2},
      {"digits without a sign", Damaged(good, "O+$", "O$"), TAVREN_ERROR_NUMBER, 2},
      {"\"$\" inside a line", Damaged(good, "BH-", "BH-$"), TAVREN_ERROR_NUMBER, 2},
      {"Moon count not a number", Damaged(good, "TotSet(3)A+", "TotSet(3)"), TAVREN_ERROR_NUMBER,
       10},
      {"short start line", Damaged(good, "O+$", "$"), TAVREN_ERROR_FIELDS, 2},
      {"long start line", Damaged(good, "O+$", "O+A+$"), TAVREN_ERROR_FIELDS, 2},
      {"short piece", Damaged(good, "AD+A+", "AD+"), TAVREN_ERROR_FIELDS, 6},
      {"long Moon line", Damaged(good, "EIL+BNC+", "EIL+BNC+A+"), TAVREN_ERROR_FIELDS, 11},
      {"unknown header", Damaged(good, ";MOONS", ";MARS"), TAVREN_ERROR_HEADER, 10},
      {"header text differs", Damaged(good, "HStart(1)", "HStart(2)"), TAVREN_ERROR_HEADER, 7},
      {"text after a header", Damaged(good, "; INITS$", "; INITS A$"), TAVREN_ERROR_HEADER, 1},
      {"sun count of 0", Damaged(good, ";2$", ";0$"), TAVREN_ERROR_HEADER, 3},
      {"sun count of 20", Damaged(good, ";2$", ";20$"), TAVREN_ERROR_HEADER, 3},
      {"sun count with a leading 0", Damaged(good, ";2$", ";02$"), TAVREN_ERROR_HEADER, 3},
      {"sun count missing", Damaged(good, ";2$", ";$"), TAVREN_ERROR_HEADER, 3},
      {"text after the Moon count", Damaged(good, "TotSet(3)A+", "TotSet(3)A+B"),
       TAVREN_ERROR_HEADER, 10},
      {"sun count above its pieces", Damaged(good, ";2$", ";3$"), TAVREN_ERROR_ORDER, 7},
      {"sun count below its pieces", Damaged(good, ";2$", ";1$"), TAVREN_ERROR_ORDER, 6},
      {"no start block", Sun + Dst + Moon, TAVREN_ERROR_ORDER, 1},
      {"data line first", "A+$\r\n" + good, TAVREN_ERROR_ORDER, 1},
      {"blocks out of order", Start + Dst + Sun + Moon, TAVREN_ERROR_ORDER, 6},
      {"a block twice", Start + Dst + Dst + Moon, TAVREN_ERROR_ORDER, 6},
      {"text after the last Moon line", good + "A+B+$\r\n", TAVREN_ERROR_TRAILING, 13},
      {"a block after the Moon block", Start + MoonHeader + "-$\r\n" + Dst, TAVREN_ERROR_TRAILING,
       4},
      {"a line for a negative count", Start + MoonHeader + "E-$\r\nA+B+$\r\n",
       TAVREN_ERROR_TRAILING, 4},
  };
  tavren_file file;
  ASSERT_EQ(Buffer(good).Parse(file), TAVREN_OK);
  for (const Case& c : cases) {
    EXPECT_EQ(Buffer(c.bytes).Parse(file), c.status) << c.name;
    EXPECT_EQ(file.error_line, c.line) << c.name;
    EXPECT_LE(file.error_offset, c.bytes.size()) << c.name;
    EXPECT_STRNE(tavren_status_text(c.status), tavren_status_text(TAVREN_OK)) << c.name;
    // A byte source finds the same fault at the same byte.
    const tavren_offset offset = file.error_offset;
    Source source(c.bytes);
    EXPECT_EQ(source.Open(file), c.status) << c.name;
    EXPECT_EQ(file.error_line, c.line) << c.name;
    EXPECT_EQ(file.error_offset, offset) << c.name;
  }
  EXPECT_EQ(tavren_parse(nullptr, 1, &file), TAVREN_ERROR_ARGUMENT);
  EXPECT_EQ(tavren_parse(good.data(), good.size(), nullptr), TAVREN_ERROR_ARGUMENT);
  const std::string tooLarge = good + std::string(TAVREN_READER_MAX_LENGTH, ' ');
  EXPECT_EQ(tavren_parse(tooLarge.data(), tooLarge.size(), &file), TAVREN_ERROR_TOO_LARGE);
}

// The whole state the reader keeps of a file stays small enough for an
// 8-bit board (make device checks it there too).
static_assert(sizeof(tavren_file) <= 256);

// Every day from before the sign block's first entry to after its last, on
// files of each method and of every block or few: what a byte source gives
// is what the buffer gives.
TEST(Reader, AByteSourceGivesTheBuffersAnswersOnEveryDay) {
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"default-2024-12-21.txt", Reference("default-2024-12-21.txt")},
      {"south-2024-12-21.txt", Reference("south-2024-12-21.txt")},
      {"precise-2024-12-21.txt", Reference("precise-2024-12-21.txt")},
      {"no sign block", Start + Sun + Dst + Moon},
      {"start and Moon header only", Start + MoonHeader + "-$\r\n"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const Buffer buffer(f.bytes);
    Source source(f.bytes);
    tavren_file fromBuffer, fromSource;
    ASSERT_EQ(buffer.Parse(fromBuffer), TAVREN_OK);
    ASSERT_EQ(source.Open(fromSource), TAVREN_OK);
    EXPECT_TRUE(std::equal(std::begin(fromBuffer.start), std::end(fromBuffer.start),
                           std::begin(fromSource.start)));
    for (int k = 0; k < TAVREN_BLOCK_KINDS; ++k) {
      EXPECT_EQ(fromSource.blocks[k].present, fromBuffer.blocks[k].present) << k;
      EXPECT_EQ(fromSource.blocks[k].offset, fromBuffer.blocks[k].offset) << k;
      EXPECT_EQ(fromSource.blocks[k].lines, fromBuffer.blocks[k].lines) << k;
    }
    for (sys_days d = sys_days{2000y / February / 28}; d <= sys_days{2031y / March / 1};
         d += days{1}) {
      const tavren_date date = Date(year_month_day{d});
      ASSERT_EQ(Answers(fromSource, date), Answers(fromBuffer, date)) << Text(year_month_day{d});
    }
    EXPECT_EQ(source.badRequests, 0) << "requests outside the file or beyond a chunk";
  }
}

// A store that fails part-way is reported as such, by the opening and by every
// later question whose bytes it could not give, and never read as values.
TEST(Reader, AByteSourceThatFailsIsReportedAndNeverRead) {
  const std::string good = Start + Sun + Dst + Moon;
  tavren_file file;
  for (std::size_t at = 0; at < good.size(); ++at) {
    Source source(good);
    source.failFrom = at;
    ASSERT_EQ(source.Open(file), TAVREN_ERROR_READ) << at;
  }
  Source source(good);
  ASSERT_EQ(source.Open(file), TAVREN_OK);
  const tavren_date dates[] = {{2024, 12, 21}, {2024, 12, 22}, {2025, 3, 30}, {2025, 4, 6}};
  std::vector<std::string> expected;
  for (const tavren_date& d : dates) expected.push_back(Answers(file, d));
  for (std::size_t at = 0; at < good.size(); ++at) {
    source.failFrom = at;
    for (std::size_t i = 0; i < std::size(dates); ++i) {
      // Each answer is the one of the sound source, or its part says the read failed.
      std::istringstream got(Answers(file, dates[i])), want(expected[i]);
      std::string g, w;
      while (std::getline(got, g, ';') && std::getline(want, w, ';')) {
        const std::string name = w.substr(0, w.find(' ', w.find_first_not_of(' ')) + 1);
        EXPECT_TRUE(g == w || g == name + std::to_string(TAVREN_ERROR_READ))
            << "failing from byte " << at << ": " << g << " instead of " << w;
      }
    }
  }
  source.failFrom = good.size() - 3;  // inside the last Moon line
  tavren_moon moon;
  EXPECT_EQ(tavren_moon_times(&file, {2024, 12, 22}, &moon), TAVREN_ERROR_READ);
  EXPECT_EQ(tavren_open(nullptr, nullptr, 0, &file), TAVREN_ERROR_ARGUMENT);
}

TEST(Reader, EveryShorterBufferIsRefusedWithoutReadingPastIt) {
  const std::string bytes = Reference("default-2024-12-21.txt");
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    // A buffer of exactly that length, so that a read beyond it is a fault
    // the address sanitizer reports.
    const std::vector<char> buffer(bytes.begin(), bytes.begin() + length);
    tavren_file file;
    const tavren_status status = tavren_parse(buffer.data(), buffer.size(), &file);
    ASSERT_NE(status, TAVREN_OK) << length;
    ASSERT_LE(file.error_offset, length) << length;
  }
}

TEST(Reader, AnswersWhatTheFileCannotTellWithACode) {
  const std::string good = Start + Sun + Dst + Moon;
  const Buffer buffer(good);
  tavren_file file;
  ASSERT_EQ(buffer.Parse(file), TAVREN_OK);
  tavren_sun sun;
  tavren_dst dst;
  tavren_sign sign;
  tavren_moon moon;
  struct Case {
    const char* name;
    tavren_status got, expected;
  };
  const Case cases[] = {
      {"29 February of a year without one", tavren_sun_times(&file, {2025, 2, 29}, &sun),
       TAVREN_ERROR_ARGUMENT},
      {"month 13", tavren_sun_times(&file, {2025, 13, 1}, &sun), TAVREN_ERROR_ARGUMENT},
      {"year 0", tavren_moon_times(&file, {0, 1, 1}, &moon), TAVREN_ERROR_ARGUMENT},
      {"minute 1440", tavren_dst_at(&file, {2025, 7, 3}, 1440, &dst), TAVREN_ERROR_ARGUMENT},
      {"minute -1", tavren_sign_at(&file, {2025, 7, 3}, -1, &sign), TAVREN_ERROR_ARGUMENT},
      {"no result struct", tavren_sun_times(&file, {2025, 7, 3}, nullptr), TAVREN_ERROR_ARGUMENT},
      {"no sign block", tavren_sign_at(&file, {2025, 7, 3}, 0, &sign), TAVREN_ERROR_ABSENT},
      {"daylight saving after 2030", tavren_dst_at(&file, {2031, 7, 3}, 0, &dst),
       TAVREN_ERROR_OUT_OF_RANGE},
      {"daylight saving before 2000", tavren_dst_at(&file, {1999, 7, 3}, 0, &dst),
       TAVREN_ERROR_OUT_OF_RANGE},
      {"the day before the Moon lines", tavren_moon_times(&file, {2024, 12, 20}, &moon),
       TAVREN_ERROR_OUT_OF_RANGE},
      {"the day after them", tavren_moon_times(&file, {2024, 12, 23}, &moon),
       TAVREN_ERROR_OUT_OF_RANGE},
      {"the last Moon line", tavren_moon_times(&file, {2024, 12, 22}, &moon), TAVREN_OK},
      {"a day of the sun block", tavren_sun_times(&file, {2000, 3, 21}, &sun), TAVREN_OK},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;

  // A piece of 0 days cannot be spread, and a change day beyond 29 February
  // has no date; both are read as faults of the values, not guessed at.
  const Buffer emptyPiece(Damaged(good, "AJ+A+", "-A+"));
  ASSERT_EQ(emptyPiece.Parse(file), TAVREN_OK);
  EXPECT_EQ(tavren_sun_times(&file, {2025, 7, 3}, &sun), TAVREN_ERROR_VALUE);
  const Buffer dayBeyond(Damaged(good, "AH+B+C+A+", "AH+B+C+LLL+"));
  ASSERT_EQ(dayBeyond.Parse(file), TAVREN_OK);
  EXPECT_EQ(tavren_dst_at(&file, {2000, 7, 3}, 0, &dst), TAVREN_ERROR_VALUE);
  const Buffer hourBeyond(Damaged(good, "AH+B+C+", "AH+BI+C+"));
  ASSERT_EQ(hourBeyond.Parse(file), TAVREN_OK);
  EXPECT_EQ(tavren_dst_at(&file, {2000, 7, 3}, 0, &dst), TAVREN_ERROR_VALUE);
}

TEST(Reader, SunTimesOfTwoPiecesAndTheDaysAfterThem) {
  // Pieces of 26 and 20 days from the first line; the changes are 1..11 minutes.
  const Buffer buffer(Start + Sun + Dst + Moon);
  tavren_file file;
  ASSERT_EQ(buffer.Parse(file), TAVREN_OK);
  struct Case {
    tavren_date date;
    int sunrise;  // the first line's 446 ("AKN+") plus the change so far
    bool afterLast;
  };
  const Case cases[] = {
      {{2025, 3, 1}, 446, false},   // the first line
      {{2025, 3, 14}, 448, false},  // 13 of 26 days: 2.5 minutes, rounded to the even 2
      {{2025, 3, 27}, 451, false},  // the end of the first piece
      {{2025, 4, 6}, 453, false},   // 10 of 20 days of 5 minutes: 2.5 rounded to 2
      {{2025, 4, 16}, 456, false},  // the end of the last piece
      {{2025, 4, 17}, 456, true},   // held from there on
      {{2024, 2, 29}, 456, true},
  };
  for (const Case& c : cases) {
    tavren_sun sun;
    ASSERT_EQ(tavren_sun_times(&file, c.date, &sun), TAVREN_OK);
    EXPECT_EQ(sun.minutes[TAVREN_SUNRISE], c.sunrise) << c.date.month << "-" << c.date.day;
    EXPECT_EQ(sun.after_last, c.afterLast) << c.date.month << "-" << c.date.day;
  }
}

TEST(Reader, DatesAndDayNumbers) {
  const tavren_date cases[] = {{1, 1, 1},     {1999, 12, 31}, {2000, 1, 1},
                               {2000, 2, 29}, {2000, 3, 1},   {2024, 12, 21},
                               {2100, 2, 28}, {2100, 3, 1},   {9999, 12, 31}};
  for (const tavren_date& d : cases) {
    const int expected =
        static_cast<int>((sys_days{Ymd(d)} - sys_days{1999y / December / 31}).count());
    EXPECT_EQ(tavren_day_number(d), expected) << d.year << "-" << d.month << "-" << d.day;
    const tavren_date back = tavren_date_of_day(expected);
    EXPECT_EQ(Ymd(back), Ymd(d)) << d.year << "-" << d.month << "-" << d.day;
  }
  EXPECT_FALSE(tavren_date_valid({2100, 2, 29}));
  EXPECT_TRUE(tavren_date_valid({2000, 2, 29}));
  EXPECT_FALSE(tavren_date_valid({2024, 4, 31}));
  EXPECT_FALSE(tavren_date_valid({10000, 1, 1}));
}

}  // namespace
}  // namespace tavren
