// Text encodings at the edges of the program: input is decoded once at
// reading (valid UTF-8 stays, anything else is Windows-1250), output is UTF-8
// unless the user asks for Windows-1250.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelmorant {

enum class TextEncoding { kUtf8, kCp1250 };

bool IsValidUtf8(std::string_view bytes);
// Valid UTF-8 is returned unchanged (a leading BOM removed); anything else is
// read as Windows-1250.
std::string DecodeInput(std::string_view bytes);
std::string Cp1250ToUtf8(std::string_view bytes);
// The length in UTF-8 of Windows-1250 bytes.
std::size_t Cp1250ToUtf8Size(std::string_view bytes);
// Decodes the `rawSize` Windows-1250 bytes that stand at the end of a buffer
// of `decodedSize` = Cp1250ToUtf8Size(them) bytes into UTF-8 filling it.
void Cp1250ToUtf8InPlace(char* buffer, std::size_t decodedSize, std::size_t rawSize);
// Characters without a Windows-1250 form become '?'.
std::string Utf8ToCp1250(std::string_view utf8);
// The same appended to `out`; returns how many characters became '?'.
std::size_t Utf8ToCp1250Append(std::string_view utf8, std::string& out);
std::string Encode(std::string_view utf8, TextEncoding encoding);

}  // namespace pelmorant
