/*
 * Draws what a data file makes the device read, day by day, beside exactly computed times, and
 * writes the picture as PNG or SVG. WritePlot drives the run: the checked request and the parsed
 * file become one PlotDay per day, optionally shifted to clock time, and Draw paints them panel by
 * panel on a Cairo context. The panels share their horizontal day scale and differ in the vertical
 * one, which Frame maps to pixels. For an SVG the texts are measured by Cairo but collected apart,
 * and are put into the finished document as elements. The Cairo objects must be gone before the
 * font caches are freed at the end.
 */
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
#include "app/generation.h"
#include "app/picture_scale.h"
#include "app/settings_text.h"
#include "app/text_table.h"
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

// One plotted day. Times are minutes from midnight, in standard time until ToClock shifts them.
// Device is empty when the reader gives no sun times for the date, while an element of Exact is
// empty when that one event does not settle, so a day can have either without the other.
struct PlotDay {
  year_month_day Date;
  std::optional<std::array<int, TAVREN_SUN_TIMES>> Device;  // standard-time minutes
  std::array<std::optional<double>, TAVREN_SUN_TIMES> Exact;
  // Stays at -1 on days for which the device reads no sun times, so such a day matches no piece
  // start counted from the first piece.
  int MarchDay = -1;  // the sun block's day the device reads for the date
  bool Summer = false;
  std::optional<int> MoonRise, MoonSet;  // on the date only
};

// Reads the days in date order, one entry a day from the file's first, so an index into the result
// is also the day's horizontal position in the picture. The device's values come from the reader,
// the exact ones from the day source.
std::vector<PlotDay> PlotDays(const tavren_file& file, const DaySource& exact) {
  const int first = file.start[TAVREN_START_FIRST_DAY];
  const int count = PictureDayCount(file);
  std::vector<PlotDay> days;
  // Handed from one day's Moon lookup to the next, which is why it lives outside the loop.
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
    // Summer time is asked for at noon, so a day on which the clocks change in the night counts by
    // the state it has at midday.
    day.Summer = tavren_dst_at(&file, d, 12 * 60, &dst) == TAVREN_OK && dst.in_force;
    tavren_moon moon;
    if (tavren_moon_times_from(&file, d, &moon, &moonHint) == TAVREN_OK) {
      // The reader may answer with a rise or set that belongs to another day than the date; those
      // are left out, so that a dot is drawn on its own day.
      if (moon.rise_day == 0) day.MoonRise = moon.rise;
      if (moon.set_day == 0) day.MoonSet = moon.set;
    }
    const DayEvents events = exact.Sun(day.Date);
    for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
      // The day source counts its columns from 1 while the arrays here count from 0. Hours become
      // minutes, so 6.5 hours is kept as 390.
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
  // The minutes to add at a standard time of the day, or 0 when the reader gives no answer. Times
  // can lie outside the day, and the reader is asked at the nearest minute within it: -20 asks at
  // 0, and 1450 asks at 1439.
  const auto offset = [&file](const PlotDay& day, int minutes) {
    tavren_dst dst;
    return tavren_dst_at(&file, ReaderDate(day.Date), std::clamp(minutes, 0, MinutesPerDay - 1),
                         &dst) == TAVREN_OK
               ? dst.offset_minutes
               : 0;
  };
  for (PlotDay& day : days) {
    for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
      // The device's time decides which offset applies, and the exact time stands in where there
      // is none. Looking the two up separately could give them different offsets on the day of a
      // change, when they lie on either side of it, and the difference row would jump by the whole
      // summer hour.
      const std::optional<double> reference =
          day.Device ? std::optional<double>((*day.Device)[j]) : day.Exact[j];
      if (!reference) continue;
      const int add = offset(day, static_cast<int>(std::lround(*reference)));
      // Added in place, so a second pass over the same days would add the offset twice. Results
      // are not folded back into the day: 1410 plus 60 gives 1470, below the panel's last hour,
      // where the clip cuts it off.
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
  // Stays all false when the file has no sun block, which draws no break lines.
  std::vector<bool> breaks(days.size(), false);
  const DecodedDataFile decoded = DecodeDataFile(bytes);
  if (!decoded.Sun) return breaks;
  const std::vector<SunBreak> rows = SunBreaks(*decoded.Sun);
  std::vector<int> marchDays;
  // Piece starts are counted from the first piece, the same count as MarchDay: rows with day
  // numbers 100, 130 and 175 give 0, 30 and 75. The first row is read inside the loop, so an empty
  // list does no harm.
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
// In the order of BandColors, which the legend relies on when it walks both with one index.
// DepthNames below keeps that order too but stops before the midpoint.
constexpr std::array<TextEntry, 6> BandNames = {
    TAVREN_TEXT("Plot", "−18° (astronomical)"), TAVREN_TEXT("Plot", "−15°"),
    TAVREN_TEXT("Plot", "−12° (nautical)"),     TAVREN_TEXT("Plot", "−6° (civil)"),
    TAVREN_TEXT("Plot", "sunrise, sunset"),     TAVREN_TEXT("Plot", "midpoint")};
constexpr std::array<const char*, 5> DepthNames = {"−18°", "−15°", "−12°", "−6°", "−0.833°"};
constexpr Color MoonRiseColor{0.55, 0.15, 0.65}, MoonSetColor{0.20, 0.60, 0.30};
constexpr Color SummerColor{1.0, 0.80, 0.25};
constexpr Color ToleranceColor{0.55, 0.75, 0.55};
constexpr Color BreakColor{0.45, 0.45, 0.45};

// Folds the day's columns around the midpoint: the first and the last column both give 0, the
// second and the last but one give 1, and the midpoint itself gives the highest index, 5.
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
  // The extents are measured even when the text is only collected, since the vertical placing
  // needs them in both cases.
  cairo_t* cr = c.Cr;
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Cairo places text by its baseline, and y_bearing is negative for ink above it. With a bearing
  // of -9 and a height of 11, the baseline lies at y + 9 for alignY 0, at y + 3.5 for 0.5 and at y
  // - 2 for 1, which puts the ink's top, middle or bottom on y.
  const double baseX = x - alignX * e.x_advance, baseY = y - alignY * e.height - e.y_bearing;
  if (!c.Texts) {
    // Left-aligned text is moved by its bearing so that its ink, not its origin, begins at x.
    cairo_move_to(cr, baseX - (alignX == 0 ? e.x_bearing : 0), baseY);
    cairo_show_text(cr, text.c_str());
    return;
  }
  // For an SVG the unshifted x is kept, because the element's text-anchor does the horizontal
  // alignment with the width of the viewer's own font. Using baseX here would align the text
  // twice.
  double ax = x, ay = baseY;
  // The elements are written outside Cairo's transformations, so the position and the angle are
  // taken out of the current matrix now. For the axis names, turned by a quarter circle, the angle
  // comes out as -90.
  cairo_user_to_device(cr, &ax, &ay);
  cairo_matrix_t font, user;
  cairo_get_font_matrix(cr, &font);
  cairo_get_matrix(cr, &user);
  double r = 0, g = 0, b = 0, a = 1;
  cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a);
  c.Texts->push_back({ax, ay, font.yy, std::atan2(user.yx, user.xx) * 180 / std::numbers::pi,
                      alignX, r, g, b, a, text});
}

