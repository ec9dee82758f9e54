/*
 * Turns the command line of a plot into a checked request. AddPlotOptions ties each option to a
 * field of a PlotRequest, which the parser fills later; CheckPlotRequest then tests what the
 * parser lets through: the place, the method, the size and the output's extension. The language is
 * the exception, held to its three codes by the parser itself and read afterwards by PlotLanguage.
 */
#include "app/plot/plot_request.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "datafile/settings.h"

namespace tavren {

namespace {

// Both bounds are allowed: 200 and 8000 pass, 199 and 8001 are refused.
constexpr int MinSide = 200, MaxSide = 8000;

}  // namespace

// The options keep references to the fields of `r`, so it must outlive the parsing of `cmd`.
void AddPlotOptions(CLI::App& cmd, PlotRequest& r) {
  cmd.add_option("FILE", r.File, "The data file to draw")->required();
  cmd.add_option("--latitude", r.Latitude, "The file's place: " + LatitudeForms())->required();
  cmd.add_option("--longitude", r.Longitude, "The file's longitude: " + LongitudeForms())
      ->required();
  cmd.add_option("--output", r.Output, "The picture to write: a .png or .svg file")->required();
  cmd.add_option("--width", r.Width, "Width in pixels (default 1200)");
  cmd.add_option("--height", r.Height, "Height in pixels (default 800)");
  cmd.add_flag("--clock", r.Clock,
               "Times as the clock shows them, the summer hour added where the file has it in "
               "force (default: local standard time)");
  cmd.add_option("--method", r.Method, ExactMethodHelp());
  cmd.add_option("--lang", r.Lang,
                 "The language of the picture's words: ca (Catalan), es (Spanish) or en (English, "
                 "the default)")
      ->check(CLI::IsMember({"ca", "es", "en"}));
}

// Any text but "ca" and "es" gives English, an empty one included.
Language PlotLanguage(const PlotRequest& request) {
  return request.Lang == "ca" ? Catalan : request.Lang == "es" ? Spanish : English;
}

std::string ExactMethodHelp() {
  return "The exact times the device's are compared with (the file cannot say which method "
         "wrote it): precise (the default: the sky a user holds the device against) or "
         "reference (the times the reference method's own file was made from)";
}

std::string PlotExamples(std::string_view program) {
  const std::string p(program);
  return "Examples:\n  " + p +
         " ZAstro1.txt --latitude \"60 10 N\" --longitude \"24 56 E\" --output year.png\n  " + p +
         " ZAstro1.txt --latitude 60.1699 --longitude 24.9384 --clock --method reference "
         "--output year.svg\n";
}

// The first failing check throws, so a bad width is reported before a bad height, and either
// before a bad extension.
CheckedPlotRequest CheckPlotRequest(const PlotRequest& r) {
  CheckedPlotRequest checked;
  checked.Place = ReadPlace(r.Latitude, r.Longitude, {}, checked.PlaceNotes);
  ParseMethod(r.Method);
  for (const auto& [value, name] :
       {std::pair{r.Width, "--width"}, std::pair{r.Height, "--height"}}) {
    if (value < MinSide || value > MaxSide) {
      throw SettingsError(std::string(name) + ": " + std::to_string(value) + " is outside " +
                          std::to_string(MinSide) + ".." + std::to_string(MaxSide) + " pixels");
    }
  }
  // Only the last suffix counts: "year.svg.txt" gives ".txt" and is refused, as is a file named
  // just ".png", which has no extension.
  std::string extension = std::filesystem::path(r.Output).extension().string();
  // "year.PNG" passes as ".png". The unsigned char matters: std::tolower is undefined for negative
  // values, which bytes beyond ASCII can be as plain char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".png" || extension == ".svg") {
    checked.Format = extension == ".png" ? PlotFormat::Png : PlotFormat::Svg;
    return checked;
  }
  throw SettingsError("--output: " + Quoted(r.Output) + " ends neither in .png nor in .svg");
}

}  // namespace tavren
