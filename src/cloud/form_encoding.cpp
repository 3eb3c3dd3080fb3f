/*
 * Builds request bodies: PercentEncodeForm escapes every byte outside the literal set of
 * StaysLiteral, EncodeForm joins fields with it, and EncodeFileContent turns a file into per-line
 * Base64 through Base64Encode.
 */
#include "cloud/form_encoding.h"

#include "core/files.h"

namespace pelmorant {
namespace {

// The printable bytes the service's form decoder takes literally.
bool StaysLiteral(unsigned char b) {
  if (b < 33 || b > 126) return false;
  switch (b) {
    case '"': case '#': case '%': case '&': case '+': case '/':
    case '[': case '\\': case ']': case '^': case '_': case '`':
    case '{': case '|': case '}': case '~':
      return false;
    default:
      // In ASCII, ':' through '@' covers exactly the seven characters listed.
      return !(b >= ':' && b <= '@');  // : ; < = > ? @
  }
}

}  // namespace

std::string PercentEncodeForm(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (StaysLiteral(b)) {
      out += c;
    } else {
      out += '%';
      // The high nibble comes first, then the low one: 0xE9 becomes "%E9", a space "%20" and "_"
      // "%5F".
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

std::string EncodeForm(const FormFields& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += PercentEncodeForm(name);
    body += '=';
    body += PercentEncodeForm(value);
  }
  return body;
}

std::string Base64Encode(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Reserves four characters per started group of three bytes; for 5 bytes that is (5+2)/3*4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  const auto at = [&bytes](std::size_t k) -> unsigned { return static_cast<unsigned char>(bytes[k]); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    // A last byte or two is shifted into the top of v as if zeros followed: "M" gives "TQ==" and
    // "Ma" gives "TWE=".
    const unsigned v = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0u);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string EncodeFileContent(std::string_view fileBytes) {
  std::string out;
  out.reserve(fileBytes.size() / 3 * 4 + 64);
  std::string line;
  for (const auto& text : SplitLines(fileBytes)) {
    // Each line gets CR LF and is encoded alone: "a\nb" yields "YQ0K" + "Yg0K" = "YQ0KYg0K", while
    // a two-byte line becomes 4 bytes and ends in "==" in the middle of the result.
    line.assign(text).append("\r\n");
    out += Base64Encode(line);
  }
  return out;
}

}  // namespace pelmorant
