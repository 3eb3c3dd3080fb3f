// A single-line field for one number, shown with a decimal comma. The user
// types freely; the text is written anew from its value with the field's
// precision when the user presses Enter or leaves the field.
#pragma once

#include <string>

#include <QLineEdit>

namespace pelmorant::app {

class TValEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(double value READ Value WRITE SetValue)
  Q_PROPERTY(int precision READ Precision WRITE SetPrecision)

 public:
  explicit TValEdit(QWidget* parent = nullptr);

  // ParseNumber of the text: either decimal separator; empty or non-numeric
  // text reads 0.
  double Value() const;
  // The text becomes `value` with Precision decimals (-1: the shortest form).
  void SetValue(double value);
  // Number of decimals; -1 writes the shortest form of the number.
  int Precision() const { return precision_; }
  // Stores the precision and writes the text anew from the current value.
  void SetPrecision(int precision);

 signals:
  // The user leaves the field; emitted before the text is written anew.
  void exited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int precision_ = -1;
};

// The text of a numeric field: `value` with `precision` decimals (fixed
// point, no rounding step before) or, for a negative precision, in the
// shortest general form of at most 15 significant digits ("0.05", "13",
// "1E-5"); then the first "." becomes ",".
std::string FormatFieldNumber(double value, int precision);

}  // namespace pelmorant::app
