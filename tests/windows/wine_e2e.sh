#!/bin/bash
# The three Windows programs end to end under Wine on a virtual X display, driven with
# xdotool as a user would, with a screenshot of each window:
#   tests/windows/wine_e2e.sh WINDOWS_BUILD_DIR OUTPUT_DIR
# Needs xvfb, xdotool and imagemagick. Each program runs from a copy of its program
# folder in a Wine prefix of its own (OUTPUT_DIR/wine, the X11 driver, ru_RU.UTF-8 so the
# ANSI code page is 1251), with the built-in word processor registered as
# "Word.Application"; message boxes are real windows (their screenshots are taken too).
# Positions are the windows' designed ones (client pixels) plus the classic frame.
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

# The window of `pid` whose title matches (or any of its windows), waited for.
window_of() {
    local name=$1 id=""
    for _ in $(seq 1 150); do
        id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | tail -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}
# The visible window that appeared since `before` (a list of ids), waited for.
new_window() {
    local before=$1 id
    for _ in $(seq 1 150); do
        for id in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
            case " $before " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
        done
        sleep 0.2
    done
    return 1
}
visible_windows() { xdotool search --onlyvisible --name '.*' 2>/dev/null | tr '\n' ' '; }
gone() {
    local id=$1
    for _ in $(seq 1 150); do
        xdotool getwindowname "$id" >/dev/null 2>&1 || return 0
        xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.2
    done
    return 1
}
# Whether the program started in the background has ended, waited for.
ended() {
    for _ in $(seq 1 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.2
    done
    return 1
}
# Clicks at a client point of a window with `frame_x`, `frame_y` the client's offset.
click_at() {
    local id=$1 x=$2 y=$3 button=${4:-1}
    xdotool mousemove --window "$id" "$x" "$y" click "$button"
    sleep 0.4
}

step "Wine prefix"
wine wineboot -i >/dev/null 2>&1
wine "$stage/word_server/orvenda-word-server.exe" -RegServer >/dev/null 2>&1 ||
    fail "the word server does not register"
wineserver -w

drive_c="$WINEPREFIX/drive_c"
programs="$drive_c/Orvenda"
rm -rf "$programs"
mkdir -p "$programs"
cp -r "$stage/generator" "$stage/table_editor" "$stage/roster_editor" "$programs/"

# --- The generator: splash, selection, a pick, print gain, close ---
step "generator"
gen="$programs/generator"
(cd "$gen" && wine Orvenda_5a.exe >"$out/generator.log" 2>&1) &
program=$!
before=""
splash=$(new_window "$before") || fail "no splash"
sleep 1
shot generator-1-splash
# The continue label (16, 248) of the borderless splash.
click_at "$splash" 40 254
selection=$(window_of "ВЫВОР  ГРУППЫ  И ФАМИЛИИ ДЛЯ ЗАДАНИЯ") || fail "no selection window"
sleep 1
shot generator-2-selection
# Group 2 in the group grid (304, 8; columns of 45 and a line), then the cadet in
# column 1, row 0 of the cadet grid (8, 48; columns of 225, rows of 24).
click_at "$selection" $((304 + 46 + 22)) 24
sleep 0.5
shot generator-3-group-2
click_at "$selection" $((8 + 226 + 110)) $((48 + 12))
# The documents are made through COM; the selection window shows again.
sleep 8
selection=$(window_of "ВЫВОР  ГРУППЫ  И ФАМИЛИИ ДЛЯ ЗАДАНИЯ") || fail "no selection window after the pick"
shot generator-4-after-pick
find "$drive_c/Орвенда5-2006" -type f | sort >"$out/generator-documents.txt" || true
[ -s "$out/generator-documents.txt" ] || fail "no documents made"
# The print-gain button (200, 16, 23 x 22), then "Лазерные" (panel 8, 8 + 152, 24) and
# "готово" (panel + 168, 48) in the print-gain window's client area (frame 4, caption 19).
click_at "$selection" 211 27
gain=$(window_of "Настройка  усиления печати") || fail "no print-gain window"
sleep 0.5
shot generator-5-print-gain
click_at "$gain" $((4 + 8 + 152 + 68)) $((23 + 8 + 24 + 12))
shot generator-6-laser
click_at "$gain" $((4 + 8 + 168 + 37)) $((23 + 8 + 48 + 12))
selection=$(window_of "ВЫВОР  ГРУППЫ  И ФАМИЛИИ ДЛЯ ЗАДАНИЯ") || fail "no selection window after print gain"
# The close button (232, 16, 65 x 25) ends the program.
click_at "$selection" 264 28
ended "$program" || fail "the generator does not end"
wine reg query 'HKLM\SOFTWARE\orvenda5\INF' /reg:32 >"$out/generator-registry.txt" 2>&1 || true
grep -qi pecats "$out/generator-registry.txt" || fail "no print gain in the registry"
[ -f "$gen/_Задание/zadan3.txt" ] || fail "no table file"

# --- The table editor: edit, "В память", "Печать", "На выход" ---
step "table editor"
ted="$programs/table_editor"
mkdir -p "$ted/_Задание"
cp "$gen/_Задание/zadan3.txt" "$ted/_Задание/"
(cd "$ted/_Задание" && wine ../Pelvora2006.exe >"$out/table-editor.log" 2>&1) &
program=$!
editor=$(window_of "Настройка задания 2006 года") || fail "no table editor window"
sleep 1
shot table-editor-1
# Cell (1, 1): client origin at the dialog frame (3, 3 + 19) plus the inner border 10;
# column 0 is 30 wide, rows 15 high, lines of 1.
cx=$((3 + 10 + 31 + 85))
cy=$((22 + 10 + 16 + 7))
click_at "$editor" "$cx" "$cy"
xdotool type --delay 50 "Объект E2E"
xdotool key Return
sleep 0.3
shot table-editor-2-edited
menu_item() {  # the context menu's item n (1 to 3) by the keyboard
    click_at "$editor" "$cx" "$cy" 3
    sleep 0.3
    shot "table-editor-menu-$1"
    for _ in $(seq 1 "$1"); do xdotool key Down; done
    xdotool key Return
    sleep 0.5
}
menu_item 1  # "В память"
menu_item 2  # "Печать"
sleep 6
shot table-editor-3-printed
menu_item 3  # "На выход"
ended "$program" || fail "the table editor does not end"
iconv -f cp1251 -t utf-8 "$ted/_Задание/zadan3.txt" 2>/dev/null | grep -q "Объект E2E" ||
    fail "the edit did not reach the table file"

# --- The roster editor: splash, names, composition, store, export ---
step "roster editor"
ros="$programs/roster_editor"
(cd "$ros" && wine Kestrune.exe >"$out/roster-editor.log" 2>&1) &
program=$!
splash=$(new_window "") || fail "no roster splash"
sleep 1
shot roster-1-splash
click_at "$splash" 60 205
names=$(window_of "Названия  групп") || fail "no group names window"
sleep 0.5
shot roster-2-names
# Group 1's name (grid 16, 24; the name column after the number column).
click_at "$names" $((16 + 2 + 64 + 30)) $((24 + 2 + 25 + 12))
xdotool type --delay 50 "E2E"
xdotool key Return
# The picture button stores the names and opens the composition window.
click_at "$names" $((160 + 128)) $((24 + 84))
composition=$(window_of "Состав групп") || fail "no composition window"
sleep 0.5
shot roster-3-composition
# Place 1's surname, typed; "Cостав группы готов" (376, 320); "Редактирование  закончено".
click_at "$composition" $((24 + 2 + 150 + 60)) $((56 + 2 + 25 + 12))
xdotool type --delay 50 "Иванов E2E"
xdotool key Return
click_at "$composition" $((376 + 64)) $((320 + 12))
shot roster-4-stored
click_at "$composition" $((368 + 76)) $((152 + 12))
names=$(window_of "Названия  групп") || fail "no group names window after the export"
shot roster-5-back
click_at "$names" $((312 + 37)) $((192 + 12))
ended "$program" || fail "the roster editor does not end"
[ -f "$ros/text_fam.pas" ] || fail "no export"
iconv -f cp1251 -t utf-8 "$ros/text_fam.pas" | grep -q "Иванов E2E" || fail "the surname is not exported"

step "all three programs ran end to end; screenshots in $shots"
