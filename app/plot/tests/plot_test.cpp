// tavren-cli plot end to end, through the programs as built: the picture is
// written at the size asked for, each panel holds its own drawing, and bad
// requests are refused before anything is drawn.
#include "app/plot/plot.h"

#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/tests/cli_run.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

// RunBuilt changes the working folder before it starts the command, so this path has to be
// absolute to be found from there.
std::string Reference() {
  return (std::filesystem::path(TAVREN_TEST_DATA) / "default-2024-12-21.txt").string();
}

// The exit code, with -1 standing for a run that did not exit normally, and the whole of standard
// error, which tests compare word for word.
struct Ran {
  int code;
  std::string err;
};

// Runs the built tavren-cli, which starts the built tavren-plot, in the
// working folder `in` with `args` (none holding a single quote).
Ran RunBuilt(const std::filesystem::path& in, const std::vector<std::string>& args) {
  // The error text goes to a folder of its own, because several tests count or list what lies in
  // the folder they pass as `in`.
  testing::TempFolder streams;
  std::string command = "cd '" + in.string() + "' && " + TAVREN_CLI;
  // Single quotes keep an argument such as 41 23 N in one piece and stop the shell from expanding
  // it; a quote inside would end it early.
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >/dev/null 2>'" + (streams / "err").string() + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code, so it is taken apart by the wait macros.
  // The error file is read before `streams` goes out of scope and removes it.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::ReadFile(streams / "err")};
}

// The coordinates that go with Reference(). The plot command insists on both options: the refusal
// test leaves them out and expects code 2.
std::vector<std::string> Place() { return {"--latitude", "41 23 N", "--longitude", "2 11 E"}; }

TEST(Plot, WritesAPngOfTheSizeAskedForWithADrawingInIt) {
  testing::TempFolder folder;
  const std::string png = (folder / "year.png").string();
  const Ran r = RunBuilt(folder.Path(), testing::Joined({"plot", Reference(), "--width", "900",
                                                         "--height", "600", "--output", png},
                                                        Place()));
  ASSERT_EQ(r.code, 0) << r.err;
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 900);
  EXPECT_EQ(cairo_image_surface_get_height(image), 600);
  // Not blank: the curves, dots, shading and text give many colours, and
  // most of the picture stays the white background.
  const unsigned char* data = cairo_image_surface_get_data(image);
  // Cairo may pad a row, so row y starts at y * stride bytes and not at y * 4 * 900.
  const int stride = cairo_image_surface_get_stride(image);
  std::set<std::uint32_t> colours;
  long white = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 900; ++x) {
      // Cairo keeps a pixel as one 32-bit number in the machine's byte order, so reading it whole
      // gives alpha in the top byte, and opaque white is 0xFFFFFFFF on any machine.
      const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
      colours.insert(pixel);
      white += pixel == 0xFFFFFFFFu;
    }
  }
  cairo_surface_destroy(image);
  EXPECT_GT(colours.size(), 100u);
  // Of the 540000 pixels more than 135000 and fewer than 513000 have to be white: a lower count
  // means the background was covered, a higher one that hardly anything was drawn.
  EXPECT_GT(white, 900 * 600 / 4);
  EXPECT_LT(white, 900 * 600 * 19 / 20);
  // The picture is the one entry allowed. A temporary file left by the writing would make the
  // count 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
      << "no partial file is left beside the picture";
}

TEST(Plot, WritesAnSvgOfTheSizeAskedFor) {
  testing::TempFolder folder;
  // The capital extension checks that the format is chosen without regard to case.
  const std::string svg = (folder / "year.SVG").string();
  // A file named like an option, after "--".
  std::filesystem::copy_file(Reference(), folder / "-year.txt");
  // The options come before "--", since what follows it is read as a plain argument even with a
  // leading dash. The bare name is found because the command runs inside the folder.
  const Ran r = RunBuilt(
      folder.Path(),
      testing::Joined(testing::Joined({"plot", "--output", svg}, Place()), {"--", "-year.txt"}));
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string text = testing::ReadFile(svg);
  // No size is passed, so the defaults of PlotRequest, 1200 by 800, have to show up here.
  EXPECT_NE(text.find("width=\"1200px\" height=\"800px\""), std::string::npos)
      << text.substr(0, 300);
  EXPECT_GT(text.size(), 50000u) << "the curves of a year";
}

