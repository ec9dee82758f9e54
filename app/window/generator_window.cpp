#include "app/window/generator_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QStringListModel>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "app/config_file.h"
#include "app/places/built_in_places.h"
#include "app/settings_text.h"
#include "app/window/tavren.xpm"
#include "app/window/window_language.h"
#include "app/window/window_text.h"
#include "app/zones/tz_rules.h"
#include "calendar/clock.h"
#include "datafile/layout.h"

namespace tavren {

namespace {

// The design is measured in twips (1/1440 inch). Qt places widgets in
// device-independent pixels of 1/96 inch and scales them to the screen's real
// density, so one pixel here is 15 twips on every screen.
constexpr int TwipsPerPixel = 15;

// Rounds to the nearest pixel by adding 7 before the whole division: 22 twips give 29 / 15 = 1,
// and 23 give 30 / 15 = 2. It suits only values from zero up, because division truncates toward
// zero and -15 would give 0.
constexpr int Px(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

// The designed client area; the status line lies below it.
constexpr int DesignWidth = Px(5985);
constexpr int DesignHeight = Px(4275);
constexpr int StatusMargin = 3;
// The status line's room: a run's path, the folder's note, the sun pieces and
// two warnings, the first with its remedy, mostly fit, and a longer text
// scrolls, so that the window keeps its size whatever the line says.
constexpr int StatusLines = 9;

// A place in the design, relative to the control's parent and not to the window; the brace lists
// below rely on this member order.
struct Twips {
  int Left, Top, Width, Height;
};

// Position and size are rounded separately, so a right edge is exact only when both are whole
// multiples of 15 twips.
QRect ToPixels(Twips t) { return QRect(Px(t.Left), Px(t.Top), Px(t.Width), Px(t.Height)); }

// The design's face, or the default sans face where it is missing.
QFont DesignFont(bool bold) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  // 8.25 points are 11 pixels at 96 to the inch (8.25 / 72 * 96).
  font.setPointSizeF(8.25);
  font.setBold(bold);
  return font;
}

// The English source of a control's text, translated again at each change of
// language; and of a list's items.
const char* const SourceText = "sourceText";
const char* const SourceItems = "sourceItems";
const char* const SourceToolTip = "sourceToolTip";

QString Tr(const char* source) { return GeneratorWindow::tr(source); }

// The rule lists' items in the design's English, in the order of their positions.
const char* const Occurrences[] = {QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "First"),
                                   QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Second"),
                                   QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Third"),
                                   QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Fourth"),
                                   QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Last")};
const char* const Weekdays[] = {QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Moonday"),
                                QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Tuesday"),
                                QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Wednesday"),
                                QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Thursday"),
                                QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Friday"),
                                QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Saturday"),
                                QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Sunday")};
const char* const Months[] = {QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "January"),
                              QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "February"),
                              QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "March"),
                              QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "April"),
                              QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "May"),
                              QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "June"),
                              QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "July"),
                              QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "August"),
                              QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "September"),
                              QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "October"),
                              QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "November"),
                              QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "December")};
// The hemispheres: the second of each pair makes the coordinate negative.
const char* const Latitudes[] = {QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "N"),
                                 QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "S")};
const char* const Longitudes[] = {QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "E"),
                                  QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "W")};
const char* const Methods[] = {QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Reference"),
                               QT_TRANSLATE_NOOP("tavren::GeneratorWindow", "Precise")};

template <std::size_t N>
QStringList Sources(const char* const (&items)[N]) {
  QStringList list;
  for (const char* item : items) list << QString::fromUtf8(item);
  return list;
}

QStringList Translated(const QStringList& sources) {
  QStringList list;
  for (const QString& source : sources) list << Tr(source.toUtf8().constData());
  return list;
}

// Gives names such as "txtDegrees(1)". They are also the keys of the remembered texts, so a change
// of form would orphan what users have stored.
QString Indexed(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Each control gets its name, its place and the plain face explicitly, so that
// a frame's bold caption face does not pass on to what it holds.
template <typename Control>
Control* PlaceControl(Control* control, const QString& name, Twips at) {
  control->setObjectName(name);
  control->setFont(DesignFont(false));
  control->setGeometry(ToPixels(at));
  return control;
}

QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, Twips at) {
  auto* frame = PlaceControl(new QGroupBox(Tr(caption), parent), name, at);
  frame->setProperty(SourceText, QString::fromUtf8(caption));
  frame->setFont(DesignFont(true));
  return frame;
}

// Fixed keeps the designed box, whose width then counts when the face is fitted. ToText lets the
// label grow or shrink with its caption.
enum class Sizing { Fixed, ToText };

// Dynamic property that marks a ToText label, so that TextRoom leaves it out and FitFaceToDesign
// resizes it after each change of face.
const char* const SizedToText = "sizedToText";

// A label whose caption is translated; a mark ("º") is shown as it is.
QLabel* Label(QWidget* parent, const QString& name, const char* caption, Twips at, Sizing sizing,
              bool translated = true) {
  auto* label = PlaceControl(
      new QLabel(translated ? Tr(caption) : QString::fromUtf8(caption), parent), name, at);
  if (translated) label->setProperty(SourceText, QString::fromUtf8(caption));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (sizing == Sizing::ToText) {
    label->setProperty(SizedToText, true);
    label->resize(label->sizeHint());
  }
  return label;
}

QLineEdit* TextBox(QWidget* parent, const QString& name, const char* text, Twips at) {
  return PlaceControl(new QLineEdit(QString::fromUtf8(text), parent), name, at);
}

// A drop-down combo box: the user picks an item or types into its text part.
// Its items are translated from `sources`; `text` is the source of the one shown.
QComboBox* Combo(QWidget* parent, const QString& name, const QStringList& sources, const char* text,
                 Twips at) {
  auto* combo = PlaceControl(new QComboBox(parent), name, at);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems(Translated(sources));
  combo->setProperty(SourceItems, sources);
  combo->setCurrentIndex(static_cast<int>(sources.indexOf(QString::fromUtf8(text))));
  combo->setEditText(sources.isEmpty() ? QString::fromUtf8(text) : Tr(text));
  return combo;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption, Twips at, bool enabled) {
  // "&&" in a caption shows a single "&", as in Qt's own mnemonic syntax.
  auto* check = PlaceControl(new QCheckBox(Tr(caption), parent), name, at);
  check->setProperty(SourceText, QString::fromUtf8(caption));
  check->setChecked(true);
  check->setEnabled(enabled);
  return check;
}

