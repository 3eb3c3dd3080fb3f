#!/usr/bin/env bash
# Pictures of the desktop program for the README: the main window with the
# report of examples/warszawa_rtk.raw and the options window, taken from real
# windows on a virtual X server (Xvfb) with a window manager drawing their
# frames. A first start in Polish, with settings that are nobody's own.
#   scripts/screenshots.sh [FOLDER]     (default: docs/images)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ${1:-} != --inside-x ]]; then
  PELMORANT_EXTRA_PACKAGES=(xdotool imagemagick openbox fonts-dejavu-core)
  source scripts/setup.sh
  out=$(realpath -m "${1:-docs/images}")
  mkdir -p "$out"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  xvfb-run -a -s "-screen 0 1280x960x24" "$0" --inside-x "$BUILD_DIR/pelmorant-gui" "$out"
  echo "screenshots in $out"
  exit 0
fi

gui=$2
out=$3
# The windows get their frames when the window manager is up before them.
ready=$(mktemp -u)
openbox --startup "touch $ready" >/dev/null 2>&1 &
for _ in $(seq 100); do [[ -e $ready ]] && break; sleep 0.1; done
rm -f "$ready"
"$gui" examples/warszawa_rtk.raw >/dev/null 2>&1 &
app=$!
trap 'kill $app 2>/dev/null; kill %1 2>/dev/null' EXIT

# The caption names the file once its report is shown.
main=$(timeout 60 xdotool search --sync --name '^warszawa_rtk\.raw - Pelmorant')
xdotool windowsize --sync "$main" 1120 760
xdotool windowactivate --sync "$main"
# The end of the report: the GNSS tables.
xdotool key --window "$main" --clearmodifiers ctrl+End
sleep 1  # let the window repaint before it is taken
import -window "$main" -frame "$out/main-window.png"

# "Narzędzia" > "Opcje" from the keyboard: Alt puts the menu bar in keyboard
# mode, "Opcje" is the last item of the second menu.
xdotool key --window "$main" alt Right Down Up Return
options=$(timeout 30 xdotool search --sync --name '^Opcje$')
xdotool windowactivate --sync "$options"
sleep 1
import -window "$options" -frame "$out/options-window.png"
# Its lower half: errors, precision, saving and the report template.
xdotool mousemove --window "$options" 300 300 click --repeat 40 --delay 10 5
sleep 1
import -window "$options" -frame "$out/options-window-template.png"
