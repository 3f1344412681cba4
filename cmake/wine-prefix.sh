#!/bin/sh
# The Wine prefix the Windows build's tests run in, made afresh by the test run:
#   wine-prefix.sh setup PREFIX LOCALE_DIR   generates ru_RU.UTF-8 into LOCALE_DIR (so
#                                            the ANSI code page is 1251), creates PREFIX
#                                            with Wine's null display driver (windows are
#                                            made, laid out and drawn in memory, with no
#                                            display, as Qt's offscreen platform does) and
#                                            leaves one wineserver running for it;
#   wine-prefix.sh cleanup PREFIX            ends that wineserver;
#   wine-prefix.sh user-setup FOLDER LOCALE_DIR
#                                            the same, as the unprivileged user "nobody",
#                                            for a prefix FOLDER/prefix that user owns
#                                            (cases that need a standard user's rights,
#                                            see cmake/wine-run.sh);
#   wine-prefix.sh user-cleanup FOLDER       ends that user's wineserver.
# The caller sets the Wine environment (see cmake/OrvendaWine.cmake).
set -eu
action=$1
case $action in
user-setup)
    if [ "$(id -u)" != 0 ]; then
        exit 0  # already a standard user: the cases run in the test prefix
    fi
    rm -rf "$2"
    mkdir -p "$2" "$2-temp"
    chown 65534:65534 "$2"
    chmod 1777 "$2-temp"
    exec setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$2" \
        sh "$0" setup "$2/prefix" "$3"
    ;;
user-cleanup)
    if [ "$(id -u)" = 0 ] && [ -d "$2/prefix" ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$2" \
            WINEPREFIX="$2/prefix" wineserver -k >/dev/null 2>&1 || true
    fi
    exit 0
    ;;
esac
export WINEPREFIX=$2
case $action in
setup)
    locales=$3
    if [ ! -f "$locales/ru_RU.UTF-8/LC_CTYPE" ]; then
        mkdir -p "$locales"
        localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" || [ -f "$locales/ru_RU.UTF-8/LC_CTYPE" ]
    fi
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # Persistent: every test then starts in milliseconds against a running server.
    wineserver -p </dev/null >/dev/null 2>&1
    # The first program started in the new prefix makes Wine initialise it (wineboot
    # --init) and waits for that. No second `wineboot -i` after it: that starts a second
    # service manager beside the first, and COM's RpcSs service (the running object
    # table, local servers) then never comes up: the first COM call of a test hangs.
    # The service processes started now stay for the whole run and keep the standard
    # handles they were started with: /dev/null, never the test run's output pipes,
    # which would then never close.
    wine cmd /c exit </dev/null >/dev/null 2>&1
    # Windows on the null display driver. The desktop process the initialisation started
    # has none: a fresh server (once the old one is gone) starts the desktop and the
    # services again, with it.
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f </dev/null >/dev/null 2>&1
    # With a display driver the console host keeps its settings in HKCU\Console from the
    # first console it opens: the key is there from the start, not made by a test's step.
    wine reg add 'HKCU\Console' /f </dev/null >/dev/null 2>&1
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1
    # COM's service, started once here, in the same way (the restart may have started it).
    if ! wine net start RpcSs </dev/null >/dev/null 2>&1; then
        wine sc query RpcSs </dev/null 2>/dev/null | grep -q RUNNING
    fi
    if [ ! -d "$WINEPREFIX/drive_c/windows/system32" ]; then
        echo "wine-prefix.sh: no prefix made in $WINEPREFIX" >&2
        exit 1
    fi
    ;;
cleanup)
    wineserver -k >/dev/null 2>&1 || true
    ;;
esac
