#include "app/plot/plot.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/day_sources.h"
#include "app/device_day.h"
#include "app/settings_text.h"
#include "astronom/observer.h"
#include "astronom/riseset.h"
#include "calendar/daynumber.h"
#include "datafile/datafile.h"
#include "datafile/decode.h"
#include "datafile/file_writer.h"
#include "datafile/meanings.h"
#include "datafile/read_file.h"
#include "datafile/segments.h"
#include "datafile/sun_block.h"
#include "datafile/sun_columns.h"
#include "reader/tavren_reader.h"

namespace tavren {

namespace {

using namespace std::chrono;

struct PlotDay {
  year_month_day Date;
  std::optional<std::array<int, TAVREN_SUN_TIMES>> Device;  // standard-time minutes
  std::array<std::optional<double>, TAVREN_SUN_TIMES> Exact;
  int MarchDay = -1;  // the sun block's day the device reads for the date
  bool Summer = false;
  std::optional<int> MoonRise, MoonSet;  // on the date only
};

std::vector<PlotDay> PlotDays(const tavren_file& file, const DaySource& exact) {
  const int first = file.start[TAVREN_START_FIRST_DAY];
  const int count = PictureDayCount(file);
  std::vector<PlotDay> days;
  tavren_line_hint moonHint{};
  for (int i = 0; i < count; ++i) {
    PlotDay day;
    day.Date = DateOfDay(first + i);
    const tavren_date d = tavren_date_of_day(first + i);
    tavren_sun sun;
    if (tavren_sun_times(&file, d, &sun) == TAVREN_OK) {
      day.Device.emplace();
      std::copy(std::begin(sun.minutes), std::end(sun.minutes), day.Device->begin());
      day.MarchDay = sun.march_day;
    }
    tavren_dst dst;
    day.Summer = tavren_dst_at(&file, d, 12 * 60, &dst) == TAVREN_OK && dst.in_force;
    tavren_moon moon;
    if (tavren_moon_times_from(&file, d, &moon, &moonHint) == TAVREN_OK) {
      if (moon.rise_day == 0) day.MoonRise = moon.rise;
      if (moon.set_day == 0) day.MoonSet = moon.set;
    }
    const DayEvents events = exact.Sun(day.Date);
    for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
      const SunColumnTime e = SunColumnOf(events, j + 1);
      if (e.Outcome == RiseSetOutcome::Settled) day.Exact[j] = 60 * e.Hours;
    }
    days.push_back(day);
  }
  return days;
}

// The times as the clock shows them: what the device adds to each time it
// reads, added to the exact time beside it too, so that their difference stays.
void ToClock(std::vector<PlotDay>& days, const tavren_file& file) {
  const auto offset = [&file](const PlotDay& day, int minutes) {
    tavren_dst dst;
    return tavren_dst_at(&file, ReaderDate(day.Date), std::clamp(minutes, 0, MinutesPerDay - 1),
                         &dst) == TAVREN_OK
               ? dst.offset_minutes
               : 0;
  };
  for (PlotDay& day : days) {
    for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
      const std::optional<double> reference =
          day.Device ? std::optional<double>((*day.Device)[j]) : day.Exact[j];
      if (!reference) continue;
      const int add = offset(day, static_cast<int>(std::lround(*reference)));
      if (day.Device) (*day.Device)[j] += add;
      if (day.Exact[j]) *day.Exact[j] += add;
    }
    for (std::optional<int>* moon : {&day.MoonRise, &day.MoonSet}) {
      if (*moon) **moon += offset(day, **moon);
    }
  }
}

// The plot's days on which a piece of the sun block starts, as the device
// reads the block's one year in every year.
std::vector<bool> BreakDays(const std::vector<PlotDay>& days, const std::string& bytes) {
  std::vector<bool> breaks(days.size(), false);
  const DecodedDataFile decoded = DecodeDataFile(bytes);
  if (!decoded.Sun) return breaks;
  const std::vector<SunBreak> rows = SunBreaks(*decoded.Sun);
  std::vector<int> marchDays;
  for (const SunBreak& row : rows) marchDays.push_back(row.DayNumber - rows.front().DayNumber);
  for (std::size_t i = 0; i < days.size(); ++i) {
    breaks[i] = std::find(marchDays.begin(), marchDays.end(), days[i].MarchDay) != marchDays.end();
  }
  return breaks;
}