// The position of the item that the list's text equals, ignoring case, in the
// window's language or in the design's English, or -1.
Int16 ListPosition(const QComboBox* list) {
  const QString text = list->currentText();
  const int shown = list->findText(text, Qt::MatchFixedString);
  if (shown >= 0) return static_cast<Int16>(shown);
  const QStringList sources = list->property(SourceItems).toStringList();
  for (qsizetype i = 0; i < sources.size(); ++i)
    if (sources[i].compare(text, Qt::CaseInsensitive) == 0) return static_cast<Int16>(i);
  return -1;
}

Int16 RequiredListPosition(const QComboBox* list, int row, SettingPart part) {
  const Int16 position = ListPosition(list);
  if (position < 0) {
    throw SettingsError(Refusal{row == 0 ? Setting::Rule1 : Setting::Rule2, part, Reason::NotAnItem,
                                list->currentText().toStdString()});
  }
  return position;
}

// Holds an application-wide mouse pointer shape until it goes out of scope,
// whichever way that happens.
class ScopedPointer {
 public:
  // Qt keeps these shapes on a stack, so holders may nest: an arrow inside a wait pointer shows
  // the arrow and then returns to the wait shape.
  explicit ScopedPointer(Qt::CursorShape shape) { QApplication::setOverrideCursor(shape); }
  ~ScopedPointer() { QApplication::restoreOverrideCursor(); }
  // A copy would restore once more than was set and so pop the shape of an outer holder.
  ScopedPointer(const ScopedPointer&) = delete;
  ScopedPointer& operator=(const ScopedPointer&) = delete;
};

WindowMessage NotWritten(const QString& cause, const QString& control = {}) {
  return {WindowMessage::Kind::Refusal,
          GeneratorWindow::tr("%1\n\n%2 was not written.")
              .arg(cause, QString::fromUtf8(DataFileName.data(),
                                            static_cast<qsizetype>(DataFileName.size()))),
          control, cause};
}

// The tint of a refused box, a pale red that keeps dark text readable.
const QColor RefusedTint(0xff, 0xdd, 0xdd);

// A line edit keeps this much blank beside its text on either side (Qt's own
// margin, not exposed by the style).
constexpr int LineEditMargin = 2;

// The width a control gives the text it shows, or -1 for a control that has
// no text of fixed room (frames, the button, labels sized to their text).
int TextRoom(const QWidget* control) {
  // Asks the style for the inner rectangle, so that check marks, drop-down arrows and frames,
  // which differ between platforms, are already taken off.
  const QStyle* style = control->style();
  if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
    QStyleOptionButton option;
    option.initFrom(check);
    option.rect = check->rect();
    return style->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
  }
  if (const auto* list = qobject_cast<const QComboBox*>(control)) {
    QStyleOptionComboBox option;
    // initFrom copies only the general widget state, so what sets a combo box apart has to be
    // filled in by hand. Every list of the design is editable, as assumed here.
    option.initFrom(list);
    option.rect = list->rect();
    option.editable = true;
    option.frame = true;
    return style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
               .width() -
           2 * LineEditMargin;
  }
  if (const auto* box = qobject_cast<const QLineEdit*>(control)) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    return style->subElementRect(QStyle::SE_LineEditContents, &option, box).width() -
           2 * LineEditMargin;
  }
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    // A label sized to its text cannot cut it off, so it must not push the fit below 1.
    return label->property(SizedToText).toBool() ? -1 : label->contentsRect().width();
  }
  return -1;
}

