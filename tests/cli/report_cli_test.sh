#!/usr/bin/env bash
# The report command as a user meets it: errors are one clear line on
# standard error with a non-zero exit, and a failed run never touches an
# existing report.
#   report_cli_test.sh PELMORANT
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
failures=0
passed=0

check() {  # check NAME EXPECTED_EXIT(0|nonzero) STDERR_REGEX -- ARGS...
  local name=$1 want=$2 pattern=$3
  shift 4
  "$exe" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  local ok=1
  if [[ $want == 0 && $rc -ne 0 ]] || [[ $want != 0 && $rc -eq 0 ]]; then ok=0; fi
  if [[ -n $pattern ]] && ! grep -Eq "$pattern" "$work/err"; then ok=0; fi
  if [[ $want != 0 && $(wc -l <"$work/err") -ne 1 ]]; then ok=0; fi
  if ((ok)); then
    passed=$((passed + 1))
  else
    failures=$((failures + 1))
    echo "FAIL $name (exit $rc)"
    sed 's/^/  stderr: /' "$work/err"
  fi
}

printf 'JB,NMJOB1\r\nES,EMGRS80\r\nPJ,TP20x2,LA0,LN21,N 0,E 7500000\r\n' >"$work/bad_tp.raw"
printf 'JB,NMJOB1,DT03-16-2026\r\n--Sprzet: Sokkia GRX3 SN:1\r\n' >"$work/good.raw"
printf 'Raport $DATAR\r\n$RAPORT\r\n' >"$work/template.txt"

check version 0 "" -- --version
grep -q '^pelmorant [0-9]' "$work/out" || { echo "FAIL version text"; failures=$((failures + 1)); }
check missing_file nonzero "Cannot read '$work/none.raw'" -- report "$work/none.raw"
check unknown_option nonzero 'unknown option "Foo" \(see pelmorant options' -- report "$work/good.raw" --set Foo=1
check bad_value nonzero 'SpinEditPrecXY takes a whole number from 1 to 3' -- report "$work/good.raw" --set SpinEditPrecXY=7
check bad_projection nonzero "bad_tp.raw, line 3: projection type \"20x2\"" -- report "$work/bad_tp.raw"
check bad_encoding nonzero "encoding" -- report "$work/good.raw" --encoding latin2

echo "previous report" >"$work/report.txt"
check failed_run_keeps_report nonzero "line 3" -- report "$work/bad_tp.raw" -o "$work/report.txt"
[[ $(cat "$work/report.txt") == "previous report" ]] || { echo "FAIL failed run replaced the report"; failures=$((failures + 1)); }

check output_file 0 "" -- report "$work/good.raw" -o "$work/report.txt" --template-file "$work/template.txt" --today 2026-03-20
if ! printf 'Raport 20.03.2026\r\n\r\nNazwa projektu: JOB1\r\n\r\nData: 16-03-2026\r\n' | cmp -s - "$work/report.txt"; then
  echo "FAIL output_file content"; od -c "$work/report.txt" | head; failures=$((failures + 1))
fi
check cp1250 0 "" -- report "$work/good.raw" --encoding cp1250 --today 2026-03-20
grep -q $'RAPORT Z POMIAR\xd3W GNSS' "$work/out" || { echo "FAIL cp1250 output"; failures=$((failures + 1)); }

# Options and templates come from the settings file; --set overrides them
# for one run and nothing is written back.
printf '[TCheckBox]\r\nCheckBoxES=0\r\n[TSpinEdit]\r\nEditReportTemplate=2\r\n[ReportTemplates]\r\n2=Szablon 2#13#10$RAPORT#13#10\r\n3=Szablon 3#13#10$RAPORT#13#10\r\n' >"$work/settings.ini"
cp "$work/settings.ini" "$work/settings.before"
printf 'JB,NMJOB1\r\nES,EMGRS80\r\n' >"$work/es.raw"
check settings_file 0 "" -- report "$work/es.raw" --settings "$work/settings.ini"
[[ $(cat "$work/out") == $'Szablon 2\n\nNazwa projektu: JOB1' ]] || { echo "FAIL settings_file output"; cat "$work/out"; failures=$((failures + 1)); }
check settings_template_and_set 0 "" -- report "$work/es.raw" --settings "$work/settings.ini" --template 3 --set CheckBoxES=1
[[ $(cat "$work/out") == $'Szablon 3\n\nNazwa projektu: JOB1\n\nElipsoida: GRS80' ]] || { echo "FAIL --template/--set output"; cat "$work/out"; failures=$((failures + 1)); }
# Each --set takes one value: the file may come after it.
check set_before_file 0 "" -- report --settings "$work/settings.ini" --template 3 --set CheckBoxES=1 "$work/es.raw"
[[ $(cat "$work/out") == $'Szablon 3\n\nNazwa projektu: JOB1\n\nElipsoida: GRS80' ]] || { echo "FAIL --set before the file"; cat "$work/out"; failures=$((failures + 1)); }
cmp -s "$work/settings.ini" "$work/settings.before" || { echo "FAIL the report wrote the settings file"; failures=$((failures + 1)); }
check missing_settings nonzero "no such settings file" -- report "$work/es.raw" --settings "$work/none.ini"

echo "$passed passed, $failures failed"
((failures == 0))
