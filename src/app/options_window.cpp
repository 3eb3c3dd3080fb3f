/*
 * Builds the options dialog as one scrolling column of controls, each named after the option it
 * edits and recorded in controls_. Every user edit goes through ControlChanged, which sets the
 * option by name in the shared ReportOptions. ControlChanged then refreshes all stored-option
 * controls from the model with their signals blocked, including whether each is enabled. The
 * report-file encoding lives outside ReportOptions, in utf8Reports_ under its own settings key.
 * LoadOptions and SaveOptions move both between the model and the settings file. OK saves and
 * closes the dialog, Cancel reloads the options, and the template number loads that template into
 * the editor.
 */
#include "app/options_window.h"

#include <algorithm>
#include <exception>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/app_context.h"
#include "app/dialogs.h"
#include "app/val_edit.h"
#include "lang/lang.h"
#include "settings/options_store.h"
#include "settings/settings_store.h"
#include "settings/templates.h"

namespace pelmorant::app {
namespace {

// The encoding of saved reports is kept beside the options' radio buttons.
constexpr std::string_view kEncodingSection = "TRadioButton";
// Key under kEncodingSection: "1" for UTF-8 reports, "0" for Windows-1250.
constexpr std::string_view kEncodingKey = "RadioButtonTxtUtf8";

constexpr int kIndent = 22;  // pixels of an indented control

// Fixed pitch, so that template columns line up as they do in the report.
QFont EditorFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

// Places `widget` in `layout`, indented when it depends on the control above.
void Place(QBoxLayout* layout, QWidget* widget, bool indented) {
  // For example, CheckBoxDTnowgs goes into its own row behind kIndent pixels of spacing, under
  // CheckBoxDT.
  if (!indented) {
    layout->addWidget(widget);
    return;
  }
  auto* row = new QHBoxLayout;
  row->addSpacing(kIndent);
  row->addWidget(widget);
  layout->addLayout(row);
}

// A spin edit that the mouse wheel changes only after the user clicked into
// it: scrolling the window over the precision fields leaves them alone.
class WheelSafeSpinBox : public QSpinBox {
 public:
  // StrongFocus leaves out wheel focus, so a wheel over an unfocused box can neither focus it nor
  // change it.
  WheelSafeSpinBox() { setFocusPolicy(Qt::StrongFocus); }

