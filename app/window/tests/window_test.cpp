// The window under the offscreen platform: its controls and defaults, how it
// reads its texts, and what Generate writes or refuses, compared with the run
// that the command line calls.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/settings_text.h"
#include "app/window/generator_window.h"
#include "app/window/window_language.h"
#include "app/window/window_text.h"
#include "calendar/clock.h"
#include "testing/reference_settings.h"
#include "testing/scoped_env.h"
#include "testing/temp_folder.h"

namespace tavren {
namespace {

using namespace std::chrono;
using testing::EntryCount;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// The day most tests open the window on. The expected texts "21-Dec-2024" and "21-Dec-2025" and
// the stored file south-2024-12-21.txt follow from it, so a change here has to reach them too.
constexpr LocalDateTime December21{2024, 12, 21, 9, 30, 0};

// The locale the expected texts are written in: month names such as "Dec" and the grouping of a
// file's byte count. It is also the default of the Case records that carry a locale.
QLocale English() { return QLocale(QLocale::English, QLocale::UnitedStates); }

// Base of the window's tests. It gives a test an English locale and an empty settings folder,
// opens windows at a chosen time, and records their messages where a box would otherwise wait for
// a click. A window's sink points back to this object, so a window must not outlive the test body
// that holds it.
class WindowTest : public ::testing::Test {
 protected:
  // Each test remembers into a folder of its own, never the user's.
  WindowTest() {
    // The default locale belongs to the whole process, and the window uses it when it writes its
    // dates, so it is set before a test can open a window.
    QLocale::setDefault(English());
    // Also a setting of the whole process: QSettings objects made from here on keep their INI
    // files below this folder. Windows opened within one test share it, which the remembering
    // tests rely on, while the next test starts with a new folder and so with nothing remembered.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(remembered_.Path().string()));
  }
  // Several tests leave another default locale behind, e.g. the last German row of the refusals;
  // this puts English back also when a failed ASSERT has left the test early.
  ~WindowTest() override { QLocale::setDefault(English()); }

  // A window opened at `now`, whose messages are recorded instead of shown.
  std::unique_ptr<GeneratorWindow> Open(LocalDateTime now = December21) {
    // The override ends when Open returns, so it covers the opening alone. A test that checks the
    // time of a later click has to hold an override of its own around that click.
    const ScopedClockOverride clock(now);
    auto window = std::make_unique<GeneratorWindow>();
    // Both lists grow together, so entry i of `pointersAtMessage_` belongs to message i. A test
    // that clears one and goes on to read the other must clear both.
    window->SetMessageSink([this](const WindowMessage& message) {
      messages_.push_back(message);
      // overrideCursor() is null while no override is set. BitmapCursor stands for that case, so a
      // busy pointer still up at the message shows as WaitCursor instead.
      const QCursor* pointer = QApplication::overrideCursor();
      pointersAtMessage_.push_back(pointer ? pointer->shape() : Qt::BitmapCursor);
    });
    return window;
  }

  // Looks a control up by object name and type through all levels of children, so a box inside a
  // frame is found from the window. A wrong name and a wrong type fail alike.
  template <typename Control>
  static Control* Find(const GeneratorWindow& window, const char* name) {
    auto* control = window.findChild<Control*>(QString::fromUtf8(name));
    // Throwing ends the test with the control's name in the report. A googletest ASSERT cannot
    // stand here, as it needs a function returning void, and a null result would crash at the
    // caller.
    if (!control) throw std::runtime_error(std::string("no control ") + name);
    return control;
  }

  // Types `text` into a text box or the text part of a combo box.
  static void Type(const GeneratorWindow& window, const char* name, const QString& text) {
    // A combo box is not a QLineEdit, so its name finds nothing here and falls through to the list
    // branch.
    if (auto* box = window.findChild<QLineEdit*>(QString::fromUtf8(name))) {
      // setText() emits textChanged but not textEdited, so it does not count as typing. A test
      // that needs typing, for the completer or for the mark on a refused field, sends key clicks
      // instead.
      box->setText(text);
    } else {
      auto* list = Find<QComboBox>(window, name);
      if (list->isEditable()) {
        // An editable list takes any text, listed or not. The refusal tests depend on it, e.g.
        // "Fifth" in cboLast(0).
        list->setEditText(text);
      } else {
        // findText() gives -1 for a text that is not in the list, and setCurrentIndex(-1) then
        // leaves nothing selected, so a misspelt choice in a test shows up only in what the test
        // checks later.
        list->setCurrentIndex(list->findText(text));  // a choice, not a text
      }
    }
  }

  // setChecked() works on a disabled box too. That matters because chkSunData, chkDST and
  // chkSeasons open ticked and disabled, where a simulated click would change nothing.
  static void Untick(const GeneratorWindow& window, const std::vector<const char*>& names) {
    for (const char* name : names) Find<QCheckBox>(window, name)->setChecked(false);
  }

  // The defaults hold dates taken from the clock, so they are built under the same `now` as the
  // window they are compared with.
  static GenerationSettings DefaultsOn(LocalDateTime now) {
    const ScopedClockOverride clock(now);
    return DefaultGenerationSettings();
  }

  // What the run writes for `settings`, for comparison with the window's file.
  static std::string RunFile(const GenerationSettings& settings) {
    // A folder of its own keeps this file apart from the window's, and the text is read before the
    // folder goes out of scope. What a run throws passes through to the test and fails it.
    TempFolder folder;
    RunGeneration(settings, folder / "ZAstro1.txt");
    return ReadFile(folder / "ZAstro1.txt");
  }

