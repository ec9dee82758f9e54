// The blocks that rest on the astronomy library: solstice figures, signs and
// the Moon. The complete files for two places are compared byte for byte in
// the generation tests; these tests pin the rules each block adds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "astronom/observer.h"
#include "calendar/daynumber.h"
#include "datafile/block_values.h"
#include "datafile/layout.h"
#include "datafile/moon_block.h"
#include "datafile/reference_source.h"
#include "datafile/signs_block.h"
#include "datafile/solstice.h"
#include "datafile/sun_block.h"
#include "datafile/write_data_file.h"
#include "testing/reference_settings.h"

namespace tavren {
namespace {

using namespace std::chrono;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2) {
    lines.push_back(text.substr(begin, end - begin));
  }
  EXPECT_EQ(begin, text.size()) << "text after the last line end";
  return lines;
}

// The numbers of a data line, decoded by splitting after each sign.
std::vector<int> Numbers(const std::string& line) {
  std::vector<int> numbers;
  int m = 0;
  for (const char c : line) {
    if (c == '+' || c == '-') {
      numbers.push_back(c == '+' ? m : -m);
      m = 0;
    } else if (c != '$') {
      m = m * 16 + (c - '@');
    }
  }
  return numbers;
}

TEST(SolsticeFields, SineAndScaleFigures) {
  struct Case {
    const char* name;
    Int16 h, l, t, u;
    const char* tail;  // fields 9 to 11
  };
  const Case cases[] = {
      {"12-hour days on both solstices", 360, 1080, 360, 1080, "--AE+"},
      {"15-hour June day, 9-hour December day", 450, 990, 270, 1170, "BF-BF+O+"},
      {"southern: short June day", 270, 1170, 450, 990, "BF+BF-O+"},
      {"polar extremes: 0 and 24 hours", 720, 720, 0, 1440, "FD-FD+J+"},
  };
  for (const Case& c : cases) {
    const std::string fields = SolsticeFields(c.h, c.l, c.t, c.u);
    const std::string tail = c.tail;
    EXPECT_EQ(fields.substr(fields.size() - tail.size()), tail) << c.name;
    EXPECT_EQ(Numbers(fields).size(), 7u) << c.name;
  }
}

// The figures the writer returns belong to the lines it wrote: read back here
// by hand, day by day, against the daily times.
TEST(SunBlock, ItsFiguresAreThoseOfThePiecesWritten) {
  struct Case {
    const char* name;
    testing::PlaceAndZone place;
    int tolerance, pieces, riseSetWithin;
  };
  const Case cases[] = {
      // 15 pieces as in the reference file's header
      {"Barcelona", testing::Barcelona, 2, 15, 4},
      // sunrise up to 17 minutes off at 60 degrees north, as a device there shows it
      {"60 N", {{ArcMinutes(60, 0), ArcMinutes(2, 11)}, 1}, 15, 19, 17},
  };
  for (const Case& c : cases) {
    const GenerationSettings s = testing::ReferenceSettings(c.place);
    DataFile file = DataFile::InMemory();
    const SunBlockFit fit = WriteSunBlock(file, s);
    EXPECT_EQ(fit.ToleranceMinutes, c.tolerance) << c.name;
    EXPECT_EQ(fit.SegmentCount, c.pieces) << c.name;
    EXPECT_EQ(std::ceil(fit.RiseSetDifferenceMinutes), c.riseSetWithin) << c.name;

    const std::vector<std::string> lines = Lines(file.Contents());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(fit.SegmentCount) + 2) << c.name;
    EXPECT_TRUE(lines[0].ends_with(";" + std::to_string(fit.SegmentCount) + "$")) << c.name;
    SunEventDays happens{};
    const SunTable table = BuildSunTable(s, AllCores, &happens);
    std::vector<double> start;
    for (int minutes : Numbers(lines[1])) start.push_back(minutes);
    double riseSet = 0, twilight = 0;
    int row = 0;
    for (std::size_t r = 2; r < lines.size(); ++r) {
      const std::vector<int> piece = Numbers(lines[r]);
      const int days = piece[0];
      for (int k = r == 2 ? 0 : 1; k <= days; ++k) {
        for (int j = 1; j < SunTableColumns; ++j) {
          if (!happens[row + k][j]) continue;
          const double read = start[j - 1] + piece[j] * static_cast<double>(k) / days;
          const double off = std::fabs(read - 60 * table[row + k][j]);
          double& worst = IsRiseSetColumn(j) ? riseSet : twilight;
          worst = std::max(worst, off);
        }
      }
      for (int j = 1; j < SunTableColumns; ++j) start[j - 1] += piece[j];
      row += days;
    }
    EXPECT_NEAR(fit.RiseSetDifferenceMinutes, riseSet, 1e-9) << c.name;
    EXPECT_NEAR(fit.TwilightDifferenceMinutes, twilight, 1e-9) << c.name;
    // One minute less gives too many pieces.
    EXPECT_GE(FitSegments(table, 0, SunTableRows - 1, (c.tolerance - 1) / 60.0).SegmentCount, 20)
        << c.name;
  }
}

