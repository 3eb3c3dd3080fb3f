// pelmorant options, pelmorant templates: the report options and the numbered
// report templates of the settings file the desktop program shares.
#include <iostream>
#include <memory>
#include <system_error>

#include "cli/commands.h"
#include "cli/program.h"
#include "core/files.h"
#include "core/numbers.h"
#include "lang/lang.h"
#include "core/folders.h"
#include "settings/options_store.h"
#include "settings/settings_store.h"
#include "settings/templates.h"

namespace pelmorant::cli {
namespace {

namespace fs = std::filesystem;

constexpr int kTemplateMin = 1;  // the range of the template number
constexpr int kTemplateMax = 100;

struct OptionsArgs {
  std::string settingsFile;
  std::vector<std::string> sets;
  bool save = false;
};

struct TemplatesArgs {
  std::string settingsFile;
  std::string show;
  std::vector<std::string> save;  // N FILE
};

// The settings file named with --settings, else the program's own. The
// language decides whether a first start writes the Polish templates.
// NAME=VALUE settings as the options window applies clicks, and a template
// number that the window can store.
bool ApplySettings(const std::vector<std::string>& sets, ReportOptions& options) {
  if (!ApplyOptionSettings(sets, options)) return false;
  // Number 0 is the mark of a first start, which would write the default
  // templates over templates 1 to 3: the options window never stores it.
  if (options.EditReportTemplate < kTemplateMin) {
    Fail("EditReportTemplate takes a whole number from " + std::to_string(kTemplateMin) +
         " to " + std::to_string(kTemplateMax) + ", not " +
         std::to_string(options.EditReportTemplate));
    return false;
  }
  return true;
}

// A settings file must be a regular file or not yet there: a pipe or a
// device would block the read or never end it.
bool UsableSettingsFile(const fs::path& file) {
  if (IsRegularFileOrMissing(file)) return true;
  Fail("cannot use '" + file.string() + "' as the settings file: it is not a regular file");
  return false;
}

// A settings file is written only when it is none of the other files this
// run reads: one line naming both otherwise.
bool WritesNoFileRead(const fs::path& settings, const std::vector<fs::path>& read,
                      const char* whatRead) {
  for (const fs::path& file : read) {
    if (SameFile(settings, file)) {
      Fail("refusing to write the settings file '" + settings.string() + "': it is " + whatRead +
           " '" + file.string() + "' read in this run");
      return false;
    }
  }
  return true;
}

void PrintOptions(const ReportOptions& options, const fs::path& file) {
  const ReportOptions defaults;
  std::cout << "Settings file: " << file.string() << '\n';
  std::cout << PadText("NAME", 30) << PadText("VALUE", 8) << PadText("DEFAULT", 8) << "CAPTION\n";
  for (const auto& d : StoredOptions()) {
    std::cout << PadText(d.name, 29) << ' ' << PadText(OptionValueText(options, d), 7) << ' '
              << PadText(OptionValueText(defaults, d), 7) << ' ' << Trim(d.caption) << '\n';
  }
}

int RunOptions(const OptionsArgs& args, const Context& ctx) {
  const fs::path file = SettingsFileFor(args.settingsFile, ctx.programPath);
  if (!UsableSettingsFile(file)) return kExitFailed;
  if (args.save && !WritesNoFileRead(file, LanguageFilesRead(ctx.programPath), "the language file"))
    return kExitFailed;
  ReportOptions options;
  const LoadedOptions loaded = LoadOptions(
      file, options, LanguageName(),
      args.save ? FirstStartWrites::kStore : FirstStartWrites::kInMemory);
  if (!loaded.writeError.empty()) return Fail(loaded.writeError);
  if (!ApplySettings(args.sets, options)) return kExitUsage;
  if (!args.save) {
    PrintOptions(options, file);
    if (!args.sets.empty()) std::cout << "(not stored: add --save to keep these values)\n";
    return 0;
  }
  try {
    SaveOptions(file, options);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  std::cout << "Options stored in " << file.string() << '\n';
  return 0;
}

// A template number as the options window takes it: a whole number within
// the spin edit's range.
bool ParseTemplateNumber(const std::string& text, int& number) {
  long long n = 0;
  if (!TryParseInt(Trim(text), n) || n < kTemplateMin || n > kTemplateMax) {
    Fail("a template number is a whole number from " + std::to_string(kTemplateMin) + " to " +
         std::to_string(kTemplateMax) + ", not \"" + text + "\"");
    return false;
  }
  number = static_cast<int>(n);
  return true;
}

int RunTemplates(const TemplatesArgs& args, const Context& ctx) {
  const fs::path file = SettingsFileFor(args.settingsFile, ctx.programPath);
  if (!UsableSettingsFile(file)) return kExitFailed;
  int showNumber = 0;
  if (!args.show.empty() && !ParseTemplateNumber(args.show, showNumber)) return kExitUsage;

  if (!args.save.empty()) {
    int number = 0;
    if (!ParseTemplateNumber(args.save[0], number)) return kExitUsage;
    if (!WritesNoFileRead(file, {PathFromUtf8(args.save[1])}, "the template file") ||
        !WritesNoFileRead(file, LanguageFilesRead(ctx.programPath), "the language file"))
      return kExitFailed;
    StringList lines;
    try {
      lines = ReadTextLines(PathFromUtf8(args.save[1]));
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
    if (lines.empty())
      return Fail(args.save[1] + " holds no text; template " + std::to_string(number) +
                  " was not changed");
    // The first start comes first, or its default templates would later be
    // written over this one.
    ReportOptions options;
    const LoadedOptions loaded = LoadOptions(file, options, LanguageName());
    if (!loaded.writeError.empty()) return Fail(loaded.writeError);
    try {
      SaveTemplate(file, std::to_string(number), lines);
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
    std::cout << "Template " << number << " stored in " << file.string() << '\n';
    return 0;
  }

  ReportOptions options;
  const LoadedOptions loaded =
      LoadOptions(file, options, LanguageName(), FirstStartWrites::kInMemory);
  if (showNumber != 0) {
    for (const auto& line : LoadTemplate(loaded.settings, showNumber)) std::cout << line << '\n';
    return 0;
  }
  std::cout << "Settings file: " << file.string() << '\n';
  const auto templates = ListTemplates(loaded.settings);
  if (templates.empty()) std::cout << "No templates stored; a report uses the line $RAPORT.\n";
  for (const auto& t : templates) {
    const bool current = t.key == std::to_string(loaded.templateNumber);
    std::cout << PadText(t.key, -3) << (current ? '*' : ' ') << ' '
              << PadText(std::to_string(t.lines.size()) + " lines", 10) << ' '
              << (t.lines.empty() ? std::string("(empty)") : t.lines.front()) << '\n';
  }
  if (!templates.empty())
    std::cout << "* the current template (EditReportTemplate = " << loaded.templateNumber
              << ")\n";
  return 0;
}

}  // namespace

void AddSettingsCommands(CLI::App& app, Context& ctx) {
  auto options = std::make_shared<OptionsArgs>();
  auto* opt = app.add_subcommand(
      "options",
      "List the report options of the settings file with their values, defaults and captions,\n"
      "or change them with --set and --save. The desktop program uses the same file.");
  opt->add_option("--settings", options->settingsFile,
                  "Settings file to use instead of the program's own")
      ->check(kNonEmptyFileName)
      ->type_name("FILE");
  opt->add_option("--set", options->sets, "Set an option, e.g. --set CheckBoxDate=1")
      ->allow_extra_args(false)
      ->type_name("NAME=VALUE");
  opt->add_flag("--save", options->save, "Store the options (with the --set changes)");
  opt->footer(kExitStatusHelp);
  opt->callback([options, &ctx] { ctx.exitCode = RunOptions(*options, ctx); });

  auto templates = std::make_shared<TemplatesArgs>();
  auto* tpl = app.add_subcommand(
      "templates",
      "List the numbered report templates of the settings file (number, lines, first line),\n"
      "print one with --show N, or store a text file as template N with --save N FILE.");
  tpl->add_option("--settings", templates->settingsFile,
                  "Settings file to use instead of the program's own")
      ->check(kNonEmptyFileName)
      ->type_name("FILE");
  auto* show = tpl->add_option("--show", templates->show, "Print template N")->type_name("N");
  tpl->add_option("--save", templates->save, "Store the text of FILE as template N")
      ->expected(2)
      ->type_name("N FILE")
      ->excludes(show);
  tpl->footer(kExitStatusHelp);
  tpl->callback([templates, &ctx] { ctx.exitCode = RunTemplates(*templates, ctx); });
}

}  // namespace pelmorant::cli