  // A member, so it is built before the constructor's body runs and its path exists when QSettings
  // is pointed at it.
  TempFolder remembered_;
  // Messages in the order shown. Tests that loop over cases clear it between them, or one case's
  // message would count against the next.
  std::vector<WindowMessage> messages_;
  std::vector<Qt::CursorShape> pointersAtMessage_;  // BitmapCursor: none overridden
};

// The object names are checked along with the texts because the other tests find controls by them,
// a message points to its field by them, and the remembered file uses them as keys, e.g.
// txtDegrees(0).
TEST_F(WindowTest, ControlsCarryTheirNamesCaptionsAndStates) {
  const auto window = Open();
  EXPECT_EQ(window->objectName(), "frmTavrenGen");
  EXPECT_EQ(window->windowTitle(), "Tavren");
  struct Case {
    const char* name;
    QString text;
    bool enabled;
  };
  const Case frames[] = {{"Frame1", "Detailed info", true},
                         {"fraLocalization", "Localization", true},
                         {"fraWhat", "Info to generate", true},
                         {"fraDST", "DST Rules", true}};
  for (const Case& c : frames) {
    const auto* frame = Find<QGroupBox>(*window, c.name);
    EXPECT_EQ(frame->title(), c.text) << c.name;
    EXPECT_TRUE(frame->font().bold()) << c.name;
    EXPECT_DOUBLE_EQ(frame->font().pointSizeF(), 8.25) << c.name;
    // Qt passes a parent's font on to its children, so a bold frame would make its contents bold
    // unless they set their own weight. Direct children are enough here, since deeper ones inherit
    // from those.
    for (const QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      EXPECT_FALSE(child->font().bold())
          << c.name << " passes its bold face to " << child->objectName().toStdString();
  }
  // The mark after the degrees is U+00BA, the ordinal indicator, and not the degree sign U+00B0;
  // the two look alike but do not compare equal.
  const Case labels[] = {{"Label1", "Starting Date", true}, {"Label2", "Final Date", true},
                         {"Label4(0)", "Latitude", true},   {"Label4(1)", "Longitude", true},
                         {"Label5(0)", "\u00BA", true},     {"Label5(1)", "'", true},
                         {"Label5(2)", "\u00BA", true},     {"Label5(3)", "'", true},
                         {"Label6", "Time Zone", true},     {"Label3(0)", "of", true},
                         {"Label3(1)", "at", true},         {"Label3(2)", "is", true},
                         {"Label3(3)", "of", true},         {"Label3(4)", "at", true},
                         {"Label3(5)", "is", true}};
  for (const Case& c : labels) EXPECT_EQ(Find<QLabel>(*window, c.name)->text(), c.text) << c.name;
  // Degrees are padded to three digits and minutes to two, as in "041" and "23", the zone carries
  // its sign, and the final date is the opening day one year on.
  const Case boxes[] = {{"txtInitial", "21-Dec-2024", true}, {"txtFinal", "21-Dec-2025", true},
                        {"txtDegrees(0)", "041", true},      {"txtMin(0)", "23", true},
                        {"txtDegrees(1)", "002", true},      {"txtMin(1)", "11", true},
                        {"txtTimeZone", "+1", true}};
  for (const Case& c : boxes) EXPECT_EQ(Find<QLineEdit>(*window, c.name)->text(), c.text) << c.name;
  // All four blocks open ticked, but the user can change the Moon's alone. The doubled ampersand
  // is Qt's way to show a single one; text() returns it doubled.
  const Case checks[] = {{"chkSunData", "Sun Data", false},
                         {"chkDST", "Daylight Summer Time", false},
                         {"chkSeasons", "Seasons && Astrological Signs", false},
                         {"chkMoon", "Moon Rise && Set Times", true}};
  for (const Case& c : checks) {
    const auto* check = Find<QCheckBox>(*window, c.name);
    EXPECT_EQ(check->text(), c.text) << c.name;
    EXPECT_TRUE(check->isChecked()) << c.name;
    EXPECT_EQ(check->isEnabled(), c.enabled) << c.name;
  }
  EXPECT_EQ(Find<QPushButton>(*window, "cmdGenerate")->text(), "Generate INI file");

  // The list runs from Monday to Sunday, so position 0 is weekday 1 of a rule and position 6 is
  // weekday 7. The spelling of the first item is the one the window shows and accepts.
  const QStringList weekdays = {"Moonday", "Tuesday",  "Wednesday", "Thursday",
                                "Friday",  "Saturday", "Sunday"};
  struct ListCase {
    const char* name;
    QStringList items;  // empty: the hour list
    QString text;
  };
  // Row 0 is the change in March from 02:00 to 03:00 and row 1 the change in October from 03:00 to
  // 02:00. cboHourS holds the hour of the change and cboHourE the new hour.
  const ListCase lists[] = {
      {"cboNS", {"N", "S"}, "N"},
      {"cboEW", {"E", "W"}, "E"},
      {"cboLast(0)", {"First", "Second", "Third", "Fourth", "Last"}, "Last"},
      {"cboLast(1)", {"First", "Second", "Third", "Fourth", "Last"}, "Last"},
      {"cboSunday(0)", weekdays, "Sunday"},
      {"cboSunday(1)", weekdays, "Sunday"},
      {"cboMonth(0)", {}, "March"},
      {"cboMonth(1)", {}, "October"},
      {"cboHourS(0)", {}, "02:00"},
      {"cboHourE(0)", {}, "03:00"},
      {"cboHourS(1)", {}, "03:00"},
      {"cboHourE(1)", {}, "02:00"},
  };
  for (const ListCase& c : lists) {
    const auto* list = Find<QComboBox>(*window, c.name);
    EXPECT_TRUE(list->isEditable()) << c.name << " is not a drop-down combo box";
    EXPECT_EQ(list->currentText(), c.text) << c.name;
    // Hour and month lists have no items given here. The hours are checked one by one in
    // LoadFillsHourListsAndSelectsTheDefaultRules; for the months the count of 12 is checked
    // below.
    if (c.items.isEmpty()) continue;
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    EXPECT_EQ(items, c.items) << c.name;
  }
  EXPECT_EQ(Find<QComboBox>(*window, "cboMonth(1)")->count(), 12);
}

TEST_F(WindowTest, GeometryFollowsTheDesignAndTheWindowIsCentred) {
  const auto window = Open();
  // The design counts 15 twips to a pixel, 1440 to the inch at 96 dots: 5985 / 15 = 399 wide, and
  // 4275 / 15 = 285, the row where the status line starts.
  EXPECT_EQ(window->width(), 399) << "the client area of 5985 x 4275 twips";
  const auto* status = Find<QScrollArea>(*window, "scrStatus");
  EXPECT_EQ(status->y(), 285) << "the status line starts below the designed form";
  // Below it the choice of language, the window's last row.
  const auto* language = Find<QComboBox>(*window, "cboLanguage");
  EXPECT_GT(language->y(), status->geometry().bottom());
  // QRect::bottom() is the last row inside the rectangle, so the 1 steps just past it and the 3 is
  // the margin left under the language's list.
  EXPECT_EQ(window->height(), language->geometry().bottom() + 1 + 3);
  struct Case {
    const char* name;
    int left, top, width, height;  // twips, reference values of the design
  };
  // All of these numbers are multiples of 15, so the division below loses nothing: Frame1 becomes
  // 3, 0, 199 x 70 pixels. A row with other numbers would be cut down to whole pixels.
  const Case cases[] = {
      {"Frame1", 45, 0, 2985, 1050},         {"txtInitial", 1350, 225, 1320, 330},
      {"fraDST", 45, 3060, 5865, 1095},      {"cboHourE(1)", 4995, 675, 780, 315},
      {"cmdGenerate", 3555, 270, 2130, 465}, {"chkSeasons", 180, 1080, 2400, 285},
      {"txtTimeZone", 1170, 1215, 465, 285},
  };
  for (const Case& c : cases) {
    const QRect expected(c.left / 15, c.top / 15, c.width / 15, c.height / 15);
    EXPECT_EQ(Find<QWidget>(*window, c.name)->geometry(), expected) << c.name;
  }
  // Labels sized to their text keep their place; every control stays inside its container.
  EXPECT_EQ(Find<QLabel>(*window, "Label3(4)")->pos(), QPoint(3600 / 15, (675 + 45) / 15));
  for (const QWidget* control : window->findChildren<QWidget*>()) {
    // Passed over are windows of their own such as popups, unnamed helpers, and the parts Qt
    // itself names with "qt_", none of which the design places.
    if (control->isWindow() || !control->parentWidget() || control->objectName().isEmpty() ||
        control->objectName().startsWith("qt_") || control->objectName() == "lblStatus")
      continue;  // the status text scrolls within its area
    EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()))
        << control->objectName().toStdString() << " leaves its container";
  }
  // The place's box sits in free room of its frame, under the zone.
  for (const char* added : {"lblPlace", "txtPlace"}) {
    // geometry() is relative to the parent, so two rectangles can be compared only when their
    // controls share one. The controls named here lie in the localization frame.
    const QRect at = Find<QWidget>(*window, added)->geometry();
    for (const char* designed : {"Label6", "txtTimeZone", "txtDegrees(1)", "txtMin(1)", "cboEW"})
      EXPECT_FALSE(at.intersects(Find<QWidget>(*window, designed)->geometry()))
          << added << " covers " << designed;
  }
  // The method's and the language's choices sit in free room: they cover no
  // control of the design.
  for (const char* added : {"lblMethod", "cboMethod", "lblLanguage", "cboLanguage"}) {
    // These four are compared with the frames, the button and the status area at the window's own
    // level, in the window's coordinates.
    const QRect at = Find<QWidget>(*window, added)->geometry();
    for (const char* designed :
         {"Frame1", "fraLocalization", "fraWhat", "fraDST", "cmdGenerate", "scrStatus"})
      EXPECT_FALSE(at.intersects(Find<QWidget>(*window, designed)->geometry()))
          << added << " covers " << designed;
  }
  // The stand-in face is condensed until the texts the window opens with show whole.
  EXPECT_GE(TextFit(*window), 1.0);
  const QRect screen = window->screen()->availableGeometry();
  // manhattanLength() adds the distances across and down. Centres are whole pixels, so an odd
  // width or height can put each direction one pixel off, hence 2.
  EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 2);
}

// The Place box completes as one types and its town sets the place, the
// zone and both rules; a town typed whole is taken with Enter.
TEST_F(WindowTest, APlaceChosenAsOneTypesSetsThePlaceZoneAndRules) {
  // The steps below build on one another in a single window: completion, a pick by keys, a town
  // typed whole, a name shared by several towns, a misspelt one.
  const auto window = Open();
  // The status text holds zero-width spaces (U+200B) where a line may break. They are taken out
  // first, or a search for a phrase could miss it because of an invisible character inside.
  const auto Status = [](const GeneratorWindow& w) {
    return w.findChild<QLabel*>("lblStatus")->text().remove(QChar(0x200B)).toStdString();
  };
  window->show();
  window->activateWindow();
  // Focus and the completer's popup need an active window, and becoming active takes some turns of
  // the event loop, which this waits for.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // A zone unlike the default, so that the "+1" expected further down must come from the chosen
  // town. The window opens with +1 already and would otherwise prove nothing.
  Type(*window, "txtTimeZone", "+5");
  auto* place = Find<QLineEdit>(*window, "txtPlace");
  place->setFocus();
  // Key clicks and not setText(): the completer opens its list on textEdited, which a text set by
  // code does not emit.
  QTest::keyClicks(place, "barc");
  QCompleter* completer = place->completer();
  ASSERT_NE(completer, nullptr);
  ASSERT_GE(completer->completionModel()->rowCount(), 2);
  EXPECT_EQ(completer->completionModel()->index(0, 0).data().toString(),
            "Barcelona, ES (1,621,537 people)");
  EXPECT_TRUE(completer->popup()->isVisible());
  // A long row widens the popup rather than being cut off.
  place->clear();
  QTest::keyClicks(place, "acilia-castel");
  ASSERT_GE(completer->completionModel()->rowCount(), 1);
  const QString longest = completer->completionModel()->index(0, 0).data().toString();
  // The viewport is the part that shows the rows, without frame and scroll bar, so the row's full
  // text has to fit into that width.
  EXPECT_GE(completer->popup()->viewport()->width(),
            completer->popup()->fontMetrics().horizontalAdvance(longest))
      << longest.toStdString();
  place->clear();
  QTest::keyClicks(place, "barc");
  // The user picks the first row with the keys; Enter there generates nothing.
  int runs = 0;
  // Counts the runs in place of making them. The empty result is enough, since the point is
  // whether Enter reaches Generate at all.
  window->SetRunner([&runs](const GenerationSettings&, const std::filesystem::path&) {
    ++runs;
    return GenerationResult{};
  });
  // Down marks the first row and Return takes it. Both go to the popup, which receives the keys
  // while it is open.
  QTest::keyClick(completer->popup(), Qt::Key_Down);
  QTest::keyClick(completer->popup(), Qt::Key_Return);
  // Gives events already queued a turn, so that a run started late by the same Enter would be
  // counted before the check.
  QTest::qWait(0);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(place->text(), "Barcelona, ES");
  // GeoNames: 41.38879 N, 2.15899 E; Europe/Madrid.
  const std::pair<const char*, const char*> barcelona[] = {{"txtDegrees(0)", "041"},
                                                           {"txtMin(0)", "23"},
                                                           {"txtDegrees(1)", "002"},
                                                           {"txtMin(1)", "10"},
                                                           {"txtTimeZone", "+1"}};
  // Parts of a degree become minutes rounded to the nearest: 0.38879 x 60 = 23.3 gives 23 and
  // 0.15899 x 60 = 9.5394 gives 10. The window opened with 11 minutes of longitude, so the 10
  // shows that the town's place was taken.
  for (const auto& [name, text] : barcelona) {
    EXPECT_EQ(Find<QLineEdit>(*window, name)->text(), text) << name;
  }
  EXPECT_NE(Status(*window).find("Place: Barcelona, ES (41° 23′ N, 2° 10′ E, Europe/Madrid)"),
            std::string::npos)
      << Status(*window);

  // Empty until the runner is called, so has_value() tells whether Enter generated, and the value
  // tells with which settings.
  std::optional<GenerationSettings> ran;
  window->SetRunner([&ran](const GenerationSettings& s, const std::filesystem::path&) {
    ran = s;
    return GenerationResult{};
  });
  // A town typed whole: Enter takes it, and shows it before the next Enter writes.
  place->setText("Sydney");
  // The first Enter fills in the town's values and runs nothing; the second, with the same text
  // still in the box, generates. Without the first check a run on unseen values would pass.
  QTest::keyClick(place, Qt::Key_Return);
  EXPECT_FALSE(ran.has_value());
  EXPECT_EQ(Find<QLineEdit>(*window, "txtTimeZone")->text(), "+10");
  QTest::keyClick(place, Qt::Key_Return);
  ASSERT_TRUE(ran.has_value()) << Status(*window);
  // GeoNames: 33.86785 S, 151.20732 E; Australia/Sydney, whose year starts in summer time.
  EXPECT_EQ(ran->Place, (tavren::Place{-(33 * 60 + 52), 151 * 60 + 12}));
  EXPECT_EQ(ran->ZoneHours, 10);
  // The rules follow the calendar year and not the order of summer and winter: in Sydney the
  // change back in April is rule 0 and the change forward in October is rule 1.
  EXPECT_EQ(FormatDstRule(ran->DstRules[0]), "First Sunday of April at 03:00 is 02:00");
  EXPECT_EQ(FormatDstRule(ran->DstRules[1]), "First Sunday of October at 02:00 is 03:00");
  EXPECT_EQ(Find<QComboBox>(*window, "cboNS")->currentText(), "S");

  // Towns of one name in one country: another is picked from the list, not named by its country.
  place->setText("New Delhi");
  QTest::keyClick(place, Qt::Key_Return);
  const std::string delhi = Status(*window);
  EXPECT_NE(delhi.find("took the most populous. Choose another from the list as you type."),
            std::string::npos)
      << delhi;
  // The advice to add a country helps only when the towns lie in different countries; for these it
  // would lead nowhere, so it must not appear.
  EXPECT_EQ(delhi.find("add its country"), std::string::npos) << delhi;

  // A name of no town is refused on the status line and nothing runs.
  ran.reset();
  // `ran` was emptied just before because Sydney's run had filled it; otherwise the check below
  // could not tell a new run from the old one.
  place->setText("Barclona");
  QTest::keyClick(place, Qt::Key_Return);
  EXPECT_FALSE(ran.has_value());
  EXPECT_NE(Status(*window).find("did you mean Barcelona, ES"), std::string::npos)
      << Status(*window);
}