TEST(PlotLayout, PanelsStackUnderTheTitleBesideTheLegend) {
  const std::pair<int, int> sizes[] = {
      {200, 200}, {1200, 800}, {3000, 500}, {500, 3000}, {8000, 8000}};
  for (const auto& [w, h] : sizes) {
    const PlotLayout l = LayoutOf(w, h);
    const std::string at = std::to_string(w) + " x " + std::to_string(h);
    const PlotBox* order[] = {&l.Times, &l.Difference, &l.Moon};
    for (const PlotBox* b : order) {
      EXPECT_LT(b->Left, b->Right) << at;
      EXPECT_LT(b->Top, b->Bottom) << at;
      EXPECT_EQ(b->Left, l.Times.Left) << at << ": one time axis for all";
      EXPECT_EQ(b->Right, l.Times.Right) << at;
    }
    EXPECT_GT(l.Times.Top, l.Font) << at << ": room for the title";
    EXPECT_LT(l.Times.Bottom, l.Difference.Top) << at;
    EXPECT_LT(l.Difference.Bottom, l.Moon.Top) << at;
    EXPECT_LT(l.Moon.Bottom + 2 * l.Font, h) << at << ": room for the months and years";
    EXPECT_GT(l.LegendLeft, l.Times.Right) << at;
    EXPECT_LT(l.LegendLeft, w) << at;
    const auto height = [](const PlotBox& b) { return b.Bottom - b.Top; };
    // The differences hold a row a depth; the Moon's dots need little.
    EXPECT_GT(height(l.Times), height(l.Difference)) << at;
    EXPECT_GT(height(l.Difference), 2 * height(l.Moon)) << at;
  }
}

// The title's two lines stay inside the picture and end above the panels and
// the legend, whatever the size and however long the file's name; at the
// default size a usual title keeps its full face.
TEST(PlotTitle, FitsTheWidthAboveThePanelsAndTheLegend) {
  using namespace std::chrono;
  const struct Place sydney { - ArcMinutes(33, 52), ArcMinutes(151, 12) };  // the type, not Place()
  const std::string names[] = {"ZAstro1.txt", std::string(120, 'n') + ".txt"};
  const std::pair<int, int> sizes[] = {{200, 200},  {640, 480},  {1200, 800},
                                       {3000, 500}, {500, 3000}, {8000, 8000}};
  for (const std::string& name : names) {
    for (const char* method : {"reference", "precise"}) {
      const std::vector<std::string> lines =
          TitleLines(name, sydney, 10, 2025y / January / 1, 2027y / December / 31, 1095, method);
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_NE(lines[1].find("2025-01-01 to 2027-12-31, 1095 days; exact times by the " +
                              std::string(method) + " method"),
                std::string::npos)
          << lines[1];
      for (const auto& [w, h] : sizes) {
        const std::string at =
            name.substr(0, 12) + " " + method + " " + std::to_string(w) + " x " + std::to_string(h);
        const PlotTitle title = LayTitle(lines, w, h);
        const PlotLayout layout = LayoutOf(w, h);
        EXPECT_GE(title.Box.Left, 0) << at;
        EXPECT_LE(title.Box.Right, w) << at;
        EXPECT_GT(title.Box.Right, title.Box.Left) << at;
        EXPECT_GT(title.Box.Top, 0) << at;
        EXPECT_LT(title.Box.Bottom, layout.Times.Top) << at << ": clear of the panels and legend";
        if (name == "ZAstro1.txt" && w >= 1200) {
          EXPECT_GT(title.Size, layout.Font) << at << ": no smaller than the legend's";
        }
      }
    }
  }
}

// The numbers of a line such as "... within 2 min of the daily sunrise and
// sunset, 11 min of ...": each run of digits after `after`.
std::vector<int> NumbersAfter(const std::string& text, const std::string& after) {
  std::vector<int> numbers;
  std::size_t at = text.find(after);
  if (at == std::string::npos) return numbers;
  at += after.size();
  while (at < text.size() && text[at] != '\n') {
    if (std::isdigit(static_cast<unsigned char>(text[at]))) {
      std::size_t end = at;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      numbers.push_back(std::stoi(text.substr(at, end - at)));
      at = end;
    } else {
      ++at;
    }
  }
  return numbers;
}

// The y of the baseline of each SVG text element holding `part`, and its text.
std::vector<std::pair<double, std::string>> TextsWith(const std::string& svg,
                                                      const std::string& part) {
  std::vector<std::pair<double, std::string>> found;
  for (std::size_t at = svg.find("<text "); at != std::string::npos;
       at = svg.find("<text ", at + 1)) {
    const std::size_t open = svg.find('>', at), close = svg.find("</text>", at);
    const std::string text = svg.substr(open + 1, close - open - 1);
    if (text.find(part) == std::string::npos) continue;
    const std::size_t y = svg.find(" y=\"", at);
    found.push_back({std::stod(svg.substr(y + 4)), text});
  }
  return found;
}

