/*
 * Approximates the sun table by straight pieces and measures how far the written pieces stray from
 * it. FitWith walks the rows once and cuts a piece where a predicate says the lines no longer fit.
 * FitSegments gives it a predicate that computes afresh, SegmentFitter one that remembers earlier
 * answers, so both cut at the same rows. PieceDifferences then replays the resulting minutes
 * against the table.
 */
#include "datafile/segments.h"

#include <algorithm>
#include <cmath>

#include "datafile/block_values.h"

namespace tavren {

namespace {

constexpr std::string_view Block = "sun";

Int16 Minutes(const SunTable& table, int row, double hours, int column) {
  const int event = EventOfColumn[column];
  return FileValue(60 * hours, Block, table[row][0],
                   event < 0 ? "midpoint of sunrise and sunset" : EventName(event));
}

// The line through column j at rows a and b, MaxDeviation not yet found.
LineFit LineThrough(const SunTable& table, int j, int a, int b) {
  // The intercept is the value at row index 0, not at row a: 6.0 hours at row 10 and 6.2 at row 14
  // give slope 0.05 and intercept 5.5. Rows a and b must differ, since their distance is the
  // divisor.
  LineFit fit;
  fit.Slope = (table[b][j] - table[a][j]) / (b - a);
  fit.Intercept = table[a][j] - fit.Slope * a;
  return fit;
}

// The test |SegmentFit(table, j, a, b).MaxDeviation| > tolerance, decided at
// the first row whose deviation exceeds the tolerance.
bool LeavesTolerance(const SunTable& table, int j, int a, int b, double tolerance) {
  const LineFit line = LineThrough(table, j, a, b);
  for (int i = a; i <= b; ++i) {
    if (std::fabs(line.Intercept + line.Slope * i - table[i][j]) > tolerance) return true;
  }
  return false;
}

}  // namespace

LineFit SegmentFit(const SunTable& table, int j, int a, int b) {
  LineFit fit = LineThrough(table, j, a, b);
  for (int i = a; i <= b; ++i) {
    const double dev = fit.Intercept + fit.Slope * i - table[i][j];
    if (std::fabs(dev) > std::fabs(fit.MaxDeviation)) fit.MaxDeviation = dev;
  }
  return fit;
}

namespace {

// The pieces through rows first..last, where leaves(start, k) tells whether
// the lines from row start to row k leave the tolerance in some column.
template <typename Leaves>
SegmentTable FitWith(const SunTable& table, int first, int last, const Leaves& leaves) {
  SegmentTable result;
  SegmentRow start_row{};
  for (int j = 1; j < SunTableColumns; ++j)
    start_row[j] = Minutes(table, first, table[first][j], j);
  result.Rows.push_back(start_row);

  int start = first;
  int end = 0;
  bool found = false;
  // The first row looked at is first + 2, so a range of two rows gives row 0 and no piece.
  for (int k = first + 2; k <= last; ++k) {
    if (k == last) {
      end = k;
      found = true;
    }
    // This test comes after the one for the last row and may override it. With start 100 and last
    // 120, lines that leave the tolerance at 120 close the piece at 119, and row 120 belongs to no
    // piece.
    if (k > start + 3 && leaves(start, k)) {
      end = k - 1;
      found = true;
    }
    if (found) {
      SegmentRow row{};
      row[0] = FileValue(table[end][0] - table[start][0], Block, table[end][0], "piece length");
      for (int j = 1; j < SunTableColumns; ++j) {
        // The change is taken between two table times, not from the sum of the minutes already
        // written, so the rounding of one piece is not made up for in the next.
        row[j] = Minutes(table, end, table[end][j] - table[start][j], j);
      }
      result.Rows.push_back(row);
      result.SegmentCount = CheckedInt16(result.SegmentCount + 1, "SegmentCount");
      start = end;
      found = false;
    }
  }
  return result;
}

}  // namespace

SegmentTable FitSegments(const SunTable& table, int first, int last, double tolerance) {
  return FitWith(table, first, last, [&](int start, int k) {
    for (int j = 1; j < SunTableColumns; ++j) {
      if (LeavesTolerance(table, j, start, k, tolerance)) return true;
    }
    return false;
  });
}

SegmentFitter::SegmentFitter(const SunTable& table) : table_(table), known_(SunTableRows) {}

bool SegmentFitter::Leaves(int start, int k, double tolerance) {
  std::vector<Known>& row = known_[start];
  // FitWith asks only for k of at least start + 4, which is index 0; a smaller k would wrap around
  // to a huge index.
  const std::size_t index = static_cast<std::size_t>(k - start - 4);
  if (row.size() <= index) row.resize(index + 1);
  Known& known = row[index];
  // Lines known to stay within 0.05 also pass at 0.08, and a known deviation of 0.03 fails them at
  // 0.02. A tolerance between the two bounds needs a new scan, which narrows the gap from one
  // side.
  if (known.WithinFrom >= 0 && tolerance >= known.WithinFrom) return false;
  if (known.Beyond > tolerance) return true;
  // The first deviation beyond the tolerance decides, as in FitSegments.
  for (int j = 1; j < SunTableColumns; ++j) {
    const LineFit line = LineThrough(table_, j, start, k);
    for (int i = start; i <= k; ++i) {
      const double deviation = std::fabs(line.Intercept + line.Slope * i - table_[i][j]);
      if (deviation > tolerance) {
        known.Beyond = deviation;
        return true;
      }
    }
  }
  known.WithinFrom = tolerance;
  return false;
}

SegmentTable SegmentFitter::Fit(int first, int last, double tolerance) {
  return FitWith(table_, first, last,
                 [&](int start, int k) { return Leaves(start, k, tolerance); });
}

std::array<double, SunTableColumns> PieceDifferences(const SunTable& table,
                                                     const SunEventDays& happens,
                                                     const SegmentTable& fit) {
  std::array<double, SunTableColumns> largest{};
  for (int j = 1; j < SunTableColumns; ++j) {
    // Counting starts at table row 0, so the fit must have been made with first = 0.
    int row = 0;
    double startMinutes = fit.Rows[0][j];
    for (int r = 1; r <= fit.SegmentCount; ++r) {
      const int days = fit.Rows[r][0];
      const double change = fit.Rows[r][j];
      // Later pieces start at day 1 because their day 0 is the break row, already compared as the
      // end of the piece before.
      for (int k = r == 1 ? 0 : 1; k <= days && row + k < SunTableRows; ++k) {
        if (!happens[row + k][j]) continue;
        // A piece that starts at 400 minutes and changes by -10 over 20 days reads 397.5 on day 5.
        const double read = startMinutes + change * k / days;
        largest[j] = std::max(largest[j], std::fabs(read - 60 * table[row + k][j]));
      }
      row += days;
      startMinutes += change;
    }
  }
  return largest;
}

}  // namespace tavren
