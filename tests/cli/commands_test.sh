#!/usr/bin/env bash
# What every command promises around its work: one exit convention (0 done,
# 1 the input or output failed, 2 usage error), an output that cannot be
# written is an error of one line, running out of memory is one line too.
#   commands_test.sh PELMORANT POINTS_DATA [sanitized]
# With "sanitized" the address-space limit is not tried (the sanitizers
# reserve more address space than any limit leaves).
set -u
exe=$1
points=$2
sanitized=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data HOME=$work
failures=0
passed=0

# check NAME EXPECTED_EXIT STDERR_REGEX -- ARGS... (standard output to $out)
out=$work/out
check() {
  local name=$1 want=$2 pattern=$3
  shift 4
  "$exe" "$@" >"$out" 2>"$work/err" </dev/null
  local rc=$?
  local why=""
  [[ $rc -eq $want ]] || why="exit $rc, expected $want"
  [[ -z $pattern ]] || grep -Eq -- "$pattern" "$work/err" || why="$why; stderr does not match /$pattern/"
  if [[ $want -ne 0 && $(wc -l <"$work/err") -ne 1 ]]; then why="$why; not one line on stderr"; fi
  if [[ -z $why ]]; then
    passed=$((passed + 1))
  else
    failures=$((failures + 1))
    echo "FAIL $name: $why"
    sed 's/^/  stderr: /' "$work/err" | head -5
  fi
}

printf 'JB,NMJOB1,DT03-16-2026\r\n' >"$work/job.raw"
printf '5762899.772 7500000.000\n' >"$work/points.txt"
printf '$RAPORT\r\n' >"$work/template.txt"
S=$work/s.ini

# Usage errors: 2, whatever CLI11 numbers them, one line naming the fault.
check no_command 2 'subcommand' -- 
check unknown_command 2 'unknown command "frobnicate"' -- frobnicate
check missing_file_argument 2 'FILE is required' -- report
check unexpected_argument 2 'not expected' -- points a b
check template_range 2 '--template' -- report "$work/job.raw" --template 500
check empty_output 2 'file name is empty' -- report "$work/job.raw" -o ""
check empty_settings 2 'file name is empty' -- options --settings ""
check stored_template_number 2 '--template N' -- report "$work/job.raw" --set EditReportTemplate=5
check set_without_value 2 'NAME=VALUE' -- report "$work/job.raw" --set CheckBoxDate
check coords_without_system 2 '--system' -- coords "$work/points.txt"
check coords_unknown_system 2 'unknown grid system' -- coords --system 2000/9 "$work/points.txt"
check points_bad_format 2 '--format' -- points --format XYZ "$work/points.txt"
check help 0 '' -- --help
grep -q 'Exit status: 0 done' "$out" || { echo "FAIL help names no exit status"; failures=$((failures + 1)); }
for command in report coords points options templates; do
  check "${command}_help" 0 '' -- "$command" --help
  grep -q 'Exit status: 0' "$out" || { echo "FAIL $command --help names no exit status"; failures=$((failures + 1)); }
done

# Input failures: 1.
check coords_folder 1 "\"$work\": it is a folder" -- coords --system 2000/7 "$work"
check coords_missing 1 'No such file' -- coords --system 2000/7 "$work/none.txt"
check report_settings_device 1 'not a regular file' -- report "$work/job.raw" --settings /dev/null

# coords: values beyond any survey are bad lines, counted, never "nan"; an
# easting of another 2000 zone is converted with a warning.
printf '1e20 1e20\n5762899.772 7500000.000\nnan 1\n' >"$work/far.txt"
"$exe" coords --system 2000/7 "$work/far.txt" >"$out" 2>"$work/err"
rc=$?
if [[ $rc -eq 1 ]] && ! grep -qi nan "$out" && [[ $(sed -n 1p "$out") == "" ]] && [[ $(wc -l <"$out") -eq 3 ]] &&
   grep -q 'line 1: "1e20" is beyond any plane coordinate' "$work/err" &&
   grep -q 'line 3: "nan" is not a number' "$work/err" && grep -q '2 lines were not converted' "$work/err"; then
  passed=$((passed + 1))
else
  failures=$((failures + 1)); echo "FAIL coords_far_values: exit $rc"; cat "$out" "$work/err"
