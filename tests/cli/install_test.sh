#!/usr/bin/env bash
# cmake --install: the installed program, started through its link in bin/,
# finds the data files installed beside it (the catalogue, the language
# files), and the desktop program comes with its desktop entry.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
raw=$2/examples/warszawa_rtk.raw
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cmake --install "$build" --prefix "$work/usr" >/dev/null
# No data folder of the user's or the system's holds a catalogue.
export XDG_DATA_HOME=$work/none XDG_DATA_DIRS=$work/none XDG_CONFIG_HOME=$work/config
cd "$work"
out=$(echo "627553.312554 204509.296958" | usr/bin/pelmorant coords --system 1992) ||
  fail "coords through usr/bin/pelmorant: $out"
[[ $out == "53.430000000 14.550000000" ]] || fail "coords said: $out"
# The English language file beside the program, chosen in Languages.ini.
sed -i 's/^Name=.*/Name=English/' usr/lib/pelmorant/Languages.ini
grep -q "^Name=English" usr/lib/pelmorant/Languages.ini || fail "Languages.ini names no language"
out=$(PATH=$work/usr/bin pelmorant report "$raw")
[[ $out == *"GNSS measurements"* ]] || fail "the English texts were not read: ${out:0:300}"
if [[ -e usr/lib/pelmorant/pelmorant-gui ]]; then
  [[ -L usr/bin/pelmorant-gui ]] || fail "no link to the desktop program"
  grep -q "^Exec=pelmorant-gui" usr/share/applications/pelmorant-gui.desktop ||
    fail "no desktop entry"
fi
echo "install_test: all cases passed"
