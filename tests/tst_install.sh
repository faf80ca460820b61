#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder as a package would, checks that every file the
# desktop looks for arrived, and runs the desktop's own validators over them. With
# DORVEL_PACKAGE=deb the build is made into the Debian package instead, checked by lintian,
# and its unpacked tree checked the same way.
# Usage: tst_install.sh CMAKE BUILD_DIR VERSION APP_ID DOCDIR EXECUTABLE...
set -eu
cmake=$1 build=$2 version=$3 id=$4 docdir=$5
shift 5

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/root
mkdir "$stage"
if [ "${DORVEL_PACKAGE:-}" = deb ]; then
    (cd "$build" && cpack -G DEB -B "$work/cpack" >/dev/null)
    deb=$(ls "$work"/cpack/vexo-dorvel_"$version"_*.deb)
    echo "package: $(basename "$deb")"
    # Errors and warnings fail; the informational tags about hardening are for scripts/package,
    # whose build uses Debian's flags.
    report=$(lintian --fail-on error,warning "$deb" 2>&1) || fail "lintian: $report"
    echo "lintian: ${report:-clean}"
    dpkg-deb -x "$deb" "$stage"
    [ "$(dpkg-deb -f "$deb" Package)" = vexo-dorvel ] || fail "the package is not vexo-dorvel"
    dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' ||
        fail "the dependencies do not name Qt's libraries"
    docdir=share/doc/vexo-dorvel
    for file in copyright changelog.gz; do
        [ -s "$stage/usr/$docdir/$file" ] || fail "missing: $docdir/$file"
    done
else
    DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >/dev/null
fi
usr=$stage/usr

