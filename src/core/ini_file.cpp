/*
 * Holds a settings file as a list of lines and answers section and key lookups from it, matching
 * names without regard to ASCII case and, under the lenient rules, ignoring surrounding blanks.
 * Each write or section erase edits the lines at once and is also logged with the rules then in
 * force. Depending on the save mode, the file is written after every change or only when Save is
 * called. Save locks the file, reads it again, replays the log on top of what it now holds and
 * writes the result with CRLF line ends. An object whose file exists but cannot be read refuses to
 * save.
 */
#include "core/ini_file.h"

#include <stdexcept>
#include <system_error>

#include "core/encoding.h"
#include "core/files.h"

namespace pelmorant {
namespace {

// Returned by FindSection when no header matches.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// The name of an entry line: the text before the first "=", without
// surrounding blanks; empty for a line without "=".
std::string_view NameOf(std::string_view line, std::size_t eq) {
  if (eq == std::string_view::npos) return {};
  return TrimBlanks(line.substr(0, eq));
}

}  // namespace

// SectionEnd uses this under either rule set, so an indented header ends the previous section even
// in strict mode.
bool IsSectionLine(std::string_view line) {
  const std::string_view t = TrimBlanks(line);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

TIniFile32::TIniFile32(std::filesystem::path file, IniRules rules, IniSave save)
    : file_(std::move(file)), rules_(rules), save_(save) {
  // A load failure does not throw: the object starts with no lines, and only Save reports it.
  unreadable_ = !LoadLines();
}

bool TIniFile32::LoadLines() {
  lines_.clear();
  std::error_code ec;
  existed_ = std::filesystem::exists(file_, ec);
  // A missing file counts as an empty one; existed_ records which case it was.
  if (!existed_) return true;
  // Only a regular file is read: a pipe or a device would block or never end.
  if (!IsRegularFileOrMissing(file_)) return false;
  auto bytes = ReadFileBytes(file_);
  if (!bytes) return false;
  lines_ = SplitLines(DecodeInput(*bytes));
  return true;
}

TIniFile32 TIniFile32::FromLines(StringList lines, IniRules rules) {
  TIniFile32 ini;
  ini.lines_ = std::move(lines);
  ini.rules_ = rules;
  // With no file name, Save discards the logged changes and writes nothing.
  ini.save_ = IniSave::kOnSave;
  return ini;
}

TIniFile32 TIniFile32::WithRules(IniRules rules, IniSave save) const {
  // The copy keeps the file, the lines and the pending changes; only the matching and the save
  // timing differ.
  TIniFile32 ini(*this);
  ini.rules_ = rules;
  ini.save_ = save;
  return ini;
}

std::size_t TIniFile32::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // Strict mode needs the brackets at the very start and end of the line; lenient mode trims
    // blanks first. In both, the name is compared without ASCII case, so "[Main]" matches "main",
    // and the first matching header wins.
    const std::string_view line = rules_ == IniRules::kStrict
                                      ? std::string_view(lines_[i])
                                      : TrimBlanks(lines_[i]);
    if (line.size() == section.size() + 2 && line.front() == '[' && line.back() == ']' &&
        EqualsNoCase(line.substr(1, section.size()), section))
      return i;
  }
  return kNone;
}

// Index of the next header, or lines_.size() when the section runs to the end.
std::size_t TIniFile32::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && !IsSectionLine(lines_[i])) ++i;
  return i;
}

bool TIniFile32::KeyMatches(std::string_view name, std::string_view key) const {
  return rules_ == IniRules::kStrict ? name == key : EqualsNoCase(name, key);
}

std::string TIniFile32::ValueOf(std::string_view line, std::size_t eq) const {
  // Everything after the first "=": for "a = b " strict gives " b " and lenient gives "b".
  std::string_view value = line.substr(eq + 1);
  if (rules_ == IniRules::kLenient) value = TrimBlanks(value);
  return std::string(value);
}

std::optional<std::string> TIniFile32::ReadEntry(std::string_view section,
                                                 std::string_view key) const {
  const std::size_t header = FindSection(section);
  if (header == kNone) return std::nullopt;
  const std::size_t end = SectionEnd(header);
  // The first matching line wins; later duplicates are never read.
  for (std::size_t i = header + 1; i < end; ++i) {
    const std::string_view line = lines_[i];
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      if (key.empty()) return std::string();  // a line without "=" has the empty name
      continue;
    }
    if (KeyMatches(NameOf(line, eq), key)) return ValueOf(line, eq);
  }
  return std::nullopt;
}

std::string TIniFile32::ReadString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
  auto value = ReadEntry(section, key);
  if (!value) return std::string(defaultValue);
  // Under strict rules an empty value counts as missing, so "key=" yields the default.
  if (rules_ == IniRules::kStrict && value->empty()) return std::string(defaultValue);
  return *value;
}

void TIniFile32::WriteString(std::string_view section, std::string_view key,
                             std::string_view value) {
  ApplyWrite(section, key, value);
  // The rules are logged with the change so that Save replays it with the same matching.
  changes_.push_back({false, rules_, std::string(section), std::string(key), std::string(value)});
  // When every write is saved, this may save and so throw.
  Changed();
}