TEST(SignsBlock, ThirtyOneYearsOfTwelvePairs) {
  DataFile file = DataFile::InMemory();
  GenerationSettings s = testing::ReferenceSettings();
  s.ZoneHours = 0;
  EXPECT_TRUE(WriteSignsBlock(file, s).empty()) << "every search settles";
  const std::vector<std::string> lines = Lines(file.Contents());
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[0], SignsHeaderLine);
  for (int y = 0; y < 31; ++y) {
    const std::vector<int> n = Numbers(lines[y + 1]);
    ASSERT_EQ(n.size(), 24u) << 2000 + y;
    EXPECT_EQ(lines[y + 1].back(), '$');
    for (int k = 0; k < 12; ++k) {
      const year_month_day date{sys_days{1999y / December / 31} + days{n[2 * k]}};
      const int month = (k + 2) % 12 + 1;  // March for pair 0 ... February for pair 11
      EXPECT_EQ(static_cast<unsigned>(date.month()), static_cast<unsigned>(month))
          << 2000 + y << " pair " << k;
      EXPECT_EQ(static_cast<int>(date.year()), 2000 + y + (k >= 10 ? 1 : 0)) << k;
      EXPECT_GE(n[2 * k + 1], 0);
      EXPECT_LE(n[2 * k + 1], 1440);
    }
  }
}

TEST(SignsBlock, TheZoneMovesTheMinutesAndNeverTheDay) {
  GenerationSettings s = testing::ReferenceSettings();
  std::vector<std::vector<int>> byZone;
  for (const Int16 zone : {0, 1, -5}) {
    s.ZoneHours = zone;
    DataFile file = DataFile::InMemory();
    WriteSignsBlock(file, s);
    std::vector<int> all;
    for (const std::string& line : Lines(file.Contents())) {
      if (line.front() != ';') {
        const std::vector<int> n = Numbers(line);
        all.insert(all.end(), n.begin(), n.end());
      }
    }
    byZone.push_back(all);
  }
  for (std::size_t i = 0; i < byZone[0].size(); i += 2) {
    EXPECT_EQ(byZone[1][i], byZone[0][i]);
    EXPECT_EQ(byZone[2][i], byZone[0][i]);
    EXPECT_EQ(byZone[1][i + 1], byZone[0][i + 1] + 60);
    EXPECT_EQ(byZone[2][i + 1], byZone[0][i + 1] - 300);
  }
}

TEST(FindSunLongitude, ASearchThatCannotSettleSaysSoAndStillAnswers) {
  // The Sun's longitude is never -0.5: the search stalls at the turn of 0 degrees.
  const DayNumber start = DayNumberAtNoon(1, 3, 2001);
  const SunLongitudeSearch end = ReferenceDaySource({}, 0).SunLongitudeFrom(start, -0.5);
  EXPECT_TRUE(end.Failed);
  const SignMoment moment = FindSunLongitude(start, -0.5, 0);
  EXPECT_EQ(moment.Day, static_cast<Int16>(end.Reached));
  EXPECT_NEAR(moment.Day, 446, 2);  // near the March equinox of 2001
}