// Makes a text fit for the content of an XML element. It goes byte by byte, which leaves UTF-8
// intact, as no byte of a multi-byte character equals one of these four ASCII signs.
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
  // Searched from the end, as the closing tag of the document is the last one. Inserting before it
  // puts the texts after the drawing, and SVG paints later elements on top.
  const std::size_t end = svg.rfind("</svg>");
  if (end == std::string::npos) throw std::runtime_error("the SVG surface wrote no document");
  std::string elements = "<g font-family=\"sans-serif\">\n";
  char number[64];
  // The buffer is shared between calls, so each result is copied into a string of its own before
  // the next call overwrites it.
  const auto fixed = [&number](double v) {
    std::snprintf(number, sizeof number, "%.2f", v);
    return std::string(number);
  };
  for (const SvgText& t : texts) {
    // Turns the alignment fraction back into one of SVG's three anchors: 0 gives start, 0.5 middle
    // and 1 end.
    const char* anchor = t.Anchor >= 0.75 ? "end" : t.Anchor >= 0.25 ? "middle" : "start";
    elements += "<text x=\"" + fixed(t.X) + "\" y=\"" + fixed(t.Y) + "\" font-size=\"" +
                fixed(t.Size) + "\" text-anchor=\"" + anchor + "\" fill=\"rgb(" +
                std::to_string(std::lround(255 * t.R)) + "," +
                std::to_string(std::lround(255 * t.G)) + "," +
                std::to_string(std::lround(255 * t.B)) + ")\"";
    if (t.A < 1) elements += " fill-opacity=\"" + fixed(t.A) + "\"";
    // The rotation is about the text's own anchor, so x and y above stay valid for turned and
    // level texts alike.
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
  // Low may be the larger number. The difference rows pass their limit as Low and its negative as
  // High, so a later device lies higher: with a limit of 5, the value 5 falls on the top edge, 0
  // halfway and -5 on the bottom. The two must differ, as Y divides by their distance.
  double Low, High;  // the values at the panel's top and bottom
  // Whole numbers are the edges between days: 0 is the panel's left edge and Days its right. The
  // middle of day i is therefore at i + 0.5, where the curves put their points, while grid lines
  // and breaks stand at i.
  double X(double day) const { return Box.Left + (Box.Right - Box.Left) * day / Days; }
  double Y(double value) const {
    return Box.Top + (Box.Bottom - Box.Top) * (value - Low) / (High - Low);
  }
};

// The picture's words in its language.
std::string Words(Language language, TextEntry entry, std::vector<TextArgument> arguments = {}) {
  return Translated(Say(entry, std::move(arguments)), language);
}

// Expects a valid month, since the month's number less one is the index into the names.
std::string MonthLabel(year_month_day d, Language language) {
  static constexpr std::array<TextEntry, 12> names = {
      TAVREN_TEXT("Plot", "Jan"), TAVREN_TEXT("Plot", "Feb"), TAVREN_TEXT("Plot", "Mar"),
      TAVREN_TEXT("Plot", "Apr"), TAVREN_TEXT("Plot", "May"), TAVREN_TEXT("Plot", "Jun"),
      TAVREN_TEXT("Plot", "Jul"), TAVREN_TEXT("Plot", "Aug"), TAVREN_TEXT("Plot", "Sep"),
      TAVREN_TEXT("Plot", "Oct"), TAVREN_TEXT("Plot", "Nov"), TAVREN_TEXT("Plot", "Dec")};
  return Words(language, names[static_cast<unsigned>(d.month()) - 1]);
}

std::string ShortDate(year_month_day d, Language language) {
  return std::to_string(unsigned(d.day())) + " " + MonthLabel(d, language);
}

// `text` in lines no wider than `width` in the current font, broken at
// spaces; a word wider than that keeps a line of its own.
std::vector<std::string> Wrapped(cairo_t* cr, const std::string& text, double width) {
  const auto fits = [&](const std::string& line) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, line.c_str(), &e);
    return e.x_advance <= width;
  };
  std::vector<std::string> lines;
  std::string current;
  std::size_t at = 0;
  // The end position is let in on purpose: an empty text still makes one turn and gives one empty
  // line, so the result is never empty. After the last word the position is one past the end and
  // the loop stops.
  while (at <= text.size()) {
    std::size_t space = text.find(' ', at);
    if (space == std::string::npos) space = text.size();
    const std::string word = text.substr(at, space - at);
    const std::string longer = current.empty() ? word : current + " " + word;
    // A first word is taken without measuring. Otherwise a word too wide for the line would push
    // an empty line before itself.
    if (current.empty() || fits(longer)) {
      current = longer;
    } else {
      lines.push_back(current);
      current = word;
    }
    at = space + 1;
  }
  lines.push_back(current);
  return lines;
}

// Uses whatever colour, width and dash are set on the context. Stroking empties the path, so
// successive calls do not join up.
void Stroke(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

// Draws one value a day as a line, broken where there is none.
template <typename ValueOf>
void DayLine(cairo_t* cr, const Frame& f, std::size_t days, ValueOf value) {
  // Says whether the path has a point to go on from. A day without a value clears it, so the next
  // value starts with a move and no line bridges the gap.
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
  // The curve is stroked once as a whole, so that dashes run on from day to day and a translucent
  // colour does not darken where one day's segment meets the next.
  cairo_stroke(cr);
}

// Fills one rectangle for a whole run of summer days. A rectangle for each day would leave faint
// seams, since translucent neighbours overlap at their antialiased edges. For days 90 to 299 it
// reaches from X(90) to X(300), the right edge of the last day.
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
    // The first plotted day gets a line too, whatever its date.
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
  // Dashes belong to the context's state, so they are turned off here or the next strokes would be
  // dotted as well.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void Border(cairo_t* cr, const PlotBox& b) {
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
  cairo_stroke(cr);
}