fi
printf '5762899.772 7500000.000\n5762899.772 6500000.000\n' >"$work/zones.txt"
"$exe" coords --system 2000/7 "$work/zones.txt" >"$out" 2>"$work/err"
rc=$?
if [[ $rc -eq 0 ]] && [[ $(wc -l <"$out") -eq 2 ]] && [[ $(wc -l <"$work/err") -eq 1 ]] &&
   grep -q 'warning: .*zones.txt, line 2: the easting 6500000.000 belongs to zone 2000/6, not to 2000/7' "$work/err"; then
  passed=$((passed + 1))
else
  failures=$((failures + 1)); echo "FAIL coords_zone_warning: exit $rc"; cat "$out" "$work/err"
fi

# A file is read in blocks, standard input by character: the same lines
# either way, whatever the line ends (LF, CR LF, CR), a CR LF split between
# the first block (64 KiB and room for one line of 4096 characters, the
# line-length limit) and the next, lines too long spanning blocks, a last
# line without its end.
awk 'function run(c, n,   s) { s = ""; while (n-- > 0) s = s c; return s }
BEGIN {
  rows[0] = "5762899.772 7500000.000"; rows[1] = "459309,2 500000"; rows[2] = ""; rows[3] = "x y"
  ends[0] = "\n"; ends[1] = "\r\n"; ends[2] = "\r"
  printf "\357\273\277"; size = 3
  for (i = 0; i < 5000; i++) { line = rows[i % 4] ends[i % 3]; printf "%s", line; size += length(line) }
  firstBlock = 65536 + 4096 + 1
  for (; size + 30 < firstBlock; size += 24) printf "5762899.772 7500000.000\n"
  printf "%s\r\n", run("1", firstBlock - 1 - size)
  printf "%s\r\n1 2\r%s\r\n5762899.772 7500000.000", run("9", 70000), run("8", 4097)
}' >"$work/ends.txt"
"$exe" coords --system 2000/7 <"$work/ends.txt" >"$work/stdin.out" 2>"$work/stdin.err"
rc_stdin=$?
"$exe" coords --system 2000/7 "$work/ends.txt" >"$out" 2>"$work/err"
rc=$?
if [[ $rc -eq 1 && $rc_stdin -eq 1 ]] && cmp -s "$out" "$work/stdin.out" &&
   diff <(sed "s|$work/ends.txt, ||" "$work/err") "$work/stdin.err" >/dev/null &&
   [[ $(wc -l <"$out") -gt 5000 ]] && [[ $(grep -c 'longer than 4096 characters' "$work/err") -eq 2 ]]; then
  passed=$((passed + 1))
else
  failures=$((failures + 1)); echo "FAIL coords_line_ends: exit $rc/$rc_stdin"; head -3 "$work/err"
fi

# An output that cannot be written: 1, one line, whatever the command.
out=/dev/full
check full_coords 1 'cannot write the output: No space left' -- coords --system 2000/7 "$work/points.txt"
check full_points 1 'cannot write the output: No space left' -- points "$points/columns.txt"
check full_options 1 'cannot write the output: No space left' -- options --settings "$S"
check full_templates 1 'cannot write the output: No space left' -- templates --settings "$S"
check full_template_show 1 'cannot write the output: No space left' -- templates --settings "$S" --show 1
check full_help 1 'cannot write the output: No space left' -- points --help
out=$work/out
# Many lines: the first failed write ends the conversion.
for ((i = 0; i < 5000; i++)); do echo "5762899.772 7500000.000"; done >"$work/many.txt"
out=/dev/full
check full_coords_many 1 'cannot write the output' -- coords --system 2000/7 "$work/many.txt"
out=$work/out

# Running out of memory: one line and 1, never an abort.
if [[ $sanitized != sanitized ]]; then
  truncate -s 2G "$work/huge.txt"
  ( ulimit -v 400000; exec "$exe" points "$work/huge.txt" ) >"$out" 2>"$work/err"
  rc=$?
  if [[ $rc -eq 1 ]] && grep -q '^pelmorant: out of memory' "$work/err" && [[ $(wc -l <"$work/err") -eq 1 ]]; then
    passed=$((passed + 1))
  else
    failures=$((failures + 1))
    echo "FAIL out_of_memory: exit $rc"
    head -3 "$work/err"
  fi
  rm -f "$work/huge.txt"
fi

echo "$passed passed, $failures failed"
((failures == 0))
