// Text helpers: field splitting, tagged and key=value lookups, replacing and
// padding. Every text is UTF-8; counting and padding work on code points.
#include "core/text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/byte_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelmorant {

namespace {

bool IsUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// lead + key + tail, built by appending (operator+ on strings draws a false
// -Wrestrict warning from GCC 12).
std::string Joined(char lead, std::string_view key, char tail) {
  std::string s;
  s.reserve(key.size() + 2);
  s.push_back(lead);
  s.append(key);
  s.push_back(tail);
  return s;
}

// Scans `after` (the text behind "key=") for the end of the value: a
// separator at depth 0 or a ")" that closes the enclosing group.
std::string ValueAfterEquals(std::string_view after, char separator) {
  int depth = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    const char c = after[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
      if (depth == -1) return std::string(after.substr(0, i));
    } else if (c == separator && depth == 0) {
      return std::string(after.substr(0, i));
    }
  }
  return depth == 0 ? std::string(after) : std::string();
}

// Text that never occurs in ordinary input; carries the occurrences through
// the first pass when the replacement contains the pattern.
constexpr std::string_view kReplaceMarker = "!@##$#@#$#$#@";

// Replaces occurrences of `pattern` (not empty) in `text`. With `rescan` the
// result is the same as replacing the first occurrence and searching again
// from the start of the text until none is left: the replacement is pushed
// back in front of the unread input and read again together with the last
// pattern-length-minus-one characters of the output, which is the only place
// a new occurrence can begin. Without `rescan` (or once a rewriting that
// keeps growing reaches its guard) the replacement is copied to the output
// as it stands.
std::string ReplaceStream(std::string_view text, std::string_view pattern,
                          std::string_view replacement, bool rescan) {
  const std::size_t m = pattern.size();
  std::string out;
  out.reserve(text.size());
  // Characters to read before the rest of `text`, stored in reverse so the
  // next one is at the back.
  std::string pushedBack;
  std::size_t pos = 0;
  // A rewriting in which the replacement keeps forming new occurrences with
  // its neighbours could go on for ever; past this many replacements the
  // remaining occurrences are replaced without looking back.
  std::size_t guard = 4 * text.size() + 65536;
  const char last = pattern.back();
  while (!pushedBack.empty() || pos < text.size()) {
    char c;
    if (!pushedBack.empty()) {
      c = pushedBack.back();
      pushedBack.pop_back();
    } else {
      c = text[pos++];
    }
    out.push_back(c);
    if (c != last || out.size() < m ||
        std::memcmp(out.data() + out.size() - m, pattern.data(), m) != 0) {
      continue;
    }
    out.resize(out.size() - m);
    if (rescan && guard > 0) {
      --guard;
      // Re-read the tail of the output with the replacement: an occurrence
      // can begin up to m-1 characters before the replaced one.
      const std::size_t keep = std::min(out.size(), m - 1);
      pushedBack.append(replacement.rbegin(), replacement.rend());
      pushedBack.append(out.rbegin(), out.rbegin() + static_cast<std::ptrdiff_t>(keep));
      out.resize(out.size() - keep);
    } else {
      out.append(replacement);
    }
  }
  return out;
}

}  // namespace

StringList SplitFields(std::string_view text, unsigned options, std::size_t capacity) {
  StringList fields;
  if (capacity == 0) return fields;
  std::string current;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if ((!quoted || (options & kIgnoreQuotes)) && IsFieldSeparator(c, options)) {
      // A character beyond ASCII is one separator, not one per byte.
      if (c >= 0x80) {
        while (i + 1 < text.size() && IsUtf8Continuation(static_cast<unsigned char>(text[i + 1]))) ++i;
      }
      if (!current.empty() || (options & kKeepEmpty)) {
        fields.push_back(std::move(current));
        current.clear();
        if (fields.size() == capacity) return fields;
      }
      continue;
    }
    current.push_back(ch);
  }
  if (!current.empty()) fields.push_back(std::move(current));
  return fields;
}

