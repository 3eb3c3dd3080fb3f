#!/usr/bin/env bash
# Pictures of the PDF report for the README: the first page and the page
# with the sketch of the points of examples/piaseczno_dzialka.raw, drawn by
# poppler (pdftoppm) from the PDF the program writes. Settings that are
# nobody's own, a fixed report date.
#   scripts/report-pictures.sh [FOLDER]     (default: docs/images)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
out=$(realpath -m "${1:-docs/images}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

"$BUILD_DIR/pelmorant" report examples/piaseczno_dzialka.raw -o "$work/report.pdf" --today 2026-04-22
pages=$(pdfinfo "$work/report.pdf" | sed -n 's/^Pages: *//p')
pdftoppm -png -r 80 -singlefile -f 1 -l 1 "$work/report.pdf" "$out/pdf-report-page"
pdftoppm -png -r 80 -singlefile -f "$pages" -l "$pages" "$work/report.pdf" "$out/pdf-report-sketch"
echo "pictures of the PDF report in $out"