// Opens a saved state that the caller must close with cairo_restore. A clip can only shrink, so
// without the restore the next panel would be clipped to its overlap with this one. The restore
// also brings back the line width, dash and font set before the call.
void Clip(cairo_t* cr, const PlotBox& b) {
  cairo_save(cr);
  cairo_rectangle(cr, b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
  cairo_clip(cr);
}

// What a file's pieces promise about the device's difference from the exact
// times, each way, when they are the pieces a run writes for the place.
struct FitPromise {
  int RiseSet = 0, Twilight = 0;  // minutes
  std::vector<std::string> Legend;
};

// The sun block's lines with its header: the same text in two files with the
// same pieces, empty without the block.
std::string SunBlockText(std::string_view bytes) {
  // The block runs from its header to the line before the next one that begins with a semicolon.
  // The search for that line starts at the header itself, whose own semicolon does not match
  // because its newline lies before it. When no such line follows, the rest of the text is taken.
  const std::size_t start = bytes.find(";SUN DATA");
  if (start == std::string_view::npos) return {};
  const std::size_t end = bytes.find("\n;", start);
  return std::string(bytes.substr(start, end == std::string_view::npos ? end : end - start));
}

// The file's sun block is written again for its place, zone and dates by
// either method; the one that writes the same pieces says what they promise:
// the reference method's tolerance of its own times, or the bound the
// precise fit met against the sky. Neither, for pieces of another place.
std::optional<FitPromise> PromiseOf(std::string_view bytes, Place place, Int16 zone,
                                    year_month_day first, year_month_day last, Language language) {
  const std::string pieces = SunBlockText(bytes);
  if (pieces.empty()) return std::nullopt;
  // The reference method is tried first, so its promise is the one reported if both methods write
  // the same pieces.
  for (const GenerationMethod method : {GenerationMethod::Reference, GenerationMethod::Precise}) {
    GenerationSettings s;
    s.Place = place;
    s.ZoneHours = zone;
    s.StartDate = first;
    s.EndDate = last;
    s.WantSunData = true;
    // Just the sun block is compared, so the other blocks are not generated.
    s.WantMoonTimes = s.WantDaylightSaving = s.WantSigns = false;
    s.Method = method;
    // The trial run writes into memory and touches no file on disk.
    DataFile scratch = DataFile::InMemory();
    const GenerationResult result = WriteDataFile(scratch, s, 1);
    // Text is compared exactly: one differing character in the block means that this method's
    // promise is not claimed for the file.
    if (!result.Sun || SunBlockText(scratch.Contents()) != pieces) continue;
    if (method == GenerationMethod::Reference) {
      const int t = result.Sun->ToleranceMinutes;
      return FitPromise{t,
                        t,
                        {Words(language, TAVREN_TEXT("Plot", "fit tolerance ±%1 min"), {t}),
                         Words(language, TAVREN_TEXT("Plot", "(reference method)"))}};
    }
    const auto [riseSet, twilight] = FitBandOf(*result.Sun);
    return FitPromise{riseSet,
                      twilight,
                      {Words(language, TAVREN_TEXT("Plot", "precise fit: within")),
                       Words(language, TAVREN_TEXT("Plot", "±%1 min sunrise, sunset,"), {riseSet}),
                       Words(language, TAVREN_TEXT("Plot", "±%1 min twilight"), {twilight})}};
  }
  return std::nullopt;
}

// Measures the title at its full size and then shrinks it to the room, so both lines share one
// size. The caller's font is saved and restored. Draw and the public overload both come through
// here, which keeps a box computed without a picture in step with the title drawn.
PlotTitle LayTitle(cairo_t* cr, const std::vector<std::string>& lines, int width, int height) {
  const PlotLayout layout = LayoutOf(width, height);
  PlotTitle title;
  title.Lines = lines;
  title.Size = 1.15 * layout.Font;
  const double left = 0.5 * layout.Font, room = width - 2 * left;
  cairo_save(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, title.Size);
  double widest = 0;
  for (const std::string& line : lines) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, line.c_str(), &e);
    widest = std::max(widest, e.x_bearing + e.width);
  }
  // A little short of the room: an SVG viewer's face may run a hair wider.
  if (widest > 0.97 * room) title.Size *= 0.97 * room / widest;
  // The font extents are read after the shrinking, so the box's height belongs to the final size.
  cairo_set_font_size(cr, title.Size);
  cairo_font_extents_t f;
  cairo_font_extents(cr, &f);
  cairo_restore(cr);
  title.LineHeight = 1.25 * title.Size;
  title.Box.Left = left;
  title.Box.Top = 0.45 * layout.Font;
  // The width was measured at 1.15 fonts and is scaled by the same factor as the size. With 1000
  // pixels of room and a widest line of 1200, the size is multiplied by 970 / 1200 and the box
  // becomes 970 wide.
  title.Box.Right = left + widest * title.Size / (1.15 * layout.Font);
  title.Box.Bottom = title.Box.Top + (lines.size() - 1) * title.LineHeight + f.ascent + f.descent;
  return title;
}

// A run of days on which the Sun does not reach a depth in the morning (and
// evening) while the device reads a time all the same.
struct Unreached {
  int Band;
  std::size_t First, Last;
  int Morning, Evening;  // what the device reads on most of the days, minutes of a day
};

// The median of what the device reads, as a time of day: the pieces ramp
// down to the time they hold and back.
int HeldTime(std::vector<int> reads) {
  // Works on its own copy, since nth_element reorders the list, and needs at least one element.
  // Reads of 20, 37, 37, 37 and 55 give 37, where a mean would be pulled by the ramps.
  std::nth_element(reads.begin(), reads.begin() + reads.size() / 2, reads.end());
  const int held = reads[reads.size() / 2];
  // Brings times outside the day back into it. The remainder of a negative number is negative in
  // C++, hence the added day: -23 becomes 1417, or 23:37, and 1475 becomes 35, or 00:35.
  return ((held % MinutesPerDay) + MinutesPerDay) % MinutesPerDay;
}

