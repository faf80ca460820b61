# SPDX-License-Identifier: GPL-3.0-or-later
# fish completion for dorvel-cli: its commands, each command's options, and files by what the
# option or command takes.
set -l commands inspect dats list extract pack send
# IMAGE#N names the N-th game of a pack image: after IMAGE#, the numbers list finds.
function __dorvel_cli_image_games
    set -l current (commandline -ct)
    string match -q -- '*#*' $current; or return
    set -l image (string replace -r -- '#[^#]*$' '' $current)
    test -f "$image"; or return
    set -l count (dorvel-cli list --json -- $image 2>/dev/null | string match -r -- '"offset"' | count)
    for number in (seq $count)
        echo "$image#$number"
    end
end
complete -c dorvel-cli -f
complete -c dorvel-cli -n "not __fish_seen_subcommand_from $commands" -a inspect -d 'Header verdict, checksums and DAT verdict of games'
complete -c dorvel-cli -n "not __fish_seen_subcommand_from $commands" -a dats -d 'The DAT files games are checked against'
complete -c dorvel-cli -n "not __fish_seen_subcommand_from $commands" -a list -d 'The games a pack image holds'
complete -c dorvel-cli -n "not __fish_seen_subcommand_from $commands" -a extract -d 'Write the games of a pack image out'
complete -c dorvel-cli -n "not __fish_seen_subcommand_from $commands" -a pack -d 'Write a pack image'
complete -c dorvel-cli -n "not __fish_seen_subcommand_from $commands" -a send -d 'Send an image to the card'
complete -c dorvel-cli -n "not __fish_seen_subcommand_from $commands" -l help -d 'Print a short help'
complete -c dorvel-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'Print the version'
complete -c dorvel-cli -n "__fish_seen_subcommand_from inspect dats list" -l json -d 'Print JSON'
complete -c dorvel-cli -n "__fish_seen_subcommand_from inspect list pack send" -l template -r -F -d 'The menu template'
complete -c dorvel-cli -n "__fish_seen_subcommand_from inspect dats pack" -l dat -r -F -d 'A DAT file'
complete -c dorvel-cli -n "__fish_seen_subcommand_from pack send" -l card -x -a '4 16' -d 'The card in Mbit'
complete -c dorvel-cli -n "__fish_seen_subcommand_from pack extract send" -l force -d 'Go on whatever the checks find'
complete -c dorvel-cli -n "__fish_seen_subcommand_from pack" -s o -l output -r -F -d 'The image to write'
complete -c dorvel-cli -n "__fish_seen_subcommand_from pack" -l no-size-check -d 'Write whatever the size'
complete -c dorvel-cli -n "__fish_seen_subcommand_from pack" -l dry-run -d 'Check and print the layout'
complete -c dorvel-cli -n "__fish_seen_subcommand_from pack" -l quiet -d 'Print no notes'
complete -c dorvel-cli -n "__fish_seen_subcommand_from pack" -l layout -x -a 'card listed' -d 'Where the games go'
complete -c dorvel-cli -n "__fish_seen_subcommand_from extract" -s d -l directory -x -a '(__fish_complete_directories)' -d 'The folder to write into'
complete -c dorvel-cli -n "__fish_seen_subcommand_from send" -l program -r -F -d 'The transfer program'
complete -c dorvel-cli -n "__fish_seen_subcommand_from inspect pack" -a '(__fish_complete_suffix .gb .gbc .GB .GBC .sgb .cgb .zip .7z)'
complete -c dorvel-cli -n "__fish_seen_subcommand_from list extract send" -a '(__fish_complete_suffix .gb .GB .gbc .GBC)'
complete -c dorvel-cli -n "__fish_seen_subcommand_from inspect pack extract" -a '(__dorvel_cli_image_games)'
