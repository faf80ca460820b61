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

# The portable zip holds the same programs, which run from wherever it is unpacked.
(cd "$work" && unzip -q package/*.zip -d portable)
said=$("$wine_run" - "$(ls -d "$work"/portable/*/bin)/dorvel-cli.exe" --version | tr -d '\r')
[ "$said" = "dorvel-cli $version" ] || { echo "the unpacked dorvel-cli says: $said"; exit 1; }

"$wine_run" - "$work/installed/Uninstall.exe" /S
echo "installer and zip: installed, packed the reference bytes, uninstalled"