 protected:
  void wheelEvent(QWheelEvent* event) override {
    if (hasFocus()) {
      QSpinBox::wheelEvent(event);
    } else {
      event->ignore();  // the scrolling area takes it
    }
  }
};

}  // namespace

PelmorantSetupFrm::PelmorantSetupFrm(ReportOptions& options, std::filesystem::path settingsFile,
                                     std::shared_ptr<Dialogs> dialogs, QWidget* parent)
    : QDialog(parent),
      options_(options),
      settingsFile_(std::move(settingsFile)),
      dialogs_(std::move(dialogs)) {
  setObjectName(QStringLiteral("PelmorantSetupFrm"));
  setWindowTitle(QStringLiteral("Opcje"));
  Build();
  ShowOptions();
  // The editor starts with the empty-template line until LoadOptions fills it from the settings
  // file.
  SetEditorLines({std::string(kEmptyTemplateLine)});
  // Tall enough to show most options at once where the screen allows.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The primary screen's free height less 80, clamped to 480 to 860: 1040 available gives 860 and
  // 500 gives 480; with no screen the height is 720.
  const int room = screen != nullptr ? screen->availableGeometry().height() - 80 : 720;
  resize(600, std::clamp(room, 480, 860));
}

void PelmorantSetupFrm::Build() {
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ScrollBox1"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("ScrollBoxContent"));
  auto* column = new QVBoxLayout(content);
  column->setSpacing(4);

  // Every named control is recorded in controls_ under its option name; UpdateDependentControls
  // and ShowOptions find controls only through this map.
  const auto named = [this](QWidget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    controls_[name] = widget;
    return widget;
  };
  const auto label = [&](const char* name, const QString& text) {
    auto* l = new QLabel(text);
    named(l, name);
    return l;
  };
  const auto check = [&](QBoxLayout* layout, const char* name, const QString& text,
                         bool indented = false) {
    auto* box = new QCheckBox(text);
    named(box, name);
    // Only user clicks emit clicked; setChecked from the model does not, so refreshing never loops
    // back here.
    connect(box, &QCheckBox::clicked, this,
            [this, name](bool on) { ControlChanged(name, on ? QStringLiteral("1") : QStringLiteral("0")); });
    Place(layout, box, indented);
    return box;
  };
  // A pair of radio buttons of which one is checked; a click on either is the
  // model's pair rule.
  const auto radioPair = [&](QBoxLayout* layout, const char* first, const QString& firstText,
                             const char* second, const QString& secondText) {
    auto* group = new QButtonGroup(this);
    // Both buttons map to the same group in pairs_, so either name finds the pair.
    for (const auto& [name, text] : {std::pair{first, firstText}, std::pair{second, secondText}}) {
      auto* radio = new QRadioButton(text);
      named(radio, name);
      group->addButton(radio);
      pairs_[name] = group;
      layout->addWidget(radio);
    }
    return group;
  };
  // The range comes from the option's descriptor, raised to `lowest` when it is given; FindOption
  // must know the name.
  const auto spin = [&](const char* name, int lowest = 0) {
    auto* box = new WheelSafeSpinBox;
    named(box, name);
    const OptionDescriptor* d = FindOption(name);
    box->setRange(std::max(d->minValue, lowest), d->maxValue);
    // setValue from the model would also emit valueChanged, but UpdateDependentControls blocks
    // signals and sets only a value that differs.
    connect(box, &QSpinBox::valueChanged, this,
            [this, name](int value) { ControlChanged(name, QString::number(value)); });
    return box;
  };
  const auto textEdit = [&](QLineEdit* edit, const char* name) {
    named(edit, name);
    connect(edit, &QLineEdit::textChanged, this,
            [this, name](const QString& text) { ControlChanged(name, text); });
    return edit;
  };
  const auto numericEdit = [&](const char* name) {
    auto* edit = new TValEdit;
    edit->SetPrecision(-1);
    edit->setMaximumWidth(110);
    return textEdit(edit, name);
  };

  // Report content.
  auto* heading = label("GroupBoxReportContent", QStringLiteral("Zawartość raportu:"));
  // Only the heading is made bold; the other labels keep the dialog's font.
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  column->addWidget(heading);
  check(column, "CheckBoxEQ", QStringLiteral("Informacje o odbiorniku"));
  check(column, "CheckBoxES", QStringLiteral("Elipsoida"));
  check(column, "CheckBoxPJ", QStringLiteral("Odwzorowanie"));
  check(column, "CheckBoxDT", QStringLiteral("Transformacja"));
  // Indented to show that it depends on the transformation box above; IsControlEnabled decides
  // whether it is enabled.
  check(column, "CheckBoxDTnowgs", QStringLiteral("Pomiń transformację jeśli WGS 84"), true);
  check(column, "CheckBoxHA", QStringLiteral("Wyrównanie poziome"));
  check(column, "CheckBoxVA", QStringLiteral("Wyrównanie pionowe"));
  check(column, "CheckBoxCS", QStringLiteral("System współrzędnych"));
  check(column, "CheckBoxBP", QStringLiteral("Stacje bazowe"));
  check(column, "CheckBoxBPinu", QStringLiteral("Pomiń nieużywane stacje bazowe"), true);
  check(column, "CheckBoxCalcPts", QStringLiteral("Obliczenia punktów (wcięcia, domiary...)"));
  check(column, "CheckBoxAvCoord", QStringLiteral("Uśrednij pomiary wielokrotne"));
  {
    // The radius label and field form their own indented row; the label's enabled state is set at
    // the end of UpdateDependentControls.
    auto* row = new QHBoxLayout;
    row->addSpacing(kIndent);
    row->addWidget(label("LabelSearchRadius", QStringLiteral("Promień wyszukiwania:")));
    row->addWidget(numericEdit("ValEditACRadius"));
    row->addStretch();
    column->addLayout(row);
  }
  check(column, "CheckBoxAvCoordUseH", QStringLiteral("Uwzględnij H podczas wyszukiwania"), true);
  check(column, "CheckBoxAvCoordUseRMS", QStringLiteral("Uwzględnij błędy podczas uśredniania"),
        true);
  check(column, "CheckBoxCtrlPtsCoord", QStringLiteral("Pomiar kontrolny"));
  {
    auto* row = new QHBoxLayout;
    row->addSpacing(kIndent);
    row->addWidget(label("LabelCtrlPtSuffix", QStringLiteral("Przyrostek dla pikiet kontrolnych: ")));
    auto* suffix = textEdit(new QLineEdit, "EditCtrlPtSuffix");
    suffix->setMaximumWidth(80);
    row->addWidget(suffix);
    row->addStretch();
    column->addLayout(row);
  }
  check(column, "CheckBoxUseCRD", QStringLiteral("Pobierz współrzędne wynikowe z pliku CRD"));
  check(column, "CheckBoxUseLOC", QStringLiteral("Uwzględnij pliki LOC, SYS, INF"));
  check(column, "CheckBoxAH", QStringLiteral("Wysokość anteny przy każdej pikiecie"));
  check(column, "CheckBoxDate", QStringLiteral("Data pomiaru przy każdej pikiecie"));
  check(column, "CheckBoxGMT", QStringLiteral("Pokaż czas GMT"));
  check(column, "CheckBoxCode", QStringLiteral("Pokaż KOD pikiety"));
  check(column, "CheckBoxDisplayWGS", QStringLiteral("Pokaż współrzędne WGS84 pikiety"));
  check(column, "CheckBoxDisplayElevationMask", QStringLiteral("Pokaż maskę elewacji"))
      ->setToolTip(QStringLiteral(
          "Wyświetla dodatkową kolumnę EMA (Elevation Mask Angle, kąt odcięcia horyzontu)"));

  // Errors.
  auto* errors = new QGroupBox(QStringLiteral("Błędy położenia i wysokości"));
  errors->setObjectName(QStringLiteral("GroupBoxRMS"));
  auto* errorsColumn = new QVBoxLayout(errors);
  // RMS and mp are two stored options; their clicks are connected further down, each setting its
  // own option to 1.
  radioPair(errorsColumn, "RadioButtonRMS", QStringLiteral("RMS2D, RMS1D"), "RadioButtonMp",
            QStringLiteral("mp, mh"));
  check(errorsColumn, "CheckBoxPtLstRMS", QStringLiteral("Pokaż błędy w wykazie współrzędnych"));
  column->addWidget(errors);

  // Precision and defaults.
  column->addWidget(label("LabelPrec", QStringLiteral("Precyzja wyświetlania:")));
  {
    auto* grid = new QGridLayout;
    // Column 0 stays empty: its minimum width plus the grid's spacing makes the same kIndent as
    // Place.
    grid->setColumnMinimumWidth(0, kIndent - grid->horizontalSpacing());
    int row = 0;
    const auto gridRow = [&](const char* labelName, const QString& text, QWidget* field) {
      grid->addWidget(label(labelName, text), row, 1);
      grid->addWidget(field, row, 2);
      ++row;
    };
    gridRow("LabelPrecXY", QStringLiteral("Dokładność XY:"), spin("SpinEditPrecXY"));
    gridRow("LabelPrecH", QStringLiteral("Dokładność H:"), spin("SpinEditPrecH"));
    gridRow("LabelPrecBL", QStringLiteral("Dokładność BL:"), spin("SpinEditPrecBL"));
    gridRow("LabelDefECount", QStringLiteral("Domyślna liczba epok:"), spin("SpinEditDefECount"));
    gridRow("LabelDefElevationMaskAngle", QStringLiteral("Domyślny kąt maski elewacji:"),
            numericEdit("EditDefElevationMaskAngle"));
    // Stretching the last column keeps the labels and fields at the left.
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);
  }

