#!/usr/bin/env bash
# The amd64 setup program under wine64, silently, in a private Wine prefix:
# installs the files and writes "Path"; the installed library then shows the About
# box with its picture (dialogs_test --group installed); the uninstaller removes
# every file of ours and "Path", and keeps the user's three settings.
#   setup_test.sh SOURCE_DIR GRIDMERE_DLL DIALOGS_TEST_EXE   (run inside Xvfb)
set -euo pipefail
source_dir=$1
dll=$2
dialogs_test=$3
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

work=$(mktemp -d)
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
fail() { echo "FAILED: $*" >&2; exit 1; }
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
key='HKLM\Software\Kestrova\VelmoraTabulo'
folder='C:\Program Files\Tabulo'
unix_folder="$WINEPREFIX/drive_c/Program Files/Tabulo"
value_of() { "$wine" reg query "$key" /v "$1" /reg:64 2>/dev/null | tr -d '\r' | grep -E "^ +$1 " || true; }

setup=$work/TabuloSetup-amd64.exe
makensis -V2 -DARCH=amd64 -DDLL="$dll" -DFILES="$source_dir/install" \
  -DOUTFILE="$setup" "$source_dir/install/setup.nsi"

"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w  # the new prefix settled (COM's services among them)
# The user's settings from before: the uninstaller must keep them.
"$wine" reg add "$key" /v "Color Mapping" /t REG_DWORD /d 0 /reg:64 /f >/dev/null
"$wine" reg add "$key" /v "Output Scale" /t REG_BINARY /d 0000000000000c40 /reg:64 /f >/dev/null
"$wine" reg add "$key" /v "Font" /t REG_DWORD /d 0 /reg:64 /f >/dev/null

echo "install: $setup /S (into its default folder, $folder)"
"$wine" "$(windows_path "$setup")" /S
for file in Gridmere.dll TABULO.MNS Tabulo.chm about.jpg Uninstall.exe; do
  [ -f "$unix_folder/$file" ] || fail "$file was not installed"
done
cmp -s "$dll" "$unix_folder/Gridmere.dll" || fail "the installed Gridmere.dll differs"
value_of Path | grep -qE "REG_SZ +$(printf '%s' "$folder" | sed 's/\\/\\\\/g')\$" ||
  fail "\"Path\" is not the installation folder as text: $(value_of Path)"

"$wine" "$(windows_path "$dialogs_test")" \
  --dll "$folder\\Gridmere.dll" --files "$folder" --group installed --installed "$folder"

echo "uninstall: $folder\\Uninstall.exe /S"
"$wine" "$folder\\Uninstall.exe" /S
# The uninstaller runs from a copy of itself and returns at once: wait for it.
for _ in $(seq 1 150); do
  [ -e "$unix_folder" ] || break
  sleep 0.2
done
[ -e "$unix_folder" ] && fail "files of ours are left: $(ls -A "$unix_folder")"
[ -z "$(value_of Path)" ] || fail "\"Path\" is still there"
[ -n "$(value_of "Color Mapping")" ] || fail "\"Color Mapping\" was removed"
[ -n "$(value_of "Output Scale")" ] || fail "\"Output Scale\" was removed"
[ -n "$(value_of Font)" ] || fail "\"Font\" was removed"
echo "setup and uninstall: OK"
