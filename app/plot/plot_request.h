// The plot command's options, shared by tavren-cli (which checks them and
// starts tavren-plot) and tavren-plot (which draws), so both read the same
// command line.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings_text.h"
#include "calendar/roman.h"

namespace tavren {

struct PlotRequest {
  std::string File;
  std::string Latitude, Longitude;  // as generate takes them: "41 23 N", "2 11 E"
  std::string Output;               // ending in .png or .svg
  int Width = 1200, Height = 800;   // pixels
  bool Clock = false;               // times on the clock, summer time added
  std::string Method = "precise";   // of the exact times
  std::string Lang = "en";          // of the picture's words: ca, es or en
};

// The picture's language.
Language PlotLanguage(const PlotRequest& request);

enum class PlotFormat { Png, Svg };

// Adds FILE, --latitude, --longitude, --output, --width, --height, --clock,
// --method and --lang to `cmd`.
void AddPlotOptions(CLI::App& cmd, PlotRequest& request);

// The help of show's and plot's --method, which picks the exact times, not
// the file's method.
std::string ExactMethodHelp();

// The end of plot's help: two examples run by `program` ("tavren-cli plot").
std::string PlotExamples(std::string_view program);

// A request as checked: the picture's format from the output's extension (any
// case), the place, and what decimal degrees of it were rounded to.
struct CheckedPlotRequest {
  PlotFormat Format = PlotFormat::Png;
  tavren::Place Place;
  std::vector<std::string> PlaceNotes;
};

// Throws SettingsError naming --output for any other extension than .png or
// .svg, and for a place that is none, a width or height outside 200..8000 or
// a method that is none.
CheckedPlotRequest CheckPlotRequest(const PlotRequest& request);

}  // namespace tavren