std::string GetField(std::string_view text, unsigned options, std::size_t n) {
  StringList fields = SplitFields(text, options, 1001);
  if (n == 0 || n > fields.size()) return {};
  return std::move(fields[n - 1]);
}

std::size_t CountFields(std::string_view text, unsigned options) {
  return SplitFields(text, options, 1001).size();
}

std::string_view TaggedValueView(std::string_view record, std::string_view tag) {
  // The fields of a record: every comma starts one. Records are short and
  // tags a character or two, so both are walked by hand.
  const char* const begin = record.data();
  const char* const end = begin + record.size();
  const std::size_t tagSize = tag.size();
  for (const char* p = begin; p != end; ++p) {
    if (*p != ',') continue;
    const char* const field = p + 1;
    if (static_cast<std::size_t>(end - field) < tagSize) break;
    std::size_t k = 0;
    while (k < tagSize && field[k] == tag[k]) ++k;
    if (k != tagSize) continue;
    const char* const value = field + tagSize;
    const char* stop = value;
    while (stop != end && *stop != ',') ++stop;
    return {value, static_cast<std::size_t>(stop - value)};
  }
  return {};
}

std::string GetTaggedValue(std::string_view record, std::string_view tag) {
  return std::string(TaggedValueView(record, tag));
}

ParamLookup FindParamValue(std::string_view text, std::string_view key, char separator,
                           bool acceptInGroups) {
  ParamLookup result;
  if (key.empty()) return result;

  // The separator in front lets a key at the very beginning match; positions
  // below are in `padded`.
  std::string padded(1, separator);
  padded.append(text);

  const std::string sepKeyEq = Joined(separator, key, '=');
  const std::string openKeyEq = Joined('(', key, '=');

  std::size_t valueStart = std::string::npos;  // first character after "="
  for (;;) {
    const std::size_t at = padded.find(sepKeyEq);
    if (at != std::string::npos && !acceptInGroups) {
      int depth = 0;
      for (std::size_t i = 0; i < at; ++i) {
        if (padded[i] == '(') ++depth;
        if (padded[i] == ')') --depth;
      }
      if (depth != 0) {
        // The key lies inside a group: blot it out and look again.
        std::fill_n(padded.begin() + static_cast<std::ptrdiff_t>(at + 1), key.size(), '^');
        continue;
      }
    }
    if (at != std::string::npos) {
      valueStart = at + sepKeyEq.size();
    } else if (acceptInGroups) {
      const std::size_t inGroup = padded.find(openKeyEq);
      if (inGroup != std::string::npos) valueStart = inGroup + openKeyEq.size();
    }
    break;
  }

  if (valueStart != std::string::npos) {
    result.value = ValueAfterEquals(std::string_view(padded).substr(valueStart), separator);
    result.found = true;
    return result;
  }

  // The "key(group)=value" form.
  std::size_t open = padded.find(Joined(separator, key, '('));
  if (open == std::string::npos) open = padded.find(Joined('(', key, '('));
  if (open == std::string::npos) return result;
  std::size_t i = open + 1 + key.size() + 1;  // first character after the "("
  int depth = 1;
  for (; i < padded.size(); ++i) {
    const char c = padded[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == separator) {
      return result;
    }
    if (depth == 0) break;
    result.group.push_back(c);
  }
  if (depth != 0) return result;
  const std::string_view rest = std::string_view(padded).substr(i + 1);
  if (!rest.empty() && rest.front() == '=') {
    result.value = ValueAfterEquals(rest.substr(1), separator);
    result.found = true;
  } else {
    result.value = std::string(rest);
  }
  return result;
}

std::string GetParamValue(std::string_view text, std::string_view key, bool* found) {
  ParamLookup lookup = FindParamValue(text, key, ';', true);
  if (found) *found = lookup.found;
  return std::move(lookup.value);
}

