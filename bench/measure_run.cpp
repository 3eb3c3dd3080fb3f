// Runs a command RUNS times and prints the least CPU time of a run (user
// and system, seconds, to the microsecond) and the largest peak memory
// (KiB): "0.123456 45678". The command's output is dropped. Exits 1, with
// the command's name, when a run fails. For bench/speed.sh, whose figures
// are ratios of runs of a few hundredths of a second.
//   measure_run RUNS COMMAND [ARGS...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measure_run RUNS COMMAND [ARGS...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  double best = -1;
  long peak = 0;
  for (int i = 0; i < runs; ++i) {
    const pid_t child = fork();
    if (child < 0) {
      std::perror("fork");
      return 1;
    }
    if (child == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execvp(argv[2], argv + 2);
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
      std::perror("wait4");
      return 1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "measure_run: %s failed\n", argv[2]);
      return 1;
    }
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (best < 0 || cpu < best) best = cpu;
    if (usage.ru_maxrss > peak) peak = usage.ru_maxrss;
  }
  std::printf("%.6f %ld\n", best, peak);
  return 0;
}