// Reads the icon back through Qt, as a window manager would get it, in place of looking at a file.
TEST_F(WindowTest, IconIsOneSmallImageOfFewColours) {
  const auto window = Open();
  const QIcon icon = window->windowIcon();
  ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
  const QImage image = icon.pixmap(32, 32).toImage();
  // A set of pixel values, alpha included, so its size is the number of different colours. At most
  // 256 are allowed, and more than one rules out an empty picture.
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  EXPECT_LE(colours.size(), 256);
  EXPECT_GT(colours.size(), 1) << "a blank icon";
}

TEST_F(WindowTest, LoadFillsHourListsAndSelectsTheDefaultRules) {
  const auto window = Open();
  for (const char* name : {"cboHourE(0)", "cboHourE(1)", "cboHourS(0)", "cboHourS(1)"}) {
    const auto* list = Find<QComboBox>(*window, name);
    // An ASSERT, since the loop below reads 24 items and would go past the end of a shorter list.
    ASSERT_EQ(list->count(), 24) << name;
    QSet<QString> seen;
    for (int p = 0; p < 24; ++p) {
      // computed independently in the test: item p is the hour p
      EXPECT_EQ(list->itemText(p), QString::asprintf("%02d:00", p)) << name << " item " << p;
      seen.insert(list->itemText(p));
    }
    EXPECT_EQ(seen.size(), 24) << name << " holds an hour twice";
  }
  struct Case {
    const char* name;
    int position;
  };
  // Positions count from 0: "Last" is 4 of five, Sunday 6, March 2, October 9. In the hour lists
  // the position is the hour itself.
  const Case selections[] = {{"cboLast(0)", 4},   {"cboLast(1)", 4},  {"cboSunday(0)", 6},
                             {"cboSunday(1)", 6}, {"cboMonth(0)", 2}, {"cboMonth(1)", 9},
                             {"cboHourE(0)", 3},  {"cboHourS(0)", 2}, {"cboHourE(1)", 2},
                             {"cboHourS(1)", 3}};
  for (const Case& c : selections)
    EXPECT_EQ(Find<QComboBox>(*window, c.name)->currentIndex(), c.position) << c.name;
  // The window's defaults are the command line's: one record, one run.
  EXPECT_EQ(window->ReadSettings(), DefaultsOn(December21));
}

// The opening day has no counterpart a year later, and the end must fall back to 28 February and
// not run on to 1 March. The time of 23:59 also checks that the late hour does not push the date
// on.
TEST_F(WindowTest, LoadOnTwentyNinthFebruaryEndsOnTwentyEighth) {
  const auto window = Open({2024, 2, 29, 23, 59, 0});
  EXPECT_EQ(Find<QLineEdit>(*window, "txtInitial")->text(), "29-Feb-2024");
  EXPECT_EQ(Find<QLineEdit>(*window, "txtFinal")->text(), "28-Feb-2025");
  const GenerationSettings s = window->ReadSettings();
  EXPECT_EQ(s.StartDate, 2024y / February / 29);
  EXPECT_EQ(s.EndDate, 2025y / February / 28);
}

TEST_F(WindowTest, DatesReadBackInTheLocaleTheyWereWrittenIn) {
  const QLocale locales[] = {English(),
                             QLocale(QLocale::German, QLocale::Germany),
                             QLocale(QLocale::French, QLocale::France),
                             QLocale(QLocale::Catalan, QLocale::Spain),
                             QLocale(QLocale::Spanish, QLocale::Spain),
                             QLocale(QLocale::Russian, QLocale::Russia),
                             QLocale(QLocale::Japanese, QLocale::Japan)};
  for (const QLocale& locale : locales) {
    // Before Open, because the window writes its two dates as it opens; set later, the locale
    // would differ from the one the texts were made with.
    QLocale::setDefault(locale);
    for (int month = 1; month <= 12; ++month) {
      // The first day of all twelve months passes through every month name of the locale, written
      // by the window and read back by it. Abbreviations with a dot or in another script are the
      // ones at risk.
      const auto window = Open({2031, month, 1, 12, 0, 0});
      const GenerationSettings s = window->ReadSettings();
      const std::string where = locale.name().toStdString() + " month " + std::to_string(month) +
                                " as " +
                                Find<QLineEdit>(*window, "txtInitial")->text().toStdString();
      EXPECT_EQ(s.StartDate, year{2031} / month / 1) << where;
      EXPECT_EQ(s.EndDate, year{2032} / month / 1) << where;
      EXPECT_GE(TextFit(*window), 1.0) << where << " does not fit its box";
    }
  }
  QLocale::setDefault(QLocale(QLocale::Catalan, QLocale::Spain));
  EXPECT_EQ(Open({2024, 2, 1, 12, 0, 0})->findChild<QLineEdit*>("txtInitial")->text(),
            QString::fromUtf8("01-febr.-2024"));  // not the inflected "de febr."
  // The dates typed below use English month names, so the locale goes back before the window
  // opens.
  QLocale::setDefault(English());
  const auto window = Open();
  struct Case {
    const char* text;
    year_month_day date;
  };
  // What the box takes besides its own format: a day of one digit, blanks around the text, a month
  // in small letters, and year-month-day in digits.
  const Case typed[] = {{"1-Dec-2024", 2024y / December / 1},
                        {" 05-jan-2026 ", 2026y / January / 5},
                        {"2025-07-04", 2025y / July / 4}};
  for (const Case& c : typed) {
    Type(*window, "txtFinal", QString::fromUtf8(c.text));
    EXPECT_EQ(window->ReadSettings().EndDate, c.date) << c.text;
  }
}

// Controls a case does not name keep the values the window opens with, 41 23 N, 2 11 E and zone
// +1, so the expected numbers of a row depend on those defaults as well.
TEST_F(WindowTest, PlaceAndZoneTextsBecomeSignedWholeNumbers) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, QString>> texts;
    double latDeg, latMin, lonDeg, lonMin;
    Int16 zone;
    QLocale locale = English();
  };
  // The hemisphere turns on the exact capital letter: "S" negates, while "s" and "S " leave the
  // latitude north. The numbers are more tolerant and take blanks around them and a leading plus.
  const Case cases[] = {
      {"blanks and a leading plus",
       {{"txtDegrees(1)", " +151 "}, {"txtTimeZone", " +10"}},
       41,
       23,
       151,
       11,
       10},
      {"small s stays north", {{"cboNS", "s"}}, 41, 23, 2, 11, 1},
      {"S with a blank stays north", {{"cboNS", "S "}}, 41, 23, 2, 11, 1},
      {"S negates degrees and minutes", {{"cboNS", "S"}}, -41, -23, 2, 11, 1},
      {"0 30 S gives 0 and -30",
       {{"txtDegrees(0)", "0"}, {"txtMin(0)", "30"}, {"cboNS", "S"}},
       0,
       -30,
       2,
       11,
       1},
      {"small w stays east", {{"cboEW", "w"}}, 41, 23, 2, 11, 1},
      {"W negates degrees and minutes",
       {{"cboEW", "W"}, {"txtTimeZone", "-1"}},
       41,
       23,
       -2,
       -11,
       -1},
      {"the poles and the date line",
       {{"txtDegrees(0)", "90"},
        {"txtMin(0)", "0"},
        {"txtDegrees(1)", "180"},
        {"txtMin(1)", "0"},
        {"cboEW", "W"},
        {"txtTimeZone", "-12"}},
       90,
       0,
       -180,
       0,
       -12},
  };
  for (const Case& c : cases) {
    QLocale::setDefault(c.locale);
    const auto window = Open();
    for (const auto& [control, text] : c.texts) Type(*window, control, text);
    const GenerationSettings s = window->ReadSettings();
    // A place is kept as one signed count of minutes and split for the check. 41 23 S is -2483 and
    // gives -41 and -23; 0 30 S is -30 and gives 0 and -30, where the minutes alone carry the
    // sign.
    const DegreesMinutes lat = SplitArcMinutes(s.Place.Latitude);
    const DegreesMinutes lon = SplitArcMinutes(s.Place.Longitude);
    EXPECT_EQ(lat.Degrees, c.latDeg) << c.name;
    EXPECT_EQ(lat.Minutes, c.latMin) << c.name;
    EXPECT_EQ(lon.Degrees, c.lonDeg) << c.name;
    EXPECT_EQ(lon.Minutes, c.lonMin) << c.name;
    EXPECT_EQ(s.ZoneHours, c.zone) << c.name;
  }
}