void ReplaceAll(std::string& text, std::string_view pattern, std::string_view replacement) {
  if (pattern.empty()) return;
  if (text.find(pattern) == std::string::npos) return;
  if (replacement.find(pattern) != std::string_view::npos) {
    // Through the marker, so that the replacement is not replaced again.
    // Should the marker itself contain the pattern (or the replacement the
    // marker) a pass copies without looking back, so it still ends.
    std::string marked = ReplaceStream(text, pattern, kReplaceMarker,
                                       kReplaceMarker.find(pattern) == std::string_view::npos);
    text = ReplaceStream(marked, kReplaceMarker, replacement,
                         replacement.find(kReplaceMarker) == std::string_view::npos);
    return;
  }
  text = ReplaceStream(text, pattern, replacement, true);
}

std::string ReplacedAll(std::string text, std::string_view pattern, std::string_view replacement) {
  ReplaceAll(text, pattern, replacement);
  return text;
}

std::string PadText(std::string_view text, int width) {
  std::string padded;
  AppendPadded(padded, text, width);
  return padded;
}

void AppendPadded(std::string& out, std::string_view text, int width) {
  const std::size_t target = width < 0 ? static_cast<std::size_t>(-static_cast<long long>(width))
                                       : static_cast<std::size_t>(width);
  const std::size_t length = CharCount(text);
  const std::size_t pad = target > length ? target - length : 0;
  if (width < 0) out.append(pad, ' ');
  out.append(text);
  if (width > 0) out.append(pad, ' ');
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHigh = 0x8080808080808080ull;

// The continuation bytes (10xxxxxx) among eight, counted without a
// population-count instruction: each marked high bit becomes a one in its
// byte, and the multiplication sums the bytes into the top one.
std::size_t ContinuationsIn(std::uint64_t word) {
  const std::uint64_t marks = word & ~(word << 1) & kHigh;
  return static_cast<std::size_t>(((marks >> 7) * kOnes) >> 56);
}

// A high bit in each byte of eight that is below 0x20 or equal to 0x7F.
std::uint64_t ControlsIn(std::uint64_t word) {
  const std::uint64_t below = (word - kOnes * 0x20) & ~word & kHigh;
  const std::uint64_t del = word ^ (kOnes * 0x7F);
  return below | ((del - kOnes) & ~del & kHigh);
}

bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::size_t CharCount(std::string_view utf8) {
  // Every byte but the continuation bytes starts a character.
  std::size_t continuations = 0, i = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, utf8.data() + i, 8);
    continuations += ContinuationsIn(word);
  }
  for (; i < utf8.size(); ++i)
    if (IsUtf8Continuation(static_cast<unsigned char>(utf8[i]))) ++continuations;
  return utf8.size() - continuations;
}

TextShape ShapeOf(std::string_view utf8) {
  std::size_t continuations = 0, i = 0;
  std::uint64_t controls = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, utf8.data() + i, 8);
    continuations += ContinuationsIn(word);
    controls |= ControlsIn(word);
  }
  bool control = controls != 0;
  for (; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (IsUtf8Continuation(c)) ++continuations;
    control |= IsControlByte(c);
  }
  return {utf8.size() - continuations, control};
}

std::string CharPrefix(std::string_view utf8, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (!IsUtf8Continuation(static_cast<unsigned char>(utf8[i]))) {
      if (seen == count) return std::string(utf8.substr(0, i));
      ++seen;
    }
  }
  return std::string(utf8);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string_view TrimView(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool HasControlBytes(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    if (ControlsIn(w)) return true;
  }
  for (; i < text.size(); ++i)
    if (IsControlByte(static_cast<unsigned char>(text[i]))) return true;
  return false;
}

std::string ShowControlBytes(std::string_view text, bool keepLayout) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    const bool layout = c == '\t' || c == '\r' || c == '\n';
    if ((b < 0x20 || b == 0x7F) && !(keepLayout && layout))
      shown += "\xEF\xBF\xBD";
    else
      shown += c;
  }
  return shown;
}

