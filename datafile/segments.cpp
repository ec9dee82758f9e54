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

SegmentTable FitSegments(const SunTable& table, int first, int last, double tolerance) {
  SegmentTable result;
  SegmentRow start_row{};
  for (int j = 1; j < SunTableColumns; ++j)
    start_row[j] = Minutes(table, first, table[first][j], j);
  result.Rows.push_back(start_row);

  int start = first;
  int end = 0;
  bool found = false;
  for (int k = first + 2; k <= last; ++k) {
    if (k == last) {
      end = k;
      found = true;
    }
    for (int j = 1; j < SunTableColumns; ++j) {
      if (k > start + 3 && LeavesTolerance(table, j, start, k, tolerance)) {
        end = k - 1;
        found = true;
        break;
      }
    }
    if (found) {
      SegmentRow row{};
      row[0] = FileValue(table[end][0] - table[start][0], Block, table[end][0], "piece length");
      for (int j = 1; j < SunTableColumns; ++j) {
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

std::array<double, SunTableColumns> PieceDifferences(const SunTable& table,
                                                     const SunEventDays& happens,
                                                     const SegmentTable& fit) {
  std::array<double, SunTableColumns> largest{};
  for (int j = 1; j < SunTableColumns; ++j) {
    int row = 0;
    double startMinutes = fit.Rows[0][j];
    for (int r = 1; r <= fit.SegmentCount; ++r) {
      const int days = fit.Rows[r][0];
      const double change = fit.Rows[r][j];
      for (int k = r == 1 ? 0 : 1; k <= days && row + k < SunTableRows; ++k) {
        if (!happens[row + k][j]) continue;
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
