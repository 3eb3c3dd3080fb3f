// The options model: values checked against each control, and the rules the
// options window applies between controls.
#include "report/options.h"

#include <gtest/gtest.h>

namespace pelmorant {
namespace {

TEST(SetOption, AppliesTheClicksOfTheOptionsWindow) {
  ReportOptions o;
  ASSERT_TRUE(o.RadioButtonCoCarD);
  // Each radio button belongs to a group, so choosing one clears the others in it; an empty string
  // means the value was accepted.
  EXPECT_EQ(SetOption(o, "RadioButtonCoCar", "1"), "");
  EXPECT_TRUE(o.RadioButtonCoCar);
  EXPECT_FALSE(o.RadioButtonCoCarD);
  // A checked state is accepted as "on" as well as "1".
  EXPECT_EQ(SetOption(o, "RadioButtonCoCarD", "on"), "");
  EXPECT_FALSE(o.RadioButtonCoCar);
  EXPECT_TRUE(o.RadioButtonCoCarD);
  EXPECT_EQ(SetOption(o, "RadioButtonMp", "1"), "");
  EXPECT_FALSE(o.RadioButtonRMS);
  EXPECT_EQ(SetOption(o, "RadioButtonTxtSaveDef", "1"), "");
  EXPECT_FALSE(o.RadioButtonTxtSaveAs);
  // No base stations: the increments give way to cartesian coordinates.
  EXPECT_EQ(SetOption(o, "CheckBoxBP", "0"), "");
  // Turning base stations off moves the coordinate choice from CoCarD to CoCar and disables CoCarD
  // and CheckBoxBPinu.
  EXPECT_TRUE(o.RadioButtonCoCar);
  EXPECT_FALSE(o.RadioButtonCoCarD);
  EXPECT_FALSE(IsControlEnabled(o, "RadioButtonCoCarD"));
  EXPECT_FALSE(IsControlEnabled(o, "CheckBoxBPinu"));
}

TEST(SetOption, RefusesAValueTheControlCannotTake) {
  struct Case {
    const char* name;
    const char* value;
    const char* message;
  } const cases[] = {
      {"SpinEditPrecXY", "7", "SpinEditPrecXY takes a whole number from 1 to 3, not \"7\""},
      {"SpinEditPrecBL", "x", "from 1 to 9"},
      {"SpinEditDefECount", "0", "from 1 to 1000"},
      {"CheckBoxDate", "maybe", "CheckBoxDate takes 1 or 0"},
      {"ValEditACRadius", "abc", "ValEditACRadius takes a number"},
      {"EditDefElevationMaskAngle", "", "takes a number"},
      {"CheckBoxXX", "1", "unknown option \"CheckBoxXX\""},
  };
  // A fresh options object per case, so each refusal is checked against the defaults alone.
  for (const Case& c : cases) {
    ReportOptions o;
    const std::string error = SetOption(o, c.name, c.value);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    // A refused value is never stored: SpinEditPrecXY keeps its default 3, even in the case that
    // offered "7".
    EXPECT_EQ(OptionValueText(o, *FindOption("SpinEditPrecXY")), "3");
  }
  ReportOptions o;
  // A decimal comma passes the number check and the text is kept as typed.
  EXPECT_EQ(SetOption(o, "ValEditACRadius", "0,5"), "");
  EXPECT_EQ(o.ValEditACRadius, "0,5");
}

TEST(IsControlEnabled, FollowsTheBoxesTheControlsDependOn) {
  ReportOptions o;
  // CheckBoxDT starts checked, so CheckBoxDTnowgs starts enabled.
  EXPECT_TRUE(IsControlEnabled(o, "CheckBoxDTnowgs"));
  EXPECT_FALSE(IsControlEnabled(o, "ValEditACRadius"));  // averaging is off by default
  o.CheckBoxAvCoord = true;
  o.CheckBoxDT = false;
  o.CheckBoxCtrlPtsCoord = false;
  // Each dependent control follows its own box: AvCoord enables UseRMS, DT governs DTnowgs,
  // CtrlPtsCoord governs the suffix, and CheckBoxEQ depends on none of these three.
  EXPECT_TRUE(IsControlEnabled(o, "CheckBoxAvCoordUseRMS"));
  EXPECT_FALSE(IsControlEnabled(o, "CheckBoxDTnowgs"));
  EXPECT_FALSE(IsControlEnabled(o, "EditCtrlPtSuffix"));
  EXPECT_TRUE(IsControlEnabled(o, "CheckBoxEQ"));
}

}  // namespace
}  // namespace pelmorant