  // Form of the WGS84 coordinates: check boxes despite their names.
  auto* wgs = new QGroupBox(QStringLiteral("Współrzędne WGS 84"));
  wgs->setObjectName(QStringLiteral("GroupBoxWgsCoord"));
  auto* wgsColumn = new QVBoxLayout(wgs);
  // Plain check boxes despite their names, so any number of the three can be on together.
  check(wgsColumn, "RadioButtonCoGeo", QStringLiteral("geograficzne (B,L,H)"));
  check(wgsColumn, "RadioButtonCoCar", QStringLiteral("kartezjańskie (X,Y,Z)"));
  check(wgsColumn, "RadioButtonCoCarD", QStringLiteral("kartezjańskie - przyrosty (dX, dY, dH)"));
  check(wgsColumn, "CheckBoxReduceELH", QStringLiteral("Uwzględnij wysokość anteny"))
      ->setToolTip(QStringLiteral(
          "Jeśli włączone wsp?łrzędne i wektory WGS84 odnoszą się do punktu,\n"
          "w przeciwnym razie odnoszą się do odbiornika (nie uwzględniają wysokości anteny)."));
  column->addWidget(wgs);

  // Saving the report.
  auto* saving = new QGroupBox(QStringLiteral("Zapis pliku TXT z raportem"));
  saving->setObjectName(QStringLiteral("GroupBoxSaveReportOptions"));
  auto* savingColumn = new QVBoxLayout(saving);
  radioPair(savingColumn, "RadioButtonTxtSaveAs",
            QStringLiteral("Wyświetl okno dialogowe \"Zapisz jako...\""), "RadioButtonTxtSaveDef",
            QStringLiteral(
                "Zapisz plik TXT o tej samej nazwie i w tym samym folderze co plik źródłowy RAW"));
  // Connected for both buttons of the pair; the group found under either name is the same.
  for (QAbstractButton* radio : pairs_["RadioButtonTxtSaveAs"]->buttons()) {
    connect(radio, &QAbstractButton::clicked, this, [this, radio] {
      // The pair is one stored option: saving beside the RAW file or not.
      ControlChanged("RadioButtonTxtSaveDef",
                     radio->objectName() == QLatin1String("RadioButtonTxtSaveDef")
                         ? QStringLiteral("1")
                         : QStringLiteral("0"));
    });
  }
  {
    auto* row = new QHBoxLayout;
    auto* encodingLabel = new QLabel(QStringLiteral("Kodowanie pliku TXT:"));
    encodingLabel->setObjectName(QStringLiteral("LabelTxtEncoding"));
    row->addWidget(encodingLabel);
    encodingGroup_ = new QButtonGroup(this);
    // The encoding pair stays out of controls_ and pairs_, so model refreshes never touch it;
    // ShowOptions sets it from utf8Reports_.
    for (const auto& [name, text] :
         {std::pair{"RadioButtonTxtCp1250", QStringLiteral("Windows-1250")},
          std::pair{"RadioButtonTxtUtf8", QStringLiteral("UTF-8")}}) {
      auto* radio = new QRadioButton(text);
      radio->setObjectName(QString::fromLatin1(name));
      encodingGroup_->addButton(radio);
      row->addWidget(radio);
      connect(radio, &QRadioButton::clicked, this, [this, radio] {
        // Clicking UTF-8 sets utf8Reports_ to true; the choice is written to the file only by
        // SaveOptions.
        utf8Reports_ = radio->objectName() == QLatin1String("RadioButtonTxtUtf8");
      });
    }
    row->addStretch();
    savingColumn->addLayout(row);
  }
  // Connected after radioPair created them; each click sets only its own option to 1.
  for (const char* name : {"RadioButtonRMS", "RadioButtonMp"}) {
    auto* radio = controls_[name];
    connect(static_cast<QRadioButton*>(radio), &QRadioButton::clicked, this,
            [this, name] { ControlChanged(name, QStringLiteral("1")); });
  }
  column->addWidget(saving);