TEST_F(WindowTest, TypedRuleTextSelectsTheItemItEquals) {
  const auto window = Open();
  Type(*window, "cboLast(0)", "first");
  Type(*window, "cboSunday(0)", "MOONDAY");
  Type(*window, "cboMonth(1)", "april");
  Type(*window, "cboHourS(1)", "05:00");
  Type(*window, "cboHourE(1)", "23:00");
  const GenerationSettings s = window->ReadSettings();
  // The fields are occurrence, weekday, month, hour of the change and new hour; the first three
  // count from 1, the hours from 0. "first" and "MOONDAY" give 1 and 1, case ignored, and March,
  // 02:00 and 03:00 are the defaults.
  EXPECT_EQ(s.DstRules[0], (ClockRule{1, 1, 3, 2, 3}));
  EXPECT_EQ(s.DstRules[1], (ClockRule{5, 7, 4, 5, 23}));

  // Without the daylight-saving block an unmatched text is no reason to refuse.
  Untick(*window, {"chkDST"});
  // With the block unticked the text is read but not refused. The 0 it gives is outside the
  // weekdays 1 to 7 and so marks a rule that was not matched.
  Type(*window, "cboSunday(1)", "Sundy");
  EXPECT_EQ(window->ReadSettings().DstRules[1].Weekday, 0);
}

// The frame has to follow the box however it changes, so it is switched here both by code and by
// mouse clicks.
TEST_F(WindowTest, DaylightSavingBoxEnablesTheRuleFrame) {
  const auto window = Open();
  auto* check = Find<QCheckBox>(*window, "chkDST");
  auto* frame = Find<QGroupBox>(*window, "fraDST");
  EXPECT_TRUE(frame->isEnabled()) << "the design ticks the box";
  check->setChecked(false);
  EXPECT_FALSE(frame->isEnabled());
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // The box opens disabled and Qt ignores clicks on a disabled widget, so it is enabled for the
  // clicks that follow.
  check->setEnabled(true);
  QTest::mouseClick(check, Qt::LeftButton);
  EXPECT_TRUE(check->isChecked());
  EXPECT_TRUE(frame->isEnabled());
  QTest::mouseClick(check, Qt::LeftButton);
  EXPECT_FALSE(frame->isEnabled());
}

// The status line's text as the user reads it, without the break opportunities.
std::string StatusText(const GeneratorWindow& window) {
  // text() returns a copy, so taking out U+200B leaves the label itself as it was.
  return window.findChild<QLabel*>("lblStatus")->text().remove(QChar(0x200B)).toStdString();
}

TEST_F(WindowTest, OutputFolderIsTheProgramsOwnWhileTheUserMayWriteThere) {
  const auto window = Open();
  // Without an override the program's folder is that of the test's own executable, so this check
  // needs the tests to run from a folder they may write to.
  EXPECT_EQ(window->OutputFolder(),
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()));

  TempFolder unpacked;
  // Must be in place before the window opens, since the window settles its folder and its first
  // status line then. It stands in for the program's folder and for the question whether that can
  // be written.
  const ScopedProgramFolderOverride program(unpacked.Path(), testing::ModeAllowsWriting);
  const auto beside = Open();
  EXPECT_EQ(beside->OutputFolder(), unpacked.Path());
  EXPECT_EQ(StatusText(*beside), "ZAstro1.txt goes to " + unpacked.Path().string() + ".");
}

// An installed program's folder is read-only to its user: the file goes to the
// documents folder, which the window makes when it is missing, and says so.
TEST_F(WindowTest, AReadOnlyProgramFolderSendsTheFileToTheDocumentsFolder) {
  TempFolder home;
  testing::ReadOnlyFolder installed;
  // HOME leads the documents folder into the test's own tree. The configuration folder is moved
  // too, because the desktop's user-dirs.dirs there can name another documents folder, and so
  // could the variable given no value here.
  const testing::ScopedEnv env({{"HOME", home.Path().string()},
                                {"XDG_CONFIG_HOME", (home / ".config").string()},
                                {"XDG_DOCUMENTS_DIR", std::nullopt}});
  const ScopedProgramFolderOverride program(installed.Path(), testing::ModeAllowsWriting);
  const auto window = Open();
  const std::filesystem::path documents = home / "Documents";
  // Stops the test on a wrong folder, as the steps below would otherwise write ZAstro1.txt there.
  ASSERT_EQ(window->OutputFolder(), documents);
  const std::string note = "The program's folder " + installed.Path().string() +
                           " is not writable, so ZAstro1.txt goes to the documents folder " +
                           documents.string() + ".";
  EXPECT_EQ(StatusText(*window), "ZAstro1.txt goes to " + documents.string() + ".\n" + note);

  Untick(*window, {"chkSunData", "chkDST", "chkSeasons"});
  {
    // The written line carries the time of the click, so this clock covers the click alone, and
    // 16:05:09 differs from the 09:30 the window opened at.
    const ScopedClockOverride clock(LocalDateTime{2024, 12, 21, 16, 5, 9});
    Find<QPushButton>(*window, "cmdGenerate")->click();
  }
  for (const WindowMessage& m : messages_) ADD_FAILURE() << m.Text.toStdString();
  const std::filesystem::path file = documents / "ZAstro1.txt";
  EXPECT_EQ(ReadFile(file), RunFile(window->ReadSettings()));
  // Not even a passing file may be left in the program's folder.
  EXPECT_EQ(EntryCount(installed.Path()), 0);
  // The byte count is grouped as the English locale does it, and the note on the folder stays
  // below the new line after the run.
  EXPECT_EQ(StatusText(*window),
            "Written at 16:05:09: " + file.string() + ", " +
                English()
                    .toString(static_cast<qulonglong>(std::filesystem::file_size(file)))
                    .toStdString() +
                " bytes.\n" + note);
}

// What the command line prints after a run, the window shows in its status
// line: the run's own figures and warnings, no extra box.
TEST_F(WindowTest, TheStatusLineShowsTheRunsFiguresAndWarnings) {
  TempFolder folder;
  const auto window = Open();
  window->SetOutputFolder(folder.Path());
  // 60 degrees north brings the warning on the sun pieces, and the end in 2031 the one on the
  // years after 2030. The Moon and the seasons are off, so these two are the ones expected.
  Type(*window, "txtDegrees(0)", "60");
  Type(*window, "txtMin(0)", "0");
  Type(*window, "txtFinal", "01-Jan-2031");
  Untick(*window, {"chkSeasons", "chkMoon"});
  const int heightBefore = window->height();
  {
    const ScopedClockOverride clock(LocalDateTime{2024, 12, 21, 9, 41, 0});
    Find<QPushButton>(*window, "cmdGenerate")->click();
  }
  EXPECT_TRUE(messages_.empty());
  const std::filesystem::path file = folder / "ZAstro1.txt";
  TempFolder other;
  // The window does not hand out its result, so the same settings run a second time into another
  // folder to get the figures and warnings the status line should show.
  const GenerationResult run = RunGeneration(window->ReadSettings(), other / "ZAstro1.txt");
  // An ASSERT, because the sun's figures are dereferenced below and are there only when the sun
  // block was run.
  ASSERT_TRUE(run.Sun);
  ASSERT_EQ(run.Warnings.size(), 2u) << "the sun pieces' and the years after 2030";
  QStringList lines{
      QStringLiteral("Written at 09:41:00: %1, %2 bytes.")
          .arg(QString::fromStdString(file))
          .arg(English().toString(static_cast<qulonglong>(std::filesystem::file_size(file))))};
  // The order is fixed: the written line, the sun's figures, then the warnings. SunFitText starts
  // in the middle of a sentence, so its first letter is replaced by a capital S and a full stop is
  // added.
  lines << QString::fromStdString(SunFitText(*run.Sun)).replace(0, 1, QStringLiteral("S")) +
               QStringLiteral(".");
  // The sun's names the remedy as the window offers it.
  for (const std::string& w : WarningsWithRemedy(run, "Precise in the Method list"))
    lines << QStringLiteral("Warning: %1.").arg(QString::fromStdString(w));
  EXPECT_EQ(StatusText(*window), lines.join(QLatin1Char('\n')).toStdString());
  // Every warning shows whole, and the window keeps its size.
  const auto* status = Find<QLabel>(*window, "lblStatus");
  EXPECT_EQ(window->height(), heightBefore);
  // Equal minimum and maximum mean a window of fixed size; more lines have to find room in the
  // status area and cannot make the window grow.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  // heightForWidth() is the height the wrapped text needs at the label's width, so a smaller label
  // would cut off its last lines. The area's frame takes its width at top and bottom, hence twice
  // below.
  EXPECT_GE(status->height(), status->heightForWidth(status->width()));
  const auto* area = Find<QScrollArea>(*window, "scrStatus");
  EXPECT_GE(area->height() - 2 * area->frameWidth(), status->heightForWidth(status->width()))
      << "the run's lines show without scrolling";

  // A refused run says so in the status line too, beside its box.
  Type(*window, "txtTimeZone", "x");
  {
    const ScopedClockOverride clock(LocalDateTime{2024, 12, 21, 9, 42, 30});
    Find<QPushButton>(*window, "cmdGenerate")->click();
  }
  // One message in all, since the successful run before it was checked to have shown none. The
  // refusal also replaces the whole status text, figures of the earlier run included.
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(StatusText(*window), "09:42:30: ZAstro1.txt was not written.");
  EXPECT_EQ(window->height(), heightBefore);
}