// At 60 degrees north, by either method: the title names the file's own days;
// the differences' band is what the file's own fit promises (the reference
// method's tolerance, or the bound the precise fit met, as generate reports
// them), or none for pieces of another place; the days a depth is not
// reached are labelled inside their panel, on the clock with --clock.
TEST(Plot, TheFilesOwnRangeBandAndUnreachedDepths) {
  testing::TempFolder folder;
  const std::vector<std::string> helsinki = {"--latitude", "60 10 N", "--longitude", "24 56 E"};
  std::map<std::string, std::string> report;
  for (const std::string method : {"reference", "precise"}) {
    const testing::CliRun generated = testing::RunTool(
        testing::Joined({"generate", "--method", method, "--zone", "+2", "--from", "2025-01-01",
                         "--to", "2025-12-31", "--output", (folder / (method + ".txt")).string()},
                        helsinki));
    ASSERT_EQ(generated.code, 0) << generated.err;
    report[method] = generated.out;
  }
  const std::vector<int> tolerance = NumbersAfter(report["reference"], "tolerance ");
  const std::vector<int> met = NumbersAfter(report["precise"], "read within ");
  ASSERT_EQ(tolerance.size(), 3u) << report["reference"];
  ASSERT_EQ(met.size(), 2u) << report["precise"];
  const PlotLayout layout = LayoutOf(1200, 800);
  struct Case {
    std::string file;
    std::vector<std::string> more;
    std::vector<std::string> named, absent;
  };
  const std::string t = std::to_string(tolerance[0]);
  const Case cases[] = {
      {"reference.txt",
       helsinki,
       {"fit tolerance ±" + t + " min", "(reference method)"},
       {"precise fit", "no band"}},
      {"precise.txt",
       helsinki,
       {"precise fit: within", "±" + std::to_string(met[0]) + " min sunrise, sunset,",
        "±" + std::to_string(met[1]) + " min twilight"},
       {"fit tolerance", "no band"}},
      {"precise.txt",
       {"--latitude", "50 0 N", "--longitude", "24 56 E"},
       {"no band"},
       {"fit tolerance", "precise fit"}},
  };
  for (const Case& c : cases) {
    const std::string svg = (folder / "year.svg").string();
    const Ran r =
        RunBuilt(folder.Path(), testing::Joined({"plot", c.file, "--output", svg}, c.more));
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = testing::ReadFile(svg);
    EXPECT_NE(text.find(">2025-01-01 to 2025-12-31, 365 days; exact times by the precise "
                        "method</text>"),
              std::string::npos)
        << c.file;
    for (const std::string& n : c.named)
      EXPECT_NE(text.find(n), std::string::npos) << c.file << ": " << n;
    for (const std::string& n : c.absent)
      EXPECT_EQ(text.find(n), std::string::npos) << c.file << ": " << n;
  }

  // The precise file's unreached depths, in standard time and on the clock,
  // which in summer is an hour on.
  std::map<bool, std::string> deepest;
  for (const bool clock : {false, true}) {
    const std::string svg = (folder / "labels.svg").string();
    std::vector<std::string> args =
        testing::Joined({"plot", "precise.txt", "--output", svg}, helsinki);
    if (clock) args.push_back("--clock");
    const Ran r = RunBuilt(folder.Path(), args);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto labels = TextsWith(testing::ReadFile(svg), "not reached");
    EXPECT_EQ(labels.size(), 3u) << "−18°, −15° and −12°";
    for (const auto& [y, label] : labels) {
      EXPECT_GT(y, layout.Times.Top) << label;
      EXPECT_LT(y, layout.Times.Bottom) << label;
      if (label.starts_with("−18°")) deepest[clock] = label;
    }
  }
  const auto minutes = [](const std::string& label, const std::string& before) {
    const std::size_t at = label.find(before);
    if (at == std::string::npos) return -1;
    return std::stoi(label.substr(at + before.size(), 2)) * 60 +
           std::stoi(label.substr(at + before.size() + 3, 2));
  };
  const int standard = minutes(deepest[false], "the device reads ");
  const int onClock = minutes(deepest[true], "the device's clock shows ");
  ASSERT_GE(standard, 0) << deepest[false];
  // An hour on, past midnight when the device reads after 23:00.
  EXPECT_EQ(onClock, (standard + 60) % (24 * 60)) << deepest[false] << " / " << deepest[true];
}

// A file shorter than a year is drawn over its own days, which are labelled.
TEST(Plot, AShortFileIsDrawnOverItsOwnDays) {
  testing::TempFolder folder;
  const std::string file = (folder / "ten.txt").string();
  const testing::CliRun generated = testing::RunTool(
      {"generate", "--from", "2025-03-01", "--to", "2025-03-10", "--output", file});
  ASSERT_EQ(generated.code, 0) << generated.err;
  const std::string svg = (folder / "ten.svg").string();
  testing::TempFolder streams;
  const std::string command = std::string(TAVREN_CLI) + " plot '" + file +
                              "' --latitude '41 23 N' --longitude '2 11 E' --output '" + svg +
                              "' >'" + (streams / "out").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(testing::ReadFile(streams / "out"),
            "wrote " + svg + ": 1200 x 800 pixels, 10 days from 2025-03-01\n");
  const std::string text = testing::ReadFile(svg);
  EXPECT_NE(text.find(">2025-03-01 to 2025-03-10, 10 days;"), std::string::npos);
  const auto days = TextsWith(text, "");
  const auto shown = [&days](const std::string& label) {
    return std::any_of(days.begin(), days.end(), [&](const auto& d) { return d.second == label; });
  };
  EXPECT_TRUE(shown("1 Mar")) << "the first day named";
  for (const char* day : {"2", "5", "10"}) EXPECT_TRUE(shown(day)) << day;
}