  // The report template.
  {
    auto* row = new QHBoxLayout;
    row->addWidget(label("ReportTemplate", QStringLiteral("Numer szablonu:")));
    // 0 only marks a first start in the settings file; the window shows 1 and up.
    templateNumber_ = spin("EditReportTemplate", 1);
    // Each new number loads that template into the editor and replaces unsaved edits; refreshes
    // from the model emit nothing here.
    connect(templateNumber_, &QSpinBox::valueChanged, this, [this](int n) { LoadTemplate(n); });
    row->addWidget(templateNumber_);
    auto* store = new QPushButton(QStringLiteral("Zapisz szablon"));
    store->setObjectName(QStringLiteral("ButtonSaveTemplate"));
    store->setToolTip(QStringLiteral("Zapisz szablon"));
    // Not autoDefault, for the same reason as OK and Cancel below.
    store->setAutoDefault(false);
    connect(store, &QPushButton::clicked, this, &PelmorantSetupFrm::ButtonSaveTemplateClick);
    row->addWidget(store);
    row->addStretch();
    column->addLayout(row);
  }
  memo_ = new QPlainTextEdit;
  memo_->setObjectName(QStringLiteral("MemoReportTemplate"));
  memo_->setFont(EditorFont());
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->setMinimumHeight(180);
  // Stretch factor 1 gives the template editor the column's extra height.
  column->addWidget(memo_, 1);

