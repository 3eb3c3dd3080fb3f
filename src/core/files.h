// File helpers: names, whole-file reading, safe replacing writes, file dates
// and temporary names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace pelmorant {

// File-name part without its extension ("a.txt.txt" gives "a").
std::string ExtractNameOnly(std::string_view path);
// Folder part with its delimiter followed by ExtractNameOnly(path).
std::string StripExtension(std::string_view path);

// Whole file as bytes; std::nullopt when it cannot be read.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
// Splits decoded text into lines at LF, CR LF or CR; no empty last line for a
// final line break.
StringList SplitLines(std::string_view text);
// Reads a text file, decodes it (DecodeInput) and splits it into lines.
// Throws std::runtime_error naming the file when it cannot be read.
StringList ReadTextLines(const std::filesystem::path& path);

// Writes `bytes` to `path` through a temporary file in the same folder and a
// rename, so an interrupted write never destroys what was there. A target
// that is not a regular file (a device, a pipe) is written directly; an
// existing file keeps its permissions. Throws std::runtime_error with a
// message naming the file on failure; the old file is then intact.
void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// True when both paths lead to the same existing file (the same device and
// file number), whatever the names, links or letter case that lead there.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The platform's temporary folder with a trailing delimiter.
std::string GetTempFolder();
// Creates a new empty file with an unpredictable name in the temporary folder
// (exclusive create, readable by its owner only) and returns its path.
// Throws std::runtime_error when the folder takes no new file.
std::string MakeTempFileName();

// Creation, last access and last write times of a file as date-time values
// (days since 1899-12-30), in local time. False when the file cannot be read.
// Where the file system keeps no creation time the last status change stands
// in for it.
struct FileDates {
  double created = 0;
  double accessed = 0;
  double written = 0;
};
bool GetFileDates(const std::filesystem::path& path, FileDates& out);

}  // namespace pelmorant