// Goes through the depths one by one, deepest first, and may return several runs for one of them.
// The midpoint is left out, as it has no depth to reach.
std::vector<Unreached> UnreachedRuns(const std::vector<PlotDay>& days) {
  std::vector<Unreached> runs;
  for (int band = 0; band < 5; ++band) {
    const int evening = TAVREN_SUN_TIMES - 1 - band;
    const auto missing = [&](std::size_t i) {
      // One missing event of the pair is enough, but the device must have times that day; a day
      // without them ends the run.
      return days[i].Device && (!days[i].Exact[band] || !days[i].Exact[evening]);
    };
    for (std::size_t i = 0; i < days.size();) {
      if (!missing(i)) {
        ++i;
        continue;
      }
      Unreached run{band, i, i, 0, 0};
      std::vector<int> mornings, evenings;
      for (; i < days.size() && missing(i); ++i) {
        run.Last = i;
        mornings.push_back((*days[i].Device)[band]);
        evenings.push_back((*days[i].Device)[evening]);
      }
      run.Morning = HeldTime(mornings);
      run.Evening = HeldTime(evenings);
      runs.push_back(run);
    }
  }
  return runs;
}

// "the device reads 00:37" where dawn and dusk meet, else both times.
std::string ReadsText(const Unreached& run, bool clock, Language language) {
  const auto time = [](int m) { return ClockText(m / 60, m % 60); };
  int apart = std::abs(run.Morning - run.Evening);
  // The distance is taken around the clock, as dawn and dusk can meet at midnight: 23:50 and 00:10
  // are 1420 minutes apart by subtraction but 20 in truth, and so are shown as one time.
  apart = std::min(apart, MinutesPerDay - apart);
  if (apart <= 20) {
    return clock ? Words(language, TAVREN_TEXT("Plot", "the device's clock shows %1"),
                         {time(run.Morning)})
                 : Words(language, TAVREN_TEXT("Plot", "the device reads %1"), {time(run.Morning)});
  }
  return clock ? Words(language, TAVREN_TEXT("Plot", "the device's clock shows %1 and %2"),
                       {time(run.Morning), time(run.Evening)})
               : Words(language, TAVREN_TEXT("Plot", "the device reads %1 and %2"),
                       {time(run.Morning), time(run.Evening)});
}

// The differences' rows: one a depth, its morning and evening time, and the
// midpoint with sunrise and sunset.
constexpr int DifferenceRows = 5;

// The columns drawn in one difference row. RowScale and the curves both ask here, so a row's scale
// covers exactly the columns drawn in it. A row's number is also the band of its colour and name.
std::vector<int> RowColumns(int row) {
  std::vector<int> columns = {row, TAVREN_SUN_TIMES - 1 - row};
  if (row == DifferenceRows - 1) columns.push_back(TAVREN_MIDPOINT);
  return columns;
}

// A row's scale over the days' differences in its columns.
DifferenceScale RowScale(const std::vector<PlotDay>& days, int row, int band) {
  std::vector<double> sizes;
  for (const PlotDay& d : days) {
    if (!d.Device) continue;
    for (const int j : RowColumns(row)) {
      // Sizes without sign are collected, because the row's scale is the same above and below
      // none. Days lacking either time add nothing.
      if (d.Exact[j]) sizes.push_back(std::abs((*d.Device)[j] - *d.Exact[j]));
    }
  }
  return DifferenceScaleOf(std::move(sizes), band);
}

// Days and Breaks are references, so the vectors must outlive the drawing.
struct DrawInput {
  const std::vector<PlotDay>& Days;
  const std::vector<bool>& Breaks;
  Place Where;
  bool HasSun, HasMoon;
  std::optional<FitPromise> Promise;  // of the file's pieces, when they are a run's
  std::string FileName;
};

// Each row's box within the differences' panel, top to bottom in the
// legend's order, deepest first.
std::array<PlotBox, DifferenceRows> DifferenceBoxes(const PlotBox& panel, double gap) {
  std::array<PlotBox, DifferenceRows> boxes;
  // The gaps lie between the rows, one fewer than there are rows: a panel 220 high with gaps of 5
  // gives rows of (220 - 20) / 5 = 40, the second starting 45 below the panel's top.
  const double height = (panel.Bottom - panel.Top - (DifferenceRows - 1) * gap) / DifferenceRows;
  for (int r = 0; r < DifferenceRows; ++r) {
    const double top = panel.Top + r * (height + gap);
    boxes[r] = {panel.Left, top, panel.Right, top + height};
  }
  return boxes;
}