struct Color {
  double R, G, B;
};

// The darkest twilight to sunrise, then the midpoint; a morning column and its
// evening twin share a colour.
constexpr std::array<Color, 6> BandColors = {{{0.12, 0.12, 0.45},
                                              {0.22, 0.33, 0.75},
                                              {0.15, 0.58, 0.78},
                                              {0.93, 0.55, 0.08},
                                              {0.82, 0.12, 0.10},
                                              {0.35, 0.35, 0.35}}};
constexpr std::array<const char*, 6> BandNames = {
    "−18° (astronomical)", "−15°", "−12° (nautical)", "−6° (civil)", "sunrise, sunset", "midpoint"};
constexpr std::array<const char*, 5> DepthNames = {"−18°", "−15°", "−12°", "−6°", "−0.833°"};
constexpr Color MoonRiseColor{0.55, 0.15, 0.65}, MoonSetColor{0.20, 0.60, 0.30};
constexpr Color SummerColor{1.0, 0.80, 0.25};
constexpr Color ToleranceColor{0.55, 0.75, 0.55};
constexpr Color BreakColor{0.45, 0.45, 0.45};

int BandOf(int column) { return std::min(column, TAVREN_SUN_TIMES - 1 - column); }

void SetColor(cairo_t* cr, const Color& c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha);
}

// A text of the picture as an SVG element, so that it stays text: Cairo's SVG
// surface writes the outlines of its glyphs instead.
struct SvgText {
  double X, Y;  // the anchor on the baseline, in pixels
  double Size, Angle;
  double Anchor;  // 0 start, 0.5 middle, 1 end
  double R, G, B, A;
  std::string Text;
};

// Where the drawing goes: Cairo, and for an SVG the texts apart.
struct Canvas {
  cairo_t* Cr;
  std::vector<SvgText>* Texts;  // null: the texts are drawn by Cairo
};

