// app/window/: the Qt window, the only code that uses Qt: the window itself
// (this file), its texts in the user's language (window_text) and main.cpp.
// It may include what app/ holds (the run, the texts, the program's folder,
// the towns and the zones that set the place, zone and rules) and the
// libraries below; never the command line.
//
// The program's one window, "frmTavrenGen": the place, zone, dates, rules and
// options as the user types them, and the button that writes the data file.
// It turns texts into GenerationSettings and failures into messages; the rules
// of the run live in the libraries below.
#pragma once

#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/generation.h"
#include "app/places/place_table.h"
#include "app/program_folder.h"

class QCheckBox;
class QCompleter;
class QStringListModel;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace tavren {

// What the window tells the user.
struct WindowMessage {
  enum class Kind {
    Refusal,      // nothing was written; Text names the field or the cause
    SignFailure,  // a sign search of the run ran out of steps; the file was written
  };
  Kind Type = Kind::Refusal;
  QString Text;
  QString Control;  // objectName of the control to correct, or empty
  QString Cause;    // a refusal's own words, which the control shows beside it
};

// Shows a message and returns when the user has read it.
using MessageSink = std::function<void(const WindowMessage&)>;

// The generation run the window calls (RunGeneration unless a test replaces it).
using GenerationRunner =
    std::function<GenerationResult(const GenerationSettings&, const std::filesystem::path&)>;

// The window's own icon: one 32 x 32 image of at most 256 colours.
QIcon TavrenIcon();

// How the texts that `window`'s boxes, lists, check boxes and fixed labels show
// fit the room the design gives them: the smallest ratio of room to text
// width, 1 or more when every text shows whole.
double TextFit(const QWidget& window);

class GeneratorWindow : public QWidget {
  Q_OBJECT

 public:
  // Builds the controls with their design values and runs the load routine:
  // today's date (from the clock seam) in "dd-mmm-yyyy" by QLocale(), the end
  // date one calendar year on, the hour lists and the default rules; then the
  // place, zone, rules and method of the last start, when one was remembered
  // (in the user's QSettings). Below the designed form a status line of fixed height
  // says where the file goes. Enter generates; Ctrl+Q closes the window.
  explicit GeneratorWindow(QWidget* parent = nullptr);

  // Reads the controls into settings, in the order latitude, longitude, zone,
  // options, dates, rules. Throws SettingsError for the first setting whose
  // text cannot be read or that the run refuses. A rule list position is the item its text equals
  // (ignoring case); when the daylight-saving option is off an unmatched text
  // gives -1, as the block is not written.
  GenerationSettings ReadSettings() const;

  // The folder that receives the data file: by default the program's own, or
  // the user's documents folder when the program's may not take it.
  void SetOutputFolder(const std::filesystem::path& folder);
  const std::filesystem::path& OutputFolder() const { return outputFolder_.Folder; }

  // Replace how the language is changed when the user chooses another
  // (UseLanguage by default, which sends every widget a LanguageChange).
  void SetLanguageChanger(std::function<void(const QString&)> change) {
    changeLanguage_ = std::move(change);
  }

  // Replace how messages are shown (modal message boxes by default).
  void SetMessageSink(MessageSink sink) { showMessage_ = std::move(sink); }
  void SetRunner(GenerationRunner runner) { run_ = std::move(runner); }

 public slots:
  // The town of the Place box, chosen from its completion or typed whole: its
  // place fills the degree boxes, its tz zone (as of the start date's year)
  // the zone and both rules; the status line says which town was taken and,
  // for a name of several, how to take another. False, with the reason on
  // the status line, for a name of no town.
  bool TakePlace(const QString& text);
  void TakeTown(const Town& town, const QString& note = {});
  void TakeSuggested(int row);  // a row of the completion's list

  // The Click of cmdGenerate (a town typed in the Place box and not yet
  // taken is taken instead, and nothing written): under the busy pointer, reads the settings and
  // runs the generation; a refusal or failure is shown after the pointer is
  // restored, and leaves an earlier file as it was. The status line then says
  // where the file was written, its size, the time and the run's warnings.
  void Generate();

 protected:
  // Remembers the place, zone, rules and method for the next start, when the
  // form as it stands would generate.
  void closeEvent(QCloseEvent* event) override;
  // Shows every text again in the application's new language.
  void changeEvent(QEvent* event) override;
  // Notes Enter in an open list's rows, which picks the row and generates nothing.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Load();
  QList<QWidget*> RememberedControls() const;
  void RestoreRemembered();
  void Remember() const;
  void FitFaceToDesign();
  void LayOutRuleRows();
  void Retranslate();
  void ShowMonthJoint(int row);
  void ShowPlaceTexts();
  void ShowMessage(const WindowMessage& message);
  void ShowStatus(const QStringList& lines);
  // The control behind a refused setting, and its name in messages.
  QWidget* ControlOf(const Refusal& refusal) const;
  // A refused control is tinted and carries the refusal as its tooltip until
  // it is edited or Generate is pressed again.
  void MarkRefused(QWidget* control, const QString& cause);
  void UnmarkRefused();
  QString FieldName(const Refusal& refusal) const;

  QGroupBox* frame1_ = nullptr;
  QGroupBox* fraLocalization_ = nullptr;
  QGroupBox* fraWhat_ = nullptr;
  QGroupBox* fraDST_ = nullptr;
  QLineEdit* txtInitial_ = nullptr;
  QLineEdit* txtFinal_ = nullptr;
  std::array<QLineEdit*, 2> txtDegrees_{};
  std::array<QLineEdit*, 2> txtMin_{};
  QComboBox* cboNS_ = nullptr;
  QComboBox* cboEW_ = nullptr;
  QLineEdit* txtTimeZone_ = nullptr;
  QCheckBox* chkSunData_ = nullptr;
  QCheckBox* chkDST_ = nullptr;
  QCheckBox* chkSeasons_ = nullptr;
  QCheckBox* chkMoon_ = nullptr;
  std::array<QComboBox*, 2> cboLast_{};
  std::array<QComboBox*, 2> cboSunday_{};
  std::array<QComboBox*, 2> cboMonth_{};
  std::array<QComboBox*, 2> cboHourS_{};
  std::array<QComboBox*, 2> cboHourE_{};
  QPushButton* cmdGenerate_ = nullptr;
  // Beside the design, in the room under the button: which method computes.
  QLabel* lblMethod_ = nullptr;
  QComboBox* cboMethod_ = nullptr;
  // Beside the design, in the room under the zone: a town by its name.
  QLabel* lblPlace_ = nullptr;
  QLineEdit* txtPlace_ = nullptr;
  QCompleter* placeCompleter_ = nullptr;
  QStringListModel* placeModel_ = nullptr;
  std::vector<Town> suggested_;  // the towns of the completion's rows
  QString takenPlace_;           // the text of the town last taken
  QScrollArea* status_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QLabel* lblLanguage_ = nullptr;
  QComboBox* cboLanguage_ = nullptr;
  // The locale the date boxes were filled in, so that a change of language
  // reads them before it writes them in the new.
  QLocale datesLocale_;
  // Below 1 while a rule row passes the right of its frame: its room over its width.
  double ruleRowsFit_ = 1;

  DataFolder outputFolder_;
  MessageSink showMessage_;
  GenerationRunner run_;
  std::function<void(const QString&)> changeLanguage_;
  // Enter picked a row of an open list: the Enter shortcut that follows is the same key.
  bool enterPickedRow_ = false;
  QPointer<QWidget> refused_;
  QString refusedToolTip_;
  QPalette refusedPalette_;
};

}  // namespace tavren