// Keys as in a dialog: Enter generates from any box, Ctrl+Q closes.
TEST_F(WindowTest, EnterGeneratesAndControlQCloses) {
  const auto window = Open();
  int runs = 0;
  window->SetRunner([&runs](const GenerationSettings&, const std::filesystem::path&) {
    ++runs;
    return GenerationResult{};
  });
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  struct Case {
    const char* control;
    Qt::Key key;
  };
  // Return is the main key and Enter the keypad's; Qt tells them apart, so both are tried. The
  // controls cover a text box, a closed list, a check box and the button itself.
  const Case cases[] = {{"txtTimeZone", Qt::Key_Return},
                        {"txtMin(0)", Qt::Key_Enter},
                        {"cboMonth(1)", Qt::Key_Return},
                        {"chkMoon", Qt::Key_Return},
                        {"cmdGenerate", Qt::Key_Return}};
  for (const Case& c : cases) {
    auto* control = Find<QWidget>(*window, c.control);
    control->setFocus();
    // Counting from the value before the key keeps one failing control from failing those after
    // it. A difference of 2 would mean that the control and the default button both acted on the
    // key.
    const int before = runs;
    QTest::keyClick(control, c.key);
    EXPECT_EQ(runs, before + 1) << c.control << ": one run for one key";
  }
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(Find<QPushButton>(*window, "cmdGenerate")->isDefault());
  // Sent to a text box and not to the window, so it shows that the shortcut works from where the
  // user is typing.
  QTest::keyClick(Find<QWidget>(*window, "txtDegrees(0)"), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
}

// Enter in an open list picks its row and writes nothing: the Language list
// (whose change would otherwise run on the old language's dates) and a rule's.
// Closed, a list passes Enter on to Generate (EnterGeneratesAndControlQCloses).
TEST_F(WindowTest, EnterInAnOpenListPicksItsRowAndGeneratesNothing) {
  const auto window = Open();
  int runs = 0;
  window->SetRunner([&runs](const GenerationSettings&, const std::filesystem::path&) {
    ++runs;
    return GenerationResult{};
  });
  QString changedTo;
  // Records the code in place of switching the language, so the texts of this window stay English
  // and "April" can still be found in the second case.
  window->SetLanguageChanger([&changedTo](const QString& code) { changedTo = code; });
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const std::pair<const char*, QString> cases[] = {{"cboLanguage", "Español"},
                                                   {"cboMonth(0)", "April"}};
  for (const auto& [name, picked] : cases) {
    window->activateWindow();  // an earlier list's rows took it
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* list = Find<QComboBox>(*window, name);
    list->setFocus();
    list->showPopup();
    // The rows are the popup's view, a widget apart from the combo box. The key has to go to them,
    // as it would from the user while the list is open.
    QAbstractItemView* rows = list->view();
    ASSERT_TRUE(rows->isVisible()) << name;
    rows->setCurrentIndex(list->model()->index(list->findText(picked), 0));
    QTest::keyClick(rows, Qt::Key_Return);
    // Lets queued events run, so that the list has closed and a run started late would already be
    // counted.
    QTest::qWait(0);
    EXPECT_FALSE(rows->isVisible()) << name;
    EXPECT_EQ(list->currentText(), picked) << name;
    // The counter is not reset between the lists, so both must leave it at 0.
    EXPECT_EQ(runs, 0) << name;
  }
  EXPECT_EQ(changedTo, "es");
  EXPECT_TRUE(messages_.empty());
}

// The place, zone and rules come back at the next start; the dates are
// today's, whatever they were.
TEST_F(WindowTest, RemembersThePlaceZoneAndRulesButNotTheDates) {
  // A southern place with its rules, most of it unlike the defaults, so a window that remembered
  // nothing would fail on several rows.
  const std::vector<std::pair<const char*, QString>> typed = {
      {"txtDegrees(0)", "33"},    {"txtMin(0)", "52"},      {"cboNS", "S"},
      {"txtDegrees(1)", "151"},   {"txtMin(1)", "12"},      {"cboEW", "E"},
      {"txtTimeZone", "+10"},     {"cboLast(0)", "First"},  {"cboSunday(0)", "Sunday"},
      {"cboMonth(0)", "October"}, {"cboHourS(0)", "02:00"}, {"cboHourE(0)", "03:00"},
      {"cboLast(1)", "First"},    {"cboMonth(1)", "April"}, {"cboHourS(1)", "03:00"},
      {"cboHourE(1)", "02:00"}};
  {
    const auto window = Open();
    for (const auto& [name, text] : typed) Type(*window, name, text);
    // A date that must be forgotten: the next window is opened on 4 March 2025 and has to show
    // that day.
    Type(*window, "txtInitial", "01-Jan-2030");
    window->show();
    // The form is kept when the window closes. The braces then end this window before the next one
    // opens and reads what was stored.
    window->close();
  }
  const auto window = Open({2025, 3, 4, 10, 0, 0});
  for (const auto& [name, text] : typed) {
    if (auto* box = window->findChild<QLineEdit*>(name)) {
      EXPECT_EQ(box->text(), text) << name;
    } else {
      EXPECT_EQ(Find<QComboBox>(*window, name)->currentText(), text) << name;
    }
  }
  EXPECT_EQ(Find<QLineEdit>(*window, "txtInitial")->text(), "04-Mar-2025");
  const GenerationSettings s = window->ReadSettings();
  // The remembered texts have to be usable and not merely shown: 33 52 S reads as -(33 x 60 + 52)
  // = -2032.
  EXPECT_EQ(s.Place.Latitude, -ArcMinutes(33, 52));
  EXPECT_EQ(s.DstRules[1].Month, 4) << "the list's position follows the remembered text";
  EXPECT_EQ(s.ZoneHours, 10);
}

// The method comes back too; a form the run would refuse is not kept, so the
// next start opens on the last one that was accepted.
TEST_F(WindowTest, RemembersTheMethodAndOnlyAFormThatWouldGenerate) {
  {
    const auto window = Open();
    Type(*window, "txtDegrees(0)", "60");
    Type(*window, "cboMethod", "Precise");
    window->show();
    window->close();
  }
  const std::pair<const char*, QString> refused[] = {
      {"txtDegrees(0)", "95"}, {"txtMin(0)", "x"}, {"cboMonth(0)", "Marsh"}};
  // Each window opens on the form accepted last, gets one bad field and is also set to Reference.
  // If Reference came back at the end, the good parts of a refused form would have been stored;
  // the form is kept whole or not at all.
  for (const auto& [name, text] : refused) {
    const auto window = Open();
    Type(*window, name, text);
    Type(*window, "cboMethod", "Reference");
    window->show();
    window->close();
  }
  const auto window = Open();
  EXPECT_EQ(Find<QLineEdit>(*window, "txtDegrees(0)")->text(), "60");
  EXPECT_EQ(Find<QComboBox>(*window, "cboMethod")->currentText(), "Precise");
  const GenerationSettings s = window->ReadSettings();
  EXPECT_EQ(s.Method, GenerationMethod::Precise);
  // The minutes were not typed, so the 23 is the default that was stored with the form: 60 x 60 +
  // 23 = 3623.
  EXPECT_EQ(s.Place.Latitude, ArcMinutes(60, 23));
}

// QSettings itself waits for ever on a FIFO and reads a file of any size: the
// window starts from its defaults, says so on stderr, and leaves what is there.
TEST_F(WindowTest, ARememberedFileThatIsNoSmallRegularFileIsPassedOver) {
  // The file QSettings uses below the folder set in the fixture's constructor. The test puts its
  // own things at this path, so it must follow any change in how the window names its settings.
  const std::filesystem::path file = remembered_.Path() / "tavren" / "tavren.ini";
  // A valid entry comes first, so a window that read the file after all would show 33. The 70000
  // filler characters take it past the limit of 65536 bytes.
  const std::string large = "[remembered]\ntxtDegrees(0)=33\n" + std::string(70000, ';') + "\n";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string why;
  };
  const Case cases[] = {
      {"a FIFO nobody writes", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "it is a FIFO, not a regular file"},
      {"a file larger than 64 KiB", [&] { WriteFile(file, large); },
       "it is larger than the 65536 bytes such a file may hold"},
  };
  // Read from a window opened while nothing is remembered yet, so the test does not repeat the
  // default's text.
  const QString latitude = Find<QLineEdit>(*Open(), "txtDegrees(0)")->text();  // the default
  for (const Case& c : cases) {
    // Clears away what the case before left at this path; mkfifo() fails when something is already
    // there.
    std::filesystem::remove_all(file.parent_path());
    std::filesystem::create_directories(file.parent_path());
    // The ASSERT in the FIFO's lambda leaves only the lambda. If it fails, the loop goes on and
    // the checks below fail as well.
    c.make();
    ::testing::internal::CaptureStderr();
    {
      const auto window = Open();
      EXPECT_EQ(Find<QLineEdit>(*window, "txtDegrees(0)")->text(), latitude) << c.name;
      // A changed field and a close would normally store the form. Here they must neither replace
      // the FIFO or the file nor wait on it.
      Type(*window, "txtDegrees(0)", "12");
      window->show();
      window->close();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("tavren: ignored " + file.string() + ": " + c.why +
                       "; the window starts from its defaults and does not remember them\n"),
              std::string::npos)
        << c.name << ": " << err;
    // lstat() looks at the entry without opening it, so it does not wait on the FIFO as a read
    // would.
    struct stat info {};
    ASSERT_EQ(::lstat(file.c_str(), &info), 0) << c.name;
    // Only a regular file is read back, since opening the FIFO would wait for a writer.
    if (S_ISREG(info.st_mode)) {
      EXPECT_EQ(ReadFile(file), large) << c.name;
    }
    EXPECT_EQ(S_ISFIFO(info.st_mode), std::string(c.name) == "a FIFO nobody writes") << c.name;
  }
}