void TIniFile32::ApplyWrite(std::string_view section, std::string_view key,
                            std::string_view value) {
  std::string entry;
  entry.reserve(key.size() + 1 + value.size());
  // The key is written as given, so replacing a line also replaces its spacing and the case of its
  // name.
  entry.append(key).append("=").append(value);

  const std::size_t header = FindSection(section);
  if (header == kNone) {
    // A new section goes at the end after an empty line: the header, then the entry unless the key
    // is empty.
    lines_.emplace_back();
    std::string headerLine;
    headerLine.reserve(section.size() + 2);
    headerLine.append("[").append(section).append("]");
    lines_.push_back(std::move(headerLine));
    if (!key.empty()) lines_.push_back(std::move(entry));
  } else if (!key.empty()) {
    const std::size_t end = SectionEnd(header);
    std::size_t at = end;
    for (std::size_t i = header + 1; i < end; ++i) {
      const std::size_t eq = lines_[i].find('=');
      if (eq != std::string::npos && KeyMatches(NameOf(lines_[i], eq), key)) {
        at = i;
        break;
      }
    }
    if (at < end) {
      lines_[at] = std::move(entry);
    } else {
      // After the section's last line that is not empty, so the empty line
      // that separates it from the next section stays in its place.
      while (at > header + 1 && TrimBlanks(lines_[at - 1]).empty()) --at;
      // Example: in "[a]","x=1","","[b]", writing a/y=2 finds end 3, steps back over the blank
      // line to 2, and gives "[a]","x=1","y=2","","[b]".
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    }
  }
}

void TIniFile32::EraseSection(std::string_view section) {
  ApplyErase(section);
  changes_.push_back({true, rules_, std::string(section), {}, {}});
  Changed();
}

void TIniFile32::ApplyErase(std::string_view section) {
  const std::size_t header = FindSection(section);
  if (header == kNone) return;
  std::size_t first = header;
  // One empty line before the header is removed with it.
  if (first > 0 && TrimBlanks(lines_[first - 1]).empty()) --first;
  // For the last section, end stays at lines_.size(), so its trailing empty lines go too: erasing
  // [b] from "[a]","x=1","","[b]","y=2" leaves "[a]","x=1".
  std::size_t end = SectionEnd(header);
  if (end < lines_.size())  // the empty lines before the next section stay
    while (end > header + 1 && TrimBlanks(lines_[end - 1]).empty()) --end;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first),
               lines_.begin() + static_cast<std::ptrdiff_t>(end));
}

bool TIniFile32::HasSection(std::string_view section) const {
  return FindSection(section) != kNone;
}

std::vector<std::pair<std::string, std::string>> TIniFile32::ReadSectionEntries(
    std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> entries;
  const std::size_t header = FindSection(section);
  if (header == kNone) return entries;
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const std::string_view line = lines_[i];
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view name = NameOf(line, eq);
    // Lines without "=" and entries with an empty name are skipped; duplicate names are all
    // returned, in order.
    if (!name.empty()) entries.emplace_back(std::string(name), ValueOf(line, eq));
  }
  return entries;
}

void TIniFile32::Changed() {
  modified_ = true;
  if (save_ == IniSave::kEveryWrite) Save();
}

void TIniFile32::Save() {
  if (file_.empty()) {
    // Nothing is written for an object without a file.
    changes_.clear();
    modified_ = false;
    return;
  }
  // A file that was there but could not be read would be replaced by the few
  // lines written since: keep it instead.
  if (unreadable_)
    throw std::runtime_error("cannot read the settings file " + file_.string() +
                             "; it was left unchanged");
  // Held until Save returns, covering both the re-read and the write.
  const FileLock lock(file_);
  // Another program may have saved since this object read the file: start
  // from what the file holds now and make this object's changes again.
  const StringList before = std::move(lines_);
  if (!LoadLines()) {
    // Restores the lines as they were before the re-read, so the object keeps its view and its
    // change log for a later attempt.
    lines_ = before;
    throw std::runtime_error("cannot read the settings file " + file_.string() +
                             "; it was left unchanged");
  }
  const IniRules rules = rules_;
  for (const Change& change : changes_) {
    // Each change is replayed with the rules it was made under; the object's own rules are put
    // back afterwards.
    rules_ = change.rules;
    if (change.erase) {
      ApplyErase(change.section);
    } else {
      ApplyWrite(change.section, change.key, change.value);
    }
  }
  rules_ = rules;
  std::string text;
  // Three bytes for a possible byte-order mark, plus two per line for CRLF.
  std::size_t size = 3;
  for (const auto& line : lines_) size += line.size() + 2;
  text.reserve(size);
  // Reading drops one byte-order mark: a first line that begins with one
  // (the file began with two) keeps it only behind another.
  if (!lines_.empty() && lines_.front().starts_with(kUtf8Bom)) text.append(kUtf8Bom);
  for (const auto& line : lines_) text.append(line).append("\r\n");
  WriteFileReplacing(file_, text);
  // Cleared after the write, since the file now holds every logged change.
  changes_.clear();
  existed_ = true;
  modified_ = false;
}

}  // namespace pelmorant
