// The picture of a data file's year: the device's sun pieces over the exact
// daily times with the pieces' break dates and the depths the Sun does not
// reach, summer time shaded; under them the device's difference from the exact
// times, a row a depth, against what the file's own fit promises; the Moon's
// rise and set in a panel of their own. Drawn with Cairo,
// in tavren-plot alone, so that no other command loads the drawing library.
// This folder may include the reader, the data file, astronomy and calendar
// libraries, the run's settings texts and the exact times of either method
// (app/exact); nothing of the window, nor of the command line, which starts
// it as a program.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "app/plot/plot_request.h"
#include "astronom/place.h"

namespace tavren {

// A panel of the picture, in pixels from its top left corner.
struct PlotBox {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Where the picture's parts lie for a size: the title's two lines, the day's
// times over the range, under them what the device reads less the exact times
// (minutes, five rows), and under that the Moon's rise and set; the legend at
// the right.
struct PlotLayout {
  double Font = 0;  // the text's size in pixels
  PlotBox Times, Difference, Moon;
  double LegendLeft = 0;
};
PlotLayout LayoutOf(int width, int height);

// The title of a picture: its lines, their face's size and where their ink
// lies, in pixels.
struct PlotTitle {
  std::vector<std::string> Lines;
  double Size = 0, LineHeight = 0;
  PlotBox Box;  // from the first line's top to the last one's descenders
};

// "What the device reads from NAME: PLACE, zone Z h" and "FIRST to LAST, N
// days; exact times by the METHOD method".
std::vector<std::string> TitleLines(const std::string& fileName, Place where, Int16 zone,
                                    std::chrono::year_month_day first,
                                    std::chrono::year_month_day last, int days,
                                    const std::string& method, Language language = English);

// The lines at the picture's top left, in a face a little larger than the
// legend's, smaller where a line would pass the picture's right edge; they end
// above the panels and the legend.
PlotTitle LayTitle(const std::vector<std::string>& lines, int width, int height);

// Reads the data file with the device reader and writes the picture, PNG or
// SVG by the output's extension, at the size asked for. The x axis runs over
// the file's own days, at most three years of them;
// the y axis is local standard time, or the clock (summer time added) with
// `Clock`. An SVG's texts are text elements, not outlines of glyphs. Throws SettingsError for a bad
// option, std::runtime_error for a file that cannot be read or a picture that cannot be written; an
// earlier picture at the output then stays as it was. Returns a line for the user: what was
// written.
std::string WritePlot(const PlotRequest& request);

}  // namespace tavren
