// Pieces of HTML and SVG text: escaped text and short numbers, appended to
// a buffer without allocating.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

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

}  // namespace pelmorant
