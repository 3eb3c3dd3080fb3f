// Pieces of HTML and SVG text (escaped text, short numbers, appended to a
// buffer without allocating), and how the drawn forms read the report's
// plain lines and cells.
#pragma once

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "core/text.h"

namespace pelmorant {

// `text` with &, < and > (and " for attribute values) as entities.
inline void AppendEscaped(std::string& out, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '&' && c != '<' && c != '>' && c != '"') continue;
    out.append(text.substr(from, i - from));
    out.append(c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&quot;");
    from = i + 1;
  }
  out.append(text.substr(from));
}

// A number with at most `decimals` decimals, as short as it goes.
inline void AppendNumber(std::string& out, double value, int decimals = 1) {
  char buffer[32];
  char* end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
  if (decimals > 0) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') {
    out.push_back('0');
    return;
  }
  out.append(buffer, end);
}

// A template line of "=" (or "-") alone: the underline of the line above,
// which makes that line a heading.
inline bool IsUnderline(std::string_view text) {
  const std::string_view t = TrimView(text);
  if (t.size() < 3 || (t[0] != '=' && t[0] != '-')) return false;
  return std::all_of(t.begin(), t.end(), [&](char c) { return c == t[0]; });
}

// A number as the report writes it: an optional sign, digits and one
// point. Such cells are aligned right (except in a table's first column,
// which names the row: a point number there is a name).
inline bool IsNumberText(std::string_view text) {
  const std::string_view t = TrimView(text);
  std::size_t i = t.starts_with('-') || t.starts_with('+') ? 1 : 0;
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9')
      digit = true;
    else if (t[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  return digit;
}

}  // namespace pelmorant