bool ContainsByte(std::string_view text, char c) {
  const std::size_t n = text.size();
#if defined(__SSE2__)
  if (n >= 16) {
    // Sixteen bytes at a time, the last piece overlapping the one before.
    const __m128i wanted = _mm_set1_epi8(c);
    for (std::size_t i = 0;; i += 16) {
      const std::size_t at = i + 16 <= n ? i : n - 16;
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)) != 0) return true;
      if (at + 16 >= n) return false;
    }
  }
#endif
  for (std::size_t i = 0; i < n; ++i)
    if (text[i] == c) return true;
  return false;
}

namespace {

constexpr std::size_t kMostNeedles = scan::kMostPairs;

// Where a needle is looked for: the pair of its bytes at `offset` that is
// rarest, as a pair, in the text's first 64 KiB.
std::size_t RarestPairOffset(std::string_view needle, const std::vector<std::uint32_t>& pairs) {
  std::size_t best = 0;
  std::uint32_t fewest = ~std::uint32_t{0};
  for (std::size_t j = 0; j + 1 < needle.size(); ++j) {
    const std::uint32_t count = pairs[static_cast<unsigned char>(needle[j]) << 8 |
                                      static_cast<unsigned char>(needle[j + 1])];
    if (count < fewest) {
      fewest = count;
      best = j;
    }
  }
  return best;
}

}  // namespace

void ForEachNeedle(std::string_view text, std::span<const std::string_view> needles,
                   const std::function<bool(std::size_t, std::size_t)>& found) {
  if (needles.size() > kMostNeedles) throw std::invalid_argument("ForEachNeedle: too many needles");
  const std::size_t n = text.size();
  // The needles still looked for by their pairs: index and pair offset; the
  // pairs themselves stand at the same places in `vectorPairs`.
  struct Active {
    std::size_t needle, offset;
  };
  std::vector<Active> active;
  std::vector<std::uint32_t> pairs(std::size_t{1} << 16);
  const std::string_view sample = text.substr(0, std::size_t{1} << 16);
  for (std::size_t i = 0; i + 1 < sample.size(); ++i)
    ++pairs[static_cast<unsigned char>(sample[i]) << 8 | static_cast<unsigned char>(sample[i + 1])];
  for (std::size_t k = 0; k < needles.size(); ++k) {
    const std::string_view needle = needles[k];
    if (needle.size() >= 2) {
      active.push_back({k, RarestPairOffset(needle, pairs)});
      continue;
    }
    // A needle of one byte or none is found the plain way.
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = needle.empty() ? std::string_view::npos : text.find(needle, at + 1))
      if (!found(k, at)) break;
  }
  scan::BytePairs vectorPairs;
  const auto load = [&] {
    vectorPairs.count = active.size();
    for (std::size_t a = 0; a < active.size(); ++a) {
      const std::string_view needle = needles[active[a].needle];
      vectorPairs.first[a] = needle[active[a].offset];
      vectorPairs.second[a] = needle[active[a].offset + 1];
    }
  };
  load();
  // The pairs of the needles at `from` and up to `to` (and its next byte in
  // the text); a needle whose pair stands there is compared in full, and
  // dropped once `found` says so.
  const auto check = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i + 1 < n; ++i) {
      for (std::size_t a = 0; a < active.size(); ++a) {
        const Active& needle = active[a];
        if (text[i] != vectorPairs.first[a] || text[i + 1] != vectorPairs.second[a] ||
            i < needle.offset)
          continue;
        const std::size_t start = i - needle.offset;
        const std::string_view whole = needles[needle.needle];
        if (text.compare(start, whole.size(), whole) != 0 || found(needle.needle, start)) continue;
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(a--));
        load();
      }
    }
  };
  // The vector scan skips the blocks that hold none of the pairs.
  std::size_t i = 0;
  while (!active.empty()) {
    const std::size_t block = scan::NextPairBlock(text.data(), n, i, vectorPairs);
    if (block + scan::kBlock + 1 > n) {
      check(block, n);
      break;
    }
    check(block, block + scan::kBlock);
    i = block + scan::kBlock;
  }
}

}  // namespace pelmorant