// The text as the user sees it, for measuring and for remembering. A caption "Moon Rise && Set
// Times" is returned with one ampersand, or it would measure too wide. Other kinds of control give
// an empty text, which TextFit skips.
QString ShownText(const QWidget* control) {
  if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
    return QString(check->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
  }
  if (const auto* list = qobject_cast<const QComboBox*>(control)) return list->currentText();
  if (const auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  return {};
}

// Dynamic property on controls added to the design, which keeps them out of the measuring and
// condensing of the face.
const char* const OutsideDesign = "outsideDesign";

// The controls of the design: named, unlike Qt's own parts of them, and not
// the status line below the form.
QList<QWidget*> DesignControls(const QWidget& window) {
  QList<QWidget*> controls;
  // The search goes through all levels, so controls inside the frames are found along with the
  // frames themselves.
  for (QWidget* control : window.findChildren<QWidget*>()) {
    if (!control->objectName().isEmpty() && !control->objectName().startsWith("qt_") &&
        !control->property(OutsideDesign).toBool())
      controls << control;
  }
  return controls;
}

// The lowest stretch a stand-in face is given; below it glyphs lose their shape.
constexpr int MinimumStretch = QFont::ExtraCondensed;

QString PathText(const std::filesystem::path& path) {
  // A narrow path string is in the file system's own encoding, which need not be UTF-8; hence
  // decodeName and not Utf8.
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A sentence of the run's own, started with a capital and ended with a stop.
QString Sentence(const Text& text) {
  QString sentence = Translated(text);
  if (!sentence.isEmpty()) sentence[0] = sentence[0].toUpper();
  return sentence + QLatin1Char('.');
}

QString ClockText(const LocalDateTime& t) {
  return QString::asprintf("%02d:%02d:%02d", t.Hour, t.Minute, t.Second);
}

// The folder the file goes to at the start; a user-dirs.dirs passed over is
// said on stderr when it matters, as the command line says it.
DataFolder StartingDataFolder() {
  const DocumentsFolder documents = UserDocumentsFolder();
  DataFolder folder = DefaultDataFolder(documents.Folder);
  if (folder.UnusedProgramFolder && !documents.Note.empty())
    std::cerr << "tavren: " << documents.Note << "\n";
  return folder;
}

}  // namespace

// A QPixmap needs the application object to exist, so this must not run before it.
QIcon TavrenIcon() { return QIcon(QPixmap(tavren_xpm)); }

// The smallest ratio of room to text width among the design's controls; 1 or more means that every
// measured text shows whole. A text of 75 pixels in a room of 60 gives 0.8. If there is nothing to
// measure, the huge start value comes back and counts as fitting.
double TextFit(const QWidget& window) {
  double fit = 1e9;
  for (const QWidget* control : DesignControls(window)) {
    const int room = TextRoom(control);
    const QString text = ShownText(control);
    if (room < 0 || text.isEmpty()) continue;
    fit = std::min(fit, room / QFontMetricsF(control->font()).horizontalAdvance(text));
  }
  return fit;
}

GeneratorWindow::GeneratorWindow(QWidget* parent)
    : QWidget(parent),
      outputFolder_(StartingDataFolder()),
      run_([](const GenerationSettings& settings, const std::filesystem::path& output) {
        return RunGeneration(settings, output);
      }) {
  setObjectName(QStringLiteral("frmTavrenGen"));
  setWindowTitle(QStringLiteral("Tavren"));
  setWindowIcon(TavrenIcon());
  setFont(DesignFont(false));
  setFixedSize(DesignWidth, DesignHeight);  // the client area
  changeLanguage_ = [](const QString& code) { UseLanguage(code); };
  BuildControls();
  Load();
  RestoreRemembered();
  for (int r = 0; r < 2; ++r) ShowMonthJoint(r);
  FitFaceToDesign();
  SetOutputFolder(outputFolder_.Folder);
  if (!parent && screen()) move(screen()->availableGeometry().center() - rect().center());
  showMessage_ = [this](const WindowMessage& message) {
    QMessageBox box(message.Type == WindowMessage::Kind::SignFailure ? QMessageBox::NoIcon
                                                                     : QMessageBox::Warning,
                    windowTitle(), message.Text, QMessageBox::Ok, this);
    box.exec();
  };
}

void GeneratorWindow::BuildControls() {
  frame1_ = Frame(this, "Frame1", QT_TR_NOOP("Detailed info"), {45, 0, 2985, 1050});
  Label(frame1_, "Label1", QT_TR_NOOP("Starting Date"), {180, 315, 930, 195}, Sizing::ToText);
  txtInitial_ = TextBox(frame1_, "txtInitial", "", {1350, 225, 1320, 330});
  Label(frame1_, "Label2", QT_TR_NOOP("Final Date"), {180, 675, 720, 195}, Sizing::ToText);
  txtFinal_ = TextBox(frame1_, "txtFinal", "", {1350, 630, 1320, 330});

  fraLocalization_ =
      Frame(this, "fraLocalization", QT_TR_NOOP("Localization"), {45, 1125, 2985, 1860});
  struct PlaceRow {
    const char* caption;
    const char* degrees;
    const char* minutes;
    QStringList hemispheres;
    int top;
  };
  const PlaceRow places[2] = {{QT_TR_NOOP("Latitude"), "041", "23", Sources(Latitudes), 360},
                              {QT_TR_NOOP("Longitude"), "002", "11", Sources(Longitudes), 765}};
  for (int i = 0; i < 2; ++i) {
    const PlaceRow& p = places[i];
    QWidget* f = fraLocalization_;
    Label(f, Indexed("Label4", i), p.caption, {135, p.top + 45, 705, 195}, Sizing::ToText);
    txtDegrees_[i] = TextBox(f, Indexed("txtDegrees", i), p.degrees, {1170, p.top, 420, 330});
    Label(f, Indexed("Label5", 2 * i), "\u00BA", {1620, p.top + 45, 150, 240}, Sizing::Fixed,
          false);
    txtMin_[i] = TextBox(f, Indexed("txtMin", i), p.minutes, {1755, p.top, 330, 330});
    Label(f, Indexed("Label5", 2 * i + 1), "'", {2115, p.top + 45, 150, 240}, Sizing::Fixed, false);
    const QByteArray first = p.hemispheres.front().toUtf8();
    QComboBox* hemisphere = Combo(f, i == 0 ? "cboNS" : "cboEW", p.hemispheres, first.constData(),
                                  {2340, p.top, 510, 315});
    (i == 0 ? cboNS_ : cboEW_) = hemisphere;
  }
  Label(fraLocalization_, "Label6", QT_TR_NOOP("Time Zone"), {135, 1260, 825, 285}, Sizing::Fixed);
  txtTimeZone_ = TextBox(fraLocalization_, "txtTimeZone", "+1", {1170, 1215, 465, 285});

  fraWhat_ = Frame(this, "fraWhat", QT_TR_NOOP("Info to generate"), {3195, 1125, 2715, 1860});
  chkSunData_ = Check(fraWhat_, "chkSunData", QT_TR_NOOP("Sun Data"), {180, 270, 1995, 285}, false);
  chkDST_ =
      Check(fraWhat_, "chkDST", QT_TR_NOOP("Daylight Summer Time"), {180, 675, 2175, 285}, false);
  chkSeasons_ = Check(fraWhat_, "chkSeasons", QT_TR_NOOP("Seasons && Astrological Signs"),
                      {180, 1080, 2400, 285}, false);
  chkMoon_ = Check(fraWhat_, "chkMoon", QT_TR_NOOP("Moon Rise && Set Times"),
                   {180, 1485, 2130, 285}, true);

  fraDST_ = Frame(this, "fraDST", QT_TR_NOOP("DST Rules"), {45, 3060, 5865, 1095});
  struct RuleRow {
    const char *occurrence, *weekday, *month, *at, *to;
  };
  const RuleRow rules[2] = {{"Last", "Sunday", "March", "02:00", "03:00"},
                            {"Last", "Sunday", "October", "03:00", "02:00"}};
  for (int r = 0; r < 2; ++r) {
    const RuleRow& t = rules[r];
    const int y = 270 + 405 * r;
    QWidget* f = fraDST_;
    cboLast_[r] =
        Combo(f, Indexed("cboLast", r), Sources(Occurrences), t.occurrence, {90, y, 735, 315});
    cboSunday_[r] =
        Combo(f, Indexed("cboSunday", r), Sources(Weekdays), t.weekday, {900, y, 1095, 315});
    Label(f, Indexed("Label3", 3 * r), QT_TR_NOOP("of"), {2025, y + 45, 135, 195}, Sizing::ToText);
    cboMonth_[r] = Combo(f, Indexed("cboMonth", r), Sources(Months), t.month, {2250, y, 1230, 315});
    Label(f, Indexed("Label3", 3 * r + 1), QT_TR_NOOP("at"), {3600, y + 45, 135, 195},
          Sizing::ToText);
    cboHourS_[r] = Combo(f, Indexed("cboHourS", r), {}, t.at, {3870, y, 780, 315});
    Label(f, Indexed("Label3", 3 * r + 2), QT_TR_NOOP("is"), {4725, y + 45, 105, 195},
          Sizing::ToText);
    cboHourE_[r] = Combo(f, Indexed("cboHourE", r), {}, t.to, {4995, y, 780, 315});
    connect(cboMonth_[r], &QComboBox::currentTextChanged, this, [this, r] { ShowMonthJoint(r); });
  }

  cmdGenerate_ = PlaceControl(new QPushButton(tr("Generate INI file"), this),
                              QStringLiteral("cmdGenerate"), {3555, 270, 2130, 465});
  cmdGenerate_->setProperty(SourceText, QStringLiteral("Generate INI file"));

  // Enter anywhere in the form generates, as in a dialog.
  cmdGenerate_->setDefault(true);

  // The method's choice, added in the free room under the button so that no
  // control of the design moves; it takes the design's face once fitted.
  lblMethod_ = Label(this, QStringLiteral("lblMethod"), QT_TR_NOOP("Method"), {3555, 840, 660, 195},
                     Sizing::Fixed);
  cboMethod_ =
      PlaceControl(new QComboBox(this), QStringLiteral("cboMethod"), {4230, 795, 1455, 315});
  cboMethod_->addItems(Translated(Sources(Methods)));
  cboMethod_->setProperty(SourceItems, Sources(Methods));
  cboMethod_->setProperty(
      SourceToolTip,
      QString::fromUtf8(QT_TR_NOOP("Reference: the times of every earlier file. Precise: the Sun "
                                   "and the Moon from the IAU's standard routines, in the same "
                                   "format.")));
  for (QWidget* added : {static_cast<QWidget*>(lblMethod_), static_cast<QWidget*>(cboMethod_)})
    added->setProperty(OutsideDesign, true);

  // A town by its name, added in the free room under the zone so that no
  // control of the design moves; completion as one types.
  lblPlace_ = Label(fraLocalization_, "lblPlace", QT_TR_NOOP("Place"), {135, 1605, 705, 195},
                    Sizing::ToText);
  txtPlace_ = PlaceControl(new QLineEdit(fraLocalization_), QStringLiteral("txtPlace"),
                           {1170, 1545, 1680, 285});
  ShowPlaceTexts();
  placeModel_ = new QStringListModel(this);
  placeCompleter_ = new QCompleter(placeModel_, this);
  placeCompleter_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  placeCompleter_->setCaseSensitivity(Qt::CaseInsensitive);
  placeCompleter_->setMaxVisibleItems(10);
  txtPlace_->setCompleter(placeCompleter_);
  for (QWidget* added : {static_cast<QWidget*>(lblPlace_), static_cast<QWidget*>(txtPlace_)})
    added->setProperty(OutsideDesign, true);
  connect(txtPlace_, &QLineEdit::textEdited, this, [this](const QString& text) {
    suggested_ = BuiltInPlaces().Complete(text.toStdString(), 10);
    QStringList rows;
    for (const Town& town : suggested_) {
      const QString label = QString::fromStdString(TownLabel(town));
      rows << (town.Population > 0
                   ? tr("%1 (%2 people)")
                         .arg(label, QLocale().toString(static_cast<qlonglong>(town.Population)))
                   : label);
    }
    placeModel_->setStringList(rows);
    // As wide as the longest row, so that no population is cut off (the
    // Spanish rows are the longest).
    QAbstractItemView* popup = placeCompleter_->popup();
    int widest = 0;
    for (const QString& row : rows)
      widest = std::max(widest, popup->fontMetrics().horizontalAdvance(row));
    const int chrome = 2 * popup->frameWidth() + popup->verticalScrollBar()->sizeHint().width() +
                       popup->fontMetrics().averageCharWidth() * 2;
    popup->setMinimumWidth(std::max(Px(3600), widest + chrome));
    if (!rows.isEmpty()) placeCompleter_->complete();
  });
  connect(
      placeCompleter_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
      [this](const QModelIndex& index) { TakeSuggested(index.row()); },
      Qt::QueuedConnection);  // after the completer has put its row's text in the box
  // Wide enough for a town's name, country and population; wider rows widen it.
  placeCompleter_->popup()->setMinimumWidth(Px(3600));

  // The language, below the status line: the system's unless the user chose.
  lblLanguage_ = Label(this, QStringLiteral("lblLanguage"), QT_TR_NOOP("Language"),
                       {90, 0, 900, 195}, Sizing::Fixed);
  cboLanguage_ = new QComboBox(this);
  cboLanguage_->setObjectName(QStringLiteral("cboLanguage"));
  for (const WindowLanguage& language : WindowLanguages())
    cboLanguage_->addItem(language.Name, language.Code);
  cboLanguage_->setCurrentIndex(cboLanguage_->findData(CurrentLanguage()));
  for (QWidget* added : {static_cast<QWidget*>(lblLanguage_), static_cast<QWidget*>(cboLanguage_)})
    added->setProperty(OutsideDesign, true);
  connect(cboLanguage_, &QComboBox::activated, this, [this] {
    const QString code = cboLanguage_->currentData().toString();
    if (code == CurrentLanguage()) return;
    RememberLanguage(code);
    changeLanguage_(code);
  });

  status_ = new QScrollArea(this);
  status_->setObjectName(QStringLiteral("scrStatus"));
  status_->setProperty(OutsideDesign, true);
  status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  status_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  status_->setFocusPolicy(Qt::NoFocus);
  lblStatus_ = new QLabel;
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  lblStatus_->setProperty(OutsideDesign, true);
  lblStatus_->setFont(DesignFont(false));
  lblStatus_->setTextFormat(Qt::PlainText);
  lblStatus_->setWordWrap(true);
  lblStatus_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblStatus_->setMargin(2);
  status_->setWidget(lblStatus_);

  connect(chkDST_, &QCheckBox::toggled, fraDST_, &QWidget::setEnabled);
  connect(cmdGenerate_, &QPushButton::clicked, this, &GeneratorWindow::Generate);
  // An open list takes Enter for its row and lets the window's shortcut see the
  // key too: that Enter picks the row (a language, a month) and writes nothing.
  for (QComboBox* list : findChildren<QComboBox*>()) list->view()->installEventFilter(this);
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
    connect(new QShortcut(key, this), &QShortcut::activated, this, [this] {
      if (std::exchange(enterPickedRow_, false)) return;
      cmdGenerate_->click();
    });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
          &QWidget::close);
}

