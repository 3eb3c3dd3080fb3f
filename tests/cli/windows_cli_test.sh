#!/usr/bin/env bash
# The Windows program under Wine with Polish letters where a surveyor may
# have them: the program's folder, the RAW file's name, the report's name
# and the settings file's folder. (Wine sets the profile's variables itself:
# the user's profile with Polish letters is a case of test_settings.)
#   windows_cli_test.sh PELMORANT.EXE SOURCE_DIR
# PELMORANT_RUNNER runs the program (wine).
set -euo pipefail
exe=$1
source_dir=$2
read -ra runner <<<"${PELMORANT_RUNNER:-wine}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A path of this machine as Windows sees it through Wine's Z: drive.
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

program_dir="$work/Program Łęczna"
mkdir -p "$program_dir" "$work/Łukasz"
cp "$exe" "$program_dir/pelmorant.exe"
cp "$source_dir/data/"* "$program_dir/"
run() { "${runner[@]}" "$program_dir/pelmorant.exe" "$@"; }

# A RAW file and a report named with Polish letters; the report file is
# written as it is, CR LF line ends included.
golden=$source_dir/tests/data/golden/calc_offsets
cp "$golden.raw" "$work/Łódź pomiar.raw"
run report "$work/Łódź pomiar.raw" -o "$work/raport żółw.txt" --today 2026-03-20 \
  --tz Europe/Warsaw || fail "report of a file with Polish letters in its name"
sed 's/$/\r/' "$golden.txt" >"$work/expected.txt"
cmp "$work/expected.txt" "$work/raport żółw.txt" || fail "the report file differs from $golden.txt"

# Settings saved in a folder with Polish letters, and read back.
settings=$(windows_path "$work/Łukasz/ustawienia.ini")
out=$(run options --settings "$settings" --set CheckBoxDate=1 --save | tr -d '\r') ||
  fail "options --save: $out"
grep -q "CheckBoxDate" "$work/Łukasz/ustawienia.ini" || fail "no settings in $work/Łukasz: $out"
[[ $out == *"Łukasz\\ustawienia.ini"* ]] || fail "options said: $out"
out=$(run options --settings "$settings" | tr -d '\r')
[[ $out == *$'\n'"CheckBoxDate "*" 1 "* ]] || fail "the saved option was not read: $out"

# A settings file beside the program wins, in a folder with Polish letters.
cp "$work/Łukasz/ustawienia.ini" "$program_dir/pelmorant.ini"
out=$(run options | tr -d '\r')
[[ $out == *"Program Łęczna\\pelmorant.ini"* ]] || fail "the settings beside the program: $out"

# The catalogue beside the program is found.
out=$(echo "627553.312554 204509.296958" | run coords --system 1992 | tr -d '\r') ||
  fail "coords: $out"
[[ $out == "53.430000000 14.550000000" ]] || fail "coords said: $out"

# What this build leaves out is one line and a usage error.
for command in report upload; do
  extra=()
  [[ $command == report ]] && extra=(--format pdf)
  set +e
  err=$(run "$command" "$work/Łódź pomiar.raw" "${extra[@]}" 2>&1 >/dev/null | tr -d '\r')
  code=${PIPESTATUS[0]}
  set -e
  [[ $code == 2 && $err == "pelmorant: "*"not available in this build"* && $err != *$'\n'* ]] ||
    fail "$command: exit $code, $err"
done
echo "windows_cli_test: all cases passed"
