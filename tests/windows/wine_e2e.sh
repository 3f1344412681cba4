#!/bin/bash
# The three Windows programs end to end under Wine on a virtual X display, driven with
# xdotool as a user would, with a screenshot of each window:
#   tests/windows/wine_e2e.sh WINDOWS_BUILD_DIR OUTPUT_DIR
# Needs xvfb, xdotool, imagemagick and bc. Each program's start-up (launch to its
# first window shown, Wine's own start included) goes to OUTPUT_DIR/startup.txt. Each program runs from a copy of its program
# folder in a Wine prefix of its own (OUTPUT_DIR/wine, the X11 driver, ru_RU.UTF-8 so the
# ANSI code page is 1251), with the built-in word processor registered as
# "Word.Application"; message boxes are real windows (their screenshots are taken too).
# Positions are the windows' designed ones on the 1024 x 768 screen: client pixels plus
# where each window lies (centred or designed, then moved into the work area if it does not
# fit there) and its classic frame (a sizeable frame adds 4 pixels on each side and a
# 19-pixel caption, a dialog frame 3).
set -euo pipefail
build=$(readlink -f "$1")
out=$(mkdir -p "$2" && readlink -f "$2")
stage="$build/stage"
shots="$out/screenshots"
mkdir -p "$shots"

export WINEPREFIX="$out/wine" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
export LOCPATH="$out/locale" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
export ORVENDA_VIEWER= ORVENDA_WORD_LOG="$out/word.log"
unset ORVENDA_MESSAGE_BOXES ORVENDA_MACHINE_DIR WAYLAND_DISPLAY

if [ ! -f "$LOCPATH/ru_RU.UTF-8/LC_CTYPE" ]; then
    mkdir -p "$LOCPATH"
    localedef -i ru_RU -f UTF-8 "$LOCPATH/ru_RU.UTF-8" || true
fi

# A display of our own.
display=77
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$display"
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1

fail() {
    echo "FAIL: $*" >&2
    shot failure
    exit 1
}
step() { echo "== $*"; }
shot() { import -window root "$shots/$1.png"; }

windows_now() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }

# Seconds from now until a window more than `before` is visible (the program's first),
# appended to startup.txt under `name`.
startup_time() {
    local name=$1 before=$2 start now
    start=$(date +%s.%N)
    for _ in $(seq 1 300); do
        if [ "$(windows_now)" -gt "$before" ]; then
            now=$(date +%s.%N)
            echo "$name $(echo "$now - $start" | bc)" >>"$out/startup.txt"
            return 0
        fi
        sleep 0.05
    done
    echo "$name none" >>"$out/startup.txt"
}

# start_program NAME FOLDER EXE LOG: starts EXE in FOLDER (its output in OUT/LOG.log),
# its process in $program, its start-up time under NAME, and gives it 3 s to settle.
start_program() {
    local before
    before=$(windows_now)
    (cd "$2" && wine "$3" >"$out/$4.log" 2>&1) &
    program=$!
    startup_time "$1" "$before"
    sleep 3
}

