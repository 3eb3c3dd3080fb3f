// TXT: free-form columns. Each line is split into fields and the fields are
// given their meaning by their count and by which of them are numbers (with
// or without decimals), through the rule table below.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/text.h"
#include "points/point_readers.h"

namespace pelmorant {

namespace {

// At most this many fields are split off a line; only the first five count.
constexpr std::size_t kMaxFreeFormFields = 65;

// What a rule asks of a field.
enum FieldNeed : std::uint8_t {
  kAny,         // anything
  kNum,         // a number
  kDec,         // a number with decimals
  kNoDecimals,  // no decimal separator (need not be a number)
};

// One row of the rule table: when the line has `count` fields (5 stands for
// 5 or more) and every field meets its need, the values come from the fields
// named (1..5; 0 leaves the value empty).
struct FreeFormRule {
  std::size_t count;
  std::array<FieldNeed, 5> need;
  std::uint8_t nr, code, x, y, h;
};

// Within one count the first rule that holds wins. A line of 5 or more
// fields that no 5-field rule takes is read by the 4-field rules on f1..f4.
// Heights alone and single coordinates are read from the right: a line
// "nr code a b" of whole numbers gives Y = a and H = b.
constexpr FreeFormRule kFreeFormRules[] = {
    // count  f1    f2    f3    f4    f5            nr code x  y  h
    {1, {kAny, kAny, kAny, kAny, kAny}, /**/ 1, 0, 0, 0, 0},
    {2, {kDec, kDec, kAny, kAny, kAny}, /**/ 0, 0, 1, 2, 0},
    {2, {kAny, kNum, kAny, kAny, kAny}, /**/ 1, 0, 0, 0, 2},
    {2, {kAny, kAny, kAny, kAny, kAny}, /**/ 1, 0, 0, 0, 0},
    {3, {kAny, kNum, kNum, kAny, kAny}, /**/ 1, 0, 2, 3, 0},
    {3, {kNum, kNum, kAny, kAny, kAny}, /**/ 3, 0, 1, 2, 0},
    {3, {kAny, kAny, kNum, kAny, kAny}, /**/ 1, 2, 0, 0, 3},
    {3, {kAny, kNum, kAny, kAny, kAny}, /**/ 1, 3, 0, 0, 2},
    {3, {kAny, kAny, kAny, kAny, kAny}, /**/ 1, 0, 0, 0, 0},
    {4, {kAny, kDec, kDec, kDec, kAny}, /**/ 1, 0, 2, 3, 4},
    {4, {kAny, kDec, kDec, kNoDecimals, kAny}, /**/ 1, 4, 2, 3, 0},
    {4, {kAny, kNoDecimals, kDec, kDec, kAny}, /**/ 1, 2, 3, 4, 0},
    {4, {kDec, kDec, kDec, kAny, kAny}, /**/ 4, 0, 1, 2, 3},
    {4, {kAny, kNum, kNum, kNum, kAny}, /**/ 1, 0, 2, 3, 4},
    {4, {kAny, kAny, kNum, kNum, kAny}, /**/ 1, 2, 0, 3, 4},
    {4, {kAny, kAny, kAny, kAny, kAny}, /**/ 1, 0, 0, 0, 0},
    {5, {kAny, kDec, kDec, kDec, kAny}, /**/ 1, 5, 2, 3, 4},
    {5, {kAny, kAny, kDec, kDec, kDec}, /**/ 1, 2, 3, 4, 5},
    {5, {kAny, kNum, kNum, kNum, kAny}, /**/ 1, 5, 2, 3, 4},
    {5, {kAny, kAny, kNum, kNum, kNum}, /**/ 1, 2, 3, 4, 5},
    {5, {kNum, kNum, kNum, kAny, kAny}, /**/ 4, 5, 1, 2, 3},
};

struct FieldKind {
  bool numeric = false;   // a number, "," read as "."
  bool decimals = false;  // holds "." or ","
};

bool Meets(FieldNeed need, const FieldKind& kind) {
  switch (need) {
    case kAny: return true;
    case kNum: return kind.numeric;
    case kDec: return kind.numeric && kind.decimals;
    case kNoDecimals: return !kind.decimals;
  }
  return false;
}

const FreeFormRule* FindRule(std::size_t count, const std::array<FieldKind, 5>& kinds) {
  for (const FreeFormRule& rule : kFreeFormRules) {
    if (rule.count != count) continue;
    bool holds = true;
    for (std::size_t i = 0; i < 5 && holds; ++i) holds = Meets(rule.need[i], kinds[i]);
    if (holds) return &rule;
  }
  return nullptr;
}

// How a line's fields are separated: by tabs when it has one (blanks
// belong to the fields), else by blanks, else by ';' or ','. Control
// characters and '|' always separate.
struct FreeFormSeparators {
  unsigned options = kKeepSpaces;
  char separator = '\t';
};

FreeFormSeparators SeparatorsOf(std::string_view line) {
  FreeFormSeparators s;
  if (line.find('\t') != std::string_view::npos) return s;
  if (line.find(' ') != std::string_view::npos)
    s.options = kSplitDefault;
  else
    s.separator = line.find(';') != std::string_view::npos ? ';' : ',';
  return s;
}

StringList SplitFreeFormLine(std::string_view line) {
  const FreeFormSeparators s = SeparatorsOf(line);
  if (s.separator == '\t') return SplitFields(line, s.options, kMaxFreeFormFields);
  std::string tabbed(line);
  for (char& c : tabbed)
    if (c == s.separator) c = '\t';
  return SplitFields(tabbed, s.options, kMaxFreeFormFields);
}

// The fields of a line without quotes, as views: up to five of them and
// whether there are more. Split as SplitFreeFormLine splits.
struct FreeFormViews {
  std::array<std::string_view, 5> fields;
  std::size_t count = 0;  // at most 5
};

FreeFormViews SplitFreeFormViews(std::string_view line) {
  const FreeFormSeparators s = SeparatorsOf(line);
  FreeFormViews views;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size() && views.count < 5; ++i) {
    const bool end = i == line.size();
    if (!end) {
      const auto c = static_cast<unsigned char>(line[i]);
      if (line[i] != s.separator && !IsFieldSeparator(c, s.options)) continue;
    }
    if (i > start) views.fields[views.count++] = line.substr(start, i - start);
    start = i + 1;
  }
  return views;
}

bool HasDecimalSeparator(std::string_view field) {
  return std::any_of(field.begin(), field.end(), [](char c) { return c == '.' || c == ','; });
}

template <typename Fields>
PointCandidate PointOfFields(const Fields& fields, std::size_t count) {
  PointCandidate point;
  if (count == 0) return point;

  std::array<FieldKind, 5> kinds{};
  for (std::size_t i = 0; i < 5 && i < count; ++i) {
    kinds[i].numeric = IsNumber(fields[i]);
    kinds[i].decimals = HasDecimalSeparator(fields[i]);
  }
  const FreeFormRule* rule = FindRule(count < 5 ? count : 5, kinds);
  if (rule == nullptr) rule = FindRule(4, kinds);  // 5 or more fields: the 4-field rules
  if (rule == nullptr) return point;                // not reached: every count ends with a catch-all

  auto field = [&](std::uint8_t n) -> std::string_view { return fields[n - 1u]; };
  if (rule->nr) point.nr = field(rule->nr);
  if (rule->code) point.code = field(rule->code);
  if (rule->x) point.x = ParseNumber(field(rule->x));
  if (rule->y) point.y = ParseNumber(field(rule->y));
  if (rule->h) point.h = ParseNumber(field(rule->h));
  return point;
}

}  // namespace

PointCandidate ParseFreeFormLine(std::string_view line) {
  // Quotes are taken out of the fields, which then are no longer views.
  if (line.find('"') == std::string_view::npos) {
    const FreeFormViews views = SplitFreeFormViews(line);
    return PointOfFields(views.fields, views.count);
  }
  const StringList fields = SplitFreeFormLine(line);
  return PointOfFields(fields, fields.size());
}

void ReadTxtLines(std::string_view text, PointDelivery& out) {
  ForEachLine(text, [&](std::string_view line, std::size_t number) {
    PointCandidate point = ParseFreeFormLine(line);
    out.Offer(point, number);
  });
}

}  // namespace pelmorant
