#include "report/statistics.h"

namespace pelmorant {
namespace {

// "--HRMS Avg:" and its kin: the four letters of the key.
constexpr std::string_view kAverageKeys[] = {"HRMS", "VRMS", "ERMS", "NRMS", "HSDV",
                                             "VSDV", "HSIG", "VSIG", "PDOP"};
constexpr std::string_view kAverageTail = " Avg:";

// The key of a "--KEY Avg:" that begins at `at`, or an empty view.
std::string_view AverageKeyAt(std::string_view line, std::size_t at) {
  if (line.compare(at, 2, "--") != 0) return {};
  const std::string_view rest = line.substr(at + 2);
  if (rest.size() < 4 + kAverageTail.size() || rest.compare(4, kAverageTail.size(), kAverageTail) != 0)
    return {};
  for (const std::string_view key : kAverageKeys)
    if (rest.compare(0, 4, key) == 0) return key;
  return {};
}

}  // namespace

void NormalizeStatisticsLine(std::string_view line, std::string& out) {
  // 1. "--KEY Avg:" becomes "KEY:". The occurrences cannot overlap, and what
  // replaces one never forms another, so one scan finds them all.
  std::string averaged;
  if (line.find(kAverageTail) != std::string_view::npos) {
    averaged.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
      if (const std::string_view key = AverageKeyAt(line, i); !key.empty()) {
        averaged.append(key);
        averaged.push_back(':');
        i += 2 + key.size() + kAverageTail.size();
      } else {
        averaged.push_back(line[i++]);
      }
    }
    line = averaged;
  }
  // 2. Every "--" (paired from the left) becomes a comma, blanks after a
  // comma go, and a run of commas is one.
  out.clear();
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n;) {
    const char c = line[i];
    if (c == '-' && i + 1 < n && line[i + 1] == '-') {
      i += 2;
    } else if (c == ',') {
      i += 1;
    } else {
      out.push_back(c);
      ++i;
      continue;
    }
    if (out.empty() || out.back() != ',') out.push_back(',');
    while (i < n && line[i] == ' ') ++i;
  }
}

void StatisticsFields::Take(StatisticsKey key, std::string_view field, std::size_t keyLength) {
  const std::size_t i = Index(key);
  if (found_[i]) return;
  found_[i] = true;
  values_[i] = field.substr(keyLength);
}

void StatisticsFields::Read(std::string_view normalized) {
  found_.fill(false);
  values_.fill({});
  using K = StatisticsKey;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = normalized.find(',', start);
    const std::string_view field = normalized.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const auto is = [&field](std::string_view key) { return field.compare(0, key.size(), key) == 0; };
    if (!field.empty()) {
      switch (field[0]) {
        case 'C':
          if (is("CEP:")) Take(K::kCep, field, 4);
          break;
        case 'E':
          if (is("ERMS:")) Take(K::kErms, field, 5);
          break;
        case 'H':
          if (is("HRMS:")) Take(K::kHrms, field, 5);
          else if (is("HSDV:")) Take(K::kHsdv, field, 5);
          else if (is("HSIG:")) Take(K::kHsig, field, 5);
          break;
        case 'N':
          if (is("NRMS:")) Take(K::kNrms, field, 5);
          break;
        case 'P':
          if (is("PDOP:")) Take(K::kPdop, field, 5);
          break;
        case 'S':
          if (is("SEP:")) Take(K::kSep, field, 4);
          else if (is("SATS:")) Take(K::kSats, field, 5);
          else if (is("STATUS:")) Take(K::kStatus, field, 7);
          break;
        case 'T':
          if (is("TM")) Take(K::kTm, field, 2);
          break;
        case 'V':
          if (is("VRMS:")) Take(K::kVrms, field, 5);
          else if (is("VSDV:")) Take(K::kVsdv, field, 5);
          else if (is("VSIG:")) Take(K::kVsig, field, 5);
          break;
        default: break;
      }
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

}  // namespace pelmorant