  scroll->setWidget(content);

  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("ButtonOK"));
  auto* cancel = new QPushButton(QStringLiteral("Anuluj"));
  cancel->setObjectName(QStringLiteral("ButtonCancel"));
  for (QPushButton* button : {ok, cancel}) {
    // Enter belongs to the fields (a numeric field takes its value with it),
    // not to a default button.
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  connect(ok, &QPushButton::clicked, this, &PelmorantSetupFrm::ButtonOKClick);
  connect(cancel, &QPushButton::clicked, this, &PelmorantSetupFrm::ButtonCancelClick);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* window = new QVBoxLayout(this);
  window->addWidget(scroll, 1);
  window->addLayout(buttons);
}

void PelmorantSetupFrm::ControlChanged(std::string_view name, const QString& text) {
  // A text the control cannot take (a numeric field while "abc" is typed)
  // leaves the option as it was; the field shows its value when left.
  SetOption(options_, name, text.toStdString());
  // Every change refreshes all controls, since one option may enable or disable others.
  UpdateDependentControls();
}

void PelmorantSetupFrm::UpdateDependentControls() {
  for (const OptionDescriptor& d : StoredOptions()) {
    const auto it = controls_.find(d.name);
    if (it == controls_.end()) continue;
    QWidget* widget = it->second;
    // Blocked so that setting a control from the model does not call ControlChanged again.
    const QSignalBlocker quiet(widget);
    const std::string value = OptionValueText(options_, d);
    if (auto* box = qobject_cast<QAbstractButton*>(widget)) {
      if (const auto pair = pairs_.find(d.name); pair != pairs_.end()) {
        // Both of a pair may be off in a settings file; an exclusive group
        // could not show that.
        pair->second->setExclusive(false);
        box->setChecked(value == "1");
        pair->second->setExclusive(true);
      } else {
        box->setChecked(value == "1");
      }
    } else if (auto* number = qobject_cast<QSpinBox*>(widget)) {
      // Set only when it differs; the option's text form is a number such as "3".
      if (number->value() != std::stoi(value)) number->setValue(std::stoi(value));
    }
    // The enabled state is recomputed for every stored control from the current options.
    widget->setEnabled(IsControlEnabled(options_, d.name));
  }
  // The save-as button is set directly from options_.RadioButtonTxtSaveAs, with exclusivity lifted
  // as for the pairs above.
  if (auto* saveAs = qobject_cast<QAbstractButton*>(controls_["RadioButtonTxtSaveAs"])) {
    const QSignalBlocker quiet(saveAs);
    pairs_["RadioButtonTxtSaveAs"]->setExclusive(false);
    saveAs->setChecked(options_.RadioButtonTxtSaveAs);
    pairs_["RadioButtonTxtSaveAs"]->setExclusive(true);
  }
  // These labels are not stored options; IsControlEnabled is asked about them by name.
  for (const char* label : {"LabelSearchRadius", "LabelCtrlPtSuffix"})
    controls_[label]->setEnabled(IsControlEnabled(options_, label));
}

