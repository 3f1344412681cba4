#!/bin/sh
# Checks the Windows installer as a department's Windows workstation sees it, under Wine
# in a prefix of its own, made afresh (with the locale the Windows build's tests use).
# Two rounds, installed silently (/S, /D=) and removed with the uninstaller the
# installed programs' list names (/S):
#   1. on a machine where "Word.Application" is registered already: the installer lays
#      out every file CPack packed, byte for byte, the uninstaller, a Start-menu shortcut
#      for each program it holds (starting in the working folder c:\Orvenda, which gets
#      the sample table) and leaves the word processor's registration as it is;
#   2. on a machine without a word processor, after the users changed their table: the
#      table stays theirs; installed once more over that installation (which the
#      installer first removes), it holds the same; orvenda-word-server is registered
#      as "Word.Application" and `orvenda-batch check` passes through it in the working
#      folder; each program with a shortcut, started as the shortcut starts it and ended
#      as the end of a session ends it (END_SESSION.exe), exits with code 0 having
#      written what it keeps: the generator its table and settings, the table editor its
#      table, the roster editor its working folder;
# and after each uninstall nothing of the installation is left, in files or registry
# keys, but the working folder with the users' table. The roster editor's folder under
# Program Files and the settings key are made by the installer, open to the users (the
# key's access list is read back; Wine keeps none on files), and go with the
# uninstaller when they hold nothing of the users'.
#
#   installer-test.sh INSTALLER.exe SHORTCUTS.txt END_SESSION.exe WORK_DIR
#
# SHORTCUTS.txt is the build's list of the shortcuts (name|program|working subfolder);
# the files CPack packed are read from its staging folder beside the installer.
set -eu

installer=$(readlink -f "$1")
shortcuts=$(readlink -f "$2")
end_session=$(readlink -f "$3")
work=$(mkdir -p "$4" && readlink -f "$4")
here=$(dirname "$(readlink -f "$0")")
staged="$(dirname "$installer")/_CPack_Packages/win64/NSIS/$(basename "$installer" .exe)"

export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all LOCPATH="$work/locale"
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
# No menu entries of the host for the shortcuts, no .NET or Gecko installs.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
unset DISPLAY WAYLAND_DISPLAY

drive_c="$WINEPREFIX/drive_c"
install='C:\Program Files\Orvenda'
installed="$drive_c/Program Files/Orvenda"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Orvenda"
table="$drive_c/Orvenda/_Задание/zadan3.txt"
word_key='HKLM\Software\Classes\Word.Application'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvenda'
# The word processor's own class id, standing for an installed Word.
word_class='{000209FF-0000-0000-C000-000000000046}'

fail() {
    echo "installer test: FAILED: $*" >&2
    exit 1
}
step() { echo "installer test: $(date +%T) $*"; }

trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
trap 'exit 1' INT TERM HUP

[ -f "$installer" ] || fail "no installer $installer"
[ -d "$staged" ] || fail "no staging folder $staged (make the installer with cpack)"

# Runs a Windows program and waits until every process it started has ended, so the
# prefix's registry is on disk (the uninstaller goes on in a copy of itself).
run() {
    timeout 300 wine "$@" < /dev/null || return $?
    timeout 120 wineserver -w || fail "Wine did not settle after $*"
}

# The registry value REG_SZ of KEY (the default one without VALUE), empty when missing.
# (reg writes in the console's code page: the lines are read as bytes.)
reg_value() {
    if [ $# -eq 1 ]; then set -- "$1" /ve; else set -- "$1" /v "$2"; fi
    wine reg query "$@" 2>/dev/null < /dev/null | LC_ALL=C tr -d '\r' |
        LC_ALL=C sed -n 's/.*REG_SZ *//p'
}

# What a machine holds: its files (without the copy of itself the uninstaller leaves in
# the temporary folder until the next start, as NSIS uninstallers do) and its registry
# keys.
snapshot() {
    (cd "$drive_c" && find . ! -path './users/*/Temp/~nsu*' | LC_ALL=C sort) > "$1.files"
    sed -n 's/^\(\[.*\]\) [0-9]*$/\1/p' "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" |
        LC_ALL=C sort > "$1.keys"
}

hex() { od -An -v -tx1 | tr -d ' \n'; }
# True when FILE holds TEXT in UTF-16 or as bytes (a shortcut keeps its working folder in
# UTF-16, its target in the ANSI code page).
holds() {
    wide=$(printf '%s' "$2" | iconv -f UTF-8 -t UTF-16LE | hex)
    narrow=$(printf '%s' "$2" | hex)
    case $(hex < "$1") in *"$wide"* | *"$narrow"*) ;; *) return 1 ;; esac
}

