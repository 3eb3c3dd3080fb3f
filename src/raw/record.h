// RAW record syntax: the record code of a line and the value of a field.
//
// A record is a code and comma-separated fields, each a two-character field
// code directly followed by its value ("GS,PN12,N 5000.123,E 4000.456").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelmorant {

// The text before the first comma when that comma is the 1st, 2nd or 3rd
// character, otherwise the first two characters (never longer than two).
std::string RecordCode(std::string_view line);

std::string_view RecordCodeView(std::string_view line);

// A record code as one number, for a switch over codes: RecordKey("GS").
constexpr std::uint32_t RecordKey(std::string_view code) {
  std::uint32_t key = static_cast<std::uint32_t>(code.size()) << 16;
  if (code.size() > 0) key |= static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 8;
  if (code.size() > 1) key |= static_cast<unsigned char>(code[1]);
  return key;
}

// Plain field read: the text after the first "," + code up to the next ','
// or the end; empty when the field does not occur. Case-sensitive.
std::string RecordField(std::string_view line, std::string_view code);
// The same as a view into the line.
std::string_view RecordFieldView(std::string_view line, std::string_view code);

}  // namespace pelmorant
