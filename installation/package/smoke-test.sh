#!/bin/sh
# Checks the Debian package as a department's workstation sees it:
#   - lintian reports nothing on it, pedantic tags included (what the package means to do
#     is overridden with its reason), its desktop entries and AppStream metadata validate;
#   - `apt-get install ./orvenda_….deb` installs it; the department's files under
#     /etc/orvenda are configuration files, which installing the package again keeps as
#     the department edited them;
#   - an ordinary user, for whom the program folders under /usr are read-only, starts
#     each program with its menu entry's command: the launcher makes the user's machine
#     folder, the program starts offscreen and, told to end by SIGTERM (the end of a
#     session), ends cleanly, writing what it keeps; `orvenda-batch check` passes;
#   - on a virtual display, each menu entry's program shows a window of the class its
#     StartupWMClass names, so a dock matches the window to its launcher;
#   - `apt-get purge` leaves nothing of the package behind, and the user's runs wrote
#     nothing outside the user's folders;
#   - an upgrade from the first package, which kept the data in folders beside the
#     programs, leaves the system as a new install, the links in place of those folders,
#     but for the files the department edited there, kept as edited configuration files;
#     `orvenda-batch check` passes after it.
#
#   smoke-test.sh PACKAGE.deb        (as root: it installs, adds a user and purges)
set -eu

deb=$(readlink -f "$1")
package=$(dpkg-deb --field "$deb" Package)
user=orvenda-smoke
here=$(mktemp -d /tmp/orvenda-package-test.XXXXXX)
home="$here/home"
machine="$home/.local/share/orvenda/machine"
installed_by_us=
user_added=
pid=
xvfb=

fail() {
    echo "package test: FAILED: $*" >&2
    exit 1
}
step() { echo "package test: $*"; }

