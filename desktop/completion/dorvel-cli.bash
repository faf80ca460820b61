# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for dorvel-cli: its commands, each command's options, and files by what the
# option or command takes (games and archives, images, DAT files, folders).
# shellcheck shell=bash
_dorvel_cli()
{
    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1]}
    local commands="inspect dats list extract pack send"
    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W "$commands --help --version" -- "$current")
        return
    fi
    case $previous in
    --template | --program)
        mapfile -t COMPREPLY < <(compgen -f -- "$current")
        return
        ;;
    --dat)
        local file
        COMPREPLY=()
        while IFS= read -r file; do
            case ${file,,} in *.dat | *.xml) COMPREPLY+=("$file") ;; esac
        done < <(compgen -f -- "$current")
        compopt -o plusdirs 2> /dev/null
        return
        ;;
    -d | --directory)
        mapfile -t COMPREPLY < <(compgen -d -- "$current")
        return
        ;;
    --card)
        mapfile -t COMPREPLY < <(compgen -W "4 16" -- "$current")
        return
        ;;
    --layout)
        mapfile -t COMPREPLY < <(compgen -W "card listed" -- "$current")
        return
        ;;
    -o | --output)
        mapfile -t COMPREPLY < <(compgen -f -- "$current")
        return
        ;;
    esac
    local options
    case ${COMP_WORDS[1]} in
    inspect) options="--json --template --dat --help" ;;
    dats) options="--json --dat --help" ;;
    list) options="--json --template --help" ;;
    extract) options="-d --directory --force --help" ;;
    pack) options="-o --output --card --template --force --no-size-check --dat --dry-run --quiet --layout --help" ;;
    send) options="--card --template --force --program --help" ;;
    esac
    if [[ $current == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
        return
    fi
    # IMAGE#N names the N-th game of a pack image: after IMAGE#, the numbers list finds.
    if [[ $current == *'#'* && ${COMP_WORDS[1]} =~ ^(inspect|pack|extract)$ ]]; then
        local image=${current%'#'*} count
        if [[ -f $image ]]; then
            count=$(dorvel-cli list --json -- "$image" 2> /dev/null | grep -c '"offset"')
            mapfile -t COMPREPLY < <(compgen -W "$(seq -f "$image#%g" 1 "$count")" -- "$current")
            return
        fi
    fi
    # Games (and the archives that hold one) for inspect and pack, images for the others,
    # whatever their letter case; folders to walk into.
    COMPREPLY=()
    [[ ${COMP_WORDS[1]} == dats ]] && return
    compopt -o plusdirs 2> /dev/null
    local file
    while IFS= read -r file; do
        case ${COMP_WORDS[1]},${file,,} in
        inspect,*.gb* | inspect,*.zip | inspect,*.7z | pack,*.gb* | pack,*.zip | pack,*.7z | \
            list,*.gb* | extract,*.gb* | send,*.gb*)
            COMPREPLY+=("$file")
            ;;
        esac
    done < <(compgen -f -- "$current")
}
complete -F _dorvel_cli dorvel-cli
