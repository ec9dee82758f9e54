// Straight pieces through the sun table: every time column is approximated by
// lines that share their break rows, within a tolerance.
#pragma once

#include <array>
#include <vector>

#include "calendar/numbers.h"
#include "datafile/sun_columns.h"

namespace tavren {

inline constexpr int SunTableRows = 367;  // 1 March 2000 to 2 March 2001

// Column 0: day number at 0h UT; columns 1..11: hours of local standard time of
// the -18, -15, -12, -6 and -0.833 degree morning events, the midpoint of
// sunrise and sunset, and the evening events from -0.833 to -18 degrees.
using SunTable = std::array<std::array<double, SunTableColumns>, SunTableRows>;

// Whether each cell of a SunTable holds the time of an event that happens on
// that day; the others hold what the iteration left (12 hours plus the zone
// where it made no pass), which the fit follows all the same.
using SunEventDays = std::array<std::array<bool, SunTableColumns>, SunTableRows>;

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

// FitSegments over one table for tolerance after tolerance: what the lines
// from a start row to an end row were found to deviate serves every later
// tolerance. The table must outlive the fitter.
class SegmentFitter {
 public:
  explicit SegmentFitter(const SunTable& table);

  // FitSegments(table, first, last, tolerance), the same to the last piece.
  SegmentTable Fit(int first, int last, double tolerance);

 private:
  // Whether the lines through rows start and k of some column deviate by more
  // than `tolerance` on rows start..k.
  bool Leaves(int start, int k, double tolerance);

  // What the lines from one start row to one end row are known to do: every
  // |deviation| is at most WithinFrom, and one is Beyond (-1: not known).
  struct Known {
    double WithinFrom = -1;
    double Beyond = -1;
  };

  const SunTable& table_;
  std::vector<std::vector<Known>> known_;  // [start][k - start - 4]
};

// For each time column, the largest difference in minutes between the table's
// times and the pieces as the file holds them: row 0's whole minutes, then
// each piece's whole-minute changes spread linearly over its days, added up
// piece after piece, so that the rounding of every change counts. Only the
// cells that `happens` marks are counted: a twilight that does not occur has
// no time to be off from. A last row that belongs to no piece is not counted
// either. Column 0 stays 0.
std::array<double, SunTableColumns> PieceDifferences(const SunTable& table,
                                                     const SunEventDays& happens,
                                                     const SegmentTable& fit);

}  // namespace tavren
