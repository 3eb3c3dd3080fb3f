#!/usr/bin/env bash
# Runs `pelmorant report` on a RAW file of tests/data/golden (or another
# measurement file the report reads, such as a .csv export) and compares the
# report with the expected file byte for byte.
#   golden.sh PELMORANT INPUT.raw [--update]
# PELMORANT_RUNNER, when set, runs the program (wine for the Windows build).
# INPUT.args, when present, holds extra arguments (one line; @DIR@ stands for
# the folder of INPUT); INPUT.txt is the expected report. With --update the expected file is rewritten instead.
set -euo pipefail
exe=$1
input=$2
base=${input%.*}
args=()
if [[ -f $base.args ]]; then
  read -ra args <"$base.args"
  args=("${args[@]//@DIR@/$(dirname "$input")}")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A fixed date and time zone, and settings that are nobody's own.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export TZ='CET-1CEST,M3.5.0,M10.5.0/3'
runner=()
if [[ $exe == *.exe ]]; then
  # Windows takes its zones by name from its own rules, not from TZ: the zone
  # of the TZ above. Its console ends lines with CR LF. Wine sets the
  # profile's folders itself: the settings are an empty file of our own.
  : >"$work/settings.ini"
  args+=(--tz Europe/Warsaw --settings "$work/settings.ini")
  read -ra runner <<<"${PELMORANT_RUNNER:-}"
fi
"${runner[@]}" "$exe" report "$input" --today 2026-03-20 "${args[@]}" >"$work/report.out"
if [[ $exe == *.exe ]]; then
  sed 's/\r$//' "$work/report.out" >"$work/report.txt"
else
  mv "$work/report.out" "$work/report.txt"
fi

if [[ ${3:-} == --update ]]; then
  cp "$work/report.txt" "$base.txt"
  echo "updated $base.txt"
else
  diff -u "$base.txt" "$work/report.txt"
fi