namespace {

// What the window remembers between starts: the place, the zone, the rules
// and the method as the user left them, never the dates, which start from
// today. The method by its name, whatever language the list speaks.
const char* const RememberedGroup = "remembered";
const char* const RememberedMethod = "method";
constexpr std::array<const char*, 2> MethodNames = {"reference", "precise"};

}  // namespace

// The one list that both saving and restoring go through, so a control added here takes part in
// both. Valid only after BuildControls, as the pointers are unset before.
QList<QWidget*> GeneratorWindow::RememberedControls() const {
  QList<QWidget*> controls{txtDegrees_[0], txtMin_[0], cboNS_,      txtDegrees_[1],
                           txtMin_[1],     cboEW_,     txtTimeZone_};
  for (int r = 0; r < 2; ++r)
    controls << cboLast_[r] << cboSunday_[r] << cboMonth_[r] << cboHourS_[r] << cboHourE_[r];
  return controls;
}

void GeneratorWindow::RestoreRemembered() {
  const std::unique_ptr<QSettings> settings = WindowSettings(true);
  if (!settings) return;
  settings->beginGroup(QLatin1String(RememberedGroup));
  for (QWidget* control : RememberedControls()) {
    const QVariant value = settings->value(control->objectName());
    if (!value.isValid()) continue;
    const QString text = value.toString();
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
      box->setText(text);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
      list->setEditText(text);
      const int position = ListPosition(list);
      if (position >= 0) {
        list->setCurrentIndex(position);
        list->setEditText(list->itemText(position));
      }
    }
  }
  const QString method = settings->value(QLatin1String(RememberedMethod)).toString();
  for (std::size_t i = 0; i < MethodNames.size(); ++i) {
    if (method == QLatin1String(MethodNames[i])) cboMethod_->setCurrentIndex(static_cast<int>(i));
  }
}

