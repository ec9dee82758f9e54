// tavren-cli plot end to end, through the programs as built: the picture is
// written at the size asked for and holds a drawing, and bad requests are
// refused before anything is drawn.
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