// Draws `text` with its box's left (alignX 0), centre (0.5) or right (1) at
// x, and its top (alignY 0), middle or bottom at y.
void Text(const Canvas& c, double x, double y, const std::string& text, double alignX = 0,
          double alignY = 0) {
  cairo_t* cr = c.Cr;
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  const double baseX = x - alignX * e.x_advance, baseY = y - alignY * e.height - e.y_bearing;
  if (!c.Texts) {
    cairo_move_to(cr, baseX - (alignX == 0 ? e.x_bearing : 0), baseY);
    cairo_show_text(cr, text.c_str());
    return;
  }
  double ax = x, ay = baseY;
  cairo_user_to_device(cr, &ax, &ay);
  cairo_matrix_t font, user;
  cairo_get_font_matrix(cr, &font);
  cairo_get_matrix(cr, &user);
  double r = 0, g = 0, b = 0, a = 1;
  cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
  c.Texts->push_back({ax, ay, font.yy, std::atan2(user.yx, user.xx) * 180 / std::numbers::pi,
                      alignX, r, g, b, a, text});
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// The texts as elements at the end of the SVG document, over the drawing.
std::string WithTexts(std::string svg, const std::vector<SvgText>& texts) {
  const std::size_t end = svg.rfind("</svg>");
  if (end == std::string::npos) throw std::runtime_error("the SVG surface wrote no document");
  std::string elements = "<g font-family=\"sans-serif\">\n";
  char number[64];
  const auto fixed = [&number](double v) {
    std::snprintf(number, sizeof number, "%.2f", v);
    return std::string(number);
  };
  for (const SvgText& t : texts) {
    const char* anchor = t.Anchor >= 0.75 ? "end" : t.Anchor >= 0.25 ? "middle" : "start";
    elements += "<text x=\"" + fixed(t.X) + "\" y=\"" + fixed(t.Y) + "\" font-size=\"" +
                fixed(t.Size) + "\" text-anchor=\"" + anchor + "\" fill=\"rgb(" +
                std::to_string(std::lround(255 * t.R)) + "," +
                std::to_string(std::lround(255 * t.G)) + "," +
                std::to_string(std::lround(255 * t.B)) + ")\"";
    if (t.A < 1) elements += " fill-opacity=\"" + fixed(t.A) + "\"";
    if (std::abs(t.Angle) > 0.01) {
      elements +=
          " transform=\"rotate(" + fixed(t.Angle) + " " + fixed(t.X) + " " + fixed(t.Y) + ")\"";
    }
    elements += ">" + Escaped(t.Text) + "</text>\n";
  }
  elements += "</g>\n";
  svg.insert(end, elements);
  return svg;
}

// Maps days and values of one panel to pixels.
struct Frame {
  PlotBox Box;
  int Days;
  double Low, High;  // the values at the panel's top and bottom
  double X(double day) const { return Box.Left + (Box.Right - Box.Left) * day / Days; }
  double Y(double value) const {
    return Box.Top + (Box.Bottom - Box.Top) * (value - Low) / (High - Low);
  }
};

std::string MonthLabel(year_month_day d) {
  static constexpr std::array<const char*, 12> names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return names[static_cast<unsigned>(d.month()) - 1];
}

std::string ShortDate(year_month_day d) {
  return std::to_string(unsigned(d.day())) + " " + MonthLabel(d);
}

void Stroke(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

// Draws one value a day as a line, broken where there is none.
template <typename ValueOf>
void DayLine(cairo_t* cr, const Frame& f, std::size_t days, ValueOf value) {
  bool drawing = false;
  for (std::size_t i = 0; i < days; ++i) {
    const std::optional<double> v = value(i);
    if (!v) {
      drawing = false;
      continue;
    }
    if (drawing) {
      cairo_line_to(cr, f.X(i + 0.5), f.Y(*v));
    } else {
      cairo_move_to(cr, f.X(i + 0.5), f.Y(*v));
    }
    drawing = true;
  }
  cairo_stroke(cr);
}

void ShadeSummer(cairo_t* cr, const Frame& f, const std::vector<PlotDay>& days) {
  SetColor(cr, SummerColor, 0.28);
  for (std::size_t i = 0; i < days.size();) {
    if (!days[i].Summer) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < days.size() && days[j].Summer) ++j;
    cairo_rectangle(cr, f.X(i), f.Box.Top, f.X(j) - f.X(i), f.Box.Bottom - f.Box.Top);
    cairo_fill(cr);
    i = j;
  }
}

void MonthGrid(cairo_t* cr, const Frame& f, const std::vector<PlotDay>& days) {
  cairo_set_line_width(cr, 1);
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (days[i].Date.day() != day{1} && i != 0) continue;
    cairo_set_source_rgba(cr, 0, 0, 0, days[i].Date.month() == January ? 0.3 : 0.10);
    Stroke(cr, f.X(i), f.Box.Top, f.X(i), f.Box.Bottom);
  }
}

void BreakLines(cairo_t* cr, const Frame& f, const std::vector<bool>& breaks, double scale) {
  const double dots[] = {1.5 * scale, 3 * scale};
  cairo_set_dash(cr, dots, 2, 0);
  cairo_set_line_width(cr, 1);
  SetColor(cr, BreakColor, 0.8);
  for (std::size_t i = 0; i < breaks.size(); ++i) {
    if (breaks[i]) Stroke(cr, f.X(i), f.Box.Top, f.X(i), f.Box.Bottom);
  }
  cairo_set_dash(cr, nullptr, 0, 0);
}

void Border(cairo_t* cr, const PlotBox& b) {
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
  cairo_stroke(cr);
}

