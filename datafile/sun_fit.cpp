#include "datafile/sun_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "datafile/block_values.h"
#include "datafile/datafile.h"
#include "datafile/layout.h"
#include "datafile/sun_block.h"
#include "reader/tavren_reader.h"

namespace tavren {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr int LastRow = SunTableRows - 1;
constexpr int Times = SunTableColumns - 1;        // the time columns 1..11, as 0..10 here
constexpr int ShortestPiece = 3;                  // days, for every piece but the last
constexpr int RiseSetFirst = 4, RiseSetLast = 6;  // sunrise, midpoint, sunset

// How much further a twilight time may lie off than sunrise and sunset for the
// same pieces: at high latitudes the twilights bend far more sharply, and
// weighed alike they would take the breaks that sunrise and sunset need.
constexpr double TwilightWeight = 2;
// A cell whose event does not happen holds only a continuation of its column;
// it keeps the line from running off, but it has no time to be right about.
constexpr double UnseenWeight = 3;
// Below this (minutes) two bounds count as the same in the search for the
// smallest one.
constexpr double BoundResolution = 1.0 / 128;
// Rounding a line's value to the minute at exactly half a minute goes to the
// even one; a band edge is kept off the half so that the edge never depends
// on it or on the last bit of a division.
constexpr double HalfEdge = 0.5 - 1e-9;

double Weight(int column) {
  return column >= RiseSetFirst && column <= RiseSetLast ? 1 : TwilightWeight;
}

// The spread of one cell over the years, in minutes: the largest and smallest
// time of the years whose event happens there and of those where it does not.
struct Spread {
  double SeenLow = Infinity, SeenHigh = -Infinity;
  double UnseenLow = Infinity, UnseenHigh = -Infinity;
};

using Spreads = std::vector<std::array<Spread, Times>>;

Spreads SpreadsOf(const std::vector<SunYearTable>& years) {
  Spreads spreads(SunTableRows);
  std::array<bool, SunTableRows> read{};
  for (const SunYearTable& y : years) {
    for (int i = 0; i < ReadRows(y.Year); ++i) read[i] = true;
  }
  for (const SunYearTable& y : years) {
    // A row that no year reads still joins the pieces; every year's own
    // times there keep it in line with its neighbours.
    for (int i = 0; i < SunTableRows; ++i) {
      if (read[i] && i >= ReadRows(y.Year)) continue;
      for (int j = 0; j < Times; ++j) {
        const double minutes = 60 * y.Table[i][j + 1];
        if (!std::isfinite(minutes)) {
          ThrowBlockError("sun", y.Table[i][0], "daily time", "the time is not a number");
        }
        Spread& s = spreads[i][j];
        if (y.Happens[i][j + 1]) {
          s.SeenLow = std::min(s.SeenLow, minutes);
          s.SeenHigh = std::max(s.SeenHigh, minutes);
        } else {
          s.UnseenLow = std::min(s.UnseenLow, minutes);
          s.UnseenHigh = std::max(s.UnseenHigh, minutes);
        }
      }
    }
  }
  return spreads;
}

// Where a fitted line may pass at one cell so that the minute the device
// reads from it lies within `bound` of every year's time there.
struct Band {
  double Low = -Infinity, High = Infinity;
};

Band BandOf(const Spread& s, double bound) {
  Band band;
  // The device shows the line rounded to the minute: any value that rounds
  // into the whole minutes the years allow will do.
  if (s.SeenLow <= s.SeenHigh) {
    band.Low = std::ceil(s.SeenHigh - bound) - HalfEdge;
    band.High = std::floor(s.SeenLow + bound) + HalfEdge;
  }
  if (s.UnseenLow <= s.UnseenHigh) {
    const double unseen = UnseenWeight * bound;
    band.Low = std::max(band.Low, s.UnseenHigh - unseen);
    band.High = std::min(band.High, s.UnseenLow + unseen);
  }
  return band;
}

// The lines through a piece that keep within the bands so far: a convex
// polygon over (value at the piece's first row, change a day).
class LineSet {
 public:
  void Reset(double low, double high) {
    constexpr double Steepest = MinutesPerDay;  // no time moves faster than a day a day
    points_ = {{low, -Steepest}, {high, -Steepest}, {high, Steepest}, {low, Steepest}};
  }

  bool Empty() const { return points_.empty(); }

  // Keeps the lines whose value `days` after the first row lies in the band.
  void Keep(int days, const Band& band) {
    if (band.High < Infinity) Clip(days, band.High, 1);
    if (band.Low > -Infinity) Clip(days, band.Low, -1);
  }

  // The values the kept lines take `days` after the first row.
  Band At(int days) const {
    Band band{Infinity, -Infinity};
    for (const Point& p : points_) {
      const double v = p.Value + p.Slope * days;
      band.Low = std::min(band.Low, v);
      band.High = std::max(band.High, v);
    }
    return band;
  }