// Paints from back to front: background, shading and grids first, then curves, labels and borders,
// then title and legend. The days must not be empty, as the first and last date are read. Cairo
// keeps an error in the context instead of reporting it at each call, so nothing is checked here
// and the caller asks for the status afterwards.
void Draw(const Canvas& canvas, const DrawInput& in, const PlotRequest& request, Int16 zone) {
  cairo_t* cr = canvas.Cr;
  const std::vector<PlotDay>& days = in.Days;
  const bool hasSun = in.HasSun;
  const PlotLayout layout = LayoutOf(request.Width, request.Height);
  const double font = layout.Font;
  // Line widths, dots and dashes grow with the font, whose size is 13 at the layout's base size.
  const double scale = font / 13;
  const int count = static_cast<int>(days.size());
  const Language language = PlotLanguage(request);
  const auto say = [language](TextEntry entry, std::vector<TextArgument> arguments = {}) {
    return Words(language, entry, std::move(arguments));
  };
  const Frame times{layout.Times, count, 0, MinutesPerDay};
  const Frame moon{layout.Moon, count, 0, MinutesPerDay};
  const std::array<PlotBox, DifferenceRows> rowBoxes =
      DifferenceBoxes(layout.Difference, 0.25 * font);
  std::vector<Frame> rows;
  std::vector<double> steps;
  for (int r = 0; r < DifferenceRows; ++r) {
    const int band =
        in.Promise ? (r == DifferenceRows - 1 ? in.Promise->RiseSet : in.Promise->Twilight) : 0;
    // Without a sun block a stand-by scale of 5 minutes keeps the rows' grid drawable and Frame's
    // division away from zero.
    const DifferenceScale rowScale = hasSun ? RowScale(days, r, band) : DifferenceScale{5, 1};
    // The limit goes in as Low, which puts positive differences, a device later than the exact
    // time, in the upper half.
    rows.push_back({rowBoxes[r], count, rowScale.Limit, -rowScale.Limit});
    steps.push_back(rowScale.Step);
  }
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, font);

  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  std::vector<const Frame*> frames = {&times, &moon};
  // Pointers into the rows are kept, so the rows must not be added to from here on.
  for (const Frame& f : rows) frames.push_back(&f);
  for (const Frame* f : frames) {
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
  // Each row: the band the file's fit promises around none, its scale.
  cairo_set_font_size(cr, 0.8 * font);
  for (int r = 0; r < DifferenceRows; ++r) {
    const Frame& f = rows[r];
    if (hasSun && in.Promise) {
      const int band = r == DifferenceRows - 1 ? in.Promise->RiseSet : in.Promise->Twilight;
      SetColor(cr, ToleranceColor, 0.35);
      // The positive edge of the band is the upper one, so the height is taken from it down to the
      // negative edge and comes out positive.
      cairo_rectangle(cr, f.Box.Left, f.Y(band), f.Box.Right - f.Box.Left, f.Y(-band) - f.Y(band));
      cairo_fill(cr);
    }
    // Low holds the row's limit here, so the lines run from the negative limit to the positive
    // one. The small margin keeps rounding in repeated steps from losing the last line. A limit of
    // 5 with a step of 1 draws eleven lines and labels -5, none and +5.
    for (double m = -f.Low; m <= f.Low + 1e-9; m += steps[r]) {
      cairo_set_source_rgba(cr, 0, 0, 0, m == 0 ? 0.45 : 0.10);
      Stroke(cr, f.Box.Left, f.Y(m), f.Box.Right, f.Y(m));
      if (m != 0 && std::abs(m) < f.Low - 1e-9) continue;  // the ends and none
      cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
      const int whole = static_cast<int>(m);
      // The upper label hangs below its line and the lower one stands above it, so the labels of
      // neighbouring rows do not run into each other across the narrow gap. The sign is put on
      // separately from the absolute number, which gives a true minus sign.
      Text(canvas, f.Box.Left - 0.5 * font, f.Y(m),
           (whole > 0   ? "+"
            : whole < 0 ? "−"
                        : "") +
               std::to_string(std::abs(whole)),
           1,
           m > 0   ? 0
           : m < 0 ? 1
                   : 0.5);
    }
  }
  cairo_set_font_size(cr, font);
  BreakLines(cr, times, in.Breaks, scale);
  for (const Frame& f : rows) BreakLines(cr, f, in.Breaks, scale);

  // Months and years under the last panel; days too for a short file.
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  const bool dayLabels = count <= 62;
  // The first day's year, left-aligned at the start, only where it ends before
  // the centred year of the first 1 January (a file from 21 December).
  bool firstYearFits = true;
  for (std::size_t i = 1; i < days.size(); ++i) {
    if (days[i].Date.month() == January && days[i].Date.day() == std::chrono::day{1}) {
      cairo_text_extents_t first, next;
      cairo_text_extents(cr, std::to_string(int(days[0].Date.year())).c_str(), &first);
      cairo_text_extents(cr, std::to_string(int(days[i].Date.year())).c_str(), &next);
      // With a font of 13, one pixel a day and years 30 wide, a file from 21 December has its 1
      // January 11 pixels on: 30 + 6.5 is more than 11 - 15, so the first year is left out.
      firstYearFits = moon.X(0) + first.x_advance + 0.5 * font <= moon.X(i) - 0.5 * next.x_advance;
      break;
    }
  }
  std::vector<bool> named(days.size(), false);
  // PictureMonths decides which months have room for a name; its answer is spread over the days,
  // so the loop below can look it up by index.
  for (const PictureMonth& m : PictureMonths(days.front().Date, count)) named[m.Day] = m.Named;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const unsigned d = unsigned(days[i].Date.day());
    if (dayLabels) {
      // Up to 16 days each one is labelled; from 17 to 62 just the first of a month and the
      // multiples of five.
      if (count <= 16 || d == 1 || d % 5 == 0) {
        Text(canvas, moon.X(i + 0.5), moon.Box.Bottom + 0.5 * font,
             d == 1 || i == 0 ? ShortDate(days[i].Date, language) : std::to_string(d), 0.5, 0);
      }
    } else if (d == 1 && named[i]) {
      // The name stands about mid-month, 15 days after the first. Where a file ends sooner, that
      // point falls outside the panel and the name is dropped.
      const double mid = moon.X(i + 15.0);
      if (mid < moon.Box.Right) {
        Text(canvas, mid, moon.Box.Bottom + 0.5 * font, MonthLabel(days[i].Date, language), 0.5, 0);
      }
    }
    // A file that begins on 1 January passes the first test, so its year is drawn whether or not
    // the second one holds.
    if ((days[i].Date.month() == January && d == 1) || (i == 0 && firstYearFits)) {
      Text(canvas, moon.X(i), moon.Box.Bottom + 1.9 * font,
           std::to_string(int(days[i].Date.year())), i == 0 ? 0 : 0.5, 0);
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
    // The gaps between the dashes let the thin exact curve underneath show, which matters where
    // the two nearly coincide.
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
  cairo_restore(cr);
  // Where a depth is not reached: what the device reads instead, labelled
  // beside the flat line it draws there, inside the panel (below the line in
  // the panel's upper half, above it in the lower), deeper depths first.
  cairo_set_font_size(cr, 0.85 * font);
  const double labelHeight = 1.25 * font;
  // Labels are kept apart by height alone, even when their dates are far from each other, so later
  // ones stack up towards the middle of the panel.
  std::vector<std::pair<double, double>> taken;  // label rows already used: top, bottom
  for (const Unreached& run : UnreachedRuns(days)) {
    const std::string label =
        say(TAVREN_TEXT("Plot", "%1 not reached %2 – %3: %4"),
            {DepthNames[run.Band], ShortDate(days[run.First].Date, language),
             ShortDate(days[run.Last].Date, language), ReadsText(run, request.Clock, language)});
    // The morning time has been folded into the day by HeldTime, so this height lies inside the
    // panel even where the device's own value does not.
    const double line = times.Y(run.Morning);
    const bool below = line < (times.Box.Top + times.Box.Bottom) / 2;
    const double direction = below ? 1 : -1;
    double y = below ? line + 0.3 * font : line - 0.3 * font - labelHeight;
    const auto overlaps = [&](double top) {
      for (const auto& [t, b] : taken) {
        if (top < b && top + labelHeight > t) return true;
      }
      return false;
    };
    while (overlaps(y)) y += direction * labelHeight;
    // Comes after the search for a free row, so staying inside the panel has the last word over
    // avoiding other labels.
    y = std::clamp(y, times.Box.Top + 2, times.Box.Bottom - labelHeight - 2);
    taken.push_back({y, y + labelHeight});
    cairo_text_extents_t e;
    cairo_text_extents(cr, label.c_str(), &e);
    // One is added to the last day to reach its right edge, so a run of a single day still has a
    // width.
    const double x0 = times.X(run.First), x1 = times.X(run.Last + 1.0);
    // The label is centred on its run but kept whole within the panel: a run at the very start of
    // the file gets a label that begins 2 pixels from the left edge.
    const double x = std::clamp((x0 + x1) / 2, times.Box.Left + e.x_advance / 2 + 2,
                                times.Box.Right - e.x_advance / 2 - 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_rectangle(cr, x - e.x_advance / 2 - 2, y, e.x_advance + 4, labelHeight);
    cairo_fill(cr);
    SetColor(cr, BandColors[run.Band]);
    cairo_set_line_width(cr, 1.5 * scale);
    // The bar showing the run's span lies on the label's edge that faces the device's flat line.
    const double mark = below ? y : y + labelHeight;
    Stroke(cr, x0, mark, x1, mark);
    Text(canvas, x, y + 0.15 * font, label, 0.5, 0);
  }
  cairo_set_font_size(cr, font);

  // Device less exact, a row a depth: morning events solid, evening ones
  // dashed, the midpoint dotted.
  for (int r = 0; r < DifferenceRows; ++r) {
    const Frame& f = rows[r];
    Clip(cr, f.Box);
    if (hasSun) {
      const double evening[] = {4 * scale, 3 * scale};
      const double dots[] = {1.2 * scale, 2.4 * scale};
      cairo_set_line_width(cr, 1.2 * scale);
      // A morning column sets no dash and is drawn solid; that relies on the dash being cleared
      // after each column.
      for (const int j : RowColumns(r)) {
        SetColor(cr, BandColors[BandOf(j)], 0.9);
        if (j == TAVREN_MIDPOINT) {
          cairo_set_dash(cr, dots, 2, 0);
        } else if (j > TAVREN_MIDPOINT) {
          cairo_set_dash(cr, evening, 2, 0);
        }
        DayLine(cr, f, days.size(), [&](std::size_t i) -> std::optional<double> {
          // A difference needs both times; days lacking one leave a gap in the line. A device at
          // 400 and an exact time of 398.6 give +1.4.
          if (!days[i].Device || !days[i].Exact[j]) return std::nullopt;
          return (*days[i].Device)[j] - *days[i].Exact[j];
        });
        cairo_set_dash(cr, nullptr, 0, 0);
      }
    }
    // Ends the row's clip before its name is drawn.
    cairo_restore(cr);
    // The row's name, in its colour, at its top left.
    cairo_set_font_size(cr, 0.8 * font);
    const std::string name = r == DifferenceRows - 1
                                 ? say(TAVREN_TEXT("Plot", "sunrise, sunset, midpoint"))
                                 : std::string(DepthNames[r]);
    cairo_text_extents_t e;
    cairo_text_extents(cr, name.c_str(), &e);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    // A pale ground behind the name keeps it readable where curves pass under it.
    cairo_rectangle(cr, f.Box.Left + 1, f.Box.Top + 1, e.x_advance + 0.6 * font, 0.95 * font);
    cairo_fill(cr);
    SetColor(cr, BandColors[r]);
    Text(canvas, f.Box.Left + 0.3 * font, f.Box.Top + 0.1 * font, name);
    cairo_set_font_size(cr, font);
  }
  if (!hasSun) {
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    Text(canvas, (layout.Difference.Left + layout.Difference.Right) / 2,
         (layout.Difference.Top + layout.Difference.Bottom) / 2,
         say(TAVREN_TEXT("Plot", "no sun block in the file")), 0.5, 0.5);
  }

  // The Moon: a dot a day for its rise and its set.
  Clip(cr, moon.Box);
  const double dot = std::max(1.2, 1.8 * scale);
  for (std::size_t i = 0; i < days.size(); ++i) {
    for (const auto& [value, color] :
         {std::pair{days[i].MoonRise, MoonRiseColor}, std::pair{days[i].MoonSet, MoonSetColor}}) {
      if (!value) continue;
      SetColor(cr, color);
      // The fill empties the path. Were it left, cairo_arc would join this dot to the one before
      // by a line.
      cairo_arc(cr, moon.X(i + 0.5), moon.Y(*value), dot, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
    }
  }
  if (!in.HasMoon) {
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    Text(canvas, (moon.Box.Left + moon.Box.Right) / 2, (moon.Box.Top + moon.Box.Bottom) / 2,
         say(TAVREN_TEXT("Plot", "no Moon times in the file")), 0.5, 0.5);
  }
  cairo_restore(cr);

  // Borders come after the clips are lifted, as a clip at the same edge would cut away half of
  // each line's width.
  Border(cr, layout.Times);
  Border(cr, layout.Moon);
  for (const PlotBox& b : rowBoxes) Border(cr, b);

  // Title and axis names.
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Uses the request's size, the same that gave the panels, so the title keeps to the space
  // LayoutOf leaves above them.
  const PlotTitle title = LayTitle(cr,
                                   TitleLines(in.FileName, in.Where, zone, days.front().Date,
                                              days.back().Date, count, request.Method, language),
                                   request.Width, request.Height);
  cairo_set_font_size(cr, title.Size);
  for (std::size_t i = 0; i < title.Lines.size(); ++i) {
    Text(canvas, title.Box.Left, title.Box.Top + i * title.LineHeight, title.Lines[i]);
  }
  cairo_set_font_size(cr, font);
  const auto axisName = [&](const PlotBox& b, const std::string& name) {
    cairo_save(cr);
    // The origin is moved to the middle of the panel's height before turning, so the text can be
    // centred on 0, 0 and reads upwards.
    cairo_translate(cr, 1.2 * font, (b.Top + b.Bottom) / 2);
    cairo_rotate(cr, -std::numbers::pi / 2);
    Text(canvas, 0, 0, name, 0.5, 0.5);
    cairo_restore(cr);
  };
  const std::string timeName =
      request.Clock ? say(TAVREN_TEXT("Plot", "clock time, summer hour added"))
                    : say(TAVREN_TEXT("Plot", "local standard time (UT %1 h)"), {ZoneText(zone)});
  axisName(layout.Times, timeName);
  axisName(layout.Difference, say(TAVREN_TEXT("Plot", "device − exact, min")));
  axisName(layout.Moon, say(TAVREN_TEXT("Plot", "Moon")));

  // Legend.
  double x = layout.LegendLeft, y = layout.Times.Top + 0.5 * font;
  const double line = 1.55 * font, sample = 2.6 * font;
  const double textLeft = x + sample + 0.6 * font;
  // Writes a text beside the sample and steps down, by 1.2 fonts between its wrapped lines and by
  // a full legend line after the last. It leaves the text's colour set, so each sample must choose
  // its own again.
  const auto entry = [&](const std::string& text) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    const std::vector<std::string> lines =
        Wrapped(cr, text, request.Width - 0.25 * font - textLeft);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Text(canvas, textLeft, y, lines[i], 0, 0.5);
      y += i + 1 < lines.size() ? 1.2 * font : line;
    }
  };
  cairo_set_source_rgb(cr, 0, 0, 0);
  Text(canvas, x, y, say(TAVREN_TEXT("Plot", "Sun, by altitude")), 0, 0.5);
  y += line;
  for (std::size_t b = 0; b < BandColors.size(); ++b) {
    SetColor(cr, BandColors[b]);
    cairo_rectangle(cr, x, y - 0.35 * font, sample, 0.7 * font);
    cairo_fill(cr);
    entry(say(BandNames[b]));
  }
  y += 0.5 * line;
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_set_line_width(cr, 1.2 * scale);
  Stroke(cr, x, y, x + sample, y);
  entry(say(TAVREN_TEXT("Plot", "exact, each day")));
  cairo_set_line_width(cr, 2.6 * scale);
  cairo_set_dash(cr, dash, 2, 0);
  Stroke(cr, x, y, x + sample, y);
  cairo_set_dash(cr, nullptr, 0, 0);
  entry(hasSun ? say(TAVREN_TEXT("Plot", "device: sun pieces"))
               : say(TAVREN_TEXT("Plot", "device: no sun block")));
  cairo_save(cr);
  const double dots[] = {1.5 * scale, 3 * scale};
  cairo_set_dash(cr, dots, 2, 0);
  cairo_set_line_width(cr, 1);
  SetColor(cr, BreakColor, 0.8);
  Stroke(cr, x + sample / 2, y - 0.5 * font, x + sample / 2, y + 0.5 * font);
  cairo_restore(cr);
  entry(say(TAVREN_TEXT("Plot", "a piece starts")));
  if (hasSun) {
    // Moves down to the top of the panel these entries explain, but never up: if the entries above
    // already reach further, the legend just goes on below them.
    y = std::max(y + 0.5 * line, layout.Difference.Top + 0.5 * font);
    if (in.Promise) {
      SetColor(cr, ToleranceColor, 0.5);
      cairo_rectangle(cr, x, y - 0.5 * font, sample, font);
      cairo_fill(cr);
      for (const std::string& text : in.Promise->Legend) entry(text);
    } else {
      entry(say(TAVREN_TEXT("Plot", "no band: the pieces are not")) + " " +
            say(TAVREN_TEXT("Plot", "a run's for this place")));
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1.2 * scale);
    Stroke(cr, x, y, x + sample, y);
    entry(say(TAVREN_TEXT("Plot", "morning")));
    const double evening[] = {4 * scale, 3 * scale};
    cairo_set_dash(cr, evening, 2, 0);
    Stroke(cr, x, y, x + sample, y);
    cairo_set_dash(cr, nullptr, 0, 0);
    entry(say(TAVREN_TEXT("Plot", "evening")));
  }
  // The same alignment for the Moon's entries, with the Moon's panel.
  y = std::max(y + 0.5 * line, layout.Moon.Top);
  for (const auto& [color, name] : {std::pair{MoonRiseColor, TAVREN_TEXT("Plot", "moonrise")},
                                    std::pair{MoonSetColor, TAVREN_TEXT("Plot", "moonset")}}) {
    SetColor(cr, color);
    cairo_arc(cr, x + sample / 2, y, dot * 1.4, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    entry(say(name));
  }
  SetColor(cr, SummerColor, 0.5);
  cairo_rectangle(cr, x, y - 0.5 * font, sample, font);
  cairo_fill(cr);
  entry(say(TAVREN_TEXT("Plot", "summer time")));
}

// Lets a unique_ptr own a Cairo surface, so it is released also when a check throws.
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

// A Cairo object keeps its first error and ignores later calls, so one check after a series of
// calls covers them all.
void Check(cairo_status_t status, const std::string& what) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(what + ": " + cairo_status_to_string(status));
  }
}

}  // namespace