cleanup() {
    [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
    [ -z "$xvfb" ] || kill -TERM "$xvfb" 2>/dev/null || true
    if [ -n "$installed_by_us" ] && dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
            grep -q 'ok installed'; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 \
            "$package" > /dev/null 2>&1 || true
    fi
    [ -z "$user_added" ] || userdel "$user" 2>/dev/null || true
    rm -rf "$here"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

[ "$(id -u)" -eq 0 ] || fail "must run as root (it installs the package)"
# One run at a time on a machine: they share the package and the user.
mkdir -p /run/lock
exec 9> /run/lock/orvenda-package-test.lock
flock -w 900 9 || fail "another package test holds /run/lock/orvenda-package-test.lock"
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    fail "$package is installed on this machine already; purge it first"
fi

# --- The distribution's checks ---
step "lintian"
lintian --pedantic --fail-on error,warning,pedantic "$deb" || fail "lintian reports tags"
mkdir "$here/tree"
dpkg-deb -x "$deb" "$here/tree"
step "desktop-file-validate, appstreamcli validate"
for entry in "$here"/tree/usr/share/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "desktop entry $(basename "$entry")"
done
for metainfo in "$here"/tree/usr/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net "$metainfo" || fail "AppStream $(basename "$metainfo")"
done
for launcher in "$here"/tree/usr/bin/*; do
    name=$(basename "$launcher")
    [ -s "$here/tree/usr/share/man/man1/$name.1.gz" ] || fail "no manual page for $name"
done

# What the package holds, and which of its paths (shared folders) existed before it.
dpkg-deb --fsys-tarfile "$deb" | tar -t --quoting-style=literal |
    sed 's|^\./|/|; s|/$||' | grep -v '^/\{0,1\}$' > "$here/paths"
while IFS= read -r path; do
    [ ! -e "$path" ] || echo "$path"
done < "$here/paths" > "$here/existing"

# --- Install ---
step "apt-get install $deb"
installed_by_us=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "$deb" > "$here/apt.log" 2>&1 ||
    { cat "$here/apt.log" >&2; fail "apt-get install"; }

step "an edited configuration file stays over a new install"
splash=/etc/orvenda/generator/splash.ini
[ -f "$splash" ] || fail "no $splash"
[ "$(readlink -f /usr/lib/orvenda/generator/splash.ini)" = "$splash" ] ||
    fail "the generator's splash.ini is not $splash"
printf '; edited by the department\n' >> "$splash"
edited=$(sha256sum < "$splash")
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "$deb" > "$here/apt.log" 2>&1 ||
    { cat "$here/apt.log" >&2; fail "apt-get install --reinstall"; }
[ "$(sha256sum < "$splash")" = "$edited" ] || fail "installing again replaced the edited $splash"

# --- Runs as an ordinary user ---
userdel "$user" 2>/dev/null || true  # left by a run that was killed
user_added=yes
useradd --system --user-group --no-create-home --home-dir "$home" --shell /usr/sbin/nologin \
    "$user"
mkdir -m 700 "$home" "$here/runtime"
chown "$user:$user" "$home" "$here/runtime"
chmod 755 "$here"
uid=$(id -u "$user")
gid=$(id -g "$user")

# Runs a command in place of the calling (sub)shell as the user, with a plain desktop
# session's environment and the switches of a headless run.
exec_as_user() {
    exec setpriv --reuid="$uid" --regid="$gid" --clear-groups \
        env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$here/runtime" \
        QT_QPA_PLATFORM=offscreen ORVENDA_MESSAGE_BOXES=stderr ORVENDA_VIEWER= "$@"
}
as_user() { (exec_as_user "$@"); }

for folder in /usr/lib/orvenda/generator /usr/lib/orvenda/generator/_Задание \
        /usr/lib/orvenda/table_editor /usr/lib/orvenda/roster_editor; do
    [ -d "$folder" ] || fail "$folder is not installed"
    ! as_user touch "$folder/.written" 2>/dev/null || fail "$folder is writable"
done

# True when process $1 has a handler for SIGTERM (bit 15 of SigCgt).
handles_term() {
    caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$caught" ] && [ $((0x${caught#"${caught%????}"} & 0x4000)) -ne 0 ]
}

# True while process $1 runs (a process that has ended but is not waited for is a zombie).
running() {
    [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

# run ENTRY PROGRAM: starts the command of the menu entry ENTRY.desktop as the user,
# waits until the program the launcher starts is up (it then handles SIGTERM), ends it
# with SIGTERM and expects exit code 0.
run() {
    launcher=$1
    program=$2
    entry="/usr/share/applications/$launcher.desktop"
    command=$(sed -n 's/^Exec=//p' "$entry")
    [ -n "$command" ] || fail "no command in $entry"
    # The subshell becomes the program by exec, so $! is the program's own process.
    # shellcheck disable=SC2086 # the entry's command line, split into words
    (exec_as_user $command < /dev/null > "$here/$launcher.out" 2>&1) &
    pid=$!
    tries=0
    until [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ] && handles_term "$pid"; do
        kill -0 "$pid" 2>/dev/null || break  # ended early: its code tells below
        tries=$((tries + 1))
        [ "$tries" -le 600 ] || { cat "$here/$launcher.out" >&2; fail "$launcher did not start"; }
        sleep 0.1
    done
    kill -TERM "$pid" 2>/dev/null || true
    tries=0
    while running "$pid"; do
        tries=$((tries + 1))
        [ "$tries" -le 300 ] || { cat "$here/$launcher.out" >&2; fail "$launcher did not end"; }
        sleep 0.1
    done
    code=0
    wait "$pid" || code=$?
    pid=
    [ "$code" -eq 0 ] || { cat "$here/$launcher.out" >&2; fail "$launcher ended with $code"; }
}

# The file's modification time, or 0 when it is missing.
mtime() { stat -c %Y "$1" 2>/dev/null || echo 0; }

work="$machine/drive_c/Orvenda"
table="$work/_Задание/zadan3.txt"
hive="$machine/HKLM.reg"
old=978307200  # 2001-01-01: older than any write a run makes

step "orvenda-generator makes the machine folder"
run orvenda-generator /usr/lib/orvenda/generator/Orvenda_5a
[ -d "$work" ] || fail "the launcher made no working folder $work"
[ "$(stat -c %s "$table" 2>/dev/null)" = 9090 ] || fail "no sample table in $table"
cmp -s "$table" "/usr/lib/orvenda/generator/_Задание/zadan3.txt" || fail "the table changed"

step "orvenda-generator writes its table and settings"
touch -d @$old "$table"
rm -f "$hive"
run orvenda-generator /usr/lib/orvenda/generator/Orvenda_5a
[ "$(mtime "$table")" -gt $old ] || fail "the generator did not write its table"
grep -q '"pecats"=hex:00,00,00,00,00,00,f0,3f' "$hive" || fail "no print gain in $hive"
grep -q '"zadan"=dword:00000002' "$hive" || fail "no \"zadan\" in $hive"

step "orvenda-table-editor writes its table"
touch -d @$old "$table"
run orvenda-table-editor /usr/lib/orvenda/table_editor/Pelvora2006
[ "$(mtime "$table")" -gt $old ] || fail "the table editor did not write its table"
cmp -s "$table" "/usr/lib/orvenda/generator/_Задание/zadan3.txt" || fail "the table changed"

step "orvenda-roster-editor makes its working folder"
run orvenda-roster-editor /usr/lib/orvenda/roster_editor/Kestrune
[ -d "$machine/drive_c/Program Files/Microsoft Office/kelvo4" ] ||
    fail "the roster editor made no working folder"

step "each menu entry names its program's window class"
# A private display: the first number no server holds.
number=2400
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
done
Xvfb ":$number" -screen 0 1366x768x24 -nolisten tcp -ac > "$here/xvfb.log" 2>&1 &
xvfb=$!
tries=0
until [ -e "/tmp/.X11-unix/X$number" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { cat "$here/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.1
done
for entry in "$here"/tree/usr/share/applications/*.desktop; do
    name=$(basename "$entry" .desktop)
    class=$(sed -n 's/^StartupWMClass=//p' "$entry")
    [ -n "$class" ] || fail "$name.desktop names no StartupWMClass"
    command=$(sed -n 's/^Exec=//p' "$entry")
    # shellcheck disable=SC2086 # the entry's command line, split into words
    (exec_as_user QT_QPA_PLATFORM=xcb DISPLAY=":$number" $command < /dev/null \
        > "$here/$name.x11.out" 2>&1) &
    pid=$!
    DISPLAY=":$number" timeout 60 xdotool search --sync --class "^$class\$" > /dev/null ||
        { cat "$here/$name.x11.out" >&2; fail "$name shows no window of class $class"; }
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" || true
    pid=
done
kill -TERM "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
xvfb=

step "orvenda-batch check"
as_user orvenda-batch check > "$here/batch.out" 2>&1 ||
    { cat "$here/batch.out" >&2; fail "orvenda-batch check"; }

# --- Purge ---
# Purges the package and expects nothing of it left.
purge() {
    step "apt-get purge $package"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 "$package" \
        > "$here/apt.log" 2>&1 || { cat "$here/apt.log" >&2; fail "apt-get purge"; }
    installed_by_us=
    left=$(while IFS= read -r path; do
        [ ! -e "$path" ] || grep -qxF "$path" "$here/existing" || echo "$path"
    done < "$here/paths")
    [ -z "$left" ] || fail "left after purge: $left"
    for folder in /usr/lib/orvenda /usr/share/orvenda /usr/share/doc/"$package" /etc/orvenda \
            /var/lib/orvenda; do
        [ ! -e "$folder" ] || fail "left after purge: $folder"
    done
}
purge
# The user can write only where everyone may; nothing of the runs may lie there.
stray=$(find /tmp /var/tmp /dev/shm -xdev -user "$user" ! -path "$here/*" 2>/dev/null | head)
[ -z "$stray" ] || fail "the programs wrote outside the user's folders: $stray"

# --- Upgrade from the first package ---
# The first package (the changelog's oldest entry) kept the data in the program folders:
# _Задание and IMAGE were folders there and the splash texts files, none of them
# configuration files. This package laid out so stands in for it: each of its links
# into /usr/share/orvenda and /etc/orvenda replaced by what it names, without the
# configuration files and the maintainer scripts, under the first package's version.
step "the package laid out as the first one was"
first=$(zcat "$here/tree/usr/share/doc/$package/changelog.Debian.gz" |
    sed -n 's/^[^ ]* (\([^)]*\)).*/\1/p' | tail -n 1)
dpkg --compare-versions "$first" lt "$(dpkg-deb --field "$deb" Version)" ||
    fail "the changelog names no version before this package's"
old="$here/old"
dpkg-deb -R "$deb" "$old"
rm -f "$old/DEBIAN/conffiles" "$old/DEBIAN/preinst" "$old/DEBIAN/postinst" \
    "$old/DEBIAN/postrm"
sed -i "s/^Version: .*/Version: $first/" "$old/DEBIAN/control"
find "$old/usr/share/orvenda" -type l | while IFS= read -r link; do
    target=$(readlink "$link")
    case $target in /etc/orvenda/*) rm "$link" && mv "$old$target" "$link" ;; esac
done
find "$old/usr/lib/orvenda" -type l | while IFS= read -r link; do
    target=$(readlink "$link")
    case $target in */share/orvenda/*) rm "$link" && mv "$(dirname "$link")/$target" "$link" ;; esac
done
find "$old/etc" "$old/usr/share/orvenda" -depth -type d -empty -delete
{ [ ! -e "$old/etc" ] && [ ! -e "$old/usr/share/orvenda" ]; } ||
    fail "the data under /etc and /usr/share/orvenda is not all linked from the program folders"
(cd "$old" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z |
    xargs -0 md5sum) > "$old/DEBIAN/md5sums"
dpkg-deb --root-owner-group -Zgzip -z1 -b "$old" "$here/old.deb" > /dev/null

step "apt-get install of the first package's layout ($first)"
installed_by_us=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "$here/old.deb" > "$here/apt.log" 2>&1 ||
    { cat "$here/apt.log" >&2; fail "apt-get install of $here/old.deb"; }
templates=/usr/lib/orvenda/generator/_Задание
{ [ -d "$templates" ] && [ ! -h "$templates" ]; } || fail "$templates is not a folder"
# The department edits a file in a folder that becomes a link, and one that becomes a
# link itself; each line: the file | the configuration file it becomes.
printf '%s\n' "/usr/lib/orvenda/generator/IMAGE/VRKA.jpg|/etc/orvenda/generator/IMAGE/VRKA.jpg" \
    "/usr/lib/orvenda/generator/splash.ini|/etc/orvenda/generator/splash.ini" > "$here/edits"
while IFS='|' read -r file conffile; do
    printf '; edited by the department\n' >> "$file"
    cp "$file" "$here/edited.$(basename "$conffile")"
done < "$here/edits"

step "apt-get install $deb over it"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "$deb" > "$here/apt.log" 2>&1 ||
    { cat "$here/apt.log" >&2; fail "the upgrade from $first"; }
# Every path of the package is as it ships, but the edited files: those are the
# department's, the packaged ones beside them as .dpkg-dist.
cut -d'|' -f2 "$here/edits" > "$here/edited"
while IFS= read -r path; do
    shipped="$here/tree$path"
    if grep -qxF "$path" "$here/edited"; then
        cmp -s "$path" "$here/edited.$(basename "$path")" || fail "the upgrade lost the edits of $path"
        cmp -s "$path.dpkg-dist" "$shipped" || fail "no packaged $path.dpkg-dist beside $path"
    elif [ -h "$shipped" ]; then
        { [ -h "$path" ] && [ "$(readlink "$path")" = "$(readlink "$shipped")" ]; } ||
            fail "after the upgrade $path is not the package's link"
    elif [ -d "$shipped" ]; then
        { [ -d "$path" ] && [ ! -h "$path" ]; } || fail "after the upgrade $path is not a folder"
    else
        cmp -s "$path" "$shipped" || fail "after the upgrade $path is not as the package ships it"
    fi
done < "$here/paths"
# Nothing else is left of the earlier layout or of the switch.
sed 's/$/.dpkg-dist/' "$here/edited" | cat - "$here/paths" > "$here/expected"
extra=$(find /usr/lib/orvenda /usr/share/orvenda /etc/orvenda | grep -vxF -f "$here/expected" || true)
[ -z "$extra" ] || fail "left by the upgrade: $extra"
# dpkg takes the kept files for edited configuration files, which later upgrades keep.
dpkg --verify "$package" > "$here/verify" || true
sort "$here/edited" > "$here/edited.sorted"
sed 's|^??5?????? c ||' "$here/verify" | sort | cmp -s - "$here/edited.sorted" ||
    { cat "$here/verify" >&2; fail "dpkg --verify $package"; }

step "orvenda-batch check after the upgrade"
rm -rf "$home/.local/share/orvenda"
as_user orvenda-batch check > "$here/batch.out" 2>&1 ||
    { cat "$here/batch.out" >&2; fail "orvenda-batch check after the upgrade"; }
purge

step "passed"