// The blocks that need the astronomy library are off here, so that each file is complete.
TEST_F(WindowTest, GenerateWritesWhatTheRunWritesForTheSameSettings) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, QString>> texts;
    std::vector<const char*> unticked;
    GenerationSettings expected;
  };
  // The three blocks unticked in the window are switched off in the expected record as well, so
  // both sides describe the same run.
  GenerationSettings defaults = DefaultsOn(December21);
  defaults.WantSunData = defaults.WantDaylightSaving = defaults.WantSigns = false;
  GenerationSettings west;
  // South and west are negative minutes: -(12 x 60 + 3) = -723 and -(77 x 60 + 2) = -4622.
  west.Place = {-ArcMinutes(12, 3), -ArcMinutes(77, 2)};
  west.ZoneHours = -5;
  west.StartDate = 2000y / January / 1;
  // One day before the start. The run accepts this order and writes a file, and the window must
  // not refuse it either.
  west.EndDate = 1999y / December / 31;
  // The first rule is typed field by field in the case below. The second is the window's default:
  // last Sunday of October, 03:00 becoming 02:00.
  west.DstRules = {ClockRule{1, 1, 1, 0, 1}, ClockRule{5, 7, 10, 3, 2}};
  GenerationSettings precise = defaults;
  precise.Method = GenerationMethod::Precise;
  const Case cases[] = {
      {"defaults", {}, {"chkSunData", "chkDST", "chkSeasons"}, defaults},
      {"the precise method",
       {{"cboMethod", "Precise"}},
       {"chkSunData", "chkDST", "chkSeasons"},
       precise},
      {"south-west, end before start, Moon off",
       {{"txtDegrees(0)", "12"},
        {"txtMin(0)", "3"},
        {"cboNS", "S"},
        {"txtDegrees(1)", "77"},
        {"txtMin(1)", "2"},
        {"cboEW", "W"},
        {"txtTimeZone", "-5"},
        {"txtInitial", "01-Jan-2000"},
        {"txtFinal", "31-Dec-1999"},
        {"cboLast(0)", "First"},
        {"cboSunday(0)", "Moonday"},
        {"cboMonth(0)", "January"},
        {"cboHourS(0)", "00:00"},
        {"cboHourE(0)", "01:00"},
        // The case before left the window on Precise, which it remembers.
        {"cboMethod", "Reference"}},
       {"chkSunData", "chkDST", "chkSeasons", "chkMoon"},
       west},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // The run has to replace this text whole; any of it left over would make the comparison fail.
    WriteFile(folder / "ZAstro1.txt", "an earlier file$\r\n");
    const auto window = Open();
    window->SetOutputFolder(folder.Path());
    for (const auto& [control, text] : c.texts) Type(*window, control, text);
    Untick(*window, c.unticked);
    Find<QPushButton>(*window, "cmdGenerate")->click();
    for (const WindowMessage& m : messages_)
      ADD_FAILURE() << c.name << ": " << m.Text.toStdString();
    // Empties the list so that a message of this case is not reported again under the next one's
    // name.
    messages_.clear();
    EXPECT_EQ(ReadFile(folder / "ZAstro1.txt"), RunFile(c.expected)) << c.name;
    // The output file alone: a temporary file left by the run would count as a second entry.
    EXPECT_EQ(EntryCount(folder.Path()), 1) << c.name;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
  }
}

// Every block on: the window's file is the run's, and both are the reference file.
TEST_F(WindowTest, GenerateWithEverythingOnMatchesTheReferenceFile) {
  TempFolder folder;
  const auto window = Open();
  window->SetOutputFolder(folder.Path());
  // The place and the zone are set; the dates, the letter E and the daylight-saving rules stay as
  // the window opens them.
  const std::pair<const char*, const char*> texts[] = {
      {"txtDegrees(0)", "33"},  {"txtMin(0)", "52"}, {"cboNS", "S"},
      {"txtDegrees(1)", "151"}, {"txtMin(1)", "12"}, {"txtTimeZone", "+10"}};
  for (const auto& [control, text] : texts) Type(*window, control, QString::fromUtf8(text));
  Find<QPushButton>(*window, "cmdGenerate")->click();
  for (const WindowMessage& m : messages_) ADD_FAILURE() << m.Text.toStdString();
  const std::string file = ReadFile(folder / "ZAstro1.txt");
  // Two comparisons to tell failures apart: if only the second fails, the run itself has moved
  // away from the reference; if the first fails, the window passed on other settings than the
  // test's record.
  EXPECT_EQ(file, RunFile(testing::ReferenceSettings(testing::Sydney)));
  // reference file computed independently of this code
  EXPECT_EQ(file, ReadFile(std::filesystem::path(TAVREN_TEST_DATA) / "south-2024-12-21.txt"));
}