void PelmorantSetupFrm::ShowOptions() {
  for (const OptionDescriptor& d : StoredOptions()) {
    // Only text fields are filled here; check boxes, radio buttons and spin boxes are set by
    // UpdateDependentControls.
    if (d.kind != ControlKind::kEdit && d.kind != ControlKind::kNumericEdit) continue;
    auto* edit = qobject_cast<QLineEdit*>(controls_[std::string(d.name)]);
    // Blocked so that filling a field does not feed back through textChanged into ControlChanged.
    const QSignalBlocker quiet(edit);
    edit->setText(QString::fromStdString(OptionValueText(options_, d)));
  }
  UpdateDependentControls();
  // Exactly one encoding button ends checked: UTF-8 when utf8Reports_ is true, Windows-1250
  // otherwise.
  for (QAbstractButton* radio : encodingGroup_->buttons())
    radio->setChecked((radio->objectName() == QLatin1String("RadioButtonTxtUtf8")) == utf8Reports_);
}

void PelmorantSetupFrm::LoadOptions() {
  // Loads into the shared options_; kStore lets a first start write to the settings file.
  const LoadedOptions loaded =
      pelmorant::LoadOptions(settingsFile_, options_, LanguageName(), FirstStartWrites::kStore);
  firstStart_ = loaded.firstStart;
  // A first start that cannot store its templates (a folder that takes no
  // file) still shows them: the program works on with what it loaded.
  SettingsStore store(settingsFile_);
  // The current value serves as the default, so a file without the key keeps it.
  utf8Reports_ = store.ReadSettingBool(kEncodingSection, kEncodingKey, utf8Reports_);
  ShowOptions();
  // The template lines loaded with the options replace the editor's text.
  SetEditorLines(loaded.templateLines);
}

bool PelmorantSetupFrm::SaveOptions() {
  try {
    pelmorant::SaveOptions(settingsFile_, options_);
    SettingsStore store(settingsFile_);
    // Written after the options; a failure of either is shown and returns false, so ButtonOKClick
    // keeps the dialog open.
    store.WriteSetting(kEncodingSection, kEncodingKey, utf8Reports_ ? "1" : "0");
  } catch (const std::exception& e) {
    dialogs_->ShowError(this, QString::fromStdString(e.what()));
    return false;
  }
  return true;
}

void PelmorantSetupFrm::LoadTemplate(int number) {
  SetEditorLines(pelmorant::LoadTemplate(settingsFile_, number));
}

bool PelmorantSetupFrm::SaveTemplate() {
  try {
    // Saved under the number shown in the spin box, with the editor's current lines.
    return pelmorant::SaveTemplate(settingsFile_, templateNumber_->text().toStdString(),
                                   TemplateLines());
  } catch (const std::exception& e) {
    dialogs_->ShowError(this, QString::fromStdString(e.what()));
    return false;
  }
}

StringList PelmorantSetupFrm::TemplateLines() const {
  const QString text = memo_->toPlainText();
  StringList lines;
  // An empty editor gives no lines rather than one empty line; "a", line break, "b" gives two
  // lines.
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
  return lines;
}

void PelmorantSetupFrm::SetEditorLines(const StringList& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QString::fromStdString(line);
  // Joined with LF only, which TemplateLines splits back into the same lines.
  memo_->setPlainText(text.join(QLatin1Char('\n')));
}

TextEncoding PelmorantSetupFrm::ReportFileEncoding() const {
  return utf8Reports_ ? TextEncoding::kUtf8 : TextEncoding::kCp1250;
}

void PelmorantSetupFrm::ButtonOKClick() {
  if (SaveOptions()) accept();
}

void PelmorantSetupFrm::ButtonCancelClick() {
  // Back to what the program started with: the defaults overlaid with the
  // settings file, so that an option the file does not hold yet is taken
  // back too. The template number stays unless the file holds one.
  const int templateNumber = options_.EditReportTemplate;
  options_ = ReportOptions();
  options_.EditReportTemplate = templateNumber;
  // Off is the default; LoadOptions reads the file's key over it.
  utf8Reports_ = false;
  // LoadOptions refreshes every control and the template editor before the dialog closes.
  LoadOptions();
  reject();
}

}  // namespace pelmorant::app
