#include "app/plot/plot.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/exact/precise_times.h"
#include "app/settings_text.h"
#include "astronom/riseset.h"
#include "calendar/daynumber.h"
#include "datafile/decode.h"
#include "datafile/file_writer.h"
#include "datafile/segments.h"
#include "reader/tavren_reader.h"

namespace tavren {

namespace {

using namespace std::chrono;

constexpr int MinutesPerDay = 1440;
constexpr int MinDays = 366;   // a whole year of the sun block, even for a short range
constexpr int MaxDays = 1096;  // three years stay readable at 1200 pixels

struct PlotDay {
  year_month_day Date;
  std::optional<std::array<int, TAVREN_SUN_TIMES>> Device;  // standard-time minutes
  std::array<std::optional<double>, TAVREN_SUN_TIMES> Exact;
  bool Summer = false;
  std::optional<int> MoonRise, MoonSet;  // on the date only
};

// The days drawn: from the file's first on, at least a year and at most three.
int PlotDayCount(const tavren_file& file) {
  const int range = file.start[TAVREN_START_LAST_DAY] - file.start[TAVREN_START_FIRST_DAY] + 1;
  return std::clamp(range, MinDays, MaxDays);
}

std::vector<PlotDay> PlotDays(const tavren_file& file, const ExactTimes& exact) {
  const int first = file.start[TAVREN_START_FIRST_DAY];
  const int count = PlotDayCount(file);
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
      const int column = j + 1;
      if (column == MidpointColumn) {
        if (events.Events[2].Outcome == RiseSetOutcome::Settled &&
            events.Events[3].Outcome == RiseSetOutcome::Settled) {
          day.Exact[j] = 30 * (events.Events[2].Time + events.Events[3].Time);
        }
        continue;
      }
      const RiseSetEvent& e = events.Events[EventOfColumn[column]];
      if (e.Outcome == RiseSetOutcome::Settled) day.Exact[j] = 60 * e.Time;
    }
    days.push_back(day);
  }
  return days;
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
    "-18° (astronomical)", "-15°", "-12° (nautical)", "-6° (civil)", "sunrise, sunset", "midpoint"};
constexpr Color MoonRiseColor{0.55, 0.15, 0.65}, MoonSetColor{0.20, 0.60, 0.30};
constexpr Color SummerColor{1.0, 0.80, 0.25};

int BandOf(int column) { return std::min(column, TAVREN_SUN_TIMES - 1 - column); }

void SetColor(cairo_t* cr, const Color& c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha);
}

struct Frame {
  double Left, Top, Right, Bottom;  // the plot area
  int Days;
  double X(double day) const { return Left + (Right - Left) * day / Days; }
  double Y(double minutes) const { return Top + (Bottom - Top) * minutes / MinutesPerDay; }
};

void Text(cairo_t* cr, double x, double y, const std::string& text, double alignX = 0,
          double alignY = 0) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_move_to(cr, x - alignX * e.width - e.x_bearing, y - alignY * e.height - e.y_bearing);
  cairo_show_text(cr, text.c_str());
}

std::string MonthLabel(year_month_day d) {
  static constexpr std::array<const char*, 12> names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return names[static_cast<unsigned>(d.month()) - 1];
}

