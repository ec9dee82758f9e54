#include "app/plot/plot_request.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "datafile/settings.h"

namespace tavren {

namespace {

constexpr int MinSide = 200, MaxSide = 8000;

}  // namespace

void AddPlotOptions(CLI::App& cmd, PlotRequest& r) {
  cmd.add_option("FILE", r.File, "The data file to draw")->required();
  cmd.add_option("--latitude", r.Latitude,
                 "The file's place: degrees, minutes and N or S, as \"41 23 N\"")
      ->required();
  cmd.add_option("--longitude", r.Longitude, "Degrees, minutes and E or W, as \"2 11 E\"")
      ->required();
  cmd.add_option("--output", r.Output, "The picture to write: a .png or .svg file")->required();
  cmd.add_option("--width", r.Width, "Width in pixels (default 1200)");
  cmd.add_option("--height", r.Height, "Height in pixels (default 800)");
  cmd.add_flag("--clock", r.Clock,
               "Times as the clock shows them, the summer hour added where the file has it in "
               "force (default: local standard time)");
  cmd.add_option("--method", r.Method,
                 "The exact times' method, reference or precise (default precise: the sky)");
}

PlotFormat CheckPlotRequest(const PlotRequest& r) {
  ParsePlaceAngle(r.Latitude, Setting::Latitude);
  ParsePlaceAngle(r.Longitude, Setting::Longitude);
  ParseMethod(r.Method);
  for (const auto& [value, name] :
       {std::pair{r.Width, "--width"}, std::pair{r.Height, "--height"}}) {
    if (value < MinSide || value > MaxSide) {
      throw SettingsError(std::string(name) + ": " + std::to_string(value) + " is outside " +
                          std::to_string(MinSide) + ".." + std::to_string(MaxSide) + " pixels");
    }
  }
  std::string extension = std::filesystem::path(r.Output).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".png") return PlotFormat::Png;
  if (extension == ".svg") return PlotFormat::Svg;
  throw SettingsError("--output: \"" + r.Output + "\" ends neither in .png nor in .svg");
}

}  // namespace tavren