# A rule with an absolute destination would escape the prefix.
strays=$(find "$stage" -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$strays" ] || fail "installed outside the prefix: $strays"

expected="share/applications/$id.desktop
share/metainfo/$id.metainfo.xml
share/icons/hicolor/scalable/apps/$id.svg
share/man/man1/dorvel.1.gz
share/man/man1/dorvel-cli.1.gz
share/bash-completion/completions/dorvel-cli
share/zsh/vendor-completions/_dorvel-cli
share/fish/vendor_completions.d/dorvel-cli.fish
$docdir/README.md
$docdir/NEWS.md
$docdir/copyright
$docdir/changelog.gz"
for size in 16 22 24 32 48 64 128 256; do
    expected="$expected
share/icons/hicolor/${size}x$size/apps/$id.png"
done
for file in $expected; do
    if [ -s "$usr/$file" ]; then echo "ok: $file"; else fail "missing or empty: $file"; fi
done
for program in "$@"; do
    if [ -f "$usr/bin/$program" ] && [ -x "$usr/bin/$program" ]; then
        echo "ok: bin/$program"
    else
        fail "missing: bin/$program"
    fi
done

# The completion loads in bash and offers the commands, the options of each, and the games
# and archives of the folder; zsh and fish read theirs, where they are installed.
completion=$usr/share/bash-completion/completions/dorvel-cli
if [ -f "$completion" ]; then
    mkdir -p "$work/complete"
    : > "$work/complete/Tetris.GB"
    : > "$work/complete/Zipped.zip"
    : > "$work/complete/notes.txt"
    offered() { # WORD...: what bash offers for the last word after dorvel-cli
        (cd "$work/complete" && bash -c 'source "$1"; shift
            complete -p dorvel-cli > /dev/null || exit 1
            COMP_WORDS=(dorvel-cli "$@"); COMP_CWORD=$#; _dorvel_cli
            printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' completion "$completion" "$@")
    }
    [ "$(offered "")" = "--help --version dats extract inspect list pack send " ] ||
        fail "bash completes the command as: $(offered "")"
    [ "$(offered pack --d)" = "--dat --dry-run " ] || fail "bash completes pack --d as: $(offered pack --d)"
    [ "$(offered pack "")" = "Tetris.GB Zipped.zip " ] || fail "bash completes pack's games as: $(offered pack "")"
    [ "$(offered send "")" = "Tetris.GB " ] || fail "bash completes send's image as: $(offered send "")"
    # After IMAGE#, the numbers of the games list finds in it (a stand-in lists three).
    mkdir -p "$work/bin"
    printf '#!/bin/sh\nprintf "\\"offset\\": 1\\n%%.0s" 1 2 3\n' > "$work/bin/dorvel-cli"
    chmod +x "$work/bin/dorvel-cli"
    games=$(PATH=$work/bin:$PATH offered pack Tetris.GB#)
    [ "$games" = "Tetris.GB#1 Tetris.GB#2 Tetris.GB#3 " ] || fail "bash completes pack Tetris.GB# as: $games"
    ! command -v zsh > /dev/null || zsh -n "$usr/share/zsh/vendor-completions/_dorvel-cli" ||
        fail "zsh cannot read its completion"
    ! command -v fish > /dev/null || fish --no-execute "$usr/share/fish/vendor_completions.d/dorvel-cli.fish" ||
        fail "fish cannot read its completion"
fi

# The demo comes along, and what it lays out packs and sends with the installed dorvel-cli.
kit=$usr/libexec/vexo-dorvel
for program in prepare-demo GBT; do
    [ -x "$kit/$program" ] || fail "missing: libexec/vexo-dorvel/$program"
done
if [ -x "$kit/prepare-demo" ] && [ -x "$usr/bin/dorvel-cli" ]; then
    demo=$work/demo
    "$kit/prepare-demo" "$demo" >/dev/null || fail "the installed prepare-demo failed"
    (cd "$demo" && XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config \
        "$usr/bin/dorvel-cli" pack -o GB-IMG.GB 'Puzzle Garden.gb' tiny.gb >/dev/null &&
        XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config \
        "$usr/bin/dorvel-cli" send GB-IMG.GB >/dev/null 2>&1) ||
        fail "the installed demo does not pack and send"
    head -c "$(wc -c <"$demo/GB-IMG.GB")" "$demo/card.bin" | cmp -s - "$demo/GB-IMG.GB" ||
        fail "the demo's card does not hold the image sent"
    echo "ok: the installed demo packs and sends"
fi

desktop=$usr/share/applications/$id.desktop
if [ -f "$desktop" ]; then
    report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
    exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [ -f "$usr/bin/$exec_program" ] || fail "the entry runs '$exec_program', which is not installed"
    [ "$(sed -n 's/^Icon=//p' "$desktop")" = "$id" ] || fail "the entry's icon is not named $id"
    # Offered for ROM files, several at once; never made the opener of every folder.
    types=$(sed -n 's/^MimeType=//p' "$desktop")
    [ "$types" = "application/x-gameboy-rom;application/x-gameboy-color-rom;" ] ||
        fail "the entry opens '$types', not the two Game Boy ROM types"
    [ "$(sed -n 's/^Exec=//p' "$desktop")" = "dorvel %F" ] || fail "the entry does not take files"
fi

metainfo=$usr/share/metainfo/$id.metainfo.xml
if [ -f "$metainfo" ]; then
    # Pedantic, but for the capital of the ID's last part: the desktop knows the tool by it,
    # and a new ID would lose every launcher a user pinned.
    report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) ||
        fail "appstreamcli validate failed: $report"
    remarks=$(printf '%s\n' "$report" | grep -E '^[EWIP]: ' | grep -v 'cid-contains-uppercase-letter' || true)
    [ -z "$remarks" ] || fail "appstreamcli validate --pedantic: $remarks"
    grep -q '<screenshot type="default">' "$metainfo" || fail "the metadata shows no screenshot"
    # Also finds the desktop entry the metadata launches.
    appstreamcli validate-tree --no-net "$usr" || fail "appstreamcli validate-tree failed"
    newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
    [ "$newest" = "$version" ] ||
        fail "the newest release in the metadata is '$newest', not $version"
fi

if [ -x "$usr/bin/dorvel" ]; then
    said=$(QT_QPA_PLATFORM=offscreen "$usr/bin/dorvel" --version 2>/dev/null) ||
        fail "the installed dorvel does not run"
    [ "$said" = "dorvel $version" ] || fail "the installed dorvel says '$said'"
fi

for page in "$usr"/share/man/man1/*.1.gz; do
    zcat "$page" | grep -q "^\.TH .*\"Vexo Dorvel $version\"" || fail "$page does not carry $version"
    # groff is not always there; where it is, the page must format without a warning.
    if command -v groff >/dev/null; then
        warnings=$(zcat "$page" | groff -man -ww -z -Tutf8 2>&1)
        [ -z "$warnings" ] || fail "groff on $page: $warnings"
    fi
done

exit $failed
