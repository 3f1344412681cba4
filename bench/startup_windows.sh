#!/bin/sh
# Start-up of the three Windows programs under Wine beside a plain Win32 window of the
# same controls and picture (bench/win32/yardstick_window.cpp, laid out as in
# bench/first_windows/), on a virtual display:
#   bench/startup_windows.sh BUILD_DIR WINDOWS_BUILD_DIR [ROUNDS]
# BUILD_DIR gives the timer (bench/startup_timer.cpp), WINDOWS_BUILD_DIR the programs.
# Each runs in a copy of its program folder, in a Wine prefix of this run with one
# wineserver kept up for all of them (a prefix's first start is not what is measured),
# ru_RU.UTF-8 so the ANSI code page is 1251. `make bench-startup` runs it.
set -eu
# The prefix's desktop takes the display it starts on: everything runs on the virtual one.
if [ -z "${STARTUP_WINDOWS_DISPLAYED:-}" ]; then
    STARTUP_WINDOWS_DISPLAYED=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$@"
fi
build=$(readlink -f "$1")
windows=$(readlink -f "$2")
rounds=${3:-15}
here=$(dirname "$(readlink -f "$0")")
work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
export LOCPATH="$work/locale" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 ORVENDA_VIEWER=
unset ORVENDA_MESSAGE_BOXES ORVENDA_MACHINE_DIR WAYLAND_DISPLAY
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$LOCPATH"
localedef -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8" >/dev/null 2>&1 || true
wineboot -i >/dev/null 2>&1
wineserver -w
wineserver -p >/dev/null 2>&1 </dev/null
programs="$work/programs"
mkdir -p "$programs"
cp -r "$windows/stage/generator" "$windows/stage/table_editor" "$windows/stage/roster_editor" \
    "$programs/"
mkdir -p "$programs/table_editor/_Задание"
cp "$programs/generator/_Задание/zadan3.txt" "$programs/table_editor/_Задание/"
wine=$(command -v wine)
yardstick="$windows/bench/win32/yardstick_window.exe"
emblem=$(winepath -w "$programs/generator/IMAGE/VRKA.jpg" 2>/dev/null)
layout() { winepath -w "$here/first_windows/$1.txt" 2>/dev/null; }
"$build/bench/startup_timer" "$rounds" \
    "win32_generator=$work=$wine $yardstick $(layout generator_splash) $emblem" \
    "win32_table=$work=$wine $yardstick $(layout table_editor)" \
    "win32_roster=$work=$wine $yardstick $(layout roster_editor_splash) $emblem" \
    "generator@win32_generator=$programs/generator=$wine Orvenda_5a.exe" \
    "table_editor@win32_table=$programs/table_editor/_Задание=$wine ../Pelvora2006.exe" \
    "roster_editor@win32_roster=$programs/roster_editor=$wine Kestrune.exe"
