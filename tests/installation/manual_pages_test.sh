#!/bin/sh
# The manual pages as man(1) shows them: every English page has its Russian one, which
# renders without a complaint from man or groff under ru_RU.UTF-8 and reads in Russian.
#   manual_pages_test.sh PAGES_DIR LOCALES_DIR
set -eu
pages=$1
export LOCPATH=$2 LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING=
status=0
for english in "$pages"/*.1.gz; do
    name=$(basename "$english" .1.gz)
    russian="$pages/ru/$name.1.gz"
    if [ ! -f "$russian" ]; then
        echo "$name: no Russian manual page" >&2
        status=1
        continue
    fi
    shown=$(man -l "$russian" 2>"$pages/ru/$name.errors")
    if [ -s "$pages/ru/$name.errors" ]; then
        echo "$name: man -l complains:" >&2
        cat "$pages/ru/$name.errors" >&2
        status=1
    fi
    for heading in НАЗВАНИЕ СИНТАКСИС ОПИСАНИЕ ФАЙЛЫ "СМ. ТАКЖЕ"; do
        if ! printf '%s\n' "$shown" | grep -q "^$heading"; then
            echo "$name: the Russian page has no heading $heading" >&2
            status=1
        fi
    done
    if ! printf '%s\n' "$shown" | grep -q "^ *$name - "; then
        echo "$name: the Russian page does not name $name" >&2
        status=1
    fi
done
exit $status