// Gives two lines: the file with its place and zone, and the dates with the method. Each variant
// is a whole sentence, so that a translation can order its words freely and need not build plurals
// from parts.
std::vector<std::string> TitleLines(const std::string& fileName, Place where, Int16 zone,
                                    std::chrono::year_month_day first,
                                    std::chrono::year_month_day last, int days,
                                    const std::string& method, Language language) {
  const std::string place =
      PlaceText(where.Latitude, 'N', 'S') + ", " + PlaceText(where.Longitude, 'E', 'W');
  const bool precise = ParseMethod(method) == GenerationMethod::Precise;
  const std::vector<TextArgument> range = {IsoDate(first), IsoDate(last), days};
  return {Words(language, TAVREN_TEXT("Plot", "What the device reads from %1: %2, zone %3 h"),
                {fileName, place, ZoneText(zone)}),
          days == 1 ? (precise ? Words(language,
                                       TAVREN_TEXT("Plot",
                                                   "%1 to %2, %3 day; exact times by the "
                                                   "precise method"),
                                       range)
                               : Words(language,
                                       TAVREN_TEXT("Plot",
                                                   "%1 to %2, %3 day; exact times by the "
                                                   "reference method"),
                                       range))
          : precise ? Words(language,
                            TAVREN_TEXT("Plot",
                                        "%1 to %2, %3 days; exact times by the precise "
                                        "method"),
                            range)
                    : Words(language,
                            TAVREN_TEXT("Plot",
                                        "%1 to %2, %3 days; exact times by the reference "
                                        "method"),
                            range)};
}