// A PNG's pixels, read back.
struct Picture {
  // Pixels holds the rows one after another without cairo's padding, so (x, y) is at y * Width +
  // x. Near and Same both index it that way.
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0xAARRGGBB
  explicit Picture(const std::string& png) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    // A constructor cannot hold a fatal ASSERT, so a picture that does not load is reported as a
    // failure with its name and the test goes on.
    EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << png;
    Width = cairo_image_surface_get_width(image);
    Height = cairo_image_surface_get_height(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        Pixels.push_back(*reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x));
      }
    }
    cairo_surface_destroy(image);
  }
  // The pixels inside a panel whose colour lies within 3 of (r, g, b).
  long Near(const PlotBox& b, int r, int g, int bl) const {
    long n = 0;
    // The panel's outermost pixels are left out, so that lines along its border are not counted.
    // With Top 50.4 and Bottom 100.6, y runs from 52 to 98.
    for (int y = int(b.Top) + 2; y < int(b.Bottom) - 1; ++y) {
      for (int x = int(b.Left) + 2; x < int(b.Right) - 1; ++x) {
        const std::uint32_t p = Pixels[y * Width + x];
        // Each channel is compared by itself and alpha is ignored. A red of 140 accepts 137 to
        // 143, which absorbs the rounding of blended colours. The comparison's truth value adds 1
        // or 0.
        n += std::abs(int(p >> 16 & 255) - r) <= 3 && std::abs(int(p >> 8 & 255) - g) <= 3 &&
             std::abs(int(p & 255) - bl) <= 3;
      }
    }
    return n;
  }
  // Exact equality over the whole panel, its edges included. Both pictures are indexed with this
  // one's Width, so they must have the same size.
  bool Same(const Picture& other, const PlotBox& b) const {
    for (int y = int(b.Top); y <= int(b.Bottom); ++y) {
      for (int x = int(b.Left); x <= int(b.Right); ++x) {
        if (Pixels[y * Width + x] != other.Pixels[y * Width + x]) return false;
      }
    }
    return true;
  }
};

// The Moon's dots lie in their own panel, the fit's tolerance band in the
// differences' panel; --clock moves the times but not their differences.
TEST(Plot, EachPanelHoldsItsOwnDrawing) {
  testing::TempFolder folder;
  const std::string standard = (folder / "standard.png").string();
  const std::string clock = (folder / "clock.png").string();
  // The two runs differ in --clock alone, so a difference between the pictures can come from
  // nothing else.
  for (const auto& [png, more] : {std::pair{standard, std::vector<std::string>{}},
                                  std::pair{clock, std::vector<std::string>{"--clock"}}}) {
    const Ran r = RunBuilt(
        folder.Path(),
        testing::Joined(testing::Joined({"plot", Reference(), "--output", png}, Place()), more));
    ASSERT_EQ(r.code, 0) << r.err;
  }
  const Picture picture(standard), clocked(clock);
  // The runs pass no size, so the layout is asked for at the default one. The panels' boxes then
  // match the pixels of both pictures.
  const PlotLayout l = LayoutOf(1200, 800);
  const int moonrise[] = {140, 38, 166};    // drawn opaque
  const int tolerance[] = {215, 233, 215};  // the band over the white of winter
  // An opaque colour reaches the picture unmixed, so it can be counted directly: plenty in the
  // Moon's panel and not one pixel among the times.
  EXPECT_GT(picture.Near(l.Moon, moonrise[0], moonrise[1], moonrise[2]), 500);
  EXPECT_EQ(picture.Near(l.Times, moonrise[0], moonrise[1], moonrise[2]), 0);
  // The band is a filled area and must cover thousands of pixels, while the limit of 20 below
  // leaves room for chance mixtures at the edges of curves.
  EXPECT_GT(picture.Near(l.Difference, tolerance[0], tolerance[1], tolerance[2]), 5000);
  // An anti-aliased edge may pass near the band's colour, never a band.
  EXPECT_LT(picture.Near(l.Times, tolerance[0], tolerance[1], tolerance[2]), 20);
  EXPECT_FALSE(picture.Same(clocked, l.Times));
  EXPECT_FALSE(picture.Same(clocked, l.Moon));
  // Summer time shifts the device's time and the exact time alike, so it cancels out in their
  // difference and this panel has to match pixel for pixel.
  EXPECT_TRUE(picture.Same(clocked, l.Difference));
}