void Clip(cairo_t* cr, const PlotBox& b) {
  cairo_save(cr);
  cairo_rectangle(cr, b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
  cairo_clip(cr);
}

// A run of days on which the Sun does not reach a depth in the morning (and
// evening) while the device reads a time all the same.
struct Unreached {
  int Band;
  std::size_t First, Last;
  int Reads;  // what the device reads on most of the days, minutes
};

std::vector<Unreached> UnreachedRuns(const std::vector<PlotDay>& days) {
  std::vector<Unreached> runs;
  for (int band = 0; band < 5; ++band) {
    const int evening = TAVREN_SUN_TIMES - 1 - band;
    const auto missing = [&](std::size_t i) {
      return days[i].Device && (!days[i].Exact[band] || !days[i].Exact[evening]);
    };
    for (std::size_t i = 0; i < days.size();) {
      if (!missing(i)) {
        ++i;
        continue;
      }
      Unreached run{band, i, i, 0};
      // The pieces ramp down to the time they hold and back: the median is
      // the time they hold.
      std::vector<int> reads;
      for (; i < days.size() && missing(i); ++i) {
        run.Last = i;
        for (const int j : {band, evening}) {
          if (!days[i].Exact[j]) reads.push_back((*days[i].Device)[j]);
        }
      }
      std::nth_element(reads.begin(), reads.begin() + reads.size() / 2, reads.end());
      run.Reads = reads[reads.size() / 2];
      runs.push_back(run);
    }
  }
  return runs;
}

// The differences' scale: the tolerance band and most of the values in view,
// the rare hours-long misses of a twilight that starts or stops cut off.
double DifferenceLimit(const std::vector<PlotDay>& days, int tolerance, double& step) {
  std::vector<double> sizes;
  for (const PlotDay& d : days) {
    if (!d.Device) continue;
    for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
      if (d.Exact[j]) sizes.push_back(std::abs((*d.Device)[j] - *d.Exact[j]));
    }
  }
  double limit = tolerance + 1;
  if (!sizes.empty()) {
    const std::size_t at = sizes.size() * 99 / 100;
    std::nth_element(sizes.begin(), sizes.begin() + at, sizes.end());
    limit = std::max(limit, std::min(30.0, std::ceil(sizes[at])));
  }
  step = limit <= 4 ? 1 : limit <= 10 ? 2 : limit <= 20 ? 5 : 10;
  return std::ceil(limit / step) * step;
}

struct DrawInput {
  const std::vector<PlotDay>& Days;
  const std::vector<bool>& Breaks;
  Place Where;
  std::optional<int> Tolerance;  // of the fit for the place, when the file has a sun block
  bool HasMoon;
};

