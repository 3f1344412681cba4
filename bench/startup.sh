#!/bin/sh
# Start-up of the three programs beside two Qt yardsticks, on a virtual display:
#   bench/startup.sh BUILD_DIR [ROUNDS]
# Each program runs from the build tree's program folder in the working folder its
# launcher gives it, with a private machine folder, and is compared with a minimal Qt
# program showing a bare window of the size of the program's first window, and with one
# showing the same labels and picture (bench/first_windows/). `make bench-startup` runs it.
set -eu
build=$(readlink -f "$1")
rounds=${2:-15}
here=$(dirname "$(readlink -f "$0")")
stage="$build/stage"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ORVENDA_MACHINE_DIR="$work/machine" ORVENDA_MESSAGE_BOXES=stderr ORVENDA_VIEWER=
export XDG_RUNTIME_DIR="$work/runtime"
# In Russian, as the users run them, with a locale made for the run where the machine
# has none.
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\{0,1\}8'; then
    export LOCPATH="$work/locale"
    mkdir -p "$LOCPATH"
    localedef -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8" 2>/dev/null ||
        [ -f "$LOCPATH/ru_RU.UTF-8/LC_CTYPE" ]
fi
mkdir -m 700 "$XDG_RUNTIME_DIR"
orvenda="$work/machine/drive_c/Orvenda"
mkdir -p "$orvenda/_Задание"
cp "$stage/generator/_Задание/zadan3.txt" "$orvenda/_Задание/"
minimal="$build/bench/minimal_window"
layouts="$here/first_windows"
emblem="$stage/generator/IMAGE/VRKA.jpg"
# The first windows: the generator's splash 493 x 442, the table editor's window
# 713 x 523, the roster editor's splash 494 x 442.
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/startup_timer" "$rounds" \
    "minimal=$work=$minimal 493 442" \
    "minimal_713x523=$work=$minimal 713 523" \
    "minimal_494x442=$work=$minimal 494 442" \
    "labelled_generator=$work=$minimal $layouts/generator_splash.txt $emblem" \
    "labelled_table=$work=$minimal $layouts/table_editor.txt" \
    "labelled_roster=$work=$minimal $layouts/roster_editor_splash.txt $emblem" \
    "generator@minimal,labelled_generator=$orvenda=$stage/generator/Orvenda_5a" \
    "table_editor@minimal_713x523,labelled_table=$orvenda/_Задание=$stage/table_editor/Pelvora2006" \
    "roster_editor@minimal_494x442,labelled_roster=$orvenda=$stage/roster_editor/Kestrune"