// The SVG's texts stay text; the days a depth is not reached are named.
TEST(Plot, SvgTextsAreTextAndNameTheDepthsNotReached) {
  testing::TempFolder folder;
  const std::string north = (folder / "north.txt").string();
  // The second case needs a file computed for a northern place, because the depths missed in
  // summer depend on the latitude.
  const testing::CliRun generated =
      testing::RunTool({"generate", "--latitude", "60 0 N", "--longitude", "10 45 E", "--from",
                        "2025-01-01", "--output", north});
  ASSERT_EQ(generated.code, 0) << generated.err;
  struct Case {
    std::string file, latitude, longitude, title;
    std::vector<std::string> named, absent;
  };
  // At midsummer the Sun's midnight depth is about 90 - latitude - 23.4 degrees. At 60° N that is
  // 6.6, so -6° is still reached but -12°, -15° and -18° are not. At 41° 23' N it is about 25, so
  // every depth is reached and no note may appear.
  const Case cases[] = {
      {Reference(), "41 23 N", "2 11 E", "41° 23' N, 2° 11' E, zone +1 h", {}, {"not reached"}},
      {north,
       "60 0 N",
       "10 45 E",
       "60° 0' N, 10° 45' E",
       {"−18° not reached 21 Apr – 21 Aug: the device reads 12:59", "−15° not reached",
        "−12° not reached"},
       {"−6° not reached"}},
  };
  for (const Case& c : cases) {
    const std::string svg = (folder / "year.svg").string();
    const Ran r = RunBuilt(folder.Path(), {"plot", c.file, "--latitude", c.latitude, "--longitude",
                                           c.longitude, "--output", svg, "--method", "reference"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = testing::ReadFile(svg);
    // Cairo's own SVG text is drawn from outlines under ids that start with "glyph", so the word
    // must be missing when the texts are written as text elements.
    EXPECT_EQ(text.find("glyph"), std::string::npos) << "no outlines of glyphs";
    EXPECT_NE(text.find("<text"), std::string::npos);
    EXPECT_NE(text.find(c.title), std::string::npos) << c.latitude;
    // The closing tag is part of the search, so the label has to end there and sit in one element,
    // not be split into pieces.
    EXPECT_NE(text.find(">device − exact, min</text>"), std::string::npos);
    for (const std::string& n : c.named) EXPECT_NE(text.find(n), std::string::npos) << n;
    for (const std::string& n : c.absent) EXPECT_EQ(text.find(n), std::string::npos) << n;
  }
}

TEST(Plot, TheYearsUnderTheLastPanelDoNotOverlap) {
  // A file from 21 December has its first 1 January eleven days in: the
  // start's year, left-aligned there, would run into the next one's.
  testing::TempFolder folder;
  const std::string autumn = (folder / "autumn.txt").string();
  const testing::CliRun generated = testing::RunTool(
      {"generate", "--from", "2024-10-01", "--to", "2025-03-01", "--output", autumn});
  ASSERT_EQ(generated.code, 0) << generated.err;
  struct Case {
    std::string file;
    std::vector<std::string> years;
  };
  const Case cases[] = {{Reference(), {"2025"}}, {autumn, {"2024", "2025"}}};
  const std::regex label(
      R"re(<text x="([0-9.]+)" y="[0-9.]+" font-size="([0-9.]+)" text-anchor="(start|middle)"[^>]*>(20[0-9][0-9])</text>)re");
  for (const Case& c : cases) {
    const std::string svg = (folder / "year.svg").string();
    const Ran r =
        RunBuilt(folder.Path(), testing::Joined({"plot", c.file, "--output", svg}, Place()));
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = testing::ReadFile(svg);
    std::vector<std::string> years;
    std::vector<std::pair<double, double>> spans;  // left and right, a digit 0.64 em wide
    for (auto m = std::sregex_iterator(text.begin(), text.end(), label);
         m != std::sregex_iterator(); ++m) {
      const double x = std::stod((*m)[1]), width = 4 * 0.64 * std::stod((*m)[2]);
      const double left = (*m)[3] == "start" ? x : x - width / 2;
      spans.emplace_back(left, left + width);
      years.push_back((*m)[4]);
    }
    EXPECT_EQ(years, c.years) << c.file;
    for (std::size_t i = 1; i < spans.size(); ++i) {
      EXPECT_LT(spans[i - 1].second, spans[i].first) << c.file << ": " << years[i];
    }
  }
}

// The legend's longest lines, in the longer languages too, are wrapped inside
// a narrow picture: each start-anchored text right of the panels, measured in
// the font it is drawn in, ends within the width.
TEST(Plot, TheLegendStaysWithinTheWidth) {
  testing::TempFolder folder;
  // Another place than the file's: the longest entry, for the band not drawn.
  const std::vector<std::string> elsewhere = {"--latitude", "50 0 N", "--longitude", "2 11 E"};
  const std::regex element(
      R"re(<text x="([0-9.]+)" y="[0-9.]+" font-size="([0-9.]+)" text-anchor="start"[^>]*>([^<]*)</text>)re");
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1), &cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                        &cairo_destroy);
  cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  // Unhinted, as the SVG's texts are measured and shown.
  std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> unhinted(
      cairo_font_options_create(), &cairo_font_options_destroy);
  cairo_font_options_set_hint_metrics(unhinted.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(unhinted.get(), CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr.get(), unhinted.get());
  for (const int width : {600, 1200}) {
    for (const char* language : {"en", "es"}) {
      const std::string at = std::to_string(width) + " " + language;
      const std::string svg = (folder / "narrow.svg").string();
      const Ran r =
          RunBuilt(folder.Path(), testing::Joined({"plot", Reference(), "--output", svg, "--width",
                                                   std::to_string(width), "--lang", language},
                                                  elsewhere));
      ASSERT_EQ(r.code, 0) << r.err;
      const std::string text = testing::ReadFile(svg);
      const double legend = LayoutOf(width, 800).LegendLeft;
      int checked = 0;
      for (auto m = std::sregex_iterator(text.begin(), text.end(), element);
           m != std::sregex_iterator(); ++m) {
        const double x = std::stod((*m)[1]);
        if (x < legend) continue;
        cairo_set_font_size(cr.get(), std::stod((*m)[2]));
        cairo_text_extents_t e;
        const std::string line = (*m)[3];
        cairo_text_extents(cr.get(), line.c_str(), &e);
        EXPECT_LE(x + e.x_advance, width) << at << ": " << line;
        ++checked;
      }
      EXPECT_GT(checked, 10) << at << ": the legend's texts were found";
    }
  }
}

TEST(Plot, TheMethodChoosesTheExactCurves) {
  // The precise sky by default; the reference method's times lie a minute or
  // so from it, which moves the exact curves' pixels.
  testing::TempFolder folder;
  std::map<std::string, std::string> pictures;
  // The empty string stands for a run without --method, which shows what the default does.
  for (const std::string method : {"", "precise", "reference"}) {
    const std::string png = (folder / ("year-" + method + ".png")).string();
    const std::string svg = (folder / ("year-" + method + ".svg")).string();
    for (const std::string& output : {png, svg}) {
      std::vector<std::string> args =
          testing::Joined({"plot", Reference(), "--output", output}, Place());
      if (!method.empty()) args = testing::Joined(args, {"--method", method});
      const Ran r = RunBuilt(folder.Path(), args);
      ASSERT_EQ(r.code, 0) << r.err;
    }
    // The PNG's bytes are kept whole. Comparing them below relies on the same request giving the
    // same file each time.
    pictures[method] = testing::ReadFile(png);
    // The SVG states the method in words, so the run without the option has to name precise as
    // well.
    const std::string named = method.empty() ? "precise" : method;
    EXPECT_NE(testing::ReadFile(svg).find("exact times by the " + named + " method"),
              std::string::npos)
        << method;
  }
  EXPECT_EQ(pictures[""], pictures["precise"]);
  EXPECT_NE(pictures["precise"], pictures["reference"]);
}

TEST(Plot, RefusesBadRequestsAndKeepsAnEarlierPicture) {
  testing::TempFolder folder;
  const std::string earlier = (folder / "year.png").string();
  // The content is not a picture at all, so a write of any kind to this file would show in the
  // comparison at the end.
  testing::WriteFile(earlier, "earlier");
  const std::string taken = (folder / "taken.png").string();
  // The folder's name ends in .png, so it passes the check of the extension and is refused only
  // when the picture is to be written.
  std::filesystem::create_directory(taken);
  const std::string missing = (folder / "missing.txt").string();
  // An empty err means that the text is not compared, as for the missing coordinates, where only
  // the exit code is fixed.
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  };
  const auto request = [](const std::string& file, const std::string& output,
                          std::vector<std::string> more = {}) {
    return testing::Joined(testing::Joined({"plot", file, "--output", output}, Place()), more);
  };
  const Case cases[] = {
      {request(Reference(), (folder / "year.jpg").string()), 1,
       "tavren-cli: --output: \"" + (folder / "year.jpg").string() +
           "\" ends neither in .png nor in .svg\n"},
      {request(Reference(), earlier, {"--width", "20"}), 1,
       "tavren-cli: --width: 20 is outside 200..8000 pixels\n"},
      {request(Reference(), earlier, {"--method", "exact"}), 1,
       "tavren-cli: --method: \"exact\" is not a method: reference or precise\n"},
      {{"plot", Reference(), "--output", earlier}, 2, ""},
      {request(missing, earlier), 1,
       "tavren-cli: cannot open " + missing + ": No such file or directory\n"},
      // Refused by tavren-plot, whose words the command passes on as its own.
      {request(Reference(), taken), 1,
       "tavren-cli: --output: cannot write " + taken + ": it is a folder\n"},
  };
  for (const Case& c : cases) {
    const Ran r = RunBuilt(folder.Path(), c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err);
    }
  }
  EXPECT_EQ(testing::ReadFile(earlier), "earlier");
  EXPECT_TRUE(std::filesystem::is_empty(taken));
  // The two entries are the earlier picture and the folder `taken`. The missing input must not
  // have been created, nor any temporary file left.
  EXPECT_EQ(testing::EntryCount(folder.Path()), 2) << "nothing drawn beside them";
}