void Draw(const Canvas& canvas, const DrawInput& in, const PlotRequest& request, Int16 zone) {
  cairo_t* cr = canvas.Cr;
  const std::vector<PlotDay>& days = in.Days;
  const bool hasSun = in.Tolerance.has_value();
  const PlotLayout layout = LayoutOf(request.Width, request.Height);
  const double font = layout.Font;
  const double scale = font / 13;
  const int count = static_cast<int>(days.size());
  const Frame times{layout.Times, count, 0, MinutesPerDay};
  double step = 1;
  const double limit = hasSun ? DifferenceLimit(days, *in.Tolerance, step) : 5;
  const Frame difference{layout.Difference, count, limit, -limit};
  const Frame moon{layout.Moon, count, 0, MinutesPerDay};
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, font);

  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  for (const Frame* f : {&times, &difference, &moon}) {
    ShadeSummer(cr, *f, days);
    MonthGrid(cr, *f, days);
  }
  // Hours: every two in the times, every six in the Moon's panel.
  cairo_set_line_width(cr, 1);
  for (int hour = 0; hour <= 24; hour += 2) {
    cairo_set_source_rgba(cr, 0, 0, 0, hour % 6 == 0 ? 0.22 : 0.10);
    Stroke(cr, times.Box.Left, times.Y(hour * 60), times.Box.Right, times.Y(hour * 60));
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    Text(canvas, times.Box.Left - 0.5 * font, times.Y(hour * 60), ClockText(hour, 0), 1, 0.5);
  }
  for (int hour = 0; hour <= 24; hour += 6) {
    cairo_set_source_rgba(cr, 0, 0, 0, hour % 12 == 0 ? 0.22 : 0.10);
    Stroke(cr, moon.Box.Left, moon.Y(hour * 60), moon.Box.Right, moon.Y(hour * 60));
    if (hour % 12 != 0) continue;
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    Text(canvas, moon.Box.Left - 0.5 * font, moon.Y(hour * 60), ClockText(hour, 0), 1, 0.5);
  }
  // Minutes of difference, and the tolerance band around none.
  if (hasSun) {
    SetColor(cr, ToleranceColor, 0.35);
    cairo_rectangle(cr, difference.Box.Left, difference.Y(*in.Tolerance),
                    difference.Box.Right - difference.Box.Left,
                    difference.Y(-*in.Tolerance) - difference.Y(*in.Tolerance));
    cairo_fill(cr);
  }
  for (double m = -limit; m <= limit + 1e-9; m += step) {
    cairo_set_source_rgba(cr, 0, 0, 0, m == 0 ? 0.45 : 0.10);
    Stroke(cr, difference.Box.Left, difference.Y(m), difference.Box.Right, difference.Y(m));
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    const int whole = static_cast<int>(m);
    Text(canvas, difference.Box.Left - 0.5 * font, difference.Y(m),
         (whole > 0   ? "+"
          : whole < 0 ? "−"
                      : "") +
             std::to_string(std::abs(whole)),
         1, 0.5);
  }
  for (const Frame* f : {&times, &difference}) BreakLines(cr, *f, in.Breaks, scale);

  // Months and years under the last panel.
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (days[i].Date.day() != day{1}) continue;
    const double mid = moon.X(i + 15.0);
    if (mid < moon.Box.Right) {
      Text(canvas, mid, moon.Box.Bottom + 0.5 * font, MonthLabel(days[i].Date), 0.5, 0);
    }
    if (days[i].Date.month() == January) {
      Text(canvas, moon.X(i), moon.Box.Bottom + 1.9 * font,
           std::to_string(int(days[i].Date.year())), 0.5, 0);
    }
  }

  // Exact daily curves: thin, broken where the event does not happen.
  Clip(cr, times.Box);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
    SetColor(cr, BandColors[BandOf(j)]);
    cairo_set_line_width(cr, 1.2 * scale);
    DayLine(cr, times, days.size(), [&](std::size_t i) { return days[i].Exact[j]; });
  }
  // The device's pieces: thick and dashed over them.
  const double dash[] = {7 * scale, 4 * scale};
  if (hasSun) {
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 2.6 * scale);
    for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
      SetColor(cr, BandColors[BandOf(j)], 0.85);
      DayLine(cr, times, days.size(), [&](std::size_t i) -> std::optional<double> {
        if (!days[i].Device) return std::nullopt;
        return (*days[i].Device)[j];
      });
    }
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  // Where a depth is not reached: what the device reads instead, labelled
  // below the flat line it draws there, deeper depths first.
  cairo_set_font_size(cr, 0.85 * font);
  std::vector<double> labelRows;
  for (const Unreached& run : UnreachedRuns(days)) {
    const std::string label = std::string(DepthNames[run.Band]) + " not reached " +
                              ShortDate(days[run.First].Date) + " – " +
                              ShortDate(days[run.Last].Date) + ": the device reads " +
                              ClockText(run.Reads / 60, run.Reads % 60);
    double y = times.Y(run.Reads) + 0.5 * font;
    for (const double row : labelRows) y = std::max(y, row);
    labelRows.push_back(y + 1.25 * font);
    cairo_text_extents_t e;
    cairo_text_extents(cr, label.c_str(), &e);
    const double x0 = times.X(run.First), x1 = times.X(run.Last + 1.0);
    const double x = std::clamp((x0 + x1) / 2, times.Box.Left + e.x_advance / 2 + 2,
                                times.Box.Right - e.x_advance / 2 - 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_rectangle(cr, x - e.x_advance / 2 - 2, y - 0.1 * font, e.x_advance + 4, 1.15 * font);
    cairo_fill(cr);
    SetColor(cr, BandColors[run.Band]);
    cairo_set_line_width(cr, 1.5 * scale);
    Stroke(cr, x0, y - 0.1 * font, x1, y - 0.1 * font);
    Text(canvas, x, y, label, 0.5, 0);
  }
  cairo_set_font_size(cr, font);
  cairo_restore(cr);

  // Device less exact: morning events solid, evening ones dashed.
  Clip(cr, difference.Box);
  if (hasSun) {
    const double evening[] = {4 * scale, 3 * scale};
    cairo_set_line_width(cr, 1.2 * scale);
    for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
      SetColor(cr, BandColors[BandOf(j)], 0.9);
      if (j > TAVREN_MIDPOINT) cairo_set_dash(cr, evening, 2, 0);
      DayLine(cr, difference, days.size(), [&](std::size_t i) -> std::optional<double> {
        if (!days[i].Device || !days[i].Exact[j]) return std::nullopt;
        return (*days[i].Device)[j] - *days[i].Exact[j];
      });
      cairo_set_dash(cr, nullptr, 0, 0);
    }
  } else {
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    Text(canvas, (difference.Box.Left + difference.Box.Right) / 2,
         (difference.Box.Top + difference.Box.Bottom) / 2, "no sun block in the file", 0.5, 0.5);
  }
  cairo_restore(cr);

  // The Moon: a dot a day for its rise and its set.
  Clip(cr, moon.Box);
  const double dot = std::max(1.2, 1.8 * scale);
  for (std::size_t i = 0; i < days.size(); ++i) {
    for (const auto& [value, color] :
         {std::pair{days[i].MoonRise, MoonRiseColor}, std::pair{days[i].MoonSet, MoonSetColor}}) {
      if (!value) continue;
      SetColor(cr, color);
      cairo_arc(cr, moon.X(i + 0.5), moon.Y(*value), dot, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
    }
  }
  if (!in.HasMoon) {
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    Text(canvas, (moon.Box.Left + moon.Box.Right) / 2, (moon.Box.Top + moon.Box.Bottom) / 2,
         "no Moon times in the file", 0.5, 0.5);
  }
  cairo_restore(cr);

  for (const PlotBox* b : {&layout.Times, &layout.Difference, &layout.Moon}) Border(cr, *b);

  // Title and axis names.
  cairo_set_source_rgb(cr, 0, 0, 0);
  const std::string title =
      "What the device reads from " + std::filesystem::path(request.File).filename().string() +
      ": " + PlaceText(in.Where.Latitude, 'N', 'S') + ", " +
      PlaceText(in.Where.Longitude, 'E', 'W') + ", zone " + ZoneText(zone) + " h, from " +
      IsoDate(days.front().Date) + " to " + IsoDate(days.back().Date) + "; exact times by the " +
      request.Method + " method";
  // As large as the text beside the plot, smaller where it would not fit the width.
  cairo_set_font_size(cr, font * 1.25);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, title.c_str(), &extents);
  const double room = request.Width - layout.Times.Left - font;
  if (extents.x_advance > room) cairo_set_font_size(cr, font * 1.25 * room / extents.x_advance);
  Text(canvas, layout.Times.Left, 1.1 * font, title);
  cairo_set_font_size(cr, font);
  const auto axisName = [&](const PlotBox& b, const std::string& name) {
    cairo_save(cr);
    cairo_translate(cr, 1.2 * font, (b.Top + b.Bottom) / 2);
    cairo_rotate(cr, -std::numbers::pi / 2);
    Text(canvas, 0, 0, name, 0.5, 0.5);
    cairo_restore(cr);
  };
  const std::string timeName = request.Clock ? "clock time, summer hour added"
                                             : "local standard time (UT " + ZoneText(zone) + " h)";
  axisName(layout.Times, timeName);
  axisName(layout.Difference, "device − exact, min");
  axisName(layout.Moon, "Moon");

  // Legend.
  double x = layout.LegendLeft, y = layout.Times.Top;
  const double line = 1.55 * font, sample = 2.6 * font;
  const auto entry = [&](const std::string& text) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    Text(canvas, x + sample + 0.6 * font, y, text, 0, 0.5);
    y += line;
  };
  cairo_set_source_rgb(cr, 0, 0, 0);
  Text(canvas, x, y, "Sun, by altitude", 0, 0.5);
  y += line;
  for (std::size_t b = 0; b < BandColors.size(); ++b) {
    SetColor(cr, BandColors[b]);
    cairo_rectangle(cr, x, y - 0.35 * font, sample, 0.7 * font);
    cairo_fill(cr);
    entry(BandNames[b]);
  }
  y += 0.5 * line;
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_set_line_width(cr, 1.2 * scale);
  Stroke(cr, x, y, x + sample, y);
  entry("exact, each day");
  cairo_set_line_width(cr, 2.6 * scale);
  cairo_set_dash(cr, dash, 2, 0);
  Stroke(cr, x, y, x + sample, y);
  cairo_set_dash(cr, nullptr, 0, 0);
  entry(hasSun ? "device: sun pieces" : "device: no sun block");
  cairo_save(cr);
  const double dots[] = {1.5 * scale, 3 * scale};
  cairo_set_dash(cr, dots, 2, 0);
  cairo_set_line_width(cr, 1);
  SetColor(cr, BreakColor, 0.8);
  Stroke(cr, x + sample / 2, y - 0.5 * font, x + sample / 2, y + 0.5 * font);
  cairo_restore(cr);
  entry("a piece starts");
  if (hasSun) {
    y += 0.5 * line;
    SetColor(cr, ToleranceColor, 0.5);
    cairo_rectangle(cr, x, y - 0.5 * font, sample, font);
    cairo_fill(cr);
    entry("fit tolerance ±" + std::to_string(*in.Tolerance) + " min");
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1.2 * scale);
    Stroke(cr, x, y, x + sample, y);
    entry("morning");
    const double evening[] = {4 * scale, 3 * scale};
    cairo_set_dash(cr, evening, 2, 0);
    Stroke(cr, x, y, x + sample, y);
    cairo_set_dash(cr, nullptr, 0, 0);
    entry("evening");
  }
  y = std::max(y + 0.5 * line, layout.Moon.Top);
  for (const auto& [color, name] :
       {std::pair{MoonRiseColor, "moonrise"}, std::pair{MoonSetColor, "moonset"}}) {
    SetColor(cr, color);
    cairo_arc(cr, x + sample / 2, y, dot * 1.4, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    entry(name);
  }
  SetColor(cr, SummerColor, 0.5);
  cairo_rectangle(cr, x, y - 0.5 * font, sample, font);
  cairo_fill(cr);
  entry("summer time");
}

