// Text helpers shared by every subsystem: field splitting, tagged and
// key=value lookups, replacing and padding.
//
// Inside the program every text is UTF-8. Where a rule counts, pads or cuts
// positions it works on characters (Unicode code points), so Polish letters
// count as one character each.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelmorant {

using StringList = std::vector<std::string>;

// Field-splitting options, combined with |.
enum SplitOption : std::uint8_t {
  kSplitDefault = 0,         // space, tab, other control characters and '|' separate
  kKeepSpaces = 1 << 0,      // the space character does not separate fields
  kSplitHighChars = 1 << 1,  // every character above code 124 separates fields
  kKeepEmpty = 1 << 2,       // consecutive separators produce empty fields
  kIgnoreQuotes = 1 << 3,    // separators inside double quotes separate too
};

// True when byte `c` separates fields under `options`. Inline: the point
// readers ask it of every byte.
inline bool IsFieldSeparator(unsigned char c, unsigned options) {
  if (c < 31) return true;  // code 31 is deliberately not a separator
  if (c == '|') return true;
  if (c == ' ' && !(options & kKeepSpaces)) return true;
  // Every byte of a UTF-8 character beyond ASCII is above 124.
  return c > 124 && (options & kSplitHighChars);
}

// Splits `text` into at most `capacity` fields. Double quotes toggle quoting
// and are never copied into a field.
StringList SplitFields(std::string_view text, unsigned options, std::size_t capacity = 1001);
// The n-th field (n from 1) of SplitFields(text, options, 1001); empty when missing.
std::string GetField(std::string_view text, unsigned options, std::size_t n);
std::size_t CountFields(std::string_view text, unsigned options);

// Value of the first comma-separated field that begins with `tag`: the text
// after the first occurrence of "," + tag up to the next ',' or the end.
std::string GetTaggedValue(std::string_view record, std::string_view tag);
// The same as a view into `record`.
std::string_view TaggedValueView(std::string_view record, std::string_view tag);

// key=value lookup in a separated parameter list that may hold parenthesised
// groups ("A=(B=1;C=2);C=3").
struct ParamLookup {
  std::string value;
  std::string group;  // content of the parentheses of a "key(...)=value" entry
  bool found = false;
};
ParamLookup FindParamValue(std::string_view text, std::string_view key, char separator,
                           bool acceptInGroups);
// FindParamValue(text, key, ';', true); `found` tells whether the key was there.
std::string GetParamValue(std::string_view text, std::string_view key, bool* found = nullptr);

// Replaces every occurrence of `pattern`; occurrences that the replacement
// forms with the surrounding text are replaced too (collapsing runs). Always
// terminates.
void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement);
std::string ReplacedAll(std::string text, std::string_view pattern, std::string_view replacement);

// Pads with spaces to |width| characters: at the end for a positive width, at
// the front for a negative one. Never shortens.
std::string PadText(std::string_view text, int width);
// PadText appended to `out`.
void AppendPadded(std::string& out, std::string_view text, int width);

// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view utf8);
// The first `count` characters of a UTF-8 text.
std::string CharPrefix(std::string_view utf8, std::size_t count);

std::string Trim(std::string_view text);
// Without blanks and tabs around it, as a view.
std::string_view TrimView(std::string_view text);
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);

// Copies `size` bytes, for the short texts of fields and cells: words of
// eight bytes, the last one overlapping those before it, without the call
// that memcpy of an unknown size costs.
inline void CopyShort(char* to, const char* from, std::size_t size) {
  if (size >= 8) {
    for (std::size_t k = 0; k + 8 < size; k += 8) std::memcpy(to + k, from + k, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else if (size != 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}
inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}
// More than `count` characters: a quick answer for all but short texts
// whose beginning is not ASCII.
inline bool HasMoreCharsThan(std::string_view utf8, std::size_t count) {
  if (utf8.size() > 4 * count) return true;
  if (utf8.size() <= count) return false;
  // Within an ASCII beginning every byte is a character.
  unsigned char high = 0;
  for (std::size_t i = 0; i <= count; ++i) high |= static_cast<unsigned char>(utf8[i]);
  return high < 0x80 || CharCount(utf8) > count;
}
// The text holds the byte `c`: for the short texts of lines, without the
// call and set-up of memchr.
bool ContainsByte(std::string_view text, char c);
// True when the text holds a control byte: below 0x20, or 0x7F.
bool HasControlBytes(std::string_view text);
// The number of characters of a UTF-8 text and whether it holds a control
// byte, in one pass: what a table cell needs to know of its text.
struct TextShape {
  std::size_t chars = 0;
  bool control = false;
};
TextShape ShapeOf(std::string_view utf8);
// The text with every control byte shown as U+FFFD, the replacement
// character; with `keepLayout` tabs and line breaks stay.
std::string ShowControlBytes(std::string_view text, bool keepLayout);
// Calls found(k, at) for every place `at` where needles[k] (at most 32 of
// them) begins in `text`, the places of each needle in order, until it
// returns false for that needle. One pass over the text, however many
// needles.
void ForEachNeedle(std::string_view text, std::span<const std::string_view> needles,
                   const std::function<bool(std::size_t k, std::size_t at)>& found);

}  // namespace pelmorant