// Measures without a picture: a context on a surface of one pixel is enough for text extents.
PlotTitle LayTitle(const std::vector<std::string>& lines, int width, int height) {
  std::unique_ptr<cairo_surface_t, SurfaceCloser> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  // Declared after the surface, so it is destroyed before it.
  std::unique_ptr<cairo_t, ContextCloser> cr(cairo_create(surface.get()));
  return LayTitle(cr.get(), lines, width, height);
}

// Works everything out from the picture's size alone. At 1200 x 800 the font is 13 and the legend
// 230 wide; the panels run from 71.5 to 950.5, and the times reach from 49.4 down to 389.6.
PlotLayout LayoutOf(int width, int height) {
  const double w = width, h = height;
  const double scale = std::min(w / 1200, h / 800);
  PlotLayout l;
  // Below about 830 x 554 the font stops shrinking at 9, so texts then take a growing share of the
  // picture.
  l.Font = std::max(9.0, 13 * scale);
  const double font = l.Font;
  // At least 150 wide for its words, but no more than three tenths of the picture: a picture 400
  // wide gets 120.
  const double legendWidth = std::min(std::max(150.0, 230 * scale), 0.3 * w);
  const double left = 5.5 * font, right = w - legendWidth - 1.5 * font;
  // Under the title's two lines.
  const double top = 3.8 * font, bottom = h - 3.6 * font, gap = 0.9 * font;
  // Most room for the times; the differences' five rows need enough for
  // their bands to read, the Moon's dots little.
  const double room = bottom - top - 2 * gap;
  // Half of the room goes to the times and 0.36 to the differences. The Moon's panel is laid down
  // to the bottom edge instead of by a share, so it takes the remaining 0.14 without a rounding
  // gap.
  l.Times = {left, top, right, top + 0.5 * room};
  l.Difference = {left, l.Times.Bottom + gap, right, l.Times.Bottom + gap + 0.36 * room};
  l.Moon = {left, l.Difference.Bottom + gap, right, bottom};
  l.LegendLeft = right + 1.5 * font;
  return l;
}

