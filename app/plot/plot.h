// The picture of a data file's year: the device's sun pieces over the exact
// daily times with the pieces' break dates and the depths the Sun does not
// reach, summer time shaded; under them the device's difference from the exact
// times against the fit's tolerance; the Moon's rise and set in a panel of
// their own. Drawn with Cairo,
// in tavren-plot alone, so that no other command loads the drawing library.
// This folder may include the reader, the data file, astronomy and calendar
// libraries, the run's settings texts and the exact times of either method
// (app/exact); nothing of the window, nor of the command line, which starts
// it as a program.
#pragma once

#include <string>

#include "app/plot/plot_request.h"

namespace tavren {

// A panel of the picture, in pixels from its top left corner.
struct PlotBox {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Where the picture's parts lie for a size: the day's times over the range,
// under them what the device reads less the exact times (minutes), and under
// that the Moon's rise and set; the legend at the right.
struct PlotLayout {
  double Font = 0;  // the text's size in pixels
  PlotBox Times, Difference, Moon;
  double LegendLeft = 0;
};
PlotLayout LayoutOf(int width, int height);

// Reads the data file with the device reader and writes the picture, PNG or
// SVG by the output's extension, at the size asked for. The x axis runs from
// the file's first day over its range, at least a year and at most three;
// the y axis is local standard time, or the clock (summer time added) with
// `Clock`. An SVG's texts are text elements, not outlines of glyphs. Throws SettingsError for a bad
// option, std::runtime_error for a file that cannot be read or a picture that cannot be written; an
// earlier picture at the output then stays as it was. Returns a line for the user: what was
// written.
std::string WritePlot(const PlotRequest& request);

}  // namespace tavren
