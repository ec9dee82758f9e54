// The picture of a data file's year: the device's sun pieces over the exact
// daily times, summer time shaded, the Moon's rise and set. Drawn with Cairo,
// in tavren-plot alone, so that no other command loads the drawing library.
// This folder may include the reader, the data file, astronomy and calendar
// libraries, the run's settings texts and the exact times of either method
// (app/exact); nothing of the window, nor of the command line, which starts
// it as a program.
#pragma once

#include <string>

#include "app/plot/plot_request.h"

namespace tavren {

// Reads the data file with the device reader and writes the picture, PNG or
// SVG by the output's extension, at the size asked for. The x axis runs from
// the file's first day over its range, at least a year and at most three;
// the y axis is local standard time. Throws SettingsError for a bad option,
// std::runtime_error for a file that cannot be read or a picture that cannot
// be written; an earlier picture at the output then stays as it was.
// Returns a line for the user: what was written.
std::string WritePlot(const PlotRequest& request);

}  // namespace tavren
