#!/usr/bin/env bash
# Command-line checks of "pelmorant options" and "pelmorant templates".
# Usage: cli_settings_test.sh PELMORANT CASE
# Every case works in a fresh temporary folder, with HOME and XDG_CONFIG_HOME
# pointing into it, so the tester's own settings are never touched.
set -u
PELMORANT=$1
CASE=$2

WORK=$(mktemp -d "${TMPDIR:-/tmp}/pm-cli-settings-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$HOME"
cd "$WORK" || exit 1
S="$WORK/s.ini"

fail() {
  echo "FAILED ($CASE): $*" >&2
  for f in out err; do [ -f "$f" ] && { echo "--- $f:" >&2; cat "$f" >&2; }; done
  exit 1
}
# run ARGS...: runs pelmorant, stdout to out, stderr to err, exit code to $rc.
run() {
  "$PELMORANT" "$@" >out 2>err
  rc=$?
}
expect_ok() { [ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"; }
expect_error() {
  [ "$rc" -ne 0 ] || fail "exit code 0, expected an error"
  [ "$(wc -l <err)" -eq 1 ] || fail "expected one line on standard error"
  grep -q "^pelmorant: " err || fail "the error line does not begin with 'pelmorant: '"
}
has() { grep -q -- "$1" "${2:-out}" || fail "no '$1' in ${2:-out}"; }

# The settings file of the original program: Windows-1250, CR LF.
write_original() {
  printf '[TCheckBox]\r\nCheckBoxEQ=0\r\nCheckBoxGMT=1\r\n\r\n[TEdit]\r\nEditCtrlPtSuffix=_k\r\n\r\n' >"$S"
  printf '[TRadioButton]\r\nRadioButtonRMS=0\r\nRadioButtonMp=1\r\n\r\n' >>"$S"
  printf '[TSpinEdit]\r\nSpinEditPrecXY=2\r\nEditReportTemplate=2\r\n\r\n' >>"$S"
  printf '[ReportTemplates]\r\n1=$RAPORT#13#10\r\n2=Wykaz wsp\363\263rz\352dnych#13#10$RAPORT#13#10\r\n' >>"$S"
}

case "$CASE" in
  options_list)
    run options --settings "$S"
    expect_ok
    [ "$(grep -cE '^(CheckBox|RadioButton|SpinEdit|Edit|ValEdit)' out)" -eq 39 ] ||
      fail "expected 39 options"
    has '^CheckBoxEQ  *1  *1  *Informacje o odbiorniku$'
    has '^ValEditACRadius  *0,05  *0,05  *Promień wyszukiwania:$'
    has '^EditReportTemplate  *1  *0 '
    [ ! -e "$S" ] || fail "listing created the settings file"
    ;;
  options_original_file)
    write_original
    cp "$S" before.ini
    run options --settings "$S"
    expect_ok
    has '^CheckBoxEQ  *0  *1 '
    has '^CheckBoxGMT  *1  *0 '
    has '^EditCtrlPtSuffix  *_k '
    has '^RadioButtonMp  *1  *0 '
    has '^SpinEditPrecXY  *2  *3 '
    cmp -s "$S" before.ini || fail "listing changed the settings file"
    run templates --settings "$S" --show 2
    expect_ok
    [ "$(cat out)" = "$(printf 'Wykaz współrzędnych\n$RAPORT')" ] || fail "template 2 differs"
    ;;
  options_save)
    run options --settings "$S" --save --set CheckBoxEQ=0 --set SpinEditPrecBL=5 --set RadioButtonMp=1
    expect_ok
    has 'TCheckBox' "$S"
    grep -q $'^CheckBoxEQ=0\r$' "$S" || fail "CheckBoxEQ=0 not stored with CR LF"
    grep -q $'^1=Data: \\$DATAR#13#10' "$S" || fail "the first start did not store template A"
    run options --settings "$S"
    expect_ok
    has '^CheckBoxEQ  *0 '
    has '^SpinEditPrecBL  *5 '
    has '^RadioButtonMp  *1 '
    has '^RadioButtonRMS  *0 '
    ;;
  options_set_without_save)
    run options --settings "$S" --set CheckBoxDate=on
    expect_ok
    has '^CheckBoxDate  *1  *0 '
    has 'not stored'
    [ ! -e "$S" ] || fail "--set without --save wrote the file"
    ;;
  options_unknown_name)
    write_original
    cp "$S" before.ini
    run options --settings "$S" --save --set CheckBoxXX=1
    expect_error
    has 'unknown option "CheckBoxXX"' err
    has 'see pelmorant options' err
    cmp -s "$S" before.ini || fail "the settings file changed"
    ;;
  options_bad_value)
    run options --settings "$S" --save --set SpinEditPrecXY=7
    expect_error
    has 'SpinEditPrecXY' err
    run options --settings "$S" --save --set EditReportTemplate=0
    expect_error
    run options --settings "$S" --save --set CheckBoxEQ=maybe
    expect_error
    ;;
  options_unwritable)
    write_original
    cp "$S" before.ini
    # No file may grow: every write fails as on a full disk. The messages go
    # through a pipe, which the limit does not stop.
    msg=$( (trap '' XFSZ; ulimit -f 0
            exec "$PELMORANT" options --settings "$S" --save --set CheckBoxEQ=1) 2>&1 >/dev/null)
    rc=$?
    printf '%s\n' "$msg" >err
    expect_error
    has "s.ini" err
    cmp -s "$S" before.ini || fail "the old settings file was not kept"
    [ "$(ls -A "$WORK" | grep -c '\.tmp$')" -eq 0 ] || fail "a temporary file was left"
    run options --settings "$WORK/no folder/s.ini" --save
    expect_error
    ;;
  templates)
    run templates --settings "$S"
    expect_ok
    has '^  1\* 9 lines  *Data: \$DATAR$'
    has '^  3  34 lines  *Data: \$DATAR$'
    printf 'Raport firmy\r\n$RAPORT\r\n' >t.txt
    run templates --settings "$S" --save 5 t.txt
    expect_ok
    run templates --settings "$S" --show 5
    expect_ok
    [ "$(cat out)" = "$(printf 'Raport firmy\n$RAPORT')" ] || fail "template 5 differs"
    run templates --settings "$S"
    has '^  5  2 lines  *Raport firmy$'
    has '^  2  13 lines ' # the first start ran before template 5 was stored
    run templates --settings "$S" --show 9
    [ "$(cat out)" = '$RAPORT' ] || fail "a missing template is not \$RAPORT"
    ;;
  templates_errors)
    : >empty.txt
    run templates --settings "$S" --save 2 empty.txt
    expect_error
    run templates --settings "$S" --save 101 empty.txt
    expect_error
    run templates --settings "$S" --show x
    expect_error
    run templates --settings "$S" --save 2 missing.txt
    expect_error
    has 'missing.txt' err
    ;;
  default_settings_file)
    # A settings file beside the program would take precedence (and must not
    # be written by a test).
    [ -e "$(dirname "$PELMORANT")/pelmorant.ini" ] && exit 77
    run options --save --set CheckBoxAH=1
    expect_ok
    grep -q $'^CheckBoxAH=1\r$' "$XDG_CONFIG_HOME/Tarvik/pelmorant.ini" ||
      fail "not stored in \$XDG_CONFIG_HOME/Tarvik/pelmorant.ini"
    [ ! -e "$HOME/.config" ] || fail "wrote under HOME despite XDG_CONFIG_HOME"
    ;;
  settings_not_regular)
    # A pipe would block the read: refused at once, for listing and saving.
    mkfifo pipe.ini
    for args in "options" "options --save" "templates" "templates --show 1"; do
      # shellcheck disable=SC2086
      timeout 20 "$PELMORANT" $args --settings pipe.ini </dev/null >out 2>err
      rc=$?
      [ "$rc" -ne 124 ] || fail "$args waited on the pipe"
      expect_error
      has "pipe.ini.*not a regular file" err
    done
    ;;
  settings_read_only)
    write_original
    chmod 0444 "$S"
    cp "$S" before.ini
    run options --settings "$S" --save --set CheckBoxEQ=1
    expect_error
    has "s.ini.*read-only" err
    printf 'x\r\n' >t.txt
    run templates --settings "$S" --save 7 t.txt
    expect_error
    has "read-only" err
    cmp -s "$S" before.ini || fail "a read-only settings file was rewritten"
    [ "$(stat -c %a "$S")" = 444 ] || fail "the permissions changed"
    ;;
  settings_written_over_read_file)
    # The template file is the settings file itself, through another path.
    write_original
    cp "$S" before.ini
    ln -s s.ini other.ini
    run templates --settings "$S" --save 4 other.ini
    expect_error
    has "s.ini.*template file.*other.ini" err
    cmp -s "$S" before.ini || fail "the settings file changed"
    # The language selection beside the program.
    languages="$(dirname "$PELMORANT")/Languages.ini"
    [ -f "$languages" ] || exit 77
    cp "$languages" languages.before
    run options --settings "$languages" --save
    expect_error
    has "language file" err
    cmp -s "$languages" languages.before || fail "Languages.ini changed"
    ;;
  settings_symlink)
    # A settings file reached through a link: the file is replaced, the link stays.
    write_original
    mkdir real
    mv "$S" real/s.ini
    ln -s real/s.ini "$S"
    run options --settings "$S" --save --set CheckBoxEQ=1
    expect_ok
    [ -L "$S" ] || fail "the link was replaced"
    grep -q $'^CheckBoxEQ=1\r$' real/s.ini || fail "the file behind the link was not written"
    [ -z "$(ls -A real | grep -v '^s.ini$')" ] || fail "a temporary or lock file was left: $(ls -A real)"
    ;;
  templates_file_size_limit)
    # The program itself ignores the file-size signal: the save fails with
    # a message, and neither the old file nor a temporary file is lost.
    write_original
    cp "$S" before.ini
    for ((i = 0; i < 400; i++)); do echo "Wiersz szablonu numer $i z opisem"; done >big.txt
    msg=$( (ulimit -f 4; exec "$PELMORANT" templates --settings "$S" --save 9 big.txt) 2>&1 >/dev/null)
    rc=$?
    printf '%s\n' "$msg" >err
    [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1 (153 is the signal)"
    has "s.ini.*File too large" err
    cmp -s "$S" before.ini || fail "the old settings file was not kept"
    [ -z "$(ls -A "$WORK" | grep -E '\.(tmp|lock)$')" ] || fail "a temporary file was left: $(ls -A "$WORK")"
    ;;
  templates_concurrent)
    # Two programs saving templates at once: every save is kept.
    run templates --settings "$S"
    printf 'Szablon\r\n' >t.txt
    for first in 10 40; do
      (for ((n = first; n < first + 25; n++)); do
         "$PELMORANT" templates --settings "$S" --save "$n" t.txt >/dev/null || exit 1
       done
       touch "done$first") &
    done
    wait
    [ -e done10 ] && [ -e done40 ] || fail "a save failed"
    run templates --settings "$S"
    [ "$(grep -c '  1 lines  *Szablon$' out)" -eq 50 ] || fail "saves were lost: $(grep -c Szablon out) of 50 kept"
    ;;
  *)
    fail "unknown case"
    ;;
esac
exit 0
