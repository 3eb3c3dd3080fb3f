#!/usr/bin/env bash
# The speed and memory figures of the README, each measured against a
# reference run on the same machine in the same run:
#   - the report of a 1,000,000-line GNSS job (template 3 with the antenna
#     height, date and elevation-mask columns) and of a 100,000-line
#     total-station job, in CPU time as a multiple of one `mawk '{n++}'` pass
#     over the same file, and their peak memory against the file's size;
#   - the same GNSS report on 4,000,000 lines against 1,000,000 (linearity);
#   - `pelmorant points` on 1,000,000 TXT points and the grouping of
#     1,000,000 points for averaging, in seconds;
#   - `pelmorant coords` on 1,000,000 points against PROJ's cs2cs doing the
#     same conversion.
# Each figure is the best of five runs (CPU time: user + system).
#   bench/speed.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
PELMORANT_EXTRA_PACKAGES=(mawk proj-bin)
source scripts/setup.sh
runs=${1:-5}
exe=$PWD/$BUILD_DIR/pelmorant
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

# best CPU seconds and the largest peak memory (KiB) of `runs` runs; a run
# that fails stops the whole script
measure() {
  "$BUILD_DIR/measure_run" "$runs" "$@" || { kill $$; exit 1; }
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "met" : "NOT MET" }'; }

echo "Generating the inputs in $work ..."
"$BUILD_DIR/make_bench_raw" gnss 1000000 >"$work/gnss1m.raw"
"$BUILD_DIR/make_bench_raw" gnss 4000000 >"$work/gnss4m.raw"
"$BUILD_DIR/make_bench_raw" ts 100000 >"$work/ts100k.raw"
mawk 'BEGIN { srand(1); for (i = 1; i <= 1000000; i++)
  printf "P%d %.3f %.3f %.3f %s\n", i, 5785000 + rand() * 20000, 7500000 + rand() * 20000,
         100 + rand() * 50, (i % 7 ? "pkt" : "slup") }' >"$work/points.txt"
mawk 'BEGIN { srand(2); for (i = 1; i <= 1000000; i++)
  printf "%.3f %.3f\n", 5785000 + rand() * 20000, 7500000 + rand() * 20000 }' >"$work/grid.txt"

report=(report --template 3 --set CheckBoxAH=1 --set CheckBoxDate=1
        --set CheckBoxDisplayElevationMask=1)
printf '\n%-58s %12s %12s %s\n' "figure" "measured" "goal" ""
row() { printf '%-58s %12s %12s %s\n' "$1" "$2" "$3" "$4"; }

for input in gnss1m ts100k; do
  file=$work/$input.raw
  read -r awkCpu _ < <(measure mawk '{n++}' "$file")
  read -r cpu rss < <(measure "$exe" "${report[@]}" "$file" -o "$work/$input.txt")
  size=$(stat -c %s "$file")
  x=$(ratio "$cpu" "$awkCpu")
  row "$input: report CPU time / one mawk pass (${cpu} s / ${awkCpu} s)" "${x}x" "3x" "$(verdict "$x" 3)"
  over=$(awk -v k="$rss" -v s="$size" 'BEGIN { printf "%.0f", (k * 1024 - s) / 1048576 }')
  row "$input: peak memory $(mib "$rss") MiB, input $((size / 1048576)) MiB: above input" "${over} MiB" "40 MiB" "$(verdict "$over" 40)"
done

read -r cpu1 _ < <(measure "$exe" "${report[@]}" "$work/gnss1m.raw" -o "$work/r1.txt")
read -r cpu4 rss4 < <(measure "$exe" "${report[@]}" "$work/gnss4m.raw" -o "$work/r4.txt")
x=$(ratio "$cpu4" "$cpu1")
row "4x the lines: CPU time (${cpu4} s / ${cpu1} s)" "${x}x" "4.3x" "$(verdict "$x" 4.3)"
size4=$(stat -c %s "$work/gnss4m.raw")
over=$(awk -v k="$rss4" -v s="$size4" 'BEGIN { printf "%.0f", (k * 1024 - s) / 1048576 }')
row "4,000,000 lines: peak memory above input" "${over} MiB" "40 MiB" "$(verdict "$over" 40)"

read -r cpu _ < <(measure "$exe" points "$work/points.txt")
row "pelmorant points, 1,000,000 TXT points" "${cpu} s" "0.5 s" "$(verdict "$cpu" 0.5)"

grouping=$("$BUILD_DIR/bench_report" --benchmark_filter='BM_Grouping/1000000$' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null | awk -F, '/_mean/ { m = $4 / 1000 } END { printf "%.3f", m }')
row "grouping 1,000,000 points for averaging (CPU)" "${grouping} s" "0.3 s" "$(verdict "$grouping" 0.3)"

read -r ours _ < <(measure "$exe" coords --system 2000/7 "$work/grid.txt")
read -r proj _ < <(measure cs2cs -f %.9f EPSG:2178 EPSG:4326 "$work/grid.txt")
x=$(ratio "$ours" "$proj")
row "coords, 1,000,000 points / PROJ cs2cs (${ours} s / ${proj} s)" "${x}x" "0.25x" "$(verdict "$x" 0.25)"