TEST_F(WindowTest, RefusalsNameTheFieldAndKeepTheEarlierFile) {
  struct Case {
    const char* control;
    QString text;
    const char* named;  // the control the message points to; empty for the run's refusals
    // Compared as the start of the message, so a row may stop before the end of a long sentence.
    QString cause;
    QLocale locale = English();
  };
  const QLocale german(QLocale::German, QLocale::Germany);
  // The checks have an order that the rows pin down. Text that is no number comes first, then a
  // fraction or exponent, then the 16-bit range, so "32768" minutes is refused for the range and
  // "60" for the limit of 59. "91" degrees names 23 minutes too, as the default minutes count in
  // the limit of 90. Control characters are shown escaped, as in the row with \x1b.
  const Case cases[] = {
      {"txtDegrees(0)", "4x", "txtDegrees(0)", "Latitude degrees: \"4x\" is not a number."},
      {"txtMin(0)", "", "txtMin(0)", "Latitude minutes: \"\" is not a number."},
      {"txtMin(1)", "32767.5", "txtMin(1)",
       "Longitude minutes: \"32767.5\" is not a whole number; the box takes whole minutes."},
      {"txtMin(1)", "32768", "txtMin(1)",
       "Longitude minutes: \"32768\" is outside the range -32768 to 32767."},
      {"txtDegrees(0)", "41.38", "txtDegrees(0)",
       "Latitude degrees: \"41.38\" is not a whole number; the box takes whole degrees."},
      {"txtMin(0)", "1e3", "txtMin(0)",
       "Latitude minutes: \"1e3\" is not a whole number; the box takes whole minutes."},
      {"txtTimeZone", "5.5", "txtTimeZone",
       "Time Zone: \"5.5\" is not a whole number; the box takes whole hours."},
      {"txtDegrees(1)", "2.110", "txtDegrees(1)",
       "Longitude degrees: \"2.110\" is not a whole number; the box takes whole degrees.", german},
      {"txtDegrees(0)", "41,5", "txtDegrees(0)",
       "Latitude degrees: \"41,5\" is not a whole number; the box takes whole degrees.", german},
      {"txtDegrees(0)", "91", "txtDegrees(0)",
       "Latitude degrees: a latitude is at most 90 degrees, not 91 degrees 23 minutes."},
      {"txtDegrees(1)", "181", "txtDegrees(1)",
       "Longitude degrees: a longitude is at most 180 degrees, not 181 degrees 11 minutes."},
      {"txtMin(1)", "60", "txtMin(1)", "Longitude minutes: minutes run from 0 to 59, not 60."},
      {"txtDegrees(0)", "-41", "txtDegrees(0)",
       "Latitude degrees: \"-41\" is negative; the N or S box beside it gives the hemisphere."},
      {"txtMin(1)", "-11", "txtMin(1)",
       "Longitude minutes: \"-11\" is negative; the E or W box beside it gives the hemisphere."},
      {"txtDegrees(1)", "-32769", "txtDegrees(1)",
       "Longitude degrees: \"-32769\" is outside the range -32768 to 32767."},
      {"txtTimeZone", "inf", "txtTimeZone", "Time Zone: \"inf\" is not a number."},
      {"txtTimeZone", "1.000.000", "txtTimeZone", "Time Zone: \"1.000.000\" is not a number."},
      {"txtInitial", "31-Feb-2025", "txtInitial",
       "Starting Date: 31-Feb-2025 is not a day of the calendar."},
      {"txtFinal", "2025-02-29", "txtFinal",
       "Final Date: 2025-02-29 is not a day of the calendar."},
      {"txtFinal", "tomorrow", "txtFinal",
       "Final Date: \"tomorrow\" is not a date; write it like 21-Dec-2024."},
      {"cboSunday(1)", "Monday", "cboSunday(1)",
       "DST Rules, row 2, weekday: \"Monday\" is not an item of the list (Moonday, Tuesday, "
       "Wednesday, Thursday, Friday, Saturday, Sunday)."},
      {"cboLast(0)", "Fifth", "cboLast(0)",
       "DST Rules, row 1, occurrence: \"Fifth\" is not an item of the list (First, Second, Third, "
       "Fourth, Last)."},
      {"cboMonth(0)", "Mar", "cboMonth(0)",
       "DST Rules, row 1, month: \"Mar\" is not an item of the list (January to December)."},
      {"cboHourE(0)", "3:00", "cboHourE(0)",
       "DST Rules, row 1, new hour: \"3:00\" is not an item of the list (00:00 to 23:00)."},
      {"cboHourS(1)", "25:00", "cboHourS(1)",
       "DST Rules, row 2, hour of the change: \"25:00\" is not an item of the list (00:00 to "
       "23:00)."},
      {"txtTimeZone", "\x1b[2J", "txtTimeZone", "Time Zone: \"\\x1b[2J\" is not a number."},
      {"txtTimeZone", "600", "txtTimeZone",
       "Time Zone: 600 hours is not a zone of the world (-12 to +14 hours)."},
      {"txtTimeZone", "15", "txtTimeZone",
       "Time Zone: 15 hours is not a zone of the world (-12 to +14 hours)."},
      {"txtInitial", "01-Jan-1900", "txtInitial",
       "Starting Date: 01-Jan-1900 is outside the dates the file can hold (15-Apr-1910 to "
       "16-Sep-2089)"},
      {"txtFinal", "01-Jan-2100", "txtFinal", "Final Date: 01-Jan-2100 is outside the dates"},
  };
  const std::string earlier = "; INITS$\r\nan earlier good file$\r\n";
  for (const Case& c : cases) {
    const std::string name = std::string(c.control) + " = \"" + c.text.toStdString() + "\"";
    TempFolder folder;
    WriteFile(folder / "ZAstro1.txt", earlier);
    // Set before the window opens, so that opening and reading use one locale. In German "2.110"
    // could pass for 2110 with a grouping mark, and "41,5" is a decimal fraction.
    QLocale::setDefault(c.locale);
    const auto window = Open();
    window->SetOutputFolder(folder.Path());
    Type(*window, c.control, c.text);
    // Both lists are emptied, since the first entry of each is read below and must belong to this
    // case.
    messages_.clear();
    pointersAtMessage_.clear();
    Find<QPushButton>(*window, "cmdGenerate")->click();
    ASSERT_EQ(messages_.size(), 1u) << name;
    const WindowMessage& m = messages_.front();
    EXPECT_EQ(m.Type, WindowMessage::Kind::Refusal) << name;
    EXPECT_TRUE(m.Text.startsWith(c.cause)) << name << ": " << m.Text.toStdString();
    EXPECT_TRUE(m.Text.endsWith("ZAstro1.txt was not written.")) << name;
    EXPECT_EQ(m.Control, QString(c.named)) << name;
    // The busy pointer has to be gone before the message shows, as the user must click in the box.
    EXPECT_EQ(pointersAtMessage_.front(), Qt::BitmapCursor) << name << ": still busy";
    if (*c.named) {
      QWidget* control = Find<QWidget>(*window, c.named);
      // The window is not shown in this test, so it is asked for its own focus widget; the
      // application's would be null without an active window.
      EXPECT_EQ(window->focusWidget(), control) << name;
      // Beside the field: the refusal stays on it until the user edits it.
      EXPECT_TRUE(control->toolTip().startsWith(c.cause))
          << name << ": " << control->toolTip().toStdString();
      // The line about the file belongs to the message and not to the field, so the tool tip
      // carries the cause alone.
      EXPECT_FALSE(control->toolTip().contains("was not written")) << name;
      EXPECT_NE(control->palette().color(QPalette::Base), window->palette().color(QPalette::Base))
          << name << ": not marked";
      // End moves the caret without changing the text; the "1" that follows is the edit which has
      // to clear the tool tip and the background colour.
      QTest::keyClick(control, Qt::Key_End);
      QTest::keyClicks(control, "1");
      EXPECT_EQ(control->toolTip(), "") << name << ": still marked after an edit";
      EXPECT_EQ(control->palette().color(QPalette::Base), window->palette().color(QPalette::Base))
          << name;
    }
    // The refused attempt must leave the earlier file byte for byte, and the count below shows
    // that nothing was put beside it.
    EXPECT_EQ(ReadFile(folder / "ZAstro1.txt"), earlier) << name;
    EXPECT_EQ(EntryCount(folder.Path()), 1) << name;
  }
}

TEST_F(WindowTest, FailuresOfTheRunAreShownAndThePointerComesBack) {
  struct Case {
    const char* name;
    // Empty for the case that uses the window's own run, which then fails for real on the missing
    // folder.
    GenerationRunner runner;
    QString cause;
  };
  const Case cases[] = {
      {"folder missing", {}, "The run failed: cannot write"},
      {"a library failure",
       [](const GenerationSettings&, const std::filesystem::path&) -> GenerationResult {
         // Derived from std::exception, so its text can be shown after "The run failed:".
         throw std::overflow_error("sun block: a time leaves 16 bits");
       },
       "The run failed: sun block: a time leaves 16 bits"},
      {"not an exception",
       [](const GenerationSettings&, const std::filesystem::path&) -> GenerationResult {
         // Not derived from std::exception, so there is no text to show, and the window needs a
         // handler for anything at all to keep it from ending the program.
         throw 42;
       },
       "The run failed for an unknown reason."},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const auto window = Open();
    Untick(*window, {"chkSunData", "chkDST", "chkSeasons"});
    window->SetOutputFolder(folder / "missing");
    if (c.runner) window->SetRunner(c.runner);
    messages_.clear();
    Find<QPushButton>(*window, "cmdGenerate")->click();
    ASSERT_EQ(messages_.size(), 1u) << c.name;
    EXPECT_TRUE(messages_.front().Text.startsWith(c.cause))
        << c.name << ": " << messages_.front().Text.toStdString();
    // No field is to blame for a failed run, so the message points to none.
    EXPECT_TRUE(messages_.front().Control.isEmpty()) << c.name;
    // The busy pointer has to come down on the path of an exception too; left in place it would
    // cover the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
    EXPECT_EQ(EntryCount(folder.Path()), 0) << c.name;
  }
}

TEST_F(WindowTest, BusyPointerCoversTheRunAndSignFailuresAreShownAfterIt) {
  TempFolder folder;
  const auto window = Open();
  Untick(*window, {"chkSunData", "chkDST", "chkSeasons"});
  window->SetOutputFolder(folder.Path());
  std::vector<Qt::CursorShape> pointersInRun;
  // Makes the real run and adds two failed searches to its result, so the file is genuine while
  // the failures are certain to occur.
  window->SetRunner([&](const GenerationSettings& s, const std::filesystem::path& output) {
    // Read inside the run, where the override must exist; without a busy pointer this would
    // dereference null.
    pointersInRun.push_back(QApplication::overrideCursor()->shape());
    GenerationResult result = RunGeneration(s, output);
    result.SignFailures = {{2007, 90, 2700}, {2011, 300, 4400}};
    return result;
  });
  Find<QPushButton>(*window, "cmdGenerate")->click();
  EXPECT_EQ(pointersInRun, (std::vector{Qt::WaitCursor}));
  ASSERT_EQ(messages_.size(), 2u) << "one box a failed search";
  for (const WindowMessage& m : messages_) {
    EXPECT_EQ(m.Type, WindowMessage::Kind::SignFailure);
    EXPECT_EQ(m.Text, "Error determinating sign");
  }
  EXPECT_EQ(pointersAtMessage_, (std::vector{Qt::BitmapCursor, Qt::BitmapCursor}))
      << "the boxes wait for a click after the run, not under the busy pointer";
  // Failed searches do not make the run a failure: the file is written, and the status line says
  // so.
  EXPECT_NE(StatusText(*window).find("Written at"), std::string::npos) << StatusText(*window);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(ReadFile(folder / "ZAstro1.txt"), RunFile(window->ReadSettings()));
}

