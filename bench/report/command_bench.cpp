// The command line over a folder of 200 ordinary jobs (as BM_Batch): the
// program run once per file, one run after the other, as a surveyor does
// without --out-dir, against one `pelmorant report FOLDER --out-dir DIR`
// with one and with two jobs at once. Text reports; wall-clock time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "job_folder.h"

extern char** environ;

namespace pelmorant {
namespace {

namespace fs = std::filesystem;

// Runs the program with `arguments`, its output to /dev/null; false when it
// fails.
bool Run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(PELMORANT_PROGRAM));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, PELMORANT_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return error == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// jobs 0: the program once per file; else one batch of that many at once.
void BM_Command(benchmark::State& state) {
  static const bench::JobFolder jobs("command-bench");
  const auto at = state.range(0);
  const fs::path out = jobs.Folder() / "reports";
  for (auto _ : state) {
    bool ok = true;
    if (at == 0) {
      for (const fs::path& file : jobs.Files())
        ok &= Run({"report", file.string(), "-o", (out / file.stem()).string() + ".txt"});
    } else {
      ok = Run({"report", (jobs.Folder() / "jobs").string(), "--out-dir", out.string(), "--jobs",
                std::to_string(at)});
    }
    if (!ok) state.SkipWithError("pelmorant failed");
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Command)->ArgName("jobs")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pelmorant
