#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer and zip, under Wine in a Wine setup of their own: the installer installs
# silently with a Start-menu entry, and the installed dorvel-cli.exe, which finds nothing but
# what was installed beside it, packs the demo's games into exactly the bytes of the layout
# (the menu template's first 32 KiB, then the games back to back), as the Linux build does. The
# demo comes from the installed demo kit, run as the window runs it (the tool's folder on PATH).
#   tst_installer.sh CPACK BUILD_DIR WINE_RUN VERSION
set -eu
cpack=$1 build=$2 wine_run=$3 version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DORVEL_WINEPREFIX="$work/wine"
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }

(cd "$build" && "$cpack" -G "NSIS;ZIP" -B "$work/package" > "$work/cpack.log") ||
    { cat "$work/cpack.log"; exit 1; }
installer=$(ls "$work"/package/*.exe)
"$wine_run" - "$installer" /S "/D=$(windows_path "$work/installed")"
for file in bin/dorvel.exe bin/dorvel-cli.exe bin/Qt6Core.dll bin/platforms/qwindows.dll \
    demo-kit/prepare-demo.exe demo-kit/GBT.exe README.md LICENSE; do
    [ -f "$work/installed/$file" ] || { echo "not installed: $file"; exit 1; }
done
find "$DORVEL_WINEPREFIX/drive_c" -iname 'Vexo Dorvel.lnk' | grep -q . ||
    { echo "no Start-menu entry"; exit 1; }

[ ! -e "$work/installed/bin/GBT.exe" ] || { echo "a simulated GBT.exe beside the tool"; exit 1; }
"$wine_run" "$work/installed" "$work/installed/demo-kit/prepare-demo.exe" \
    "$(windows_path "$work/demo")" > /dev/null
cd "$work/demo"
cmp GBT.exe "$work/installed/demo-kit/GBT.exe"
"$wine_run" - "$work/installed/bin/dorvel-cli.exe" pack -o Packed.gb "Puzzle Garden.gb" \
    "Big Quest.GBC" tiny.gb
{ head -c 32768 Dorvel.16m; cat "Puzzle Garden.gb" "Big Quest.GBC" tiny.gb; } > expected.gb
cmp Packed.gb expected.gb

# Windows' shells leave "*.gb*" to the program, which expands it as a POSIX shell would, in
# the order of the names, whatever their case.
mkdir wild
cp Dorvel.16m "Puzzle Garden.gb" "Big Quest.GBC" tiny.gb wild/
(cd wild && "$wine_run" - "$work/installed/bin/dorvel-cli.exe" pack -o ../Wild.gb '*.gb*')
{ head -c 32768 Dorvel.16m; cat "Big Quest.GBC" "Puzzle Garden.gb" tiny.gb; } > expected.gb
cmp Wild.gb expected.gb

# A folder whose Windows path is about 300 characters long, named whole.
segment=$(printf 'd%.0s' $(seq 66))
deep=$work/demo/$segment/$segment/$segment/$segment
mkdir -p "$deep"
cp Dorvel.16m "Puzzle Garden.gb" tiny.gb "$deep/"
[ "$(windows_path "$deep/Deep.gb" | wc -c)" -gt 300 ] || { echo "the folder is not deep"; exit 1; }
"$wine_run" - "$work/installed/bin/dorvel-cli.exe" pack \
    --template "$(windows_path "$deep/Dorvel.16m")" -o "$(windows_path "$deep/Deep.gb")" \
    "$(windows_path "$deep/Puzzle Garden.gb")" "$(windows_path "$deep/tiny.gb")"
{ head -c 32768 Dorvel.16m; cat "Puzzle Garden.gb" tiny.gb; } > expected.gb
cmp "$deep/Deep.gb" expected.gb

# Game Boy ROMs open in the window: offered under "Open with", and the default where no other
# program has the extension.
wine_reg() { "$wine_run" - reg "$@" 2> /dev/null | tr -d '\r'; }
wine_has() { "$wine_run" - reg query "$1" > /dev/null 2>&1; } # KEY: whether it is there
for extension in .gb .gbc .sgb .cgb; do
    wine_reg query "HKCR\\$extension\\OpenWithProgids" | grep -q VexoDorvel.GameBoyRom ||
        { echo "$extension is not offered to the window"; exit 1; }
done
wine_reg query "HKCR\\VexoDorvel.GameBoyRom\\shell\\open\\command" | grep -qi 'dorvel.exe" "%1"' ||
    { echo "no command opens a ROM in the window"; exit 1; }

# The portable zip holds the same programs, which run from wherever it is unpacked.
(cd "$work" && unzip -q package/*.zip -d portable)
said=$("$wine_run" - "$(ls -d "$work"/portable/*/bin)/dorvel-cli.exe" --version | tr -d '\r')
[ "$said" = "dorvel-cli $version" ] || { echo "the unpacked dorvel-cli says: $said"; exit 1; }

# The uninstaller removes the programs, the Start-menu entry, the association and its own key;
# it runs from a copy of itself, so its work is waited for.
"$wine_run" - "$work/installed/Uninstall.exe" /S
for _ in $(seq 100); do
    [ ! -e "$work/installed/bin/dorvel.exe" ] && [ ! -e "$work/installed/Uninstall.exe" ] &&
        ! wine_has "HKCR\\VexoDorvel.GameBoyRom" && break
    sleep 0.2
done
for file in bin/dorvel.exe bin/dorvel-cli.exe bin/Qt6Core.dll demo-kit/GBT.exe Uninstall.exe; do
    [ ! -e "$work/installed/$file" ] || { echo "left after the uninstall: $file"; exit 1; }
done
! find "$DORVEL_WINEPREFIX/drive_c" -iname 'Vexo Dorvel.lnk' | grep -q . ||
    { echo "the Start-menu entry is left"; exit 1; }
! wine_has "HKCR\\VexoDorvel.GameBoyRom" ||
    { echo "the association is left"; exit 1; }
! wine_reg query "HKCR\\.gb\\OpenWithProgids" | grep -q VexoDorvel ||
    { echo ".gb still offers the window"; exit 1; }
# CPack leaves the vendor's key, emptied; the package's own key under it goes.
! wine_has "HKLM\\Software\\Vexo Dorvel developers\\vexo-dorvel $version" ||
    { echo "the installer's key is left"; exit 1; }
! wine_reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" |
    grep -qi 'vexo-dorvel' || { echo "the uninstall entry is left"; exit 1; }
echo "installer and zip: installed, packed the reference bytes (from *.gb*, into a deep" \
    "folder), associated the ROMs, uninstalled cleanly"