 private:
  struct Point {
    double Value, Slope;
  };

  // Keeps side * (value + slope * days) <= side * limit.
  void Clip(int days, double limit, double side) {
    if (points_.empty()) return;
    clipped_.clear();
    const auto excess = [&](const Point& p) { return side * (p.Value + p.Slope * days - limit); };
    for (std::size_t k = 0; k < points_.size(); ++k) {
      const Point& p = points_[k];
      const Point& q = points_[(k + 1) % points_.size()];
      const double ep = excess(p), eq = excess(q);
      if (ep <= 0) clipped_.push_back(p);
      if ((ep < 0 && eq > 0) || (ep > 0 && eq < 0)) {
        const double f = ep / (ep - eq);
        clipped_.push_back({p.Value + f * (q.Value - p.Value), p.Slope + f * (q.Slope - p.Slope)});
      }
    }
    points_.swap(clipped_);
  }

  std::vector<Point> points_, clipped_;
};

struct Reach {
  int Pieces = std::numeric_limits<int>::max();
  int From = -1;
  double Slack = -1;                 // the narrowest band of values, over its bound
  std::array<Band, Times> Values{};  // what each time may be at this row
};

// The breaks of the fewest pieces whose lines stay within `bound` (times the
// columns' weights) of the years, or nothing when more than the block's
// pieces would be needed. The lines' values at the breaks are shared, so each
// row carries the values its best way there leaves open.
std::vector<int> Breaks(const Spreads& spreads, double bound) {
  std::vector<std::array<Band, Times>> bands(SunTableRows);
  for (int i = 0; i < SunTableRows; ++i) {
    for (int j = 0; j < Times; ++j) bands[i][j] = BandOf(spreads[i][j], bound * Weight(j));
  }
  std::vector<Reach> reach(SunTableRows);
  reach[0].Pieces = 0;
  for (int j = 0; j < Times; ++j) {
    if (bands[0][j].Low > bands[0][j].High) return {};
    reach[0].Values[j] = bands[0][j];
  }
  std::array<LineSet, Times> lines;
  for (int a = 0; a < LastRow; ++a) {
    const Reach& from = reach[a];
    if (from.Pieces >= SunMaxSegments) continue;
    for (int j = 0; j < Times; ++j) lines[j].Reset(from.Values[j].Low, from.Values[j].High);
    for (int b = a + 1; b <= LastRow; ++b) {
      bool open = true;
      for (int j = 0; j < Times && open; ++j) {
        lines[j].Keep(b - a, bands[b][j]);
        open = !lines[j].Empty();
      }
      if (!open) break;
      if (b - a < ShortestPiece && b != LastRow) continue;
      Reach& to = reach[b];
      if (from.Pieces + 1 > to.Pieces) continue;
      std::array<Band, Times> values;
      double slack = Infinity;
      for (int j = 0; j < Times; ++j) {
        values[j] = lines[j].At(b - a);
        slack = std::min(slack, (values[j].High - values[j].Low) / Weight(j));
      }
      if (from.Pieces + 1 < to.Pieces || slack > to.Slack) {
        to = {from.Pieces + 1, a, slack, values};
      }
    }
  }
  if (reach[LastRow].From < 0) return {};
  std::vector<int> breaks{LastRow};
  for (int r = LastRow; r > 0; r = reach[r].From) breaks.push_back(reach[r].From);
  std::reverse(breaks.begin(), breaks.end());
  return breaks;
}

// Whole-minute values of one column at the breaks whose lines keep within
// `bound` of the years, or nothing. Each break's values are those some value
// at the break before reaches; every one is kept, as a whole minute that
// narrows one way may be the only one that goes on.
std::vector<int> ColumnValues(const Spreads& spreads, int j, const std::vector<int>& breaks,
                              double bound) {
  struct Value {
    int Minutes;
    int From;  // index among the values at the break before
  };
  std::vector<std::vector<Value>> at(breaks.size());
  const Band first = BandOf(spreads[0][j], bound);
  for (double v = std::ceil(first.Low); v <= first.High; ++v) at[0].push_back({int(v), -1});
  std::vector<Band> bands;
  for (std::size_t k = 1; k < breaks.size() && !at[k - 1].empty(); ++k) {
    const int a = breaks[k - 1], b = breaks[k];
    bands.clear();
    for (int i = a + 1; i <= b; ++i) bands.push_back(BandOf(spreads[i][j], bound));
    for (std::size_t n = 0; n < at[k - 1].size(); ++n) {
      const double u = at[k - 1][n].Minutes;
      double low = -Infinity, high = Infinity;
      for (int i = a + 1; i <= b; ++i) {
        // The line from u at row a to v at row b passes u + (v - u) t at row i.
        const double t = double(i - a) / (b - a);
        const Band& band = bands[i - a - 1];
        low = std::max(low, u + (band.Low - u) / t);
        high = std::min(high, u + (band.High - u) / t);
      }
      for (double v = std::ceil(low); v <= high; ++v) {
        const int minutes = int(v);
        const bool known = std::any_of(at[k].begin(), at[k].end(),
                                       [&](const Value& w) { return w.Minutes == minutes; });
        if (!known) at[k].push_back({minutes, int(n)});
      }
    }
  }
  if (at.back().empty()) return {};
  // The last value nearest the middle of what is open, then back along the way there.
  std::vector<int> values(breaks.size());
  const auto& last = at.back();
  std::size_t n = last.size() / 2;
  for (std::size_t k = breaks.size(); k-- > 0;) {
    values[k] = at[k][n].Minutes;
    n = static_cast<std::size_t>(at[k][n].From);
  }
  return values;
}

// The smallest bound in low..high (minutes) for which `fits` holds, which it
// must at high.
template <typename Fits>
double SmallestBound(double low, double high, const Fits& fits) {
  while (high - low > BoundResolution) {
    const double middle = 0.5 * (low + high);
    (fits(middle) ? high : low) = middle;
  }
  return high;
}

}  // namespace

