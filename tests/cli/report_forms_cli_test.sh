#!/usr/bin/env bash
# The report command's forms and batches as a user meets them: -o X.html,
# -o X.pdf and --sketch; many files with --out-dir, on a folder with a good,
# an empty and a damaged file: every good report written, nothing of the
# damaged one, a closing table, one error line and a non-zero exit; the
# progress line only on a terminal.
#   report_forms_cli_test.sh PELMORANT
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
failures=0
passed=0

fail() {
  failures=$((failures + 1))
  echo "FAIL $*"
}

run() {  # run EXPECTED_EXIT ARGS...: runs the program, keeps out, err and the exit code
  local want=$1
  shift
  "$exe" "$@" >"$work/out" 2>"$work/err"
  rc=$?
  if [[ $rc -ne $want ]]; then
    fail "$* (exit $rc, wanted $want)"
    sed 's/^/  stderr: /' "$work/err"
    return 1
  fi
  passed=$((passed + 1))
}

# One line on standard error, matching a pattern.
one_error() {
  if [[ $(wc -l <"$work/err") -ne 1 ]] || ! grep -Eq "^pelmorant: .*$1" "$work/err"; then
    fail "error line for $1"
    sed 's/^/  stderr: /' "$work/err"
  fi
}

jobs=$work/jobs
mkdir -p "$jobs"
printf 'JB,NMPOLIGON,DT05-14-2026\r\nDE,PN1001,N 5788210.412,E 7498150.237,EL98.412\r\nDE,PN1002,N 5788350.118,E 7498402.905,EL99.113\r\nLS,HI1.562,HR1.800\r\nOC,OP1001,N 5788210.412,E 7498150.237,EL98.412\r\nBK,OP1001,BP1002,BS0.0000,BC0.0000\r\nBD,OP1001,FP1002,AR0.0000,ZE99.7930,SD288.723\r\nSS,OP1001,FP1,AR7.5087,ZE99.5613,SD86.631,--BUD\r\nGS,PN201,N 5788300.000,E 7498300.000,EL99.000\r\n' >"$jobs/good.raw"
: >"$jobs/empty.RW5"
printf 'JB,NMJOB1\r\nES,EMGRS80\r\nPJ,TP20x2,LA0,LN21,N 0,E 7500000\r\n' >"$jobs/damaged.raw"
echo "not a measurement file" >"$jobs/notes.txt"
printf 'JB,NMJOB1,DT03-16-2026\r\nES,EMGRS80\r\n' >"$work/geo.raw"

# Single reports: the form follows -o, or --format.
run 0 report "$jobs/good.raw" -o "$work/good.html" && head -c 15 "$work/good.html" | grep -q '<!DOCTYPE html>' || fail "-o X.html"
run 0 report "$jobs/good.raw" -o "$work/good.pdf" && head -c 5 "$work/good.pdf" | grep -q '%PDF-' || fail "-o X.pdf"
run 0 report "$jobs/good.raw" --format html && grep -q '<svg xmlns=' "$work/out" || fail "--format html to standard output"
run 0 report "$jobs/good.raw" --sketch "$work/good.svg" && grep -q '>1001</text>' "$work/good.svg" || fail "--sketch"
grep -q 'Nazwa projektu: POLIGON' "$work/out" || fail "--sketch keeps the text report"
# A job without plane coordinates: the report is written, the sketch is not, and that is an error.
run 1 report "$work/geo.raw" -o "$work/geo.txt" --sketch "$work/geo.svg" && one_error "no sketch"
[[ -s $work/geo.txt && ! -e $work/geo.svg ]] || fail "report without sketch"
run 2 report "$jobs/good.raw" "$jobs/damaged.raw" && one_error "--out-dir"
# cairo and libcurl are loaded only by the runs that need them: a text
# report does not load them (they bring some forty libraries), a PDF loads
# cairo.
libraries_loaded() {
  rm -f "$work"/ld.*
  LD_DEBUG=files LD_DEBUG_OUTPUT=$work/ld "$exe" "$@" >/dev/null 2>&1
  cat "$work"/ld.* 2>/dev/null
}
if [[ $(uname) == Linux ]]; then
  libraries_loaded report "$jobs/good.raw" -o "$work/plain.txt" | grep -Eq 'file=lib(cairo|curl)' &&
    fail "a text report loads cairo or libcurl"
  libraries_loaded report "$jobs/good.raw" -o "$work/drawn.pdf" | grep -q 'file=libcairo' ||
    fail "a PDF report does not load cairo"
fi
run 2 report "$jobs/good.raw" --format pdf --encoding cp1250 -o "$work/x.pdf" && one_error "--encoding"

# A folder of jobs, two at a time.
out=$work/reports
mkdir -p "$out"
echo "previous report" >"$out/damaged.html"
run 1 report "$jobs" --out-dir "$out" --format html --jobs 2 && one_error "1 of 3 files"
for f in good.html empty.html; do [[ -s $out/$f ]] || fail "batch wrote no $f"; done
[[ $(cat "$out/damaged.html") == "previous report" ]] || fail "the damaged job touched its report"
[[ $(ls -A "$out" | wc -l) -eq 3 ]] || fail "batch left other files: $(ls -A "$out")"
grep -Eq '^file +points +warnings +error$' "$work/out" || fail "table header"
grep -Eq '^good\.raw +2 +0$' "$work/out" || fail "table row of the good file"
grep -Eq '^empty\.RW5 +0 +1$' "$work/out" || fail "table row of the empty file"
grep -q '^empty\.RW5: the file holds no RAW record' "$work/out" || fail "the empty file's warning, named once"
grep -Eq '^damaged\.raw +- +0  line 3: projection type' "$work/out" || fail "table row of the damaged file"
if grep -q $'\r' "$work/err"; then fail "progress line without a terminal"; fi

# Files of one name keep their extensions; all good, exit 0.
cp "$jobs/good.raw" "$work/twin.raw"
printf 'Name,Northing,Easting,Elevation\r\n' >"$work/twin.csv"
run 0 report "$work/twin.raw" "$work/twin.csv" "$jobs/good.raw" --out-dir "$work/three"
[[ -e $work/three/twin.raw.txt && -e $work/three/twin.csv.txt && -e $work/three/good.txt ]] ||
  fail "names of the reports: $(ls "$work/three")"

# On a terminal, a progress line: files done of all and the current file.
if command -v script >/dev/null; then
  script -qec "'$exe' report '$jobs/good.raw' '$jobs/empty.RW5' --out-dir '$work/tty'" /dev/null >"$work/tty.log" 2>&1
  grep -q $'\\[2/2\\] ' "$work/tty.log" || { fail "progress line on a terminal"; cat -A "$work/tty.log" | head; }
fi

echo "$passed passed, $failures failed"
((failures == 0))
