// tavren-plot: draws the picture for `tavren-cli plot`, which starts it from
// its own folder with the same options.
#include <exception>
#include <iostream>

#include "app/plot/plot.h"

int main(int argc, char** argv) {
  tavren::PlotRequest request;
  CLI::App app{"Draw a data file's year as the device reads it", "tavren-plot"};
  tavren::AddPlotOptions(app, request);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  try {
    std::cout << tavren::WritePlot(request) << std::flush;
  } catch (const std::exception& e) {
    std::cerr << "tavren-plot: " << e.what() << "\n";
    return 1;
  }
  return std::cout ? 0 : 1;
}
