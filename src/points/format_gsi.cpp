// GSI: the word-index format of total stations. A line is one block of
// words separated by blanks; a word is a two-digit word index, four
// information characters (the sixth character of the word is the unit digit)
// and the value with its sign ("81..00+00515836"). Word 11 is the point
// number, 81 the easting, 82 the northing, 83 the height; other words are
// not read, except that the block of a station setup, which carries the
// station's coordinates in words 84, 85 and 86 (easting, northing, height)
// and none of 81 to 83, gives its point those. GSI-8 and GSI-16 words differ
// only in the length of the value.
#include "core/numbers.h"
#include "core/text.h"
#include "points/point_readers.h"

namespace pelmorant {

namespace {

// Byte offset of the character after the first `n` characters of a UTF-8
// text (text.size() when it is shorter).
std::size_t CharOffset(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  while (i < text.size() && n > 0) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    --n;
  }
  return i;
}

int WordIndex(std::string_view word) {
  if (word.size() < 2 || word[0] < '0' || word[0] > '9' || word[1] < '0' || word[1] > '9')
    return 0;
  return (word[0] - '0') * 10 + (word[1] - '0');
}

// The unit digit (sixth character) as the divisor that gives metres (the
// value times the factor 0.001, 0.0001, 0.00001 or 1; a division keeps the
// result correctly rounded). A character that is not a digit reads as 0.
double UnitDivisor(std::string_view word) {
  const std::size_t at = CharOffset(word, 5);
  const char c = at < word.size() && word[at] >= '0' && word[at] <= '9' ? word[at] : '0';
  switch (c) {
    case '0':
    case '1': return 1e3;  // millimetres
    case '6':
    case '7': return 1e4;  // tenths of a millimetre
    case '8': return 1e5;
    default: return 1;     // 2 to 5 and 9: metres, feet and others taken as they are
  }
}

// The value text after the sign and the zeros that pad it.
std::string CleanValue(std::string_view value, int index) {
  if (index == 11) {
    // A point number holds the last signed part of the word.
    const std::size_t plus = value.rfind('+');
    if (plus != std::string_view::npos && plus > 0) value = value.substr(plus);
  }
  std::string text(value);
  const std::size_t second = CharOffset(text, 1);
  std::size_t zeros = second;
  while (zeros < text.size() && text[zeros] == '0') ++zeros;
  text.erase(second, zeros - second);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  return text;
}

}  // namespace

std::optional<PointCandidate> ParseGsiLine(std::string_view line) {
  if (CharCount(line) < 3) return std::nullopt;
  if (line.front() == '*') line.remove_prefix(1);
  PointCandidate point;
  bool target = false;  // a word 81 to 83 is in the block
  bool stationWords = false;
  double stationX = kNoValue, stationY = kNoValue, stationH = kNoValue;
  for (const std::string& word : SplitFields(line, kSplitDefault)) {
    const int index = WordIndex(word);
    if (index != 11 && (index < 81 || index > 86)) continue;
    const std::string value = CleanValue(std::string_view(word).substr(CharOffset(word, 6)), index);
    const auto number = [&] { return ParseNumber(value) / UnitDivisor(word); };
    target = target || (index >= 81 && index <= 83);
    stationWords = stationWords || index >= 84;
    switch (index) {
      case 11: point.nr = value; break;
      case 81: point.y = number(); break;
      case 82: point.x = number(); break;
      case 83: point.h = number(); break;
      case 84: stationY = number(); break;
      case 85: stationX = number(); break;
      case 86: stationH = number(); break;
    }
  }
  if (stationWords && !target) {
    point.x = stationX;
    point.y = stationY;
    point.h = stationH;
  }
  return point;
}

void ReadGsiLines(std::string_view text, PointDelivery& out) {
  ForEachLine(text, [&](std::string_view line, std::size_t number) {
    std::optional<PointCandidate> point = ParseGsiLine(line);
    if (point)
      out.Offer(*point, number);
    else
      out.Skip(number);
  });
}

}  // namespace pelmorant
