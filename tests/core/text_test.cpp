/*
 * Tests for the text helpers: splitting a line into fields under option flags, taking the nth,
 * tagged or keyed field, replacing every match, padding and counting by UTF-8 code points, and
 * searching for several needles or one byte. Most tests run a table of cases through one function
 * and compare with the expected result. ForEachNeedle is checked against PlainPlaces, a reference
 * built from repeated std::string_view::find, so both sides list the same (needle, place) pairs.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace pelmorant {
namespace {

// One row of the split table: the text, the option flags OR-ed together, and the fields expected.
// CountFields must return the size of the same list.
struct SplitCase {
  const char* text;
  unsigned options;
  StringList fields;
};

TEST(SplitFields, SeparatorsQuotesAndEmptyFields) {
  // Without kKeepEmpty a run of separators counts as one. With it, a leading separator gives an
  // empty first field, but a trailing one adds no empty last field ("a|b|" gives a, b).
  const SplitCase cases[] = {
      {"a||b", 0, {"a", "b"}},
      {"a||b", kKeepEmpty, {"a", "", "b"}},
      {"a|b|", kKeepEmpty, {"a", "b"}},
      {"|a", kKeepEmpty, {"", "a"}},
      {"\"New York\" 12 5", 0, {"New York", "12", "5"}},
      {"\"New York\" 12", kIgnoreQuotes, {"New", "York", "12"}},
      {"a\"|\"b", 0, {"a|b"}},
      {"a b\tc", 0, {"a", "b", "c"}},
      {"a b\tc", kKeepSpaces, {"a b", "c"}},
      {"a\x1f" "b", 0, {"a\x1f" "b"}},  // code 31 does not separate
      {"a\x1e" "b", 0, {"a", "b"}},     // code 30 does
      {"a\r\nb", 0, {"a", "b"}},
      {"a}b~c", 0, {"a}b~c"}},
      {"a}b~c", kSplitHighChars, {"a", "b", "c"}},
      {"ab\xc5\x82" "cd", kSplitHighChars, {"ab", "cd"}},  // a Polish letter is one separator run
      {"ab\xc5\x82\xe2\x82\xac" "cd", kSplitHighChars | kKeepEmpty, {"ab", "", "cd"}},
      {"\xc5\x82\xc3\xb3\xc5\xbc\xc4\x87 x", 0, {"\xc5\x82\xc3\xb3\xc5\xbc\xc4\x87", "x"}},
      {"", 0, {}},
      {"   ", 0, {}},
  };
  // Both functions run on every case, so a change to the split rules must keep SplitFields and
  // CountFields in step.
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitFields(c.text, c.options), c.fields) << "text '" << c.text << "' options " << c.options;
    EXPECT_EQ(CountFields(c.text, c.options), c.fields.size()) << c.text;
  }
}

// The third argument caps the number of fields kept; an empty field counts toward the cap, so
// "a||b" with kKeepEmpty and a cap of 2 gives "a" and "".
TEST(SplitFields, StopsAtCapacity) {
  EXPECT_EQ(SplitFields("a b c d", 0, 2), (StringList{"a", "b"}));
  EXPECT_EQ(SplitFields("a||b", kKeepEmpty, 2), (StringList{"a", ""}));
  std::string many;
  for (int i = 0; i < 1200; ++i) many += "x ";
  // 1200 fields count as 1001, so the count of this text stops at 1001.
  EXPECT_EQ(CountFields(many, 0), 1001u);
}

// Fields are numbered from 1; index 4 of a three-field line gives an empty result.
TEST(GetField, NthFieldOrEmpty) {
  const std::string line = "\"New York\" 12 5";
  EXPECT_EQ(GetField(line, 0, 1), "New York");
  EXPECT_EQ(GetField(line, 0, 2), "12");
  EXPECT_EQ(GetField(line, 0, 4), "");
  EXPECT_EQ(GetField("a b|c", kKeepSpaces, 1), "a b");
}

// The tag must follow a comma, and the first field beginning with it wins ("PNX5" before "PN7"). A
// field holding only the tag gives an empty value.
TEST(GetTaggedValue, FirstFieldBeginningWithTag) {
  EXPECT_EQ(GetTaggedValue("GPS,PN100,LA52.1", "LA"), "52.1");
  EXPECT_EQ(GetTaggedValue("GPS,PN100,LA52.1", "XY"), "");
  EXPECT_EQ(GetTaggedValue("GPS,PNX5,PN7", "PN"), "X5");
  EXPECT_EQ(GetTaggedValue("PN1,LA5", "PN"), "");  // the first field has no comma in front
  EXPECT_EQ(GetTaggedValue("GPS,PN,LA5", "PN"), "");
}

// acceptInGroups decides whether keys inside parentheses count; group is the text in parentheses
// right after the key.
struct ParamCase {
  const char* text;
  const char* key;
  char separator;
  bool acceptInGroups;
  bool found;
  const char* value;
  const char* group;
};

// With "A=(B=1;C=2);C=3", key C gives 2 when groups are searched and 3 when they are not. A
// separator inside a key's parentheses ends the group: "K(a;b)=7" gives group "a" and no match.
TEST(FindParamValue, KeysGroupsAndSeparators) {
  const ParamCase cases[] = {
      {"Obs=12;RefID=5", "RefID", ';', true, true, "5", ""},
      {"Obs=12;RefID=5", "Obs", ';', true, true, "12", ""},
      {"Obs=12;RefID=5", "ID", ';', true, false, "", ""},
      {"A=(B=1;C=2);C=3", "C", ';', true, true, "2", ""},
      {"A=(B=1;C=2);C=3", "C", ';', false, true, "3", ""},
      {"A=(B=1;C=2);C=3", "A", ';', true, true, "(B=1;C=2)", ""},
      {"A=(B=1;C=2);C=3", "B", ';', true, true, "1", ""},
      {"A=(B=1;C=2)", "B", ';', false, false, "", ""},
      {"A=(X=(C=1);C=2);C=3", "C", ';', false, true, "3", ""},
      {"A=(B=(1", "A", ';', true, true, "", ""},  // an open group never closes
      {"K(a,b)=7;Z=1", "K", ';', true, true, "7", "a,b"},
      {"Z=1;K(a(b))=7", "K", ';', true, true, "7", "a(b)"},
      {"K(a;b)=7", "K", ';', true, false, "", "a"},
      {"K(ab)x", "K", ';', true, false, "x", "ab"},
      {"a=1,b=2", "b", ',', true, true, "2", ""},
      {"a=1;b=2", "", ';', true, false, "", ""},
  };
  for (const ParamCase& c : cases) {
    const ParamLookup r = FindParamValue(c.text, c.key, c.separator, c.acceptInGroups);
    EXPECT_EQ(r.found, c.found) << c.text << " key " << c.key;
    EXPECT_EQ(r.value, c.value) << c.text << " key " << c.key;
    EXPECT_EQ(r.group, c.group) << c.text << " key " << c.key;
  }
}

// Without the last two arguments the nested C=2 is found, so groups are searched by default.
TEST(GetParamValue, ReportsFound) {
  bool found = false;
  EXPECT_EQ(GetParamValue("Obs=12;RefID=5", "RefID", &found), "5");
  EXPECT_TRUE(found);
  EXPECT_EQ(GetParamValue("Obs=12", "RefID", &found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(GetParamValue("A=(B=1;C=2);C=3", "C"), "2");
}

struct ReplaceCase {
  const char* text;
  const char* pattern;
  const char* replacement;
  const char* expected;
};

// A removal that brings new matches together removes them too ("xaabby" becomes "xy"), yet a
// replacement that holds the pattern is not searched again ("aa" becomes "aaaa"), so the loop
// ends.
TEST(ReplaceAll, RepeatsFromTheStartAndAlwaysEnds) {
  const ReplaceCase cases[] = {
      {"a    b", "  ", " ", "a b"},
      {"a     b  c", "  ", " ", "a b c"},
      {"xaabby", "ab", "", "xy"},            // removal joins new occurrences
      {"aXbX", "X", "YY", "aYYbYY"},
      {"$A-$A", "$A", "$B", "$B-$B"},
      {"abc", "", "x", "abc"},               // empty pattern changes nothing
      {"aa", "a", "aa", "aaaa"},             // replacement holds the pattern: no rescan
      {"ab", "a", "ba", "bab"},
      {"abc", "abcd", "x", "abc"},
      {"!@", "!@", "!@!@", "!@!@"},          // the pattern is inside the marker
      {"q", "q", "!@##$#@#$#$#@q", "!@##$#@#$#$#@q"},
  };
  for (const ReplaceCase& c : cases) {
    EXPECT_EQ(ReplacedAll(c.text, c.pattern, c.replacement), c.expected)
        << c.text << " / " << c.pattern << " / " << c.replacement;
  }
}

// A run of 200000 blanks shrinks to one, as does the run of three at the end.
TEST(ReplaceAll, CollapsesLongRuns) {
  std::string text = "a" + std::string(200000, ' ') + "b" + std::string(3, ' ');
  ReplaceAll(text, "  ", " ");
  EXPECT_EQ(text, "a b ");
}

// A negative width pads on the left and a positive one on the right; text already at least that
// wide is returned unchanged. "Łódź" has 4 characters, so a width of 6 adds two blanks although it
// takes 7 bytes.
TEST(PadText, CountsCharactersNotBytes) {
  EXPECT_EQ(PadText("ab", -5), "   ab");
  EXPECT_EQ(PadText("ab", 5), "ab   ");
  EXPECT_EQ(PadText("abcdef", 3), "abcdef");
  EXPECT_EQ(PadText("abcdef", -3), "abcdef");
  EXPECT_EQ(PadText("ab", 0), "ab");
  // "Łódź" is 4 characters in 7 bytes.
  EXPECT_EQ(PadText("\xc5\x81\xc3\xb3" "d\xc5\xba", 6), "\xc5\x81\xc3\xb3" "d\xc5\xba  ");
  EXPECT_EQ(PadText("\xc5\x81\xc3\xb3" "d\xc5\xba", -5), " \xc5\x81\xc3\xb3" "d\xc5\xba");
}

TEST(CharHelpers, CountAndPrefixOnCodePoints) {
  const std::string word = "za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87";  // "zażółć"
  EXPECT_EQ(CharCount(word), 6u);
  // The first three characters are 'z', 'a' and the two bytes of 'ż': a prefix of 4 bytes.
  EXPECT_EQ(CharPrefix(word, 3), "za\xc5\xbc");
  EXPECT_EQ(CharPrefix(word, 0), "");
  EXPECT_EQ(CharPrefix(word, 10), word);
}

// Bit k of mix picks 'a' or a two-byte letter for position k. The check runs after each append, so
// every prefix of each sampled mix is tested.
TEST(CharHelpers, MoreCharsThanCountsCodePoints) {
  // Texts of ASCII and two-byte letters in every mix up to 24 bytes.
  for (unsigned mix = 0; mix < (1u << 12); mix += 7) {
    std::string text;
    for (unsigned k = 0; k < 12 && text.size() < 24; ++k) {
      text += (mix >> k & 1) ? "\xc5\xbc" : "a";
      for (const std::size_t count : {0, 3, 5})
        EXPECT_EQ(HasMoreCharsThan(text, count), CharCount(text) > count) << text << " " << count;
    }
  }
  EXPECT_FALSE(HasMoreCharsThan("", 0));
  // A stray continuation byte is no character, even right after the count.
  EXPECT_FALSE(HasMoreCharsThan("aaaaa\xbc", 5));
}

TEST(SmallTextHelpers, TrimCaseAndSearch) {
  EXPECT_EQ(Trim(" \t a b \t"), "a b");
  EXPECT_EQ(Trim("\t "), "");
  EXPECT_EQ(ToUpperAscii("abz\xc5\x82"), "ABZ\xc5\x82");
  EXPECT_EQ(ToLowerAscii("ABZ"), "abz");
  EXPECT_TRUE(StartsWith("JOB,NM", "JOB,"));
  EXPECT_FALSE(StartsWith("JO", "JOB"));
  EXPECT_TRUE(Contains("abc", "bc"));
  EXPECT_FALSE(Contains("abc", "cb"));
}

using Places = std::vector<std::pair<std::size_t, std::size_t>>;  // needle, place

// Restarting find at at + 1 also lists overlapping matches. Sorting makes the comparison
// independent of the order in which ForEachNeedle reports them.
Places PlainPlaces(std::string_view text, std::span<const std::string_view> needles) {
  Places places;
  for (std::size_t k = 0; k < needles.size(); ++k)
    for (std::size_t at = text.find(needles[k]); at != std::string_view::npos;
         at = text.find(needles[k], at + 1))
      places.emplace_back(k, at);
  std::sort(places.begin(), places.end());
  return places;
}

TEST(ForEachNeedle, FindsEveryPlaceThatAPlainSearchFinds) {
  // The search reads the text in pieces of 16 and 64 bytes: needles across
  // their edges, at the very start and end, overlapping themselves, of one
  // byte, and one that is not there.
  std::string text(300, '.');
  // Writes run in order and later ones overwrite earlier ones, so the reference search, not this
  // list, decides which occurrences remain.
  for (const std::size_t at : {0, 14, 62, 63, 64, 127, 240, 295}) text.replace(at, 5, "DP,PN");
  // "aaaaa" holds "aaa" three times, at 200, 201 and 202.
  text.replace(200, 5, "aaaaa");
  text.replace(100, 14, "Fixed Readings");
  text[150] = 'x';
  text[299] = 'x';
  constexpr std::string_view kNeedles[] = {"DP,PN", "aaa", "x", "Fixed Readings", "absent"};
  // The shorter prefixes cut the text inside or just after needles near the 64-byte edge and at
  // the start.
  for (const std::size_t size : {text.size(), std::size_t{66}, std::size_t{65}, std::size_t{5}}) {
    const std::string_view part = std::string_view(text).substr(0, size);
    Places places;
    ForEachNeedle(part, kNeedles, [&places](std::size_t k, std::size_t at) {
      places.emplace_back(k, at);
      return true;
    });
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, PlainPlaces(part, kNeedles)) << "the first " << size << " bytes";
  }
}

// A callback returning false ends the search for that needle only: "needle" is reported at 100
// alone, "b" only at 106, and "zz" never.
TEST(ForEachNeedle, StopsLookingForANeedleWhenTold) {
  const std::string text = std::string(100, 'a') + "needle" + std::string(100, 'b') + "needle";
  constexpr std::string_view kNeedles[] = {"needle", "b", "zz"};
  Places places;
  ForEachNeedle(text, kNeedles, [&places](std::size_t k, std::size_t at) {
    places.emplace_back(k, at);
    return false;
  });
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (Places{{0, 100}, {1, 106}}));
  ForEachNeedle("", kNeedles, [](std::size_t, std::size_t) {
    ADD_FAILURE() << "a needle found in an empty text";
    return true;
  });
}


// Every length from 0 to 50 and every position of the byte is tried, with the byte both inside the
// view and just past its end.
TEST(ContainsByte, FindsTheByteAtEveryPlaceOfEveryLength) {
  for (std::size_t size = 0; size <= 50; ++size) {
    const std::string text(size, 'x');
    EXPECT_FALSE(ContainsByte(text, '\'')) << size;
    for (std::size_t at = 0; at < size; ++at) {
      std::string marked = text;
      marked[at] = '\'';
      EXPECT_TRUE(ContainsByte(marked, '\'')) << size << " at " << at;
      // Only within the view: the byte just past its end does not count.
      EXPECT_FALSE(ContainsByte(std::string_view(marked).substr(0, at), '\'')) << size << " at " << at;
    }
  }
}

}  // namespace
}  // namespace pelmorant