// The reference source, but two of the sign searches run out of steps where
// they stand: the summer of 2007 and the 300 degrees of January 2012.
class FailingSearches final : public DaySource {
 public:
  explicit FailingSearches(const DaySource& days) : days_(days) {}
  DayEvents Sun(year_month_day date) const override { return days_.Sun(date); }
  MoonDay Moon(year_month_day date) const override { return days_.Moon(date); }
  MoonLineReach MoonReach() const override { return days_.MoonReach(); }
  SunLongitudeSearch SunLongitudeFrom(DayNumber start, double target) const override {
    SunLongitudeSearch end = days_.SunLongitudeFrom(start, target);
    end.Failed = start == FailsFrom(2007, 6) || start == FailsFrom(2012, 1);
    return end;
  }
  SolsticeSun Solstice(SolsticeDay day) const override { return days_.Solstice(day); }
  SunBlockDays SunDays() const override { return days_.SunDays(); }
  static DayNumber FailsFrom(int year, int month) { return DayNumberAtNoon(1, month, year); }

 private:
  const DaySource& days_;
};

TEST(WriteDataFile, FailedSignSearchesComeBackInFileOrderAndTheFileStaysAsItWas) {
  const GenerationSettings s = testing::ReferenceSettings();
  const ReferenceDaySource reference(s.Place, s.ZoneHours);
  DataFile plain = DataFile::InMemory();
  const WrittenBlocks settled = WriteDataFile(plain, s, reference, 1);
  EXPECT_TRUE(settled.SignFailures.empty());

  DataFile failing = DataFile::InMemory();
  const WrittenBlocks failed = WriteDataFile(failing, s, FailingSearches(reference), 3);
  const std::vector<SignSearchFailure> expected = {
      {2007, 90, reference.SunLongitudeFrom(FailingSearches::FailsFrom(2007, 6), 90).Reached},
      {2011, 300, reference.SunLongitudeFrom(FailingSearches::FailsFrom(2012, 1), 300).Reached},
  };
  EXPECT_EQ(failed.SignFailures, expected);
  EXPECT_EQ(failing.Contents(), plain.Contents()) << "each pair is written from the last step";

  GenerationSettings noSigns = s;
  noSigns.WantSigns = false;
  DataFile without = DataFile::InMemory();
  EXPECT_TRUE(WriteDataFile(without, noSigns, FailingSearches(reference)).SignFailures.empty())
      << "no sign block, no searches";
}

TEST(MoonBlock, HeaderAndLineCounts) {
  struct Case {
    const char* name;
    year_month_day start, end;
    bool want;
    const char* header;
    std::size_t dataLines;
  };
  const Case cases[] = {
      {"option off", 2024y / December / 21, 2025y / December / 21, false,
       ";MOONS TotRise(3)|TotSet(3)-$", 0},
      {"equal dates", 2024y / December / 21, 2024y / December / 21, true,
       ";MOONS TotRise(3)|TotSet(3)-$", 1},
      {"a year", 2024y / December / 21, 2025y / December / 21, true,
       ";MOONS TotRise(3)|TotSet(3)AFM+$", 366},
      {"end five days before the start", 2024y / December / 21, 2024y / December / 16, true,
       ";MOONS TotRise(3)|TotSet(3)E-$", 0},
  };
  for (const Case& c : cases) {
    GenerationSettings s = testing::ReferenceSettings();
    s.StartDate = c.start;
    s.EndDate = c.end;
    DataFile file = DataFile::InMemory();
    WriteMoonBlock(file, s, c.want);
    const std::vector<std::string> lines = Lines(file.Contents());
    ASSERT_EQ(lines.size(), c.dataLines + 1) << c.name;
    EXPECT_EQ(lines[0], c.header) << c.name;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      EXPECT_EQ(Numbers(lines[i]).size(), 2u) << c.name << " line " << i;
      EXPECT_EQ(lines[i].back(), '$');
    }
  }
}