void Draw(cairo_t* cr, const std::vector<PlotDay>& days, const PlotRequest& request, Int16 zone,
          bool hasSun) {
  const double w = request.Width, h = request.Height;
  const double scale = std::min(w / 1200, h / 800);
  const double font = std::max(9.0, 13 * scale);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, font);
  const double legendWidth = std::max(150.0, 230 * scale);
  const Frame f{5.5 * font, 3.2 * font, w - legendWidth - 1.5 * font, h - 3.6 * font,
                static_cast<int>(days.size())};

  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  // Summer time, in runs of days.
  SetColor(cr, SummerColor, 0.28);
  for (std::size_t i = 0; i < days.size();) {
    if (!days[i].Summer) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < days.size() && days[j].Summer) ++j;
    cairo_rectangle(cr, f.X(i), f.Top, f.X(j) - f.X(i), f.Bottom - f.Top);
    cairo_fill(cr);
    i = j;
  }

  // Grid: every two hours and every month.
  cairo_set_line_width(cr, 1);
  for (int hour = 0; hour <= 24; hour += 2) {
    cairo_set_source_rgba(cr, 0, 0, 0, hour % 6 == 0 ? 0.22 : 0.10);
    cairo_move_to(cr, f.Left, f.Y(hour * 60));
    cairo_line_to(cr, f.Right, f.Y(hour * 60));
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    Text(cr, f.Left - 0.5 * font, f.Y(hour * 60), ClockText(hour, 0), 1, 0.5);
  }
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (days[i].Date.day() != day{1} && i != 0) continue;
    const bool january = days[i].Date.month() == January;
    cairo_set_source_rgba(cr, 0, 0, 0, january ? 0.3 : 0.10);
    cairo_move_to(cr, f.X(i), f.Top);
    cairo_line_to(cr, f.X(i), f.Bottom);
    cairo_stroke(cr);
    if (days[i].Date.day() != day{1}) continue;
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    const double mid = f.X(i + 15.0);
    if (mid < f.Right) Text(cr, mid, f.Bottom + 0.5 * font, MonthLabel(days[i].Date), 0.5, 0);
    if (january) {
      Text(cr, f.X(i), f.Bottom + 1.9 * font, std::to_string(int(days[i].Date.year())), 0.5, 0);
    }
  }

  // Exact daily curves: thin, broken where the event does not happen.
  cairo_save(cr);
  cairo_rectangle(cr, f.Left, f.Top, f.Right - f.Left, f.Bottom - f.Top);
  cairo_clip(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
    SetColor(cr, BandColors[BandOf(j)]);
    cairo_set_line_width(cr, 1.2 * scale);
    cairo_set_dash(cr, nullptr, 0, 0);
    bool drawing = false;
    for (std::size_t i = 0; i < days.size(); ++i) {
      const auto& v = days[i].Exact[j];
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
  // The device's pieces: thick and dashed over them.
  if (hasSun) {
    const double dash[] = {7 * scale, 4 * scale};
    for (int j = 0; j < TAVREN_SUN_TIMES; ++j) {
      SetColor(cr, BandColors[BandOf(j)], 0.85);
      cairo_set_line_width(cr, 2.6 * scale);
      cairo_set_dash(cr, dash, 2, 0);
      bool drawing = false;
      for (std::size_t i = 0; i < days.size(); ++i) {
        if (!days[i].Device) {
          drawing = false;
          continue;
        }
        const double y = f.Y((*days[i].Device)[j]);
        if (drawing) {
          cairo_line_to(cr, f.X(i + 0.5), y);
        } else {
          cairo_move_to(cr, f.X(i + 0.5), y);
        }
        drawing = true;
      }
      cairo_stroke(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  // The Moon: a dot a day for its rise and its set.
  const double dot = std::max(1.4, 2.2 * scale);
  for (std::size_t i = 0; i < days.size(); ++i) {
    for (const auto& [value, color] :
         {std::pair{days[i].MoonRise, MoonRiseColor}, std::pair{days[i].MoonSet, MoonSetColor}}) {
      if (!value) continue;
      SetColor(cr, color);
      cairo_arc(cr, f.X(i + 0.5), f.Y(*value), dot, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);

  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, f.Left, f.Top, f.Right - f.Left, f.Bottom - f.Top);
  cairo_stroke(cr);

  // Title and axis names.
  cairo_set_source_rgb(cr, 0, 0, 0);
  const std::string title =
      "What the device reads from " + std::filesystem::path(request.File).filename().string() +
      ": " + request.Latitude + ", " + request.Longitude + ", zone " + ZoneText(zone) +
      " h, from " + IsoDate(days.front().Date) + " to " + IsoDate(days.back().Date) +
      "; exact times by the " + request.Method + " method";
  // As large as the text beside the plot, smaller where it would not fit the width.
  cairo_set_font_size(cr, font * 1.25);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, title.c_str(), &extents);
  const double room = w - f.Left - font;
  if (extents.x_advance > room) cairo_set_font_size(cr, font * 1.25 * room / extents.x_advance);
  Text(cr, f.Left, 1.1 * font, title);
  cairo_set_font_size(cr, font);
  cairo_save(cr);
  cairo_translate(cr, 1.2 * font, (f.Top + f.Bottom) / 2);
  cairo_rotate(cr, -std::numbers::pi / 2);
  Text(cr, 0, 0, "local standard time (UT " + ZoneText(zone) + " h)", 0.5, 0.5);
  cairo_restore(cr);

  // Legend.
  double x = f.Right + 1.5 * font, y = f.Top;
  const double line = 1.55 * font, sample = 2.6 * font;
  const auto entry = [&](const std::string& text) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    Text(cr, x + sample + 0.6 * font, y, text, 0, 0.5);
    y += line;
  };
  cairo_set_source_rgb(cr, 0, 0, 0);
  Text(cr, x, y, "Sun, by altitude", 0, 0.5);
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
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + sample, y);
  cairo_stroke(cr);
  entry("exact, each day");
  const double dash[] = {7 * scale, 4 * scale};
  cairo_set_line_width(cr, 2.6 * scale);
  cairo_set_dash(cr, dash, 2, 0);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + sample, y);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  entry(hasSun ? "device: sun pieces" : "device: no sun block");
  y += 0.5 * line;
  for (const auto& [color, name] :
       {std::pair{MoonRiseColor, "moonrise"}, std::pair{MoonSetColor, "moonset"}}) {
    SetColor(cr, color);
    cairo_arc(cr, x + sample / 2, y, dot * 1.4, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    entry(name);
  }
  y += 0.5 * line;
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

std::string WritePlot(const PlotRequest& request) {
  const PlotFormat format = CheckPlotRequest(request);
  const PlaceAngle lat = ParsePlaceAngle(request.Latitude, "--latitude", 'N', 'S');
  const PlaceAngle lon = ParsePlaceAngle(request.Longitude, "--longitude", 'E', 'W');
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
  const std::unique_ptr<ExactTimes> exact =
      MakeExactTimes(ParseMethod(request.Method, "--method"), ShownPlace{lat, lon, zone},
                     DateOfDay(first), DateOfDay(first + PlotDayCount(file) - 1));
  const std::vector<PlotDay> days = PlotDays(file, *exact);
  const bool hasSun = file.blocks[TAVREN_BLOCK_SUN].present;

  // Drawn in memory and written whole as the data file is, so that a failed
  // or killed run leaves an earlier picture as it was.
  std::string picture;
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
      Draw(cr.get(), days, request, zone, hasSun);
      Check(cairo_status(cr.get()), "cannot draw " + request.Output);
    }
    if (format == PlotFormat::Png) {
      Check(cairo_surface_write_to_png_stream(surface.get(), AppendTo, &picture),
            "cannot write " + request.Output);
    }
    cairo_surface_finish(surface.get());
    Check(cairo_surface_status(surface.get()), "cannot write " + request.Output);
  }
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
