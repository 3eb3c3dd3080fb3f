// TNG: free-form columns written as pairs of lines, the coordinates first
// ("B,,x,y,h") and the point number after them ("C,NRI=12"); every other
// line (the INI sections of the file among them) holds no point.
#include "core/text.h"
#include "points/point_readers.h"

namespace pelmorant {

namespace {
constexpr std::string_view kCoordinateLine = "B,,";
constexpr std::string_view kNumberLine = "C,NRI=";
}  // namespace

std::optional<std::string> TngLineJoiner::Feed(std::string_view line) {
  if (StartsWith(line, kCoordinateLine)) {
    pending_.assign(line.substr(2));
    hasPending_ = true;
    return std::nullopt;
  }
  if (!StartsWith(line, kNumberLine) || line.size() == kNumberLine.size() || !hasPending_)
    return std::nullopt;
  std::string joined(line.substr(kNumberLine.size()));
  joined += pending_;
  pending_.clear();
  hasPending_ = false;
  for (char& c : joined)
    if (c == ',') c = ' ';
  return joined;
}

void ReadTngLines(std::string_view text, PointDelivery& out) {
  TngLineJoiner joiner;
  ForEachLine(text, [&](std::string_view line, std::size_t number) {
    std::optional<std::string> joined = joiner.Feed(line);
    if (!joined) {
      out.Skip(number);
      return;
    }
    PointCandidate point = ParseFreeFormLine(*joined);
    out.Offer(point, number);
  });
}

}  // namespace pelmorant