TEST_F(WindowTest, SignMessageIsAModalBoxWithOneOkButton) {
  TempFolder folder;
  // Held through the whole test, because this window is built directly and not by Open(), and no
  // message sink is set, so its boxes are real ones.
  const ScopedClockOverride clock(December21);
  GeneratorWindow window;  // its own message boxes
  window.SetOutputFolder(folder.Path());
  window.SetRunner([](const GenerationSettings&, const std::filesystem::path&) {
    GenerationResult result;
    // One default entry, enough to bring up one box.
    result.SignFailures = {{}};
    return result;
  });
  QString text;
  int buttons = 0;
  QMessageBox::StandardButtons standard;
  // Starts as an icon the box must not have, so the NoIcon expected below can come only from the
  // box itself.
  QMessageBox::Icon icon = QMessageBox::Warning;
  bool modal = false;
  // Armed before Generate(), which does not return while the modal box is open. The timer fires in
  // the box's own event loop, reads the box and clicks OK to let Generate() go on.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    text = box->text();
    buttons = static_cast<int>(box->buttons().size());
    standard = box->standardButtons();
    icon = box->icon();
    modal = box->isModal();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
  });
  // If the first timer found no box, or one without an OK button, this closes what is open after
  // two seconds and the test fails on its checks, where it would otherwise hang.
  QTimer::singleShot(2000, [] {  // never leave a box waiting
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  window.Generate();
  EXPECT_EQ(text, "Error determinating sign");
  EXPECT_TRUE(modal);
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(standard, QMessageBox::Ok);
  EXPECT_EQ(icon, QMessageBox::NoIcon);
}

// The window in Catalan and Spanish, from the translations the build made.
class WindowLanguageTest : public WindowTest {
 protected:
  // The translation in use belongs to the whole process, so it is set back to English for the
  // tests that follow. This runs before the base class restores the locale.
  ~WindowLanguageTest() override { UseLanguage(QStringLiteral("en"), Folders()); }
  static QStringList Folders() { return {QStringLiteral(TAVREN_TRANSLATIONS)}; }

  // Every text the window shows, by the control that shows it: captions,
  // list items and texts, tool tips and the status line.
  static std::map<std::string, QString> VisibleTexts(const GeneratorWindow& window) {
    std::map<std::string, QString> texts;
    for (const QWidget* c : window.findChildren<QWidget*>()) {
      const std::string name = c->objectName().toStdString();
      // Unnamed widgets and Qt's internal ones have no key that could be found again in another
      // window.
      if (name.empty() || name.starts_with("qt_")) continue;
      if (const auto* frame = qobject_cast<const QGroupBox*>(c)) texts[name] = frame->title();
      if (const auto* label = qobject_cast<const QLabel*>(c)) {
        // The status line one sentence at a time, which the run's figures end.
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        // A label of one line keeps its plain name as the key; only with more lines does a number
        // follow, counted from 0.
        for (qsizetype i = 0; i < lines.size(); ++i)
          texts[name + (lines.size() > 1 ? " line " + std::to_string(i) : "")] = lines[i];
      }
      if (const auto* button = qobject_cast<const QAbstractButton*>(c))
        texts[name] = button->text();
      if (const auto* list = qobject_cast<const QComboBox*>(c)) {
        for (int i = 0; i < list->count(); ++i)
          texts[name + " item " + std::to_string(i)] = list->itemText(i);
        texts[name] = list->currentText();
      }
      if (!c->toolTip().isEmpty()) texts[name + " tool tip"] = c->toolTip();
      if (const auto* box = qobject_cast<const QLineEdit*>(c);
          box && !box->placeholderText().isEmpty())
        texts[name + " placeholder"] = box->placeholderText();
    }
    return texts;
  }
};

// What may read the same in every language: names, marks, numbers and hours,
// and the letters of the hemispheres that Catalan and Spanish share.
bool SameInEveryLanguage(const QString& text) {
  // A name listed here, or a text without any Latin letter such as "02:00" or "+1", may stay as it
  // is. "W" is left out on purpose of the test, as Catalan and Spanish write "O" for it.
  static const QSet<QString> names = {"Tavren", "Català", "Español", "English", "N", "S", "E"};
  return names.contains(text) || !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

TEST_F(WindowLanguageTest, NoTextIsLeftInEnglish) {
  TempFolder folder;
  // Opens a window in the given language, generates, and returns copies of its texts, which
  // outlive the window.
  const auto generateIn = [&](const QString& code) {
    EXPECT_TRUE(UseLanguage(code, Folders())) << code.toStdString();
    auto window = Open();
    window->SetOutputFolder(folder.Path());
    // A run with both kinds of warning: the sun pieces far north, and years past the tables.
    Type(*window, "txtDegrees(0)", "60");
    // Year, month and day in digits, because a month name would be read differently in each
    // language.
    Type(*window, "txtFinal", "2031-01-01");
    Untick(*window, {"chkMoon"});
    Find<QPushButton>(*window, "cmdGenerate")->click();
    return VisibleTexts(*window);
  };
  const std::map<std::string, QString> english = generateIn(QStringLiteral("en"));
  EXPECT_EQ(english.at("cboSunday(0) item 0"), "Moonday") << "the design's English stays";
  ASSERT_TRUE(english.at("lblStatus line 2").startsWith("Warning: the device's")) << "a warning";
  for (const QString& code : {QStringLiteral("ca"), QStringLiteral("es")}) {
    const std::map<std::string, QString> texts = generateIn(code);
    EXPECT_TRUE(messages_.empty());
    for (const auto& [control, text] : english) {
      // Ends the test with the control's name; at() below would throw without saying which one was
      // absent.
      ASSERT_TRUE(texts.contains(control)) << control;
      if (!SameInEveryLanguage(text)) {
        EXPECT_NE(texts.at(control), text) << code.toStdString() << ": " << control;
      }
    }
  }
}

TEST_F(WindowLanguageTest, ReadsTheSameSettingsInEveryLanguageAndKeepsThemAcrossAChange) {
  const auto window = Open();
  Type(*window, "txtDegrees(1)", "3");
  Type(*window, "cboEW", "W");
  Type(*window, "cboMonth(1)", "November");
  const GenerationSettings english = window->ReadSettings();
  // 3 degrees typed, 11 minutes from the defaults, west negative: -(3 x 60 + 11) = -191.
  EXPECT_EQ(english.Place.Longitude, -ArcMinutes(3, 11));
  struct Case {
    const char* code;
    QString from, west, november;
  };
  // West is "O" in Catalan and Spanish, so the list's text changes while the longitude read from
  // it must not. The last row goes back to English in the same window.
  const Case cases[] = {{"ca", "21-des.-2024", "O", "novembre"},
                        {"es", "21-dic-2024", "O", "noviembre"},
                        {"en", "21-Dec-2024", "W", "November"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(UseLanguage(QString::fromUtf8(c.code), Folders()));
    QCoreApplication::processEvents();  // the window follows at its LanguageChange
    EXPECT_EQ(Find<QLineEdit>(*window, "txtInitial")->text(), c.from) << c.code;
    EXPECT_EQ(Find<QComboBox>(*window, "cboEW")->currentText(), c.west) << c.code;
    EXPECT_EQ(Find<QComboBox>(*window, "cboMonth(1)")->currentText(), c.november) << c.code;
    const GenerationSettings s = window->ReadSettings();
    EXPECT_EQ(s.Place.Longitude, english.Place.Longitude) << c.code;
    EXPECT_EQ(s.StartDate, english.StartDate) << c.code;
    EXPECT_EQ(s.DstRules[1].Month, 11) << c.code;
  }
  // Typed in the language shown, or in the design's English.
  ASSERT_TRUE(UseLanguage(QStringLiteral("ca"), Folders()));
  QCoreApplication::processEvents();
  for (const QString& west : {QStringLiteral("O"), QStringLiteral("W")}) {
    Type(*window, "cboEW", west);
    EXPECT_LT(window->ReadSettings().Place.Longitude, 0) << west.toStdString();
  }
  // The letter counts only as a capital in the translated form too, as with "s" and "w" in
  // English; months are matched without regard to case, as "Abril" shows.
  Type(*window, "cboEW", "o");
  EXPECT_GT(window->ReadSettings().Place.Longitude, 0) << "only the capital letter, as \"W\"";
  Type(*window, "cboMonth(0)", "Abril");
  EXPECT_EQ(window->ReadSettings().DstRules[0].Month, 4);
  Type(*window, "cboMonth(0)", "abrill");
  window->Generate();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].Text,
            "Regles de l'horari d'estiu, fila 1, mes: \"abrill\" no és un element de la llista "
            "(de gener a desembre).\n\nNo s'ha escrit ZAstro1.txt.");
  // The message is translated, but the control's name is an identifier and stays the same in all
  // languages.
  EXPECT_EQ(messages_[0].Control, "cboMonth(0)");
}

TEST_F(WindowLanguageTest, TheChoiceIsRememberedAndTheRulesComeBackInAnyLanguage) {
  {
    ASSERT_TRUE(UseLanguage(QStringLiteral("es"), Folders()));
    const auto window = Open();
    Type(*window, "cboSunday(0)", "sábado");
    window->show();
    window->close();
  }
  ASSERT_TRUE(UseLanguage(QStringLiteral("en"), Folders()));
  const auto window = Open();
  // Typed as "sábado" in the Spanish window and shown as "Saturday" in the English one, so what is
  // remembered must not depend on the language it was typed in.
  EXPECT_EQ(Find<QComboBox>(*window, "cboSunday(0)")->currentText(), "Saturday");
  QString changedTo;
  window->SetLanguageChanger([&changedTo](const QString& code) { changedTo = code; });
  auto* language = Find<QComboBox>(*window, "cboLanguage");
  EXPECT_EQ(language->currentText(), "English");
  language->setCurrentIndex(language->findText("Català"));
  // Qt emits activated() for a user's choice and not for setCurrentIndex(), so the test emits it
  // to stand for the pick.
  emit language->activated(language->currentIndex());
  EXPECT_EQ(changedTo, "ca");
  // The changer above only records the code, so it is the window that stores the choice.
  EXPECT_EQ(RememberedLanguage(), "ca");
}

TEST(WindowLanguage, FollowsTheLanguageOfTheLocale) {
  // The region does not matter, only the language: Mexico gives "es" and Andorra "ca". A language
  // without a translation, such as German, and the C locale give "en".
  const std::pair<QLocale, const char*> cases[] = {
      {QLocale(QLocale::Catalan, QLocale::Spain), "ca"},
      {QLocale(QLocale::Catalan, QLocale::Andorra), "ca"},
      {QLocale(QLocale::Spanish, QLocale::Mexico), "es"},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "en"},
      {QLocale(QLocale::German, QLocale::Germany), "en"},
      {QLocale::c(), "en"}};
  for (const auto& [locale, code] : cases)
    EXPECT_EQ(LanguageOfLocale(locale), code) << locale.name().toStdString();
}

}  // namespace
}  // namespace tavren

// A main of its own, because widgets need a QApplication, and Qt reads its environment when that
// is built, so the variables have to be set first.
int main(int argc, char** argv) {
  // The tests need no display; ctest sets the same, this covers a direct run.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a runtime folder (as root, in CI) Qt warns on every start; a
  // private one for the run keeps the output to the tests.
  std::optional<QTemporaryDir> runtimeFolder;
  // The optional is declared outside this block so that the folder lasts until main returns. It is
  // also declared before `app`, and so is removed only after the application has gone.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtimeFolder.emplace();
    qputenv("XDG_RUNTIME_DIR", runtimeFolder->path().toLocal8Bit());
  }
  // Takes Qt's own options out of argc and argv, leaving the rest for googletest to parse.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
