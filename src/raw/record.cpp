#include "raw/record.h"

#include "core/text.h"

namespace pelmorant {

std::string RecordCode(std::string_view line) {
  const auto comma = line.find(',');
  if (comma != std::string_view::npos && comma <= 2) return std::string(line.substr(0, comma));
  return std::string(line.substr(0, 2));
}

std::string RecordField(std::string_view line, std::string_view code) {
  return GetTaggedValue(line, code);
}

}  // namespace pelmorant