void GeneratorWindow::Remember() const {
  const std::unique_ptr<QSettings> settings = WindowSettings(false);
  if (!settings) return;
  settings->beginGroup(QLatin1String(RememberedGroup));
  for (const QWidget* control : RememberedControls()) {
    // A list's item by its English source, which any language reads back.
    const auto* list = qobject_cast<const QComboBox*>(control);
    const QStringList sources = list ? list->property(SourceItems).toStringList() : QStringList();
    const int position = list ? ListPosition(list) : -1;
    settings->setValue(control->objectName(), position >= 0 && position < sources.size()
                                                  ? sources[position]
                                                  : ShownText(control));
  }
  settings->setValue(QLatin1String(RememberedMethod),
                     QLatin1String(MethodNames[cboMethod_->currentIndex() == 1 ? 1 : 0]));
}

bool GeneratorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      enterPickedRow_ = true;
      // Only for the shortcut of this same key press.
      QTimer::singleShot(0, this, [this] { enterPickedRow_ = false; });
    }
  }
  return QWidget::eventFilter(watched, event);
}

void GeneratorWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange && cmdGenerate_) Retranslate();
  QWidget::changeEvent(event);
}

void GeneratorWindow::Retranslate() {
  for (QWidget* control : findChildren<QWidget*>()) {
    const QByteArray source = control->property(SourceText).toString().toUtf8();
    if (!source.isEmpty()) {
      const QString text = tr(source.constData());
      if (auto* frame = qobject_cast<QGroupBox*>(control)) frame->setTitle(text);
      if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
      if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
    }
    const QByteArray tip = control->property(SourceToolTip).toString().toUtf8();
    if (!tip.isEmpty()) control->setToolTip(tr(tip.constData()));
    auto* list = qobject_cast<QComboBox*>(control);
    const QStringList sources = control->property(SourceItems).toStringList();
    if (!list || sources.isEmpty()) continue;
    // The item shown stays shown, in the new language; a typed text stays as typed.
    const int shown = list->isEditable() ? ListPosition(list) : list->currentIndex();
    const QString typed = list->currentText();
    for (qsizetype i = 0; i < sources.size(); ++i)
      list->setItemText(static_cast<int>(i), Translated({sources[i]}).front());
    if (shown >= 0) list->setCurrentIndex(shown);
    if (list->isEditable()) list->setEditText(shown >= 0 ? list->itemText(shown) : typed);
  }
  // The dates in the new language's month names, when they read in the old.
  const QLocale locale;
  for (QLineEdit* box : {txtInitial_, txtFinal_}) {
    try {
      box->setText(
          WindowDateText(ReadWindowDate(box->text(), datesLocale_, Setting::Other), locale));
    } catch (const SettingsError&) {
      // A text that is not a date stays as the user typed it.
    }
  }
  datesLocale_ = locale;
  cboLanguage_->setCurrentIndex(cboLanguage_->findData(CurrentLanguage()));
  for (int r = 0; r < 2; ++r) ShowMonthJoint(r);
  ShowPlaceTexts();
  FitFaceToDesign();
  SetOutputFolder(outputFolder_.Folder);
}

void GeneratorWindow::ShowPlaceTexts() {
  txtPlace_->setPlaceholderText(tr("Town, as Barcelona"));
  txtPlace_->setToolTip(tr("A town of at least 1000 people: it sets the latitude, the longitude, "
                           "the zone and the rules. %1")
                            .arg(QString::fromUtf8(PlacesCredit)));
}

void GeneratorWindow::ShowMonthJoint(int row) {
  // Catalan joins a month that begins with a vowel with "d'" ("d'abril").
  static const QString vowels = QStringLiteral("aeiouàáèéíòóúAEIOUÀÁÈÉÍÒÓÚ");
  const QString month = cboMonth_[row]->currentText();
  auto* of = findChild<QLabel*>(Indexed("Label3", 3 * row));
  of->setText(!month.isEmpty() && vowels.contains(month.front())
                  ? tr("of", "before a month that begins with a vowel")
                  : tr("of"));
  of->resize(of->sizeHint());
}

void GeneratorWindow::closeEvent(QCloseEvent* event) {
  // Only a form that would generate is kept, so that the next start never
  // opens on a refusal; else what was kept last stays.
  bool accepted = true;
  try {
    ReadSettings();
  } catch (const std::exception&) {
    accepted = false;
  }
  if (accepted) Remember();
  QWidget::closeEvent(event);
}

void GeneratorWindow::Load() {
  const QLocale locale;
  datesLocale_ = locale;
  const std::chrono::year_month_day today = Today();
  txtInitial_->setText(WindowDateText(today, locale));
  txtFinal_->setText(WindowDateText(OneYearLater(today), locale));
  for (int hour = 0; hour < 24; ++hour) {
    const QString item = QString::fromStdString(HourItem(hour));
    for (QComboBox* list : {cboHourE_[0], cboHourE_[1], cboHourS_[0], cboHourS_[1]})
      list->addItem(item);
  }
  for (int r = 0; r < 2; ++r) {
    cboLast_[r]->setCurrentIndex(4);    // "Last"
    cboSunday_[r]->setCurrentIndex(6);  // "Sunday"
  }
  cboMonth_[0]->setCurrentIndex(2);  // "March"
  cboMonth_[1]->setCurrentIndex(9);  // "October"
  cboHourE_[0]->setCurrentIndex(3);
  cboHourS_[0]->setCurrentIndex(2);
  cboHourE_[1]->setCurrentIndex(2);
  cboHourS_[1]->setCurrentIndex(3);
}