# True when CPack packed PROGRAM (a path with backslashes under the installation).
packed() { [ -f "$staged/$(printf '%s' "$1" | tr '\\' /)" ]; }

check_installed() {
    (cd "$staged" && find . && echo ./Uninstall.exe) | LC_ALL=C sort > "$work/expected"
    (cd "$installed" && find .) | LC_ALL=C sort > "$work/actual"
    diff "$work/expected" "$work/actual" || fail "the installation folder differs"
    (cd "$staged" && find . -type f) | while IFS= read -r file; do
        cmp -s "$staged/$file" "$installed/$file" || fail "$file differs from the packed one"
    done
    [ "$(reg_value "$uninstall_key" UninstallString)" = "\"$install\\Uninstall.exe\"" ] ||
        fail "no uninstaller in the installed programs' list"

    [ -f "$menu/Удалить Orvenda.lnk" ] || fail "no uninstaller shortcut (Удалить Orvenda)"
    while IFS='|' read -r name program subfolder; do
        link="$menu/$name.lnk"
        if packed "$program"; then
            [ -f "$link" ] || fail "no shortcut $name"
            holds "$link" "$install\\$program" || fail "shortcut $name does not start $program"
            folder='C:\Orvenda'
            [ "$subfolder" = . ] || folder="$folder\\$subfolder"
            holds "$link" "$folder" || fail "shortcut $name does not start in $folder"
        else
            [ ! -e "$link" ] || fail "shortcut $name for $program, which is not installed"
        fi
    done < "$shortcuts"
}

# uninstall: removes the installation with the command the installed programs' list
# names, and checks that the machine holds what it held before ($1.files, $1.keys)
# and the working folder with the table.
uninstall() {
    uninstaller=$(reg_value "$uninstall_key" UninstallString | tr -d '"')
    [ -n "$uninstaller" ] || fail "no uninstaller in the installed programs' list"
    run "$uninstaller" /S || fail "the uninstaller ended with $?"
    snapshot "$work/after"
    printf '%s\n' ./Orvenda ./Orvenda/_Задание ./Orvenda/_Задание/zadan3.txt |
        cat - "$1.files" | LC_ALL=C sort -u > "$work/kept.files"
    diff "$work/kept.files" "$work/after.files" || fail "files left or lost by the uninstaller"
    diff "$1.keys" "$work/after.keys" || fail "registry keys left or lost by the uninstaller"
    ! grep -qi 'orvenda-word-server' "$WINEPREFIX/system.reg" ||
        fail "the word server's registration is left"
}

step "a fresh Wine prefix"
sh "$here/../../cmake/wine-prefix.sh" setup "$WINEPREFIX" "$LOCPATH" > /dev/null
# That server stays for a test run; this test waits for Wine to settle after each step.
wineserver -k

step "1: install where a word processor is registered"
run reg add "$word_key\\CLSID" /ve /d "$word_class" /f > /dev/null
snapshot "$work/word"
run "$installer" /S "/D=$install" || fail "the installer ended with $?"
check_installed
cmp -s "$table" "$staged/generator/_Задание/zadan3.txt" || fail "no sample table in $table"
[ "$(reg_value "$word_key\\CLSID")" = "$word_class" ] || fail "the word processor was replaced"
! grep -qi 'orvenda-word-server' "$WINEPREFIX/system.reg" ||
    fail "the word server registered itself over a word processor"
step "1: uninstall"
uninstall "$work/word"
[ "$(reg_value "$word_key\\CLSID")" = "$word_class" ] || fail "the word processor was removed"

