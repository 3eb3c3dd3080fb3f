#!/usr/bin/env bash
# Runs one fuzz target of build-fuzz/ on its seed corpus, one process at a
# time and at the lowest priority, and keeps what it finds.
#   fuzz/run.sh TARGET [RUNS [SECONDS]]   e.g. fuzz/run.sh ini_file 10000000
# TARGET is a folder of fuzz/ (points runs fuzz_point_files). The run ends
# after RUNS executions (10 million) or SECONDS (no limit), whichever comes
# first. The corpus grows in build-fuzz/corpus/TARGET (the seeds in
# fuzz/TARGET/corpus stay as they are), so a later run goes on from there;
# the log is appended to build-fuzz/TARGET.log (or to FUZZ_LOG, for a second
# process of the same target); a crash is written to build-fuzz/crash-TARGET-*.
# The corpus folder is read once at the start: rereading it while running
# took a tenth of the time once it held tens of thousands of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
runs=${2:-10000000}
# A report job reads several files; its inputs are larger. Its corpus is
# large too (thousands of inputs, some 70,000 features), where libFuzzer's
# entropic scheduling took two thirds of the time: without it the target
# runs three times as many inputs a second.
max_len=4096
flags=()
if [[ $target == report ]]; then
  max_len=16384
  flags=(-entropic=0)
fi
seconds=${3:-0}
exe=build-fuzz/fuzz_$target
[[ $target == points ]] && exe=build-fuzz/fuzz_point_files
[[ -x $exe ]] || { echo "no $exe: configure build-fuzz with clang++ and build it (see the README)" >&2; exit 1; }
corpus=build-fuzz/corpus/$target
mkdir -p "$corpus"
log=${FUZZ_LOG:-build-fuzz/$target.log}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
exec nice -n 19 "$exe" "${flags[@]}" -runs="$runs" -max_total_time="$seconds" -max_len=$max_len \
  -reload=0 -rss_limit_mb=2048 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="build-fuzz/crash-$target-" \
  "$corpus" "fuzz/$target/corpus" >>"$log" 2>&1