void GeneratorWindow::FitFaceToDesign() {
  // The boxes were drawn for a narrow face. A wider stand-in keeps its point
  // size and is condensed until the texts the window shows show whole.
  const auto condense = [this](int stretch) {
    for (QWidget* control : DesignControls(*this)) {
      QFont font = control->font();
      font.setStretch(stretch);
      control->setFont(font);
      if (control->property(SizedToText).toBool()) control->resize(control->sizeHint());
    }
    LayOutRuleRows();
  };
  // The rule rows fit their frame too: a longer language's words push the
  // lists to the right until the face is condensed.
  const auto fit = [this] { return std::min(TextFit(*this), ruleRowsFit_); };
  int stretch = QFont::Unstretched;
  condense(stretch);
  for (double f = fit(); f < 1 && stretch > MinimumStretch; f = fit()) {
    stretch = std::max<int>(MinimumStretch, std::min(stretch - 1, static_cast<int>(stretch * f)));
    condense(stretch);
  }
  // Below the design, in the face its texts ended with: the status line, then
  // the language.
  for (QWidget* added : {static_cast<QWidget*>(lblStatus_), static_cast<QWidget*>(lblMethod_),
                         static_cast<QWidget*>(cboMethod_), static_cast<QWidget*>(lblLanguage_),
                         static_cast<QWidget*>(cboLanguage_)})
    added->setFont(chkMoon_->font());
  const int statusHeight =
      StatusLines * QFontMetrics(lblStatus_->font()).lineSpacing() + 2 * lblStatus_->margin() + 4;
  status_->setGeometry(StatusMargin, DesignHeight, DesignWidth - 2 * StatusMargin, statusHeight);
  const int languageTop = DesignHeight + statusHeight + StatusMargin;
  const QRect list = ToPixels({4230, 0, 1455, 315});
  cboLanguage_->setGeometry(list.left(), languageTop, list.width(), list.height());
  lblLanguage_->setGeometry(list.left() - Px(90) - lblLanguage_->sizeHint().width(),
                            languageTop + (list.height() - lblLanguage_->sizeHint().height()) / 2,
                            lblLanguage_->sizeHint().width(), lblLanguage_->sizeHint().height());
  setFixedSize(DesignWidth, languageTop + list.height() + StatusMargin);
}

void GeneratorWindow::LayOutRuleRows() {
  // Each row reads as a sentence. The design's places hold the English words;
  // a longer word moves what follows it to the right, and a row that then
  // passes its frame asks for a narrower face.
  constexpr int Gap = 2;
  ruleRowsFit_ = 1;
  for (int r = 0; r < 2; ++r) {
    const int y = 270 + 405 * r;
    const std::pair<QWidget*, int> row[] = {
        {cboLast_[r], 90},
        {cboSunday_[r], 900},
        {findChild<QLabel*>(Indexed("Label3", 3 * r)), 2025},
        {cboMonth_[r], 2250},
        {findChild<QLabel*>(Indexed("Label3", 3 * r + 1)), 3600},
        {cboHourS_[r], 3870},
        {findChild<QLabel*>(Indexed("Label3", 3 * r + 2)), 4725},
        {cboHourE_[r], 4995}};
    int right = 0;
    for (const auto& [control, designLeft] : row) {
      const bool label = qobject_cast<QLabel*>(control) != nullptr;
      const int left = std::max(Px(designLeft), right ? right + Gap : 0);
      control->move(left, Px(label ? y + 45 : y));
      right = left + control->width();
    }
    const int room = fraDST_->width() - Px(90);
    if (right > room) ruleRowsFit_ = std::min(ruleRowsFit_, static_cast<double>(room) / right);
  }
}

void GeneratorWindow::TakeSuggested(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= suggested_.size()) return;
  const Town town = suggested_[static_cast<std::size_t>(row)];
  txtPlace_->setText(QString::fromStdString(TownLabel(town)));
  TakeTown(town);
}

bool GeneratorWindow::TakePlace(const QString& text) {
  const PlaceLookup found = BuiltInPlaces().Find(text.toStdString());
  if (found.Result != PlaceLookup::Outcome::Found) {
    QStringList close;
    for (const Town& town : found.Close) close << QString::fromStdString(TownLabel(town));
    ShowStatus({close.isEmpty()
                    ? tr("Place: \"%1\" is no town of at least 1000 people.").arg(text)
                    : tr("Place: \"%1\" is no town of at least 1000 people; did you mean %2?")
                          .arg(text, close.join(QStringLiteral("; ")))});
    return false;
  }
  QString note;
  if (found.Towns.size() > 1) {
    // A town of another country is named with its country; one of the same
    // country is picked from the list.
    const auto other = std::find_if(found.Towns.begin(), found.Towns.end(), [&](const Town& t) {
      return t.Country != found.Towns.front().Country;
    });
    note = other != found.Towns.end()
               ? tr("\"%1\" names %2 towns; took the most populous. Choose another from the list "
                    "as you type, or add its country, as \"%1, %3\".")
                     .arg(text.trimmed())
                     .arg(found.Towns.size())
                     .arg(QString::fromStdString(other->Country))
               : tr("\"%1\" names %2 towns; took the most populous. Choose another from the list "
                    "as you type.")
                     .arg(text.trimmed())
                     .arg(found.Towns.size());
  }
  TakeTown(found.Towns.front(), note);
  return true;
}

