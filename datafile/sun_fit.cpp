#include "datafile/sun_fit.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "calendar/daynumber.h"
#include "datafile/block_values.h"
#include "datafile/encode.h"
#include "datafile/encoding.h"
#include "datafile/layout.h"
#include "datafile/sun_block.h"
#include "parallel/work_team.h"
#include "reader/tavren_reader.h"

namespace tavren {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr int LastRow = SunTableRows - 1;
constexpr int Times = SunTableColumns - 1;  // the time columns 1..11, as 0..10 here
constexpr int ShortestPiece = 3;            // days, for every piece but the last
constexpr int Midpoint = MidpointColumn - 1;

// A piece that starts more than this many rows before the furthest row its
// count of pieces reaches seldom reaches further than one that starts nearer;
// leaving those out makes the search for breaks several times faster.
constexpr int Beam = 3;
// A cell whose event does not happen holds only a continuation of its column;
// it keeps the line from running off, but it has no time to be right about,
// and held close it would cost the days beside it that do.
constexpr double UnseenWeight = 6;
// Where the times that do happen are far apart (near the pole) the bound is
// hours and six times it would let such a cell's line wander for days; it
// stays within this (minutes) of its column, or the bound if that is wider.
constexpr double UnseenReach = 12 * 60;
// No line leaves this (minutes) either way, so that every value and every
// change between two of them fits the file.
constexpr double LineReach = EncodableMax / 2;
// A bound from which every band is the lines' whole reach (minutes).
constexpr double NoBound = 2 * LineReach + 1;
// How closely (minutes) the searches find the smallest bound: sunrise and
// sunset's, the twilight times' (which matter less, and cost most), and each
// column's at its fixed breaks.
constexpr double RiseSetResolution = 1.0 / 32;
constexpr double TwilightResolution = 1.0 / 16;
constexpr double ValuesResolution = 1.0 / 32;
// What sunrise and sunset give up so that the twilight times find breaks
// that serve them too (minutes).
constexpr double RiseSetGiven = 0.4;
// Rounding a line's value to the minute at exactly half a minute goes to the
// even one; a band edge is kept off the half so that the edge never depends
// on it or on the last bit of a division.
constexpr double HalfEdge = 0.5 - 1e-9;

bool IsRiseSet(int column) { return IsRiseSetColumn(column + 1); }

// How far each time may read off: sunrise, sunset and their midpoint, and
// the twilight times.
struct Bounds {
  double RiseSet = Infinity, Twilight = Infinity;
  double Of(int column) const { return IsRiseSet(column) ? RiseSet : Twilight; }
};

// The spread of one cell over the years, in minutes: the largest and smallest
// time of the years whose event happens there and of those where it does not.
struct Spread {
  double SeenLow = Infinity, SeenHigh = -Infinity;
  double UnseenLow = Infinity, UnseenHigh = -Infinity;
};

using Spreads = std::vector<std::array<Spread, Times>>;

Spreads SpreadsOf(const std::vector<SunYearTable>& years) {
  Spreads spreads(SunTableRows);
  std::array<bool, SunTableRows> readByAny{};
  for (const SunYearTable& y : years) {
    for (int i = 0; i < ReadRows(y.Year); ++i) readByAny[i] = true;
  }
  for (const SunYearTable& y : years) {
    // A row that no year reads still joins the pieces; every year's own
    // times there keep it in line with its neighbours.
    for (int i = 0; i < SunTableRows; ++i) {
      if (readByAny[i] && i >= ReadRows(y.Year)) continue;
      for (int j = 0; j < Times; ++j) {
        const double minutes = 60 * y.Table[i][j + 1];
        if (!std::isfinite(minutes)) {
          const int day = DayOfDate(std::chrono::year{y.Year} / std::chrono::March / 1) + i;
          ThrowBlockError("sun", day, "daily time", "the time is not a number");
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
    const double unseen = std::min(UnseenWeight * bound, std::max(UnseenReach, bound));
    band.Low = std::max(band.Low, s.UnseenHigh - unseen);
    band.High = std::min(band.High, s.UnseenLow + unseen);
  }
  band.Low = std::max(band.Low, -LineReach);
  band.High = std::min(band.High, LineReach);
  return band;
}

// The lines through a piece that keep within the bands so far: a convex
// polygon over (value at the piece's first row, change a day).
class LineSet {
 public:
  void Reset(double low, double high) {
    constexpr double Steepest = MinutesPerDay;  // no time moves faster than a day a day
    Corners& c = corners_[now_];
    count_ = 4;
    c.Value[0] = c.Value[3] = low;
    c.Value[1] = c.Value[2] = high;
    c.Slope[0] = c.Slope[1] = -Steepest;
    c.Slope[2] = c.Slope[3] = Steepest;
    c.Value[4] = low;
    c.Slope[4] = -Steepest;
  }

  bool Empty() const { return count_ == 0; }

  // Keeps the lines whose value `days` after the first row lies in the band,
  // and returns the values they take there (Low > High when none is left).
  // Inlined, as Clip below: a call for every row of every piece costs about
  // a twentieth of the search.
  [[gnu::always_inline]] Band Keep(int days, const Band& band) {
    Corners& c = corners_[now_];
    double low = Infinity, high = -Infinity;
    for (int k = 0; k < count_; ++k) {
      c.At[k] = c.Value[k] + c.Slope[k] * days;
      low = std::min(low, c.At[k]);
      high = std::max(high, c.At[k]);
    }
    if (count_ > 0) c.At[count_] = c.At[0];
    // A band that holds every corner cuts nothing.
    const bool cut = high > band.High || low < band.Low;
    if (high > band.High) Clip(band.High, 1);
    if (low < band.Low) Clip(band.Low, -1);
    if (cut) {
      // A new corner's value is where it was cut, not its line's value there.
      low = Infinity, high = -Infinity;
      const Corners& kept = corners_[now_];
      for (int k = 0; k < count_; ++k) {
        const double v = kept.Value[k] + kept.Slope[k] * days;
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    return {low, high};
  }

  // The values `days` after the first row of the kept lines that start at
  // `first`; Low > High when none does.
  Band From(double first, int days) const {
    double low = Infinity, high = -Infinity;
    const Corners& c = corners_[now_];
    for (int k = 0; k < count_; ++k) {
      const double av = c.Value[k], bv = c.Value[k + 1];
      if ((av - first) * (bv - first) > 0) continue;
      const double as = c.Slope[k], bs = c.Slope[k + 1];
      const double slope = av == bv ? as : as + (first - av) / (bv - av) * (bs - as);
      const double other = av == bv ? bs : slope;
      low = std::min({low, slope, other});
      high = std::max({high, slope, other});
    }
    return {first + low * days, first + high * days};
  }

 private:
  // A corner past these is left out, which only narrows the lines kept.
  static constexpr int MostPoints = 32;
  // The entry after the last corner repeats the first, so that the last edge
  // needs no wrap.
  struct Corners {
    std::array<double, MostPoints + 1> Value, Slope;
    std::array<double, MostPoints + 1> At;  // the value on the row being kept
  };

  // Keeps side * At <= side * limit.
  [[gnu::always_inline]] void Clip(double limit, double side) {
    const Corners& from = corners_[now_];
    Corners& to = corners_[1 - now_];
    int n = 0;
    double eq = side * (from.At[0] - limit);
    for (int k = 0; k < count_; ++k) {
      const double ep = eq;
      eq = side * (from.At[k + 1] - limit);
      if (ep <= 0 && n < MostPoints) {
        to.Value[n] = from.Value[k];
        to.Slope[n] = from.Slope[k];
        to.At[n] = from.At[k];
        ++n;
      }
      if (((ep < 0 && eq > 0) || (ep > 0 && eq < 0)) && n < MostPoints) {
        const double f = ep / (ep - eq);
        to.Value[n] = from.Value[k] + f * (from.Value[k + 1] - from.Value[k]);
        to.Slope[n] = from.Slope[k] + f * (from.Slope[k + 1] - from.Slope[k]);
        to.At[n] = from.At[k] + f * (from.At[k + 1] - from.At[k]);
        ++n;
      }
    }
    now_ = 1 - now_;
    count_ = n;
    if (n > 0) {
      to.Value[n] = to.Value[0];
      to.Slope[n] = to.Slope[0];
      to.At[n] = to.At[0];
    }
  }

  std::array<Corners, 2> corners_{};  // the polygon and a spare
  int now_ = 0, count_ = 0;
};

struct Reach {
  int Pieces = std::numeric_limits<int>::max();
  int From = -1;
  double Slack = -1;                 // the narrowest band of values, over its bound
  std::array<Band, Times> Values{};  // what each time may be at this row
};

// The search for the breaks of the fewest pieces whose lines read within
// `bounds` of the years, none when more than the block's pieces would be
// needed. The lines' values at the breaks are shared, so each row carries the
// values its best way there leaves open. A column without a bound takes no
// part.
class BreakSearch {
 public:
  BreakSearch(const Spreads& spreads, const Bounds& bounds) : bounds_(bounds) {
    // The midpoint's lines are those of sunrise and sunset halved: it needs
    // no breaks of its own.
    for (int j = 0; j < Times; ++j) {
      if (bounds.Of(j) < Infinity && j != Midpoint) columns_.push_back(j);
    }
    const std::size_t count = columns_.size();
    bands_.resize(count * SunTableRows);
    values_.resize(count * SunTableRows);
    for (std::size_t c = 0; c < count; ++c) {
      const int j = columns_[c];
      for (int i = 0; i < SunTableRows; ++i) {
        bands_[c * SunTableRows + i] = BandOf(spreads[i][j], bounds.Of(j));
      }
      riseSet_.push_back(IsRiseSet(j));
      order_.push_back(c);
      reach_[0].Values[j] = bands_[c * SunTableRows];
      if (bands_[c * SunTableRows].Low > bands_[c * SunTableRows].High) next_ = LastRow;
    }
    reach_[0].Pieces = 0;
  }

  // Whether some breaks serve. The search stops at the first way to the last
  // row: a better way may replace it, but none takes it away.
  bool Fits() {
    while (next_ < LastRow && reach_[LastRow].From < 0) TakePieces(next_++);
    return reach_[LastRow].From >= 0;
  }

  const Bounds& Of() const { return bounds_; }

  // The breaks of the best way to the last row, or nothing.
  std::vector<int> Breaks() {
    while (next_ < LastRow) TakePieces(next_++);
    if (reach_[LastRow].From < 0) return {};
    std::vector<int> breaks{LastRow};
    for (int r = LastRow; r > 0; r = reach_[r].From) breaks.push_back(reach_[r].From);
    std::reverse(breaks.begin(), breaks.end());
    return breaks;
  }

 private:
  // The pieces that start at row a, as far as each goes.
  void TakePieces(int a) {
    const Reach& from = reach_[a];
    if (from.Pieces >= SunMaxSegments || a < furthest_[from.Pieces] - Beam) return;
    // Each column's lines go on alone until they leave its bands, and the
    // pieces end where the first column's do; the column that ended them
    // goes first next time, sparing the others the rows past its end.
    int end = SunTableRows;
    std::size_t ender = 0;
    for (std::size_t o = 0; o < order_.size(); ++o) {
      const std::size_t c = order_[o];
      const Band* bands = &bands_[c * SunTableRows];
      Band* values = &values_[c * SunTableRows];
      line_.Reset(from.Values[columns_[c]].Low, from.Values[columns_[c]].High);
      for (int b = a + 1; b < end; ++b) {
        const Band kept = line_.Keep(b - a, bands[b]);
        if (line_.Empty()) {
          end = b;
          ender = o;
          break;
        }
        values[b] = kept;
      }
    }
    std::rotate(order_.begin(), order_.begin() + ender, order_.begin() + ender + 1);
    for (int b = a + 1; b < end; ++b) {
      if (b - a < ShortestPiece && b != LastRow) continue;
      Reach& to = reach_[b];
      if (from.Pieces + 1 > to.Pieces) continue;
      const double slack = Slack(b);
      if (from.Pieces + 1 < to.Pieces || slack > to.Slack) {
        to.Pieces = from.Pieces + 1;
        to.From = a;
        to.Slack = slack;
        for (std::size_t c = 0; c < columns_.size(); ++c) {
          to.Values[columns_[c]] = values_[c * SunTableRows + b];
        }
        furthest_[to.Pieces] = std::max(furthest_[to.Pieces], b);
      }
    }
  }

  // The narrowest band of values at row b over its bound. Division rounds
  // monotonically, so each bound divides only its narrowest band (Infinity
  // where no column has that bound).
  double Slack(int b) const {
    double riseSet = Infinity, twilight = Infinity;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      const Band& v = values_[c * SunTableRows + b];
      double& narrowest = riseSet_[c] ? riseSet : twilight;
      narrowest = std::min(narrowest, v.High - v.Low);
    }
    double slack = Infinity;
    if (riseSet < Infinity) slack = std::min(slack, riseSet / bounds_.RiseSet);
    if (twilight < Infinity) slack = std::min(slack, twilight / bounds_.Twilight);
    return slack;
  }

  Bounds bounds_;
  std::vector<int> columns_;
  std::vector<std::size_t> order_;  // of columns_, the one that ended the last pieces first
  std::vector<char> riseSet_;       // whether each of columns_ is sunrise or sunset
  // For each of columns_, row after row: its bands, and the values its lines
  // leave open on the pieces being taken.
  std::vector<Band> bands_, values_;
  std::vector<Reach> reach_ = std::vector<Reach>(SunTableRows);
  std::array<int, SunMaxSegments + 1> furthest_{};  // the furthest row each count of pieces reaches
  LineSet line_;
  int next_ = 0;  // the first row whose pieces are not yet taken
};

// The searches for breaks of a fit. The bounds chosen in the end are those of
// a search that fitted, the one of the narrowest twilight bound for the last
// rise and set bound tried: that one is kept, to go on from where it stopped.
class FittedSearches {
 public:
  explicit FittedSearches(const Spreads& spreads) : spreads_(spreads) {}

  // Whether some breaks serve `bounds`.
  bool Fit(const Bounds& bounds) {
    BreakSearch search(spreads_, bounds);
    if (!search.Fits()) return false;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!kept_ || bounds.RiseSet != kept_->Of().RiseSet || bounds.Twilight < kept_->Of().Twilight) {
      kept_.emplace(std::move(search));
    }
    return true;
  }

  // The breaks for `bounds` (see BreakSearch::Breaks).
  std::vector<int> Breaks(const Bounds& bounds) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (kept_ && kept_->Of().RiseSet == bounds.RiseSet && kept_->Of().Twilight == bounds.Twilight) {
      return kept_->Breaks();
    }
    return BreakSearch(spreads_, bounds).Breaks();
  }

 private:
  const Spreads& spreads_;
  std::mutex mutex_;
  std::optional<BreakSearch> kept_;
};

// Whole-minute values of one column at the breaks whose lines read within
// `bound` of the years, or nothing. Each break keeps every value that some
// value at the break before reaches, as a whole minute that narrows one way
// may be the only one that goes on.
std::vector<int> ColumnValues(const Spreads& spreads, int j, const std::vector<int>& breaks,
                              double bound) {
  const auto band = [&](int row) { return BandOf(spreads[row][j], bound); };
  // At each break k: the smallest value held, and for each value from there
  // on, at from[first[k] + n], the index of the value it came from (-1: not
  // reached).
  const std::size_t count = breaks.size();
  std::vector<int> lowest(count), first(count + 1);
  for (std::size_t k = 0; k < count; ++k) {
    // Only what the file holds.
    const Band at = band(breaks[k]);
    const double low = std::max(std::ceil(at.Low), double(EncodableMin));
    const double high = std::min(std::floor(at.High), double(EncodableMax));
    if (low > high) return {};
    lowest[k] = static_cast<int>(low);
    first[k + 1] = first[k] + static_cast<int>(high - low + 1);
  }
  const auto size = [&](std::size_t k) { return first[k + 1] - first[k]; };
  std::vector<int> from(static_cast<std::size_t>(first[count]), -1);
  std::fill(from.begin(), from.begin() + size(0), 0);
  LineSet lines;
  struct Range {
    int First, Last, From;
  };
  std::vector<Range> ranges;
  for (std::size_t k = 1; k < count; ++k) {
    const int a = breaks[k - 1], b = breaks[k];
    lines.Reset(lowest[k - 1], lowest[k - 1] + static_cast<double>(size(k - 1)) - 1);
    for (int i = a + 1; i <= b && !lines.Empty(); ++i) lines.Keep(i - a, band(i));
    if (lines.Empty()) return {};
    // Each value reached once, from the first of the ranges ordered by start.
    ranges.clear();
    for (int n = 0; n < size(k - 1); ++n) {
      if (from[first[k - 1] + n] < 0) continue;
      const Band to = lines.From(lowest[k - 1] + static_cast<double>(n), b - a);
      if (!(to.Low <= to.High)) continue;
      const int low = static_cast<int>(std::max(std::ceil(to.Low) - lowest[k], 0.0));
      const int high = static_cast<int>(
          std::min(std::floor(to.High) - lowest[k], static_cast<double>(size(k)) - 1));
      if (low <= high) ranges.push_back({low, high, n});
    }
    // Ties in order of n, as they came: std::sort alone leaves their order to
    // the standard library, which the page's build does not share. Most often
    // they came in order already.
    const auto before = [](const Range& x, const Range& y) {
      return x.First < y.First || (x.First == y.First && x.From < y.From);
    };
    if (!std::is_sorted(ranges.begin(), ranges.end(), before)) {
      std::sort(ranges.begin(), ranges.end(), before);
    }
    int filled = -1;
    for (const Range& r : ranges) {
      for (int v = std::max(r.First, filled + 1); v <= r.Last; ++v) from[first[k] + v] = r.From;
      filled = std::max(filled, r.Last);
    }
    // A break that no value reaches ends every way.
    if (filled < 0) return {};
  }
  // The last value in the middle of those reached, then back along its way.
  std::vector<int> reached;
  for (int n = 0; n < size(count - 1); ++n) {
    if (from[first[count - 1] + n] >= 0) reached.push_back(n);
  }
  if (reached.empty()) return {};
  std::vector<int> values(count);
  int n = reached[reached.size() / 2];
  for (std::size_t k = count; k-- > 0;) {
    values[k] = lowest[k] + n;
    n = from[first[k] + n];
  }
  return values;
}

// How many bounds a step of a search tries at once, on the threads there are:
// as many whatever the threads, so that the result is the same.
constexpr unsigned Tries = 3;
using TriedBounds = std::array<double, Tries>;

// Runs work(i) for every i in [0, count), each about `microseconds` of work,
// on the team, or on this thread without one, and passes on the first failure.
void ForEach(WorkTeam* team, std::size_t count, std::size_t microseconds,
             const std::function<void(std::size_t)>& work) {
  if (!team) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  team->Run(count, microseconds, work);
}

// The index of the first of the bounds (ascending) for which `fits` holds, or
// Tries.
template <typename Fits>
unsigned FirstFit(const TriedBounds& bound, WorkTeam* team, const Fits& fits) {
  // Alone, the first bound that fits ends the step: what the wider ones give
  // is never asked.
  if (!team) {
    unsigned k = 0;
    while (k < Tries && !fits(bound[k])) ++k;
    return k;
  }
  std::array<char, Tries> fit{};
  // A search for breaks takes about a millisecond.
  ForEach(team, Tries, 1000, [&](std::size_t k) { fit[k] = fits(bound[k]); });
  unsigned k = 0;
  while (k < Tries && !fit[k]) ++k;
  return k;
}

// The smallest bound (minutes) above `low` for which `fits` holds, to within
// `resolution`: low + width, low + 2 width, low + 4 width ... until one fits,
// then evenly between it and the last that did not.
template <typename Fits>
double SmallestBound(double low, double width, double resolution, WorkTeam* team,
                     const Fits& fits) {
  TriedBounds bound{};
  double high = 0;
  while (high == 0) {
    // Past the lines' own reach a larger bound lets no more lines through:
    // what does not fit there never will.
    if (!(low < NoBound)) return Infinity;
    for (unsigned k = 0; k < Tries; ++k) bound[k] = low + width * (1 << k);
    const unsigned k = FirstFit(bound, team, fits);
    if (k < Tries) high = bound[k];
    if (k > 0) low = bound[k - 1];
    width *= 1 << Tries;
  }
  if (std::isinf(high)) return high;
  while (high - low > resolution) {
    for (unsigned k = 0; k < Tries; ++k) bound[k] = low + (high - low) * (k + 1) / (Tries + 1);
    const unsigned k = FirstFit(bound, team, fits);
    if (k < Tries) high = bound[k];
    if (k > 0) low = bound[k - 1];
  }
  return high;
}

// The values of column j at the breaks for its smallest bound (as
// SmallestBound finds it from 0 in steps that start at `step`).
std::vector<int> BestColumnValues(const Spreads& spreads, int j, const std::vector<int>& breaks,
                                  double step) {
  // The values of the narrowest bound that fitted are those of the one found.
  std::vector<int> values;
  double fitted = Infinity;
  const double own = SmallestBound(0, step, ValuesResolution, nullptr, [&](double b) {
    std::vector<int> found = ColumnValues(spreads, j, breaks, b);
    if (found.empty()) return false;
    if (b < fitted) values = std::move(found), fitted = b;
    return true;
  });
  if (own != fitted) values = ColumnValues(spreads, j, breaks, own);
  if (values.empty()) throw std::logic_error("the sun pieces found no values for a time");
  return values;
}

// A bound below which no pieces read the times of sunrise and sunset (or the
// twilight times) right in every year: the spread of each over the years about
// the nearest whole minute.
double LeastBound(const Spreads& spreads, bool riseSet) {
  double least = 0;
  for (const auto& row : spreads) {
    for (int j = 0; j < Times; ++j) {
      const Spread& s = row[j];
      if (IsRiseSet(j) != riseSet || s.SeenLow > s.SeenHigh) continue;
      const double middle = std::round(0.5 * (s.SeenLow + s.SeenHigh));
      least = std::max({least, s.SeenHigh - middle, middle - s.SeenLow});
    }
  }
  return least;
}

}  // namespace

int ReadRows(int marchYear) { return std::chrono::year{marchYear + 1}.is_leap() ? 366 : 365; }

SegmentTable FitSunPieces(const std::vector<SunYearTable>& years, unsigned threads) {
  WorkTeam team(RunThreads(threads));
  return FitSunPieces(years, team);
}

SegmentTable FitSunPieces(const std::vector<SunYearTable>& years, WorkTeam& team) {
  if (years.empty()) throw std::invalid_argument("the sun pieces need the times of a year");
  const Spreads spreads = SpreadsOf(years);
  WorkTeam* const tries = team.Size() > 1 ? &team : nullptr;
  FittedSearches searches(spreads);

  // Sunrise and sunset first, then the twilight times as close as the
  // breaks that serve sunrise and sunset allow.
  const double riseSetFits =
      SmallestBound(LeastBound(spreads, true), 0.25, RiseSetResolution, tries, [&](double b) {
        return searches.Fit({b, Infinity});
      });
  double riseSet = riseSetFits + RiseSetGiven;
  const auto twilightFor = [&](double riseSetBound) {
    return SmallestBound(LeastBound(spreads, false), 0.5, TwilightResolution, tries, [&](double b) {
      return searches.Fit({riseSetBound, b});
    });
  };
  double twilight = twilightFor(riseSet);
  // The search for breaks prunes its paths, so a wider bound is not sure to
  // find breaks where a narrower one did: where no twilight bound serves
  // sunrise and sunset with what they gave up, they give up nothing, and
  // twilight times that still find no bound (Infinity) take no part in the
  // breaks.
  if (std::isinf(twilight) && !searches.Fit({riseSet, Infinity})) {
    riseSet = riseSetFits;
    twilight = twilightFor(riseSet);
  }
  const Bounds bounds{riseSet, twilight};
  const std::vector<int> breaks = searches.Breaks(bounds);

  SegmentTable pieces;
  pieces.Rows.assign(breaks.size(), SegmentRow{});
  pieces.SegmentCount = CheckedInt16(static_cast<long long>(breaks.size()) - 1, "SegmentCount");
  for (std::size_t k = 1; k < breaks.size(); ++k) {
    pieces.Rows[k][0] = CheckedInt16(breaks[k] - breaks[k - 1], "piece length");
  }
  // With the breaks fixed every column is its own problem.
  std::vector<std::vector<int>> values(Times);
  ForEach(&team, Times, 300, [&](std::size_t j) {
    // Whole minutes at the breaks cost at most half a minute more.
    const int column = static_cast<int>(j);
    values[j] = BestColumnValues(spreads, column, breaks, (bounds.Of(column) + 0.5) / 4);
  });
  for (int j = 0; j < Times; ++j) {
    for (std::size_t k = 0; k < breaks.size(); ++k) {
      const int change = k == 0 ? values[j][0] : values[j][k] - values[j][k - 1];
      pieces.Rows[k][j + 1] = FileValue(change, "sun", SunFirstDayNumber + breaks[k],
                                        k == 0 ? "first line's time" : "change over a piece");
    }
  }
  return pieces;
}

std::array<double, SunTableColumns> ReadDifferences(const SegmentTable& pieces,
                                                    const std::vector<SunYearTable>& years) {
  // A file of the block alone, read by the device's own reader.
  DecodedDataFile alone;
  alone.Sun = pieces;
  const std::string bytes = EncodeDataFile(alone);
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