int ReadRows(int marchYear) {
  const int next = marchYear + 1;
  const bool leap = (next % 4 == 0 && next % 100 != 0) || next % 400 == 0;
  return leap ? 366 : 365;
}

SegmentTable FitSunPieces(const std::vector<SunYearTable>& years) {
  if (years.empty()) throw std::invalid_argument("the sun pieces need the times of a year");
  const Spreads spreads = SpreadsOf(years);

  double high = 1;
  while (Breaks(spreads, high).empty()) high *= 2;
  const double bound =
      SmallestBound(0, high, [&](double b) { return !Breaks(spreads, b).empty(); });
  const std::vector<int> breaks = Breaks(spreads, bound);

  SegmentTable pieces;
  pieces.Rows.assign(breaks.size(), SegmentRow{});
  pieces.SegmentCount = CheckedInt16(static_cast<long long>(breaks.size()) - 1, "SegmentCount");
  for (std::size_t k = 1; k < breaks.size(); ++k) {
    pieces.Rows[k][0] = CheckedInt16(breaks[k] - breaks[k - 1], "piece length");
  }
  for (int j = 0; j < Times; ++j) {
    // With the breaks fixed every column is its own problem; whole minutes
    // at the breaks cost at most half a minute over the shared bound.
    const double columnHigh = bound * Weight(j) + 0.5;
    double top = columnHigh;
    while (ColumnValues(spreads, j, breaks, top).empty()) top += columnHigh;
    const double own = SmallestBound(
        0, top, [&](double b) { return !ColumnValues(spreads, j, breaks, b).empty(); });
    const std::vector<int> values = ColumnValues(spreads, j, breaks, own);
    for (std::size_t k = 0; k < breaks.size(); ++k) {
      const int change = k == 0 ? values[0] : values[k] - values[k - 1];
      pieces.Rows[k][j + 1] = FileValue(change, "sun", SunFirstDayNumber + breaks[k],
                                        k == 0 ? "first line's time" : "change over a piece");
    }
  }
  return pieces;
}

std::array<double, SunTableColumns> ReadDifferences(const SegmentTable& pieces,
                                                    const std::vector<SunYearTable>& years) {
  // A file of the block alone, read by the device's own reader.
  DataFile file = DataFile::InMemory();
  file.WriteLine(StartHeaderLine);
  std::string start;
  AppendDataLine(start, std::array<Int16, StartLineFields>{});
  file.WriteLine(start);
  WriteSunPieces(file, pieces);
  file.WriteLine(HeaderLine(BlockKind::Moon, 0));
  const std::string& bytes = file.Contents();
  tavren_file parsed;
  if (tavren_parse(bytes.data(), bytes.size(), &parsed) != TAVREN_OK) {
    throw std::logic_error("the sun pieces do not make a block the device reads");
  }
  // 2003's March year ends on 29 February, so it reaches every row read.
  std::array<tavren_sun, 366> read{};
  for (int d = 0; d < 366; ++d) {
    const tavren_date date = tavren_date_of_day(tavren_day_number({2003, 3, 1}) + d);
    if (tavren_sun_times(&parsed, date, &read[d]) != TAVREN_OK) {
      throw std::logic_error("the device cannot read the sun pieces");
    }
  }
  std::array<double, SunTableColumns> largest{};
  for (const SunYearTable& y : years) {
    for (int i = 0; i < ReadRows(y.Year); ++i) {
      for (int j = 1; j < SunTableColumns; ++j) {
        if (!y.Happens[i][j]) continue;
        const double off = std::fabs(read[i].minutes[j - 1] - 60 * y.Table[i][j]);
        largest[j] = std::max(largest[j], off);
      }
    }
  }
  return largest;
}

}  // namespace tavren