step "2: install where no word processor is registered, over the users' table"
run reg delete "$word_key" /f > /dev/null
printf 'X' | dd of="$table" bs=1 seek=1 conv=notrunc 2>/dev/null
cp "$table" "$work/users-table"
snapshot "$work/bare"
run "$installer" /S "/D=$install" || fail "the installer ended with $?"
cmp -s "$table" "$work/users-table" || fail "the installer replaced the users' table"
step "2: install again over the installation"
run "$installer" /S "/D=$install" || fail "the second installer ended with $?"
check_installed
class=$(reg_value "$word_key\\CLSID")
server=$(reg_value "HKLM\\Software\\Classes\\CLSID\\$class\\LocalServer32")
[ "$server" = "\"$install\\word_server\\orvenda-word-server.exe\"" ] ||
    fail "\"Word.Application\" is not the installed word server (class $class: $server)"
if [ -f "$staged/generator/orvenda-batch.exe" ]; then
    step "2: orvenda-batch check in the working folder"
    (cd "$drive_c/Orvenda" && run "$install\\generator\\orvenda-batch.exe" check) ||
        fail "orvenda-batch check"
fi
settings='HKLM\Software\orvenda5'
roster_folder="$drive_c/Program Files/Microsoft Office/kelvo4"
old=978307200 # 2001-01-01: older than any write a run makes
if packed 'setup\orvenda-setup.exe'; then
    step "2: the roster folder and the settings key, open to the users"
    [ -d "$roster_folder" ] || fail "the installer made no roster folder"
    [ -z "$(ls -A "$roster_folder")" ] || fail "the roster folder is not empty"
    # Wine keeps a key's access list only while its server runs: one server for an
    # install and the look at what it wrote.
    wineserver -p
    timeout 300 wine "$installer" /S "/D=$install" < /dev/null || fail "the installer ended with $?"
    timeout 60 wine "$install\setup\orvenda-setup.exe" -show < /dev/null > "$work/rights" 2>&1 ||
        fail "orvenda-setup -show ended with $?"
    wineserver -k
    timeout 120 wineserver -w || true
    tr -d '\r' < "$work/rights" > "$work/rights.txt"
    # Full access for BUILTIN\Users (BU) on the key, inherited by its subkeys. Wine keeps
    # no access lists on files (it shows one made up), so only a real Windows shows the
    # folder's.
    grep -q '^key: .*(A;CI;KA;;;BU)' "$work/rights.txt" ||
        { cat "$work/rights.txt" >&2; fail "the settings key does not let the users write"; }
fi
while IFS='|' read -r name program subfolder; do
    packed "$program" || continue
    step "2: $name, started and ended with the session"
    touch -d @$old "$table"
    folder="$drive_c/Orvenda"
    [ "$subfolder" = . ] || folder="$folder/$subfolder"
    (cd "$folder" && run "$end_session" "$install\\$program" < /dev/null) ||
        fail "$name ended with $?"
    case $program in
    *\\Orvenda_5a.exe)
        [ "$(stat -c %Y "$table")" -gt $old ] || fail "the generator did not write its table"
        wine reg query "$settings\\INF" /reg:32 < /dev/null 2>/dev/null | LC_ALL=C tr -d '\r' |
            grep -q 'pecats *REG_BINARY *000000000000F03F' || fail "no print gain in $settings"
        ;;
    *\\Pelvora2006.exe)
        [ "$(stat -c %Y "$table")" -gt $old ] || fail "the table editor did not write its table"
        ;;
    *\\Kestrune.exe)
        [ -d "$roster_folder" ] || fail "the roster editor made no working folder"
        ;;
    esac
    cmp -s "$table" "$work/users-table" || fail "$name changed the users' table"
done < "$shortcuts"
# What the runs wrote is the users': gone, the machine is as before for the uninstaller.
run reg delete "$settings" /reg:32 /f > /dev/null 2>&1 || true
rm -rf "$drive_c/Program Files/Microsoft Office"

step "2: uninstall"
uninstall "$work/bare"
[ -z "$(reg_value "$word_key\\CLSID")" ] || fail "\"Word.Application\" is left"

step "passed"