// A process that is gone or only waits to be reaped.
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  // The first fields of the line are the pid, the name in parentheses and the state, so after
  // three reads `field` holds the state, such as Z in "1234 (tavren-plot) Z".
  for (int i = 0; i < 3 && stat >> field; ++i) {
  }
  // The file cannot be opened once the process is gone, so a failed read counts as ended. Z is a
  // process that has ended but has not been waited for, X one that is dead.
  return !stat || field == "Z" || field == "X";
}

// The first child of `parent` (from /proc), waiting for it while it is not there.
pid_t ChildOf(pid_t parent) {
  // 20000 tries with half a millisecond between them wait at least ten seconds before giving up
  // with -1.
  for (int tries = 0; tries < 20000; ++tries) {
    // Entries that are no process, and processes that vanish during the scan, have no readable
    // stat file; the extraction fails and they are passed over.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string pid, name, state, ppid;
      // The name is in parentheses and holds no blank for these programs.
      if (stat >> pid >> name >> state >> ppid && ppid == std::to_string(parent)) {
        return std::stoi(pid);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return -1;
}

// The built tavren-cli plot killed while it draws, in the two ways that
// matter: the drawing killed under the command, and the command killed under
// the drawing. Either way the earlier picture stays as it was, nothing is left
// beside it, and a drawing never outlives its command.
TEST(Plot, AKilledDrawingOrCommandLeavesTheEarlierPictureAndNoDrawingBehind) {
  // The expected end of the command: with killDrawing it lives on, reports the signal and exits
  // with `code`; otherwise it dies by the signal itself and prints nothing.
  struct Case {
    const char* name;
    bool killDrawing;  // else the command
    int signal;
    int code;  // -1: the command ends by the signal
    std::string err;
  };
  const Case cases[] = {
      {"drawing, SIGTERM", true, SIGTERM, 1,
       "tavren-cli: tavren-plot was ended by SIGTERM (Terminated)\n"},
      {"drawing, SIGKILL", true, SIGKILL, 1,
       "tavren-cli: tavren-plot was ended by SIGKILL (Killed)\n"},
      {"command, SIGKILL", false, SIGKILL, -1, ""},
      {"command, SIGTERM", false, SIGTERM, -1, ""},
  };
  for (const Case& c : cases) {
    testing::TempFolder folder;
    const auto png = folder / "year.png";
    testing::WriteFile(png, "earlier");
    ::chmod(png.c_str(), 0640);
    // The largest size allowed, 64 million pixels, keeps the drawing busy long enough for the
    // signal to arrive before the picture is finished.
    const std::vector<std::string> args =
        testing::Joined({TAVREN_CLI, "plot", Reference(), "--width", "8000", "--height", "8000",
                         "--output", png.string()},
                        Place());
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn is
    // done. The null pointer ends the list.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The command is spawned directly and not through RunBuilt, which would wait for its end and
    // put a shell in between: the test needs the command's own pid while it runs. Its error text
    // goes into the folder, so "err" is among the expected entries.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t command = 0;
    ASSERT_EQ(posix_spawn(&command, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    const pid_t drawing = ChildOf(command);
    ASSERT_GT(drawing, 0) << c.name;
    ::kill(c.killDrawing ? drawing : command, c.signal);
    int status = 0;
    // Waiting here also reaps the command, and its status tells a death by signal from an ordinary
    // exit.
    ASSERT_EQ(::waitpid(command, &status, 0), command);
    if (c.code < 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.name << ": " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.code) << c.name << ": " << status;
    }
    EXPECT_EQ(testing::ReadFile(folder / "err"), c.err) << c.name;
    // The drawing is the command's child, not the test's, so it cannot be waited for with waitpid
    // and is polled for up to 20 seconds. The files are looked at only afterwards, when it can no
    // longer write.
    for (int waited = 0; waited < 2000 && !Ended(drawing); ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(Ended(drawing)) << c.name << ": the drawing outlives the command";
    EXPECT_EQ(testing::ReadFile(png), "earlier") << c.name;
    EXPECT_EQ(testing::ModeOf(png), 0640u) << c.name;
    EXPECT_EQ(testing::EntryNames(folder.Path()), (std::set<std::string>{"err", "year.png"}))
        << c.name;
  }
}

// Where the picture goes: written as the data file is, so an earlier picture
// keeps its mode, a long name works, and what the data file refuses is refused.
TEST(Plot, ThePictureIsWrittenAsTheDataFileIs) {
  // 251 + 4 = 255 bytes, the longest name the usual Linux file systems take. A temporary name made
  // by adding to it would be too long.
  const std::string longName = std::string(251, 'p') + ".png";
  struct Case {
    const char* name;
    std::string output;  // in the case's folder
    std::function<void(const std::filesystem::path&)> before;
    int code;
    std::string err;  // "" when written
    std::set<std::string> entries;
    mode_t mode;  // of the output afterwards, as lstat sees it
  };
  // Each of these two helpers returns a function that prepares the output's path before the run.
  // Content and mode are both set, so the test can see the one replaced and the other kept.
  const auto earlier = [](mode_t mode) {
    return [mode](const std::filesystem::path& path) {
      testing::WriteFile(path, "earlier");
      ::chmod(path.c_str(), mode);
    };
  };
  const auto linkTo = [](const std::string& target) {
    return [target](const std::filesystem::path& path) {
      std::filesystem::create_symlink(target, path);
    };
  };
  // Under the umask set below a new file gets 0666 & ~022 = 0644. The earlier modes 0600 and 0604
  // differ from that, so they survive only if the writing carries them over. For the links, 0777
  // and the unchanged entry show that the link was not replaced by a file.
  const Case cases[] = {
      {"an earlier picture of mode 0600", "year.png", earlier(0600), 0, "", {"year.png"}, 0600},
      {"an earlier picture of mode 0604", "year.svg", earlier(0604), 0, "", {"year.svg"}, 0604},
      {"a name of 255 bytes", longName, nullptr, 0, "", {longName}, 0666 & ~022},
      {"a link to a device",
       "year.png",
       linkTo("/dev/null"),
       1,
       "it is a symbolic link to /dev/null, which is a character device",
       {"year.png"},
       0777},
      {"a link that leads nowhere",
       "year.png",
       linkTo("gone.png"),
       1,
       "it is a symbolic link to {}/gone.png, which does not exist",
       {"year.png"},
       0777},
  };
  // The programs started inherit this mask, which makes the mode of a new picture predictable
  // whatever the tests were started with. The old mask is put back after the loop.
  const mode_t mask = ::umask(022);
  for (const Case& c : cases) {
    testing::TempFolder folder;
    const auto output = folder / c.output;
    if (c.before) c.before(output);
    const Ran r =
        RunBuilt(folder.Path(),
                 testing::Joined({"plot", Reference(), "--output", output.string()}, Place()));
    EXPECT_EQ(r.code, c.code) << c.name << ": " << r.err;
    std::string err = c.err;
    // The case's folder is made only inside the loop, so {} holds its place in the expected text
    // until the path is known.
    if (const auto at = err.find("{}"); at != std::string::npos) {
      err.replace(at, 2, folder.Path().string());
    }
    EXPECT_EQ(r.err, err.empty() ? ""
                                 : "tavren-cli: --output: cannot write " + output.string() + ": " +
                                       err + "\n")
        << c.name;
    if (c.code == 0) {
      EXPECT_NE(testing::ReadFile(output), "earlier") << c.name;
    }
    EXPECT_EQ(testing::ModeOf(output), c.mode) << c.name;
    EXPECT_EQ(testing::EntryNames(folder.Path()), c.entries) << c.name;
  }
  ::umask(mask);
}

// The picture's words in Catalan and Spanish (--lang), text for text where
// the English picture has words; names, numbers and units aside.
TEST(Plot, DrawsItsWordsInTheLanguageAsked) {
  testing::TempFolder folder;
  const auto texts = [&](const std::string& language) {
    const std::string svg = (folder / ("year-" + language + ".svg")).string();
    const Ran r = RunBuilt(
        folder.Path(),
        testing::Joined({"plot", Reference(), "--output", svg, "--lang", language}, Place()));
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string text = testing::ReadFile(svg);
    std::vector<std::string> found;
    for (std::size_t at = text.find("<text"); at != std::string::npos;
         at = text.find("<text", at + 1)) {
      const std::size_t begin = text.find('>', at) + 1;
      found.push_back(text.substr(begin, text.find("</text>", begin) - begin));
    }
    return found;
  };
  const std::vector<std::string> english = texts("en");
  ASSERT_NE(std::find(english.begin(), english.end(), "Sun, by altitude"), english.end());
  const auto worded = [](std::string text) {
    for (const char* unit : {"min", "UT", " h"}) {
      for (std::size_t at = text.find(unit); at != std::string::npos; at = text.find(unit))
        text.erase(at, std::string(unit).size());
    }
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
  };
  for (const std::string& language : {std::string("ca"), std::string("es")}) {
    const std::vector<std::string> shown = texts(language);
    ASSERT_EQ(shown.size(), english.size()) << language;
    for (std::size_t i = 0; i < english.size(); ++i) {
      if (worded(english[i])) {
        EXPECT_NE(shown[i], english[i]) << language << ": " << english[i];
      }
    }
  }
  const Ran refused = RunBuilt(
      folder.Path(),
      testing::Joined({"plot", Reference(), "--output", "x.svg", "--lang", "fr"}, Place()));
  EXPECT_EQ(refused.code, 2) << "a language the picture lacks is a usage error";
}

}  // namespace
}  // namespace tavren
