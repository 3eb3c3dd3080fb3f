// The program's INI reader and writer. One class serves the two ways the
// program uses its INI-style files:
//
// - strict rules (the report templates, the language files): a section header
//   is a line exactly "[" + name + "]" (letter case not significant, no blanks
//   around it); a key matches with its letter case; a value is taken as
//   written, and an entry with nothing after its "=" reads as the default;
// - lenient rules (the settings object holding options and single values): a
//   header may carry blanks around it, keys match without letter case, values
//   lose their surrounding blanks (the quotes of a memo line keep them), and an
//   entry with an empty value reads as empty.
//
// Under both rules the first line of a key wins (the scan stops there), a new
// key goes after the section's last line, before the next section header, and
// the file is written with CR LF line breaks in UTF-8. Files are read as UTF-8
// when they are valid UTF-8, else as Windows-1250 (the original program's code
// page).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.h"

namespace pelmorant {

enum class IniRules { kStrict, kLenient };

// When a write reaches the file.
enum class IniSave {
  kEveryWrite,  // each WriteString saves the whole file at once
  kOnSave,      // writes stay in memory until Save()
};

class TIniFile32 {
 public:
  // Keeps the name and loads the file's lines when it exists (line breaks CR,
  // LF or CR LF). A missing file reads as empty. A file that exists but cannot
  // be read also reads as empty, and Save() then refuses to overwrite it.
  explicit TIniFile32(std::filesystem::path file, IniRules rules = IniRules::kStrict,
                      IniSave save = IniSave::kEveryWrite);
  // Lines given in memory, bound to no file (Save() does nothing).
  static TIniFile32 FromLines(StringList lines, IniRules rules = IniRules::kStrict);
  // The same file and lines (unsaved changes included) under other rules.
  TIniFile32 WithRules(IniRules rules, IniSave save) const;

  // The value of `key` in `section`, else `defaultValue`. Under strict rules
  // an entry with an empty value gives the default too.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // The value of the first entry of `key`, empty when its value is empty;
  // std::nullopt when the section or the key is missing.
  std::optional<std::string> ReadEntry(std::string_view section, std::string_view key) const;
  // Sets `key` = `value`: replaces the key's first line, or inserts a line at
  // the section's end, or appends an empty line, the header and the entry when
  // the section is missing (an empty key then adds only the header, and
  // changes nothing in an existing section). Saves at once under
  // IniSave::kEveryWrite; throws std::runtime_error when the file cannot be
  // written (the old file is then intact).
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  // Removes the section: its header, its lines and the empty line the writer
  // put before its header. Saves like WriteString.
  void EraseSection(std::string_view section);

  bool HasSection(std::string_view section) const;
  // The entries of the section in file order: (name, value), with every line
  // that holds an "=" and a non-empty name; values as the rules read them.
  std::vector<std::pair<std::string, std::string>> ReadSectionEntries(
      std::string_view section) const;

  // Writes the changes to the file as one locked read-modify-write: under
  // the file's lock (FileLock of core/files.h) the file is read again, the
  // changes made through this object since it was loaded or last saved
  // (WriteString, EraseSection) are applied to what it holds now, and the
  // result replaces it through a temporary file and a rename. So another
  // program's save between this object's load and its save is kept, and two
  // programs saving at once lose nothing. The lines in memory become the
  // lines written. Throws std::runtime_error naming the file when it cannot
  // be written (the old file is then intact).
  void Save();
  bool Modified() const { return modified_; }

  const StringList& Lines() const { return lines_; }
  const std::filesystem::path& FileName() const { return file_; }
  // True when the file existed when it was loaded.
  bool Existed() const { return existed_; }

 private:
  TIniFile32() = default;
  // Index of the section's header line, or npos.
  std::size_t FindSection(std::string_view section) const;
  // Index of the line that ends the section begun at `header` (the next
  // section line or the number of lines).
  std::size_t SectionEnd(std::size_t header) const;
  bool KeyMatches(std::string_view name, std::string_view key) const;
  std::string ValueOf(std::string_view line, std::size_t eq) const;
  void Changed();
  void ApplyWrite(std::string_view section, std::string_view key, std::string_view value);
  void ApplyErase(std::string_view section);
  // Loads the file's lines; false when it exists but cannot be read.
  bool LoadLines();

  // One change made through this object, kept until it is saved so that it
  // can be applied again to the file as another program left it.
  struct Change {
    bool erase = false;  // EraseSection, else WriteString
    IniRules rules = IniRules::kStrict;
    std::string section, key, value;
  };

  std::filesystem::path file_;
  StringList lines_;
  std::vector<Change> changes_;  // since the load or the last save
  IniRules rules_ = IniRules::kStrict;
  IniSave save_ = IniSave::kEveryWrite;
  bool existed_ = false;
  bool unreadable_ = false;
  bool modified_ = false;
};

// True for a line that opens a section: with surrounding blanks removed it
// begins with "[" and ends with "]".
bool IsSectionLine(std::string_view line);

}  // namespace pelmorant