// Throws a runtime_error with the file or option named when a step below fails, and otherwise
// returns the line that reports the picture. The output file is replaced as the last step that can
// fail on the picture, after the drawing is complete in memory.
std::string WritePlot(const PlotRequest& request) {
  const CheckedPlotRequest checked = CheckPlotRequest(request);
  const PlotFormat format = checked.Format;
  const Place place = checked.Place;
  // Read once and used again for the piece starts and the fit's promise, so these all rest on the
  // same text even if the file changes meanwhile.
  const std::string bytes = ReadDataFile(request.File);
  tavren_file file;
  const tavren_status status = tavren_parse(bytes.data(), bytes.size(), &file);
  if (status != TAVREN_OK) {
    throw std::runtime_error(request.File + ":" + std::to_string(file.error_line) + ": " +
                             tavren_status_text(status));
  }
  const int zoneMinutes = file.start[TAVREN_START_ZONE];
  // The zone is passed on in whole hours. One of 330 minutes would be cut to 5 hours and the exact
  // times would be half an hour off, so it is refused.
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
  // Covers both ends: a first day of 100 with 365 days to show asks for 100 to 464.
  const std::unique_ptr<DaySource> exact =
      ViewDaySource(ParseMethod(request.Method), ShownPlace{place, zone}, DateOfDay(first),
                    DateOfDay(first + PictureDayCount(file) - 1));
  std::vector<PlotDay> days = PlotDays(file, *exact);
  // Comes after all standard times are gathered and runs at most once, as it shifts them in place.
  // The piece starts depend on MarchDay, which it leaves alone.
  if (request.Clock) ToClock(days, file);
  const std::vector<bool> breaks = BreakDays(days, bytes);
  const bool hasSun = file.blocks[TAVREN_BLOCK_SUN].present;
  // Finding the promise means generating the sun block again, so it is skipped for a file without
  // one.
  const std::optional<FitPromise> promise = hasSun
                                                ? PromiseOf(bytes, place, zone, days.front().Date,
                                                            days.back().Date, PlotLanguage(request))
                                                : std::nullopt;
  const DrawInput input{days,
                        breaks,
                        place,
                        hasSun,
                        file.blocks[TAVREN_BLOCK_MOON].lines > 0,
                        promise,
                        std::filesystem::path(request.File).filename().string()};

  // Drawn in memory and written whole as the data file is, so that a failed
  // or killed run leaves an earlier picture as it was.
  std::string picture;
  // Like the picture's string, it outlives the block below: the SVG surface writes into the string
  // until it is finished, and the texts are added after that.
  std::vector<SvgText> texts;
  {
    std::unique_ptr<cairo_surface_t, SurfaceCloser> surface(
        format == PlotFormat::Png
            ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, request.Width, request.Height)
            : cairo_svg_surface_create_for_stream(AppendTo, &picture, request.Width,
                                                  request.Height));
    Check(cairo_surface_status(surface.get()), "cannot create " + request.Output);
    if (format == PlotFormat::Svg) {
      // The layout and the collected texts count in pixels, so the document must be measured in
      // the same unit.
      cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    }
    {
      // The context lives in a block of its own and is released before the surface is written out
      // and finished.
      std::unique_ptr<cairo_t, ContextCloser> cr(cairo_create(surface.get()));
      Draw({cr.get(), format == PlotFormat::Svg ? &texts : nullptr}, input, request, zone);
      Check(cairo_status(cr.get()), "cannot draw " + request.Output);
    }
    if (format == PlotFormat::Png) {
      Check(cairo_surface_write_to_png_stream(surface.get(), AppendTo, &picture),
            "cannot write " + request.Output);
    }
    // An SVG is complete in the string only after this, closing tag included, which WithTexts
    // searches for. The status is asked once more, since a failed append can show up this late.
    cairo_surface_finish(surface.get());
    Check(cairo_surface_status(surface.get()), "cannot write " + request.Output);
  }
  if (format == PlotFormat::Svg) picture = WithTexts(std::move(picture), texts);
  try {
    // Reached only with a complete picture; every earlier failure has thrown by now.
    ReplaceFile(request.Output, picture);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("--output: " + std::string(e.what()));
  }
  // Cairo and fontconfig keep their font caches until told; freed here so
  // that a leak checker sees only what the drawing itself leaves.
  cairo_debug_reset_static_data();
  // Follows Cairo's own reset, because Cairo's font caches hold fontconfig objects. Both need the
  // surface and the context to be gone, which the block above has seen to.
  FcFini();
  return "wrote " + request.Output + ": " + std::to_string(request.Width) + " x " +
         std::to_string(request.Height) + " pixels, " + std::to_string(days.size()) +
         " days from " + IsoDate(days.front().Date) + "\n";
}

}  // namespace tavren
