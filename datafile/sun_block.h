#pragma once

#include <array>
#include <vector>

#include "calendar/numbers.h"
#include "datafile/datafile.h"
#include "datafile/settings.h"

namespace tavren {

inline constexpr int SunTableRows = 367;  // 1 March 2000 to 2 March 2001
inline constexpr int SunTableColumns = 12;

// Column 0: day number at 0h UT; columns 1..11: hours of local standard time of
// the -18, -15, -12, -6 and -0.833 degree morning events, the midpoint of
// sunrise and sunset, and the evening events from -0.833 to -18 degrees.
using SunTable = std::array<std::array<double, SunTableColumns>, SunTableRows>;

// Row 0: the first row's times in minutes (column 0 unused, 0); row r >= 1: one
// straight piece, its length in days and the change of each time in minutes.
using SegmentRow = std::array<Int16, SunTableColumns>;

struct SegmentTable {
  std::vector<SegmentRow> Rows;  // rows 0..SegmentCount
  Int16 SegmentCount = 0;
};

struct LineFit {
  double Slope = 0;
  double Intercept = 0;
  double MaxDeviation = 0;  // signed; the earliest row wins a tie in magnitude
};

// The line through column j at rows a and b (a < b) as a function of the row
// index, and its largest deviation from the column over rows a..b.
LineFit SegmentFit(const SunTable& table, int j, int a, int b);

// Cuts rows first..last of the table into straight pieces sharing their break
// rows, a piece ending one row before the first row (tested from start + 4 on)
// where some column leaves the tolerance `tolerance` (hours).
SegmentTable FitSegments(const SunTable& table, int first, int last, double tolerance);

// Builds the table for the settings' place and zone, fits it with a tolerance
// raised one minute a step until fewer than 20 pieces suffice, writes the block.
void WriteSunBlock(DataFile& file, const GenerationSettings& settings);

}  // namespace tavren
