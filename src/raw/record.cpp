#include "raw/record.h"

#include "core/text.h"

namespace pelmorant {

std::string_view RecordCodeView(std::string_view line) {
  // Only the first three characters can hold the comma that ends a code.
  for (std::size_t i = 0; i < 3 && i < line.size(); ++i)
    if (line[i] == ',') return line.substr(0, i);
  return line.substr(0, 2);
}

std::string RecordCode(std::string_view line) { return std::string(RecordCodeView(line)); }

std::string RecordField(std::string_view line, std::string_view code) {
  return std::string(TaggedValueView(line, code));
}

std::string_view RecordFieldView(std::string_view line, std::string_view code) {
  return TaggedValueView(line, code);
}

}  // namespace pelmorant