TEST(MoonBlock, RisesAndSetsOutsideTheDayComeFromTheNeighbours) {
  GenerationSettings s = testing::ReferenceSettings();
  DataFile file = DataFile::InMemory();
  WriteMoonBlock(file, s, true);
  int nextDayRises = 0, previousDaySets = 0;
  for (const std::string& line : Lines(file.Contents())) {
    if (line.front() == ';') continue;
    const std::vector<int> n = Numbers(line);
    EXPECT_GE(n[0], 0) << line;     // a rise before the day is replaced
    EXPECT_LE(n[1], 1440) << line;  // so is a set after it
    nextDayRises += n[0] >= 1440;
    previousDaySets += n[1] < 0;
  }
  // Once a lunar month or so the Moon does not rise, or does not set, on a day.
  EXPECT_GE(nextDayRises, 10);
  EXPECT_GE(previousDaySets, 10);
}

TEST(MoonBlock, MinutesBeyondSixteenBitsStopTheBlock) {
  GenerationSettings s = testing::ReferenceSettings();
  // The writer is called directly: the zone check refuses such a zone, whose
  // times of day leave 16 bits.
  s.ZoneHours = 546;
  DataFile file = DataFile::InMemory();
  try {
    WriteMoonBlock(file, s, true);
    FAIL() << "no error";
  } catch (const BlockError& e) {
    // For example "Moon block, 2024-12-24, moonrise: the value 32816.3 cannot be written ..."
    const std::string message = e.what();
    EXPECT_EQ(message.rfind("Moon block, 2024-12-2", 0), 0u) << message;
    EXPECT_NE(message.find(", moon"), std::string::npos) << message;
    EXPECT_NE(message.find("cannot be written (the file holds -32767..32767)"), std::string::npos)
        << message;
  }
}

TEST(MoonBlock, DaysWhoseIterationDoesNotSettleGetTheSearchedTime) {
  // Places found by a scan of random places over 2025 where a moonrise or
  // moonset iteration runs out of passes (and the place), with the
  // day and event; each such run used to be refused. The line of that day
  // holds the searched crossing and every other line is the iteration's.
  struct Case {
    testing::PlaceAndZone place;
    year_month_day day;
    bool rise;
  };
  const Case cases[] = {
      {{{ArcMinutes(61, 30), ArcMinutes(32, 19)}, 2}, 2025y / May / 15, true},
      {{{-ArcMinutes(61, 23), ArcMinutes(155, 56)}, 10}, 2025y / July / 22, false},
      {{{-ArcMinutes(61, 50), ArcMinutes(24, 53)}, 2}, 2025y / November / 7, true},
      {{{ArcMinutes(61, 21), -ArcMinutes(77, 15)}, -5}, 2025y / September / 1, true},
      {{{ArcMinutes(74, 52), -ArcMinutes(160, 32)}, -11}, 2025y / July / 26, false},
      {{{ArcMinutes(87, 0), 0}, 0}, 2000y / March / 7, true},
  };
  for (const Case& c : cases) {
    GenerationSettings s = testing::ReferenceSettings(c.place);
    s.StartDate = year_month_day{sys_days{c.day} - days{3}};
    s.EndDate = year_month_day{sys_days{c.day} + days{3}};
    const std::string at =
        IsoDate(c.day) + " at " + std::to_string(c.place.Place.LatitudeDegrees());
    const DayNumber d = DayNumberOfDate(c.day, 12);
    const Observer o = MakeObserver(d, s.Place);
    const RiseSetEvent iterated = ComputeDayEvents(d, Moon, o, s.ZoneHours).Events[c.rise ? 0 : 1];
    EXPECT_EQ(iterated.Outcome, RiseSetOutcome::NotSettled) << at << ": no longer a failing day";
    DataFile file = DataFile::InMemory();
    ASSERT_NO_THROW(WriteMoonBlock(file, s, true)) << at;
    const std::vector<std::string> lines = Lines(file.Contents());
    ASSERT_EQ(lines.size(), 8u) << at;
    const RiseSetEvent searched = SearchRiseSetTime(d, Moon, o, 0, c.rise, s.ZoneHours);
    EXPECT_EQ(Numbers(lines[4])[c.rise ? 0 : 1], RoundToInt16(searched.Time * 60)) << at;
    if (searched.Outcome == RiseSetOutcome::Settled) {
      EXPECT_TRUE(c.rise ? searched.Time >= 0 && searched.Time < 48
                         : searched.Time > -24 && searched.Time <= 24)
          << at << ": " << searched.Time;
    }
  }
}

}  // namespace
}  // namespace tavren