struct SurfaceCloser {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextCloser {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Cairo's writer of a picture's bytes into a string; nothing may be thrown
// through Cairo's C code.
cairo_status_t AppendTo(void* bytes, const unsigned char* data, unsigned int length) noexcept {
  try {
    static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  } catch (...) {
    return CAIRO_STATUS_NO_MEMORY;
  }
}

void Check(cairo_status_t status, const std::string& what) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(what + ": " + cairo_status_to_string(status));
  }
}

}  // namespace

PlotLayout LayoutOf(int width, int height) {
  const double w = width, h = height;
  const double scale = std::min(w / 1200, h / 800);
  PlotLayout l;
  l.Font = std::max(9.0, 13 * scale);
  const double font = l.Font;
  const double legendWidth = std::min(std::max(150.0, 230 * scale), 0.3 * w);
  const double left = 5.5 * font, right = w - legendWidth - 1.5 * font;
  const double top = 2.6 * font, bottom = h - 3.6 * font, gap = 0.9 * font;
  // Most room for the times; the differences need enough for their band to
  // read, the Moon's dots little.
  const double room = bottom - top - 2 * gap;
  l.Times = {left, top, right, top + 0.58 * room};
  l.Difference = {left, l.Times.Bottom + gap, right, l.Times.Bottom + gap + 0.27 * room};
  l.Moon = {left, l.Difference.Bottom + gap, right, bottom};
  l.LegendLeft = right + 1.5 * font;
  return l;
}