void GeneratorWindow::TakeTown(const Town& town, const QString& note) {
  const tavren::Place where = town.Where();
  const auto fill = [](Int16 arcMinutes, QLineEdit* degrees, QLineEdit* minutes,
                       QComboBox* hemisphere) {
    const DegreesMinutes dm = SplitArcMinutes(static_cast<Int16>(std::abs(arcMinutes)));
    degrees->setText(QStringLiteral("%1").arg(dm.Degrees, 3, 10, QLatin1Char('0')));
    minutes->setText(QStringLiteral("%1").arg(dm.Minutes, 2, 10, QLatin1Char('0')));
    hemisphere->setCurrentIndex(arcMinutes < 0 ? 1 : 0);
  };
  fill(where.Latitude, txtDegrees_[0], txtMin_[0], cboNS_);
  fill(where.Longitude, txtDegrees_[1], txtMin_[1], cboEW_);
  takenPlace_ = txtPlace_->text();
  QStringList lines{tr("Place: %1").arg(QString::fromStdString(DescribeTown(town)))};
  if (!note.isEmpty()) lines << note;
  try {
    int year = static_cast<int>(Today().year());
    try {
      year = static_cast<int>(
          ReadWindowDate(txtInitial_->text(), QLocale(), Setting::StartDate).year());
    } catch (const SettingsError&) {
    }
    const ZoneYear zoneYear = ReadZoneYear(town.Zone, year);
    txtTimeZone_->setText(QString::fromStdString(ZoneText(ZoneHoursOf(zoneYear))));
    const ZoneDstRules dst = DeriveDstRules(zoneYear);
    for (int r = 0; r < 2; ++r) {
      const RuleListPositions p = ListPositionsOf(dst.Rules[static_cast<std::size_t>(r)]);
      cboLast_[r]->setCurrentIndex(p.Occurrence);
      cboSunday_[r]->setCurrentIndex(p.Weekday);
      cboMonth_[r]->setCurrentIndex(p.Month);
      cboHourS_[r]->setCurrentIndex(p.Hour);
      cboHourE_[r]->setCurrentIndex(p.NewHour);
    }
    if (!dst.MovesClock)
      lines << tr("%1 has no daylight saving: both rules leave the clock as it is.")
                   .arg(QString::fromStdString(town.Zone));
  } catch (const ZoneError& e) {
    lines << tr("The zone and rules were left as they were: %1").arg(QString::fromUtf8(e.what()));
  }
  ShowStatus(lines);
}

GenerationSettings GeneratorWindow::ReadSettings() const {
  const QLocale locale;
  // The hemisphere box gives the sign: a negative number beside it would
  // mix the signs of degrees and minutes.
  const auto part = [&locale](const QLineEdit* box, Setting coordinate, SettingPart part) {
    const Int16 value = ReadWholeNumber(box->text(), locale, coordinate, part);
    if (value < 0)
      throw SettingsError(Refusal{coordinate, part, Reason::Negative, box->text().toStdString()});
    return value;
  };
  const auto coordinate = [this, &part](int i, const QComboBox* hemisphere) {
    const Setting c = i == 0 ? Setting::Latitude : Setting::Longitude;
    const Int16 degrees = part(txtDegrees_[i], c, SettingPart::Degrees);
    const Int16 minutes = part(txtMin_[i], c, SettingPart::Minutes);
    // Exactly the second letter, in the window's language or the design's.
    const QStringList sources = hemisphere->property(SourceItems).toStringList();
    const QString text = hemisphere->currentText();
    return PlaceCoordinate(
        degrees, minutes,
        (text == Tr(sources[1].toUtf8().constData()) ? sources[1] : text).toStdString(), c);
  };
  GenerationSettings s;
  s.Place.Latitude = coordinate(0, cboNS_);
  s.Place.Longitude = coordinate(1, cboEW_);
  s.ZoneHours = ReadWholeNumber(txtTimeZone_->text(), locale, Setting::Zone);
  s.WantSunData = chkSunData_->isChecked();
  s.WantMoonTimes = chkMoon_->isChecked();
  s.WantDaylightSaving = chkDST_->isChecked();
  s.WantSigns = chkSeasons_->isChecked();
  s.Method =
      cboMethod_->currentIndex() == 1 ? GenerationMethod::Precise : GenerationMethod::Reference;
  s.StartDate = ReadWindowDate(txtInitial_->text(), locale, Setting::StartDate);
  s.EndDate = ReadWindowDate(txtFinal_->text(), locale, Setting::EndDate);

  for (int r = 0; r < 2; ++r) {
    RuleListPositions p;
    if (!s.WantDaylightSaving) {
      p = {ListPosition(cboLast_[r]), ListPosition(cboSunday_[r]), ListPosition(cboMonth_[r]),
           ListPosition(cboHourS_[r]), ListPosition(cboHourE_[r])};
    } else {
      p.Occurrence = RequiredListPosition(cboLast_[r], r, SettingPart::Occurrence);
      p.Weekday = RequiredListPosition(cboSunday_[r], r, SettingPart::Weekday);
      p.Month = RequiredListPosition(cboMonth_[r], r, SettingPart::Month);
      p.Hour = RequiredListPosition(cboHourS_[r], r, SettingPart::Hour);
      p.NewHour = RequiredListPosition(cboHourE_[r], r, SettingPart::NewHour);
    }
    s.DstRules[r] = RuleAtListPositions(p);
  }
  ValidateSettings(s);
  return s;
}

QWidget* GeneratorWindow::ControlOf(const Refusal& refusal) const {
  const int row = refusal.Field == Setting::Rule2 ? 1 : 0;
  const bool minutes = refusal.Part == SettingPart::Minutes;
  switch (refusal.Field) {
    case Setting::Latitude:
      return minutes ? txtMin_[0] : txtDegrees_[0];
    case Setting::Longitude:
      return minutes ? txtMin_[1] : txtDegrees_[1];
    case Setting::Zone:
      return txtTimeZone_;
    case Setting::StartDate:
      return txtInitial_;
    case Setting::EndDate:
      return txtFinal_;
    case Setting::Rule1:
    case Setting::Rule2:
      switch (refusal.Part) {
        case SettingPart::Occurrence:
          return cboLast_[row];
        case SettingPart::Weekday:
          return cboSunday_[row];
        case SettingPart::Month:
          return cboMonth_[row];
        case SettingPart::Hour:
          return cboHourS_[row];
        case SettingPart::NewHour:
          return cboHourE_[row];
        default:
          return cboLast_[row];
      }
    case Setting::Method:
      return cboMethod_;
    default:
      return nullptr;
  }
}

QString GeneratorWindow::FieldName(const Refusal& refusal) const {
  const bool minutes = refusal.Part == SettingPart::Minutes;
  const int row = refusal.Field == Setting::Rule2 ? 2 : 1;
  switch (refusal.Field) {
    case Setting::Latitude:
      return minutes ? tr("Latitude minutes") : tr("Latitude degrees");
    case Setting::Longitude:
      return minutes ? tr("Longitude minutes") : tr("Longitude degrees");
    case Setting::Zone:
      return tr("Time Zone");
    case Setting::StartDate:
      return tr("Starting Date");
    case Setting::EndDate:
      return tr("Final Date");
    case Setting::Rule1:
    case Setting::Rule2:
      switch (refusal.Part) {
        case SettingPart::Weekday:
          return tr("DST Rules, row %1, weekday").arg(row);
        case SettingPart::Month:
          return tr("DST Rules, row %1, month").arg(row);
        case SettingPart::Hour:
          return tr("DST Rules, row %1, hour of the change").arg(row);
        case SettingPart::NewHour:
          return tr("DST Rules, row %1, new hour").arg(row);
        default:
          return tr("DST Rules, row %1, occurrence").arg(row);
      }
    case Setting::Method:
      return tr("Method");
    default:
      return {};
  }
}

