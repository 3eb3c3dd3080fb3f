// The options window: one control per report option, in the order the user
// reads them, the editor of the report template and the store of numbered
// templates. It edits the options model the main window hands to every run,
// through the model's own rules (SetOption, IsControlEnabled); "OK" stores
// the options in the settings file, "Anuluj" takes the stored ones back.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <QDialog>

#include "core/encoding.h"
#include "core/text.h"
#include "report/options.h"

class QButtonGroup;
class QPlainTextEdit;
class QSpinBox;

namespace pelmorant::app {

class Dialogs;

class PelmorantSetupFrm : public QDialog {
  Q_OBJECT

 public:
  PelmorantSetupFrm(ReportOptions& options, std::filesystem::path settingsFile,
                    std::shared_ptr<Dialogs> dialogs, QWidget* parent = nullptr);

  // Fills the options and the template editor from the settings file. With
  // no template number stored (the first start) number 1 is stored, an
  // older single template becomes template 1 and, in Polish, the default
  // templates follow it.
  void LoadOptions();
  // Stores the options and the encoding of saved reports. False, after
  // telling the user, when the settings file cannot be written.
  bool SaveOptions();
  // Shows the options model in the controls and enables the controls that
  // depend on another one by the model's rules.
  void UpdateDependentControls();
  // Shows template `number` in the editor ("$RAPORT" when it is missing).
  void LoadTemplate(int number);
  // Stores the editor's text as the template of the number shown. False when
  // there was nothing to store or the file cannot be written (the user is
  // told).
  bool SaveTemplate();

  // The template as the editor holds it now, stored or not.
  StringList TemplateLines() const;
  // The encoding in which the main window saves reports.
  TextEncoding ReportFileEncoding() const;
  // Whether the last LoadOptions was the first start.
  bool FirstStart() const { return firstStart_; }

 public slots:
  void ButtonOKClick();
  void ButtonCancelClick();
  void ButtonSaveTemplateClick() { SaveTemplate(); }

 private:
  void Build();
  // A control of a stored option changed by the user.
  void ControlChanged(std::string_view name, const QString& text);
  // Every control from the model, the edit fields' texts included.
  void ShowOptions();
  void SetEditorLines(const StringList& lines);

  ReportOptions& options_;
  std::filesystem::path settingsFile_;
  std::shared_ptr<Dialogs> dialogs_;
  // The controls of the options, and the labels enabled with them, by name.
  std::map<std::string, QWidget*, std::less<>> controls_;
  std::map<std::string, QButtonGroup*, std::less<>> pairs_;
  QPlainTextEdit* memo_ = nullptr;
  QSpinBox* templateNumber_ = nullptr;
  QButtonGroup* encodingGroup_ = nullptr;
  bool utf8Reports_ = false;
  bool firstStart_ = false;
};

}  // namespace pelmorant::app
