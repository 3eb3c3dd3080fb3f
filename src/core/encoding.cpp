// Text encodings at the edges of the program. Windows-1250 goes through a
// fixed table rather than iconv, so there is no converter state to share
// between threads and no dependence on the installed character sets.
#include "core/encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace pelmorant {

namespace {

// Unicode code points of the Windows-1250 bytes 0x80..0xFF (the lower half is
// ASCII). The five bytes Windows-1250 leaves undefined (0x81, 0x83, 0x88,
// 0x90, 0x98) map to the C1 control of the same number, as Windows itself
// does, so that every byte survives a round trip.
constexpr std::array<std::uint16_t, 128> kCp1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF8
};
static_assert(kCp1250High.size() == 128);

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at bytes[i]; returns its length, 0 when the
// bytes there do not form a valid sequence (overlong forms, surrogates and
// code points above U+10FFFF are invalid).
std::size_t DecodeUtf8At(std::string_view bytes, std::size_t i, std::uint32_t& cp) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
  const unsigned char lead = b(0);
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  std::size_t length;
  std::uint32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000, cp = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > bytes.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::uint32_t cp = 0;
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    // Text is mostly ASCII: eight bytes at a time while none has its high bit.
    while (i + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= size) break;
    const std::size_t n = DecodeUtf8At(bytes, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::size_t Cp1250ToUtf8Size(std::string_view bytes) {
  std::size_t size = bytes.size();
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) size += kCp1250High[b - 0x80] < 0x800 ? 1 : 2;
  }
  return size;
}

void Cp1250ToUtf8InPlace(char* buffer, std::size_t decodedSize, std::size_t rawSize) {
  // Every byte becomes one to three bytes, so writing from the front never
  // overtakes the bytes still to be read behind it.
  std::size_t read = decodedSize - rawSize, write = 0;
  while (read < decodedSize) {
    const auto b = static_cast<unsigned char>(buffer[read++]);
    const std::uint32_t cp = b < 0x80 ? b : kCp1250High[b - 0x80];
    if (cp < 0x80) {
      buffer[write++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
      buffer[write++] = static_cast<char>(0xC0 | (cp >> 6));
      buffer[write++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      buffer[write++] = static_cast<char>(0xE0 | (cp >> 12));
      buffer[write++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      buffer[write++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
}

std::string DecodeInput(std::string_view bytes) {
  if (IsValidUtf8(bytes)) {
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes.remove_prefix(kUtf8Bom.size());
    return std::string(bytes);
  }
  return Cp1250ToUtf8(bytes);
}

std::string Cp1250ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    AppendUtf8(out, b < 0x80 ? b : kCp1250High[b - 0x80]);
  }
  return out;
}

std::string Utf8ToCp1250(std::string_view utf8) {
  std::string out;
  Utf8ToCp1250Append(utf8, out);
  return out;
}

std::size_t Utf8ToCp1250Append(std::string_view utf8, std::string& out) {
  out.reserve(out.size() + utf8.size());
  std::size_t missing = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out.push_back(utf8[i++]);
      continue;
    }
    std::uint32_t cp = 0;
    const std::size_t n = DecodeUtf8At(utf8, i, cp);
    if (n == 0) {  // a stray byte: one '?' for it
      out.push_back('?');
      ++missing;
      ++i;
      continue;
    }
    i += n;
    char mapped = '?';
    for (std::size_t k = 0; k < kCp1250High.size(); ++k) {
      if (kCp1250High[k] == cp) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    if (mapped == '?') ++missing;
    out.push_back(mapped);
  }
  return missing;
}

std::string Encode(std::string_view utf8, TextEncoding encoding) {
  return encoding == TextEncoding::kCp1250 ? Utf8ToCp1250(utf8) : std::string(utf8);
}

}  // namespace pelmorant