std::string WritePlot(const PlotRequest& request) {
  const CheckedPlotRequest checked = CheckPlotRequest(request);
  const PlotFormat format = checked.Format;
  const Place place = checked.Place;
  const std::string bytes = ReadDataFile(request.File);
  tavren_file file;
  const tavren_status status = tavren_parse(bytes.data(), bytes.size(), &file);
  if (status != TAVREN_OK) {
    throw std::runtime_error(request.File + ":" + std::to_string(file.error_line) + ": " +
                             tavren_status_text(status));
  }
  const int zoneMinutes = file.start[TAVREN_START_ZONE];
  if (zoneMinutes % 60 != 0) {
    throw std::runtime_error(request.File + ": the zone of " + std::to_string(zoneMinutes) +
                             " minutes is not whole hours");
  }
  const Int16 zone = static_cast<Int16>(zoneMinutes / 60);
  // Refused before the drawing, as the data file's output is: a folder, a
  // device, a link that leads nowhere, a folder missing or not writable.
  try {
    CheckReplaceable(request.Output);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("--output: " + std::string(e.what()));
  }
  const int first = file.start[TAVREN_START_FIRST_DAY];
  const std::unique_ptr<DaySource> exact =
      ViewDaySource(ParseMethod(request.Method), ShownPlace{place, zone},
                    DateOfDay(first), DateOfDay(first + PictureDayCount(file) - 1));
  std::vector<PlotDay> days = PlotDays(file, *exact);
  if (request.Clock) ToClock(days, file);
  const std::vector<bool> breaks = BreakDays(days, bytes);
  std::optional<int> tolerance;
  if (file.blocks[TAVREN_BLOCK_SUN].present) {
    // The tolerance the run's fit needed for this place and zone.
    GenerationSettings settings;
    settings.Place = place;
    settings.ZoneHours = zone;
    DataFile scratch = DataFile::InMemory();
    tolerance = WriteSunBlock(scratch, settings).ToleranceMinutes;
  }
  const DrawInput input{days, breaks, place, tolerance, file.blocks[TAVREN_BLOCK_MOON].lines > 0};

  // Drawn in memory and written whole as the data file is, so that a failed
  // or killed run leaves an earlier picture as it was.
  std::string picture;
  std::vector<SvgText> texts;
  {
    std::unique_ptr<cairo_surface_t, SurfaceCloser> surface(
        format == PlotFormat::Png
            ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, request.Width, request.Height)
            : cairo_svg_surface_create_for_stream(AppendTo, &picture, request.Width,
                                                  request.Height));
    Check(cairo_surface_status(surface.get()), "cannot create " + request.Output);
    if (format == PlotFormat::Svg) {
      cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    }
    {
      std::unique_ptr<cairo_t, ContextCloser> cr(cairo_create(surface.get()));
      Draw({cr.get(), format == PlotFormat::Svg ? &texts : nullptr}, input, request, zone);
      Check(cairo_status(cr.get()), "cannot draw " + request.Output);
    }
    if (format == PlotFormat::Png) {
      Check(cairo_surface_write_to_png_stream(surface.get(), AppendTo, &picture),
            "cannot write " + request.Output);
    }
    cairo_surface_finish(surface.get());
    Check(cairo_surface_status(surface.get()), "cannot write " + request.Output);
  }
  if (format == PlotFormat::Svg) picture = WithTexts(std::move(picture), texts);
  try {
    ReplaceFile(request.Output, picture);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("--output: " + std::string(e.what()));
  }
  // Cairo and fontconfig keep their font caches until told; freed here so
  // that a leak checker sees only what the drawing itself leaves.
  cairo_debug_reset_static_data();
  FcFini();
  return "wrote " + request.Output + ": " + std::to_string(request.Width) + " x " +
         std::to_string(request.Height) + " pixels, " + std::to_string(days.size()) +
         " days from " + IsoDate(days.front().Date) + "\n";
}

}  // namespace tavren
