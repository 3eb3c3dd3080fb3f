#include "app/val_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QKeyEvent>

#include "core/numbers.h"

namespace pelmorant::app {
namespace {

// The general number format of the handheld's runtime: up to 15 significant
// digits without trailing zeros, fixed point from 1E-5 up to 15 integer
// digits, otherwise an exponent written as "E-5" or "E20".
std::string GeneralFormat(double value) {
  if (value == 0 || !std::isfinite(value)) return value == 0 ? "0" : std::to_string(value);
  char buffer[40];
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e-5 && magnitude < 1e15) {
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    if (text.find('e') == std::string::npos) return text;
    // %g went to an exponent for a value it rounds up to 1e15.
  }
  std::snprintf(buffer, sizeof buffer, "%.14e", value);
  std::string text = buffer;
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  const int exponent = std::stoi(text.substr(e + 1));
  return mantissa + "E" + std::to_string(exponent);
}

}  // namespace

std::string FormatFieldNumber(double value, int precision) {
  std::string text =
      precision < 0 ? GeneralFormat(value) : FloatToFixedPlain(value, std::min(precision, 20));
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) text[dot] = ',';
  return text;
}

TValEdit::TValEdit(QWidget* parent) : QLineEdit(parent) {}

double TValEdit::Value() const { return ParseNumber(text().toStdString()); }

void TValEdit::SetValue(double value) {
  setText(QString::fromStdString(FormatFieldNumber(value, precision_)));
}

void TValEdit::SetPrecision(int precision) {
  precision_ = precision;
  SetValue(Value());
}

void TValEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) SetValue(Value());
  QLineEdit::keyPressEvent(event);
}

void TValEdit::focusOutEvent(QFocusEvent* event) {
  // A context menu or another program taking the focus is no leaving of the
  // field: the user comes back to the text as it was.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
    emit exited();
    SetValue(Value());
  }
  QLineEdit::focusOutEvent(event);
}

}  // namespace pelmorant::app
