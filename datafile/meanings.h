// What a data file's values mean: moments carried over whole days, the
// daylight-saving rules' change dates, days of the March year and the sun
// block's break rows.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <vector>

#include "datafile/decode.h"

namespace tavren {

// A day and minutes from its 0h that may lie outside 0..1439, carried over
// whole days: day 80 with minute 1470 is 00:30 of day 81, with -180 21:00 of 79.
struct LocalMoment {
  std::chrono::year_month_day Date;
  int Minute = 0;     // 0..1439
  int DaysMoved = 0;  // whole days carried from `minutes` (+1 for 1440..2879)
};
LocalMoment MomentOf(int dayNumber, int minutes);

// The date on which a daylight-saving rule changes the clock in `year`, one of
// the file's years 2000..2030 (std::out_of_range for any other). Its day of the
// March year, base + offset, counts from 1 March of `year` when it is below 306
// (March to December) and from 1 March of the year before otherwise (January
// and February, with 365 for 29 February).
std::chrono::year_month_day DstChangeDate(const DstLine& rule, int year);

// The day of the March year as a date in a leap March year (0 is 1 March, 305
// 31 December, 365 29 February); nullopt outside 0..365.
std::optional<std::chrono::month_day> MarchYearDay(int day);

// The sun block's break rows: day number and the eleven times in minutes at the
// start (1 March 2000, day 61) and after each piece, summed from the pieces.
struct SunBreak {
  int DayNumber = 0;
  std::array<int, SunFirstRowFields> Minutes{};
};
std::vector<SunBreak> SunBreaks(const SegmentTable& sun);

}  // namespace tavren
