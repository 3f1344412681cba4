#!/bin/sh
# wine-run.sh PROGRAM ARGS...: runs a Windows test program under Wine, in the test
# prefix. A case named in ORVENDA_WINE_AS_USER (","-separated, matched against the
# --gtest_filter it is given) runs as a standard user instead: the unprivileged user
# "nobody", in a prefix of its own (ORVENDA_WINE_USER_PREFIX) and with its own folder
# for workspaces (ORVENDA_WINE_USER_TEMP), so POSIX rights stand for Windows ones and a
# folder or file refused to that user is refused. Run by an unprivileged user already,
# every case runs in the test prefix as that user.
set -eu
case=""
for arg in "$@"; do
    case $arg in --gtest_filter=*) case=${arg#--gtest_filter=} ;; esac
done
if [ -n "$case" ] && [ "$(id -u)" = 0 ]; then
    case ",${ORVENDA_WINE_AS_USER:-}," in
    *",$case,"*)
        exec setpriv --reuid=65534 --regid=65534 --clear-groups \
            env HOME="$ORVENDA_WINE_USER_PREFIX" WINEPREFIX="$ORVENDA_WINE_USER_PREFIX/prefix" \
            ORVENDA_TEST_TEMP="Z:$ORVENDA_WINE_USER_TEMP" wine "$@"
        ;;
    esac
fi
exec wine "$@"
