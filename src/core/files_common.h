// What both sides of the file layer (files_posix.cpp, files_windows.cpp)
// share. Not for the rest of the program.
#pragma once

#include <filesystem>
#include <string>

namespace pelmorant::files_detail {

// A random name part of 16 hexadecimal digits from the system's entropy.
std::string RandomNamePart();

// Throws std::runtime_error "<what> '<path>': <reason of the errno value>".
[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& path, int error);

}  // namespace pelmorant::files_detail