# Whether the program started in the background has ended, waited for.
ended() {
    for _ in $(seq 1 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.2
    done
    return 1
}
# Clicks at a screen point (button 1 unless given), then lets the program answer.
# The pointer rests on the spot first: a window just shown takes the pointer's arrival
# before the press.
click() {
    xdotool mousemove "$1" "$2"
    sleep 0.4
    xdotool click "${3:-1}"
    sleep "${4:-0.6}"
}

step "Wine prefix"
wine wineboot -i >/dev/null 2>&1
wine "$stage/word_server/orvenda-word-server.exe" -RegServer >/dev/null 2>&1 ||
    fail "the word server does not register"
wineserver -w

drive_c="$WINEPREFIX/drive_c"
programs="$drive_c/Orvenda"
rm -rf "$programs" "$out/startup.txt"
mkdir -p "$programs"
cp -r "$stage/generator" "$stage/table_editor" "$stage/roster_editor" "$programs/"

# --- The generator: splash, selection, a pick, print gain, close ---
step "generator"
gen="$programs/generator"
start_program Orvenda_5a "$gen" Orvenda_5a.exe generator
shot generator-1-splash
# The splash (client 493 x 442, centred: 265, 163); its continue label at 16, 248.
click $((265 + 16 + 60)) $((163 + 248 + 5)) 1 2
# The selection window: client 707 x 299, centred (158, 234).
sx=158
sy=234
shot generator-2-selection
# Group 2 in the group grid (304, 8; columns of 45 and a line), then the cadet in
# column 1, row 0 of the cadet grid (8, 48; columns of 225, rows of 24).
click $((sx + 304 + 46 + 22)) $((sy + 8 + 16)) 1 1
shot generator-3-group-2
click $((sx + 8 + 226 + 110)) $((sy + 48 + 12)) 1 10
shot generator-4-after-pick
find "$drive_c/Орвенда5-2006" -type f | sort >"$out/generator-documents.txt" || true
[ -s "$out/generator-documents.txt" ] || fail "no documents made"
# The print-gain button (200, 16, 23 x 22); the print-gain window at 204, 108 with a
# sizeable frame: its client at 208, 131. "Лазерные" (panel 8, 8 + 152, 24), "готово"
# (panel + 168, 48).
click $((sx + 211)) $((sy + 27)) 1 1.5
shot generator-5-print-gain
click $((208 + 8 + 152 + 68)) $((131 + 8 + 24 + 12)) 1 1
shot generator-6-laser
click $((208 + 8 + 168 + 37)) $((131 + 8 + 48 + 12)) 1 1.5
shot generator-7-back
# The close button (232, 16, 65 x 25) ends the program.
click $((sx + 264)) $((sy + 28)) 1 2
ended "$program" || fail "the generator does not end"
wine reg query 'HKLM\SOFTWARE\orvenda5\INF' /reg:32 >"$out/generator-registry.txt" 2>&1 || true
grep -qi pecats "$out/generator-registry.txt" || fail "no print gain in the registry"
[ -f "$gen/_Задание/zadan3.txt" ] || fail "no table file"

# --- The table editor: edit, "В память", "Печать", "На выход" ---
step "table editor"
ted="$programs/table_editor"
mkdir -p "$ted/_Задание"
cp "$gen/_Задание/zadan3.txt" "$ted/_Задание/"
start_program Pelvora2006 "$ted/_Задание" ../Pelvora2006.exe table-editor
shot table-editor-1
# The window at 22, 9 with a dialog frame and an inner border of 10: client at 35, 41.
# Cell (1, 1): column 0 is 30 wide, rows 15 high, lines of 1.
cx=$((35 + 31 + 85))
cy=$((41 + 16 + 7))
click "$cx" "$cy"
xdotool type --delay 80 "Object E2E"
xdotool key Return
sleep 0.5
shot table-editor-2-edited
menu_item() {  # the context menu's item n (1 to 3), by the keyboard
    click "$cx" "$cy" 3 1
    shot "table-editor-menu-$1"
    for _ in $(seq 1 "$1"); do xdotool key Down; sleep 0.1; done
    xdotool key Return
    sleep "${2:-1}"
}
menu_item 1    # "В память"
menu_item 2 8  # "Печать"
shot table-editor-3-printed
menu_item 3 2  # "На выход"
ended "$program" || fail "the table editor does not end"
iconv -f cp1251 -t utf-8 "$ted/_Задание/zadan3.txt" 2>/dev/null | grep -q "Object E2E" ||
    fail "the edit did not reach the table file"

# --- The roster editor: splash, names, composition, store, export ---
step "roster editor"
ros="$programs/roster_editor"
start_program Kestrune "$ros" Kestrune.exe roster-editor
shot roster-1-splash
# The splash: client 494 x 442, centred (265, 163); the link at 16, 192.
click $((265 + 16 + 80)) $((163 + 192 + 20)) 1 3
# The group names window at 0, 0 without a frame. Group 1's name: grid at 16, 24, the
# name column after the number column (64 and a line), rows of 24 and a line.
shot roster-2-names
click $((16 + 2 + 65 + 30)) $((24 + 2 + 25 + 12))
xdotool type --delay 60 "E2E"
xdotool key Return
sleep 0.3
sleep 1
# The picture button (160, 24, 257 x 169) stores the names and opens the composition
# window: 536 x 895 without a frame, centred across (244) and, taller than the screen,
# moved down to the work area's top (0; the bare display has no panel).
click $((160 + 128)) $((24 + 84)) 1 2
cx0=244
cy0=0
shot roster-3-composition
# Place 1's surname (grid 24, 56; the number column 150 and a line), typed;
# "Cостав группы готов" (376, 320); "Редактирование  закончено" (368, 152).
click $((cx0 + 24 + 2 + 151 + 60)) $((cy0 + 56 + 2 + 25 + 12))
xdotool type --delay 80 "Ivanov E2E"
xdotool key Return
sleep 0.3
click $((cx0 + 376 + 64)) $((cy0 + 320 + 12)) 1 1
shot roster-4-stored
click $((cx0 + 368 + 76)) $((cy0 + 152 + 12)) 1 2
shot roster-5-back
# "&Финиш" (312, 192) ends the program.
click $((312 + 37)) $((192 + 12)) 1 2
ended "$program" || fail "the roster editor does not end"
[ -f "$ros/text_fam.pas" ] || fail "no export"
# The typed text took the place of the surname shown (group 1's first entry).
iconv -f cp1251 -t utf-8 "$ros/text_fam.pas" | grep -q "^('Ivanov E2E'," ||
    fail "the surname typed is not exported in place of the one shown"

step "all three programs ran end to end; screenshots in $shots"