void GeneratorWindow::SetOutputFolder(const std::filesystem::path& folder) {
  if (folder != outputFolder_.Folder) outputFolder_ = {folder, std::nullopt};
  QStringList lines{tr("%1 goes to %2.").arg(Utf8(DataFileName), PathText(folder))};
  if (const std::optional<Text> note = DataFolderWords(outputFolder_)) lines << Sentence(*note);
  ShowStatus(lines);
}

void GeneratorWindow::ShowStatus(const QStringList& lines) {
  // A break opportunity after every separator, so that a long path wraps.
  QString text = lines.join(QLatin1Char('\n'));
  // The zero-width space is invisible but lets the line break there; without it a long path has no
  // place to wrap and would run out of view, as there is no horizontal scroll bar.
  text.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
  lblStatus_->setText(text);
  // Sized here rather than by the scroll area, which waits until it is shown.
  const int room = status_->height() - 2 * status_->frameWidth();
  // If the text is too high at full width, a vertical bar will appear and take some of it, so the
  // text is wrapped again for the rest: with 391 pixels inside the frame and a bar of 16, for 375.
  // The label is never lower than the visible room.
  int width = status_->width() - 2 * status_->frameWidth();
  if (lblStatus_->heightForWidth(width) > room)
    width -= status_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, status_);
  lblStatus_->resize(width, std::max(room, lblStatus_->heightForWidth(width)));
}

void GeneratorWindow::Generate() {
  // Enter in the completion's list picks its row, and generates nothing.
  if (QAbstractItemView* list = placeCompleter_->popup(); list->isVisible()) {
    const QModelIndex row = list->currentIndex();
    list->hide();
    if (row.isValid()) {
      TakeSuggested(row.row());
      return;
    }
  }
  // A town typed but not yet taken (Enter in its box) is taken, and shown,
  // before anything is written: the next Enter generates.
  if (!txtPlace_->text().trimmed().isEmpty() && txtPlace_->text() != takenPlace_) {
    TakePlace(txtPlace_->text());
    txtPlace_->setFocus();
    return;
  }
  UnmarkRefused();
  std::optional<WindowMessage> refusal;
  std::optional<GenerationResult> result;
  const std::filesystem::path output = outputFolder_.Folder / std::string(DataFileName);
  {
    const ScopedPointer busy(Qt::WaitCursor);
    try {
      const GenerationSettings settings = ReadSettings();
      MakeDocumentsFolder(outputFolder_);
      result = run_(settings, output);
    } catch (const SettingsError& e) {
      const Refusal& r = e.Refused();
      const QString field = FieldName(r);
      const QWidget* control = ControlOf(r);
      const QString problem = WindowProblem(r, QLocale());
      refusal = NotWritten(field.isEmpty() ? problem : tr("%1: %2.").arg(field, problem),
                           control ? control->objectName() : QString());
    } catch (const std::exception& e) {
      refusal = NotWritten(tr("The run failed: %1").arg(QString::fromStdString(e.what())));
    } catch (...) {
      refusal = NotWritten(tr("The run failed for an unknown reason."));
    }
  }
  const QString at = ClockText(PresentLocalDateTime());
  if (!refusal) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(output, ec);
    QStringList lines{
        ec ? tr("Written at %1: %2.").arg(at, PathText(output))
           : tr("Written at %1: %2, %3 bytes.")
                 .arg(at, PathText(output), QLocale().toString(static_cast<qulonglong>(size)))};
    if (const std::optional<Text> note = DataFolderWords(outputFolder_)) lines << Sentence(*note);
    if (result->Sun) lines << Sentence(SunFitWords(*result->Sun));
    for (const Text& warning :
         WarningWordsWithRemedy(*result, tr("Precise in the Method list").toStdString()))
      lines << tr("Warning: %1.").arg(Translated(warning));
    ShowStatus(lines);
    Remember();
    // The file stands; each sign search that ran out of steps gets its box.
    for (std::size_t i = 0; i < result->SignFailures.size(); ++i)
      ShowMessage({WindowMessage::Kind::SignFailure, tr("Error determinating sign"), {}, {}});
    return;
  }
  ShowStatus({tr("%1: %2 was not written.").arg(at, Utf8(DataFileName))});
  ShowMessage(*refusal);
  if (refusal->Control.isEmpty()) return;
  if (auto* control = findChild<QWidget*>(refusal->Control)) {
    MarkRefused(control, refusal->Cause);
    control->setFocus();
    if (auto* box = qobject_cast<QLineEdit*>(control)) box->selectAll();
    if (auto* list = qobject_cast<QComboBox*>(control)) list->lineEdit()->selectAll();
  }
}

void GeneratorWindow::MarkRefused(QWidget* control, const QString& cause) {
  refused_ = control;
  refusedToolTip_ = control->toolTip();
  refusedPalette_ = control->palette();
  QPalette tinted = refusedPalette_;
  tinted.setColor(QPalette::Base, RefusedTint);
  control->setPalette(tinted);
  control->setToolTip(cause);
  // Editing the box or the list's text is the answer to the refusal.
  if (auto* box = qobject_cast<QLineEdit*>(control)) {
    connect(box, &QLineEdit::textEdited, this, &GeneratorWindow::UnmarkRefused,
            Qt::SingleShotConnection);
  } else if (auto* list = qobject_cast<QComboBox*>(control)) {
    connect(list, &QComboBox::editTextChanged, this, &GeneratorWindow::UnmarkRefused,
            Qt::SingleShotConnection);
  }
}

void GeneratorWindow::UnmarkRefused() {
  if (!refused_) return;
  refused_->setPalette(refusedPalette_);
  refused_->setToolTip(refusedToolTip_);
  refused_ = nullptr;
}

void GeneratorWindow::ShowMessage(const WindowMessage& message) {
  // An empty callable drops the message without a sign, and the caller goes on as if it had been
  // read.
  if (showMessage_) showMessage_(message);
}

}  // namespace tavren
