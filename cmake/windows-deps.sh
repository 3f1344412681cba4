#!/bin/sh
# Builds the Windows build's libraries once, into DEPS_DIR/prefix:
#   libzip (the tests') and pugixml from their Debian source packages, fetched with apt-get source
#   through a private apt configuration (the machine's own stays untouched), and
#   googletest from /usr/src/googletest. zlib comes from libz-mingw-w64-dev.
# Usage: windows-deps.sh DEPS_DIR TOOLCHAIN_FILE [COMPILER_LAUNCHER]
set -eu
deps=$1
toolchain=$2
launcher=${3:-}
prefix=$deps/prefix
[ -f "$prefix/.complete" ] && exit 0

rm -rf "$deps"
apt=$deps/apt
src=$deps/src
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$src"

# The machine's Debian archives, as source archives: every "deb" entry of the
# release's own suites (bookworm, bookworm-updates, bookworm-security, ...).
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
{
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        awk -v rel="$codename" '
            $1 == "deb" {
                i = 2; opts = ""
                if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts $i " "; i++ } opts = opts $i " "; i++ }
                if ($(i + 1) == rel || index($(i + 1), rel "-") == 1) { $1 = "deb-src"; print }
            }' "$list"
    done
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] || continue
        awk -v rel="$codename" '
            function emit(   u, s, nu, ns, us, ss, key) {
                if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                    nu = split(uris, us, " "); ns = split(suites, ss, " ")
                    key = (signed ~ /^\//) ? "[signed-by=" signed "] " : ""
                    for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++)
                        if (ss[s] == rel || index(ss[s], rel "-") == 1)
                            print "deb-src " key us[u] " " ss[s] " " comps
                }
                types = uris = suites = comps = signed = enabled = ""
            }
            /^[ \t]*$/ { emit(); next }
            /^#/ { next }
            tolower($1) == "types:" { $1 = ""; types = substr($0, 2) }
            tolower($1) == "uris:" { $1 = ""; uris = substr($0, 2) }
            tolower($1) == "suites:" { $1 = ""; suites = substr($0, 2) }
            tolower($1) == "components:" { $1 = ""; comps = substr($0, 2) }
            tolower($1) == "signed-by:" { signed = $2 }
            tolower($1) == "enabled:" { enabled = tolower($2) }
            END { emit() }' "$list"
    done
} > "$apt/sources.list"
if [ ! -s "$apt/sources.list" ]; then
    echo "windows-deps: no Debian archive for $codename in /etc/apt" >&2
    exit 1
fi

aptget() {
    apt-get -q -o Dir::Etc::SourceList="$apt/sources.list" \
        -o Dir::Etc::SourceParts="$apt/sources.list.d" \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" \
        -o APT::Sandbox::User=root "$@"
}
aptget update
(cd "$src" && aptget source --download-only libzip pugixml)
(cd "$src" && for dsc in libzip_*.dsc pugixml_*.dsc; do
    dpkg-source --no-check -x "$dsc" "${dsc%%_*}" >/dev/null
done)

build() {  # build NAME SOURCE_DIR cmake-options...
    name=$1 source=$2
    shift 2
    cmake -S "$source" -B "$deps/build-$name" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        ${launcher:+-DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} \
        "$@" >"$deps/build-$name.log"
    cmake --build "$deps/build-$name" >>"$deps/build-$name.log"
    cmake --install "$deps/build-$name" >>"$deps/build-$name.log"
}
build libzip "$src/libzip" -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
build pugixml "$src/pugixml" -DPUGIXML_BUILD_TESTS=OFF
build googletest /usr/src/googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
touch "$prefix/.complete"
