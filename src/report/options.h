// The report options: one field per control of the options window, named
// exactly as the control, with the defaults of a first start. The engine reads
// them while it runs; the settings store, the command line's --set and the
// desktop program's bindings all walk the one descriptor table below.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace pelmorant {

struct ReportOptions {
  // Report content.
  bool CheckBoxEQ = true;        // receiver section
  bool CheckBoxES = true;        // ellipsoid line
  bool CheckBoxPJ = true;        // projection section
  bool CheckBoxDT = true;        // datum transformation section
  bool CheckBoxDTnowgs = true;   // no transformation section when it is WGS84
  bool CheckBoxHA = true;        // horizontal adjustment section
  bool CheckBoxVA = true;        // vertical adjustment section
  bool CheckBoxCS = true;        // coordinate system section
  bool CheckBoxBP = true;        // base station section
  bool CheckBoxBPinu = true;     // leave out unused base stations
  bool CheckBoxCalcPts = true;   // point computations
  bool CheckBoxAvCoord = false;  // average repeated measurements
  std::string ValEditACRadius = "0,05";  // averaging search radius in metres (numeric edit text)
  bool CheckBoxAvCoordUseH = true;       // compare heights when grouping
  bool CheckBoxAvCoordUseRMS = false;    // weight by the errors when averaging
  bool CheckBoxCtrlPtsCoord = true;      // control measurement list
  std::string EditCtrlPtSuffix = "'";    // suffix that marks control shots
  bool CheckBoxUseCRD = true;            // result coordinates from the .crd file
  bool CheckBoxUseLOC = true;            // localization files .loc, .sys, .inf
  bool CheckBoxAH = false;               // antenna height column
  bool CheckBoxDate = false;             // date column
  bool CheckBoxGMT = false;              // GMT time
  bool CheckBoxCode = true;              // point code column
  bool CheckBoxDisplayWGS = true;        // WGS84 coordinates of a point
  bool CheckBoxDisplayElevationMask = false;  // EMA column
  // Errors.
  bool RadioButtonRMS = true;   // error columns as RMS2D/RMS1D
  bool RadioButtonMp = false;   // error columns as mp/mh
  bool CheckBoxPtLstRMS = true; // errors in the coordinate list
  // Precision and defaults.
  int SpinEditPrecXY = 3;     // decimals of plane and cartesian coordinates, 1..3
  int SpinEditPrecH = 3;      // decimals of heights, 1..3
  int SpinEditPrecBL = 7;     // decimals of degrees, 1..9
  int SpinEditDefECount = 1;  // default number of epochs, 1..1000
  std::string EditDefElevationMaskAngle = "13";  // degrees (numeric edit text)
  // Form of WGS84 coordinates (check boxes despite their names).
  bool RadioButtonCoGeo = false;   // geographic B, L, H
  bool RadioButtonCoCar = false;   // cartesian X, Y, Z
  bool RadioButtonCoCarD = true;   // cartesian increments dX, dY, dZ
  bool CheckBoxReduceELH = true;   // coordinates of the point, antenna height removed
  // Saving the report.
  bool RadioButtonTxtSaveAs = true;   // ask with a save dialog
  bool RadioButtonTxtSaveDef = false; // save beside the RAW file under its name
  // Current template number; 0 until the first start has written the defaults.
  int EditReportTemplate = 0;
};

// kEdit holds any text; kNumericEdit a decimal number shown with a decimal comma.
enum class ControlKind { kCheckBox, kRadioButton, kEdit, kNumericEdit, kSpinEdit };

using OptionField = std::variant<bool ReportOptions::*, int ReportOptions::*,
                                 std::string ReportOptions::*>;

struct OptionDescriptor {
  std::string_view name;     // control name, the key in the settings file
  ControlKind kind;
  OptionField field;
  std::string_view caption;  // Polish caption of the options window
  int minValue = 0;          // spin edits only
  int maxValue = 0;
};

// The 39 stored controls in the order in which they are saved and loaded.
std::span<const OptionDescriptor> StoredOptions();
const OptionDescriptor* FindOption(std::string_view name);

// Text form of an option's value: "1"/"0" for boxes, the number or the text.
std::string OptionValueText(const ReportOptions& options, const OptionDescriptor& d);
// Sets an option from text ("1", "0", "true", "false", "on", "off", "yes",
// "no" for boxes; a whole number within the range for spin edits; a decimal
// number, with a point or a comma, for the numeric edits). False, with
// `error` set to one line that names the control and what it takes, when the
// text does not fit the control. No rule between controls is applied.
bool SetOptionFromText(ReportOptions& options, const OptionDescriptor& d, std::string_view text,
                       std::string& error);

// A yes/no text: "1", "true", "yes", "on" or "0", "false", "no", "off" in
// any letter case, blanks around it allowed. False when it is neither.
bool ParseBoolText(std::string_view text, bool& out);

// What the options window does when the user sets one control: the value is
// checked as SetOptionFromText checks it, then the rules of the window
// follow - checking one of the two cartesian forms unchecks the other, the
// two error-column radio buttons and the two saving radio buttons are pairs
// - and then the dependent-control rules. Returns an empty text when the
// value was taken, else one line saying what is wrong (an unknown name, a
// value out of the control's range).
std::string SetOption(ReportOptions& options, std::string_view name, std::string_view text);

// The rules between controls of the options window: with no base stations
// shown the cartesian increments give way to cartesian coordinates; the two
// cartesian forms exclude each other (when both are checked, the increments
// stay); the saving radio buttons are a pair.
void ApplyDependentRules(ReportOptions& options);

// Whether the options window enables a control: the controls that depend on
// another one are enabled only while it is checked (the "no WGS84
// transformation" box on the transformation box, the unused-base box and the
// cartesian increments on the base-station box, the averaging parameters on
// the averaging box, the control-shot suffix on the control list box).
// Every other control is always enabled.
bool IsControlEnabled(const ReportOptions& options, std::string_view name);

}  // namespace pelmorant
