// tavren-cli plot end to end, through the programs as built: the picture is
// written at the size asked for, each panel holds its own drawing, and bad
// requests are refused before anything is drawn.
#include "app/plot/plot.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/cli/tests/cli_run.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

std::string Reference() {
  return (std::filesystem::path(TAVREN_TEST_DATA) / "default-2024-12-21.txt").string();
}

struct Ran {
  int code;
  std::string err;
};

// Runs the built tavren-cli, which starts the built tavren-plot, in the
// working folder `in` with `args` (none holding a single quote).
Ran RunBuilt(const std::filesystem::path& in, const std::vector<std::string>& args) {
  testing::TempFolder streams;
  std::string command = "cd '" + in.string() + "' && " + TAVREN_CLI;
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >/dev/null 2>'" + (streams / "err").string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::ReadFile(streams / "err")};
}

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
  const int stride = cairo_image_surface_get_stride(image);
  std::set<std::uint32_t> colours;
  long white = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 900; ++x) {
      const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
      colours.insert(pixel);
      white += pixel == 0xFFFFFFFFu;
    }
  }
  cairo_surface_destroy(image);
  EXPECT_GT(colours.size(), 100u);
  EXPECT_GT(white, 900 * 600 / 4);
  EXPECT_LT(white, 900 * 600 * 19 / 20);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1)
      << "no partial file is left beside the picture";
}

TEST(Plot, WritesAnSvgOfTheSizeAskedFor) {
  testing::TempFolder folder;
  const std::string svg = (folder / "year.SVG").string();
  // A file named like an option, after "--".
  std::filesystem::copy_file(Reference(), folder / "-year.txt");
  const Ran r = RunBuilt(
      folder.Path(),
      testing::Joined(testing::Joined({"plot", "--output", svg}, Place()), {"--", "-year.txt"}));
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string text = testing::ReadFile(svg);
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
    EXPECT_GT(height(l.Times), 1.5 * height(l.Difference)) << at;
    EXPECT_GT(height(l.Difference), height(l.Moon)) << at;
  }
}

// A PNG's pixels, read back.
struct Picture {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0xAARRGGBB
  explicit Picture(const std::string& png) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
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
    for (int y = int(b.Top) + 2; y < int(b.Bottom) - 1; ++y) {
      for (int x = int(b.Left) + 2; x < int(b.Right) - 1; ++x) {
        const std::uint32_t p = Pixels[y * Width + x];
        n += std::abs(int(p >> 16 & 255) - r) <= 3 && std::abs(int(p >> 8 & 255) - g) <= 3 &&
             std::abs(int(p & 255) - bl) <= 3;
      }
    }
    return n;
  }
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
  for (const auto& [png, more] : {std::pair{standard, std::vector<std::string>{}},
                                  std::pair{clock, std::vector<std::string>{"--clock"}}}) {
    const Ran r = RunBuilt(
        folder.Path(),
        testing::Joined(testing::Joined({"plot", Reference(), "--output", png}, Place()), more));
    ASSERT_EQ(r.code, 0) << r.err;
  }
  const Picture picture(standard), clocked(clock);
  const PlotLayout l = LayoutOf(1200, 800);
  const int moonrise[] = {140, 38, 166};    // drawn opaque
  const int tolerance[] = {215, 233, 215};  // the band over the white of winter
  EXPECT_GT(picture.Near(l.Moon, moonrise[0], moonrise[1], moonrise[2]), 500);
  EXPECT_EQ(picture.Near(l.Times, moonrise[0], moonrise[1], moonrise[2]), 0);
  EXPECT_GT(picture.Near(l.Difference, tolerance[0], tolerance[1], tolerance[2]), 5000);
  // An anti-aliased edge may pass near the band's colour, never a band.
  EXPECT_LT(picture.Near(l.Times, tolerance[0], tolerance[1], tolerance[2]), 20);
  EXPECT_FALSE(picture.Same(clocked, l.Times));
  EXPECT_FALSE(picture.Same(clocked, l.Moon));
  EXPECT_TRUE(picture.Same(clocked, l.Difference));
}

// The SVG's texts stay text; the days a depth is not reached are named.
TEST(Plot, SvgTextsAreTextAndNameTheDepthsNotReached) {
  testing::TempFolder folder;
  const std::string north = (folder / "north.txt").string();
  const testing::CliRun generated =
      testing::RunTool({"generate", "--latitude", "60 0 N", "--longitude", "10 45 E", "--from",
                        "2025-01-01", "--output", north});
  ASSERT_EQ(generated.code, 0) << generated.err;
  struct Case {
    std::string file, latitude, longitude, title;
    std::vector<std::string> named, absent;
  };
  const Case cases[] = {
      {Reference(), "41 23 N", "2 11 E", "41° 23′ N, 2° 11′ E, zone +1 h", {}, {"not reached"}},
      {north,
       "60 0 N",
       "10 45 E",
       "60° 0′ N, 10° 45′ E",
       {"−18° not reached 21 Apr – 21 Aug: the device reads 12:59", "−15° not reached",
        "−12° not reached"},
       {"−6° not reached"}},
  };
  for (const Case& c : cases) {
    const std::string svg = (folder / "year.svg").string();
    const Ran r = RunBuilt(folder.Path(), {"plot", c.file, "--latitude", c.latitude, "--longitude",
                                           c.longitude, "--output", svg});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = testing::ReadFile(svg);
    EXPECT_EQ(text.find("glyph"), std::string::npos) << "no outlines of glyphs";
    EXPECT_NE(text.find("<text"), std::string::npos);
    EXPECT_NE(text.find(c.title), std::string::npos) << c.latitude;
    EXPECT_NE(text.find(">device − exact, min</text>"), std::string::npos);
    for (const std::string& n : c.named) EXPECT_NE(text.find(n), std::string::npos) << n;
    for (const std::string& n : c.absent) EXPECT_EQ(text.find(n), std::string::npos) << n;
  }
}

TEST(Plot, RefusesBadRequestsAndKeepsAnEarlierPicture) {
  testing::TempFolder folder;
  const std::string earlier = (folder / "year.png").string();
  testing::WriteFile(earlier, "earlier");
  const std::string taken = (folder / "taken.png").string();
  std::filesystem::create_directory(taken);
  const std::string missing = (folder / "missing.txt").string();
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
  EXPECT_EQ(testing::EntryCount(folder.Path()), 2) << "nothing drawn beside them";
}

}  // namespace
}  // namespace tavren
