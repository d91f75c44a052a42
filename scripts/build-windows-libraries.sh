#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the C libraries the Windows programs need and Debian ships no mingw
# build of (libpng, libjpeg-turbo, libusb-1.0), static, from Debian's source
# packages with Debian's patches applied, and prints the folder they are
# installed in:
#   scripts/build-windows-libraries.sh        -> prints PREFIX
# The sources come through the machine's own package registry, read with a
# private apt configuration whose deb-src line is made from the machine's
# deb entries; the machine's apt setup is not touched. The result is kept
# outside the clone, once per machine, in a folder named after the three
# source versions:
#   ${CORVANTIDE_WINDOWS_LIBRARIES:-${XDG_CACHE_HOME:-~/.cache}/corvantide}/mingw-w64-<key>
# A finished folder is used as it is, without the network.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Debian's source versions (the suite below). Another version is another
# folder; change them together with the licence list in the installer.
sources=(
  libpng1.6=1.6.39-2+deb12u5
  libjpeg-turbo=1:2.1.5-2
  libusb-1.0=2:1.0.26-1
)
suite=bookworm
triple=x86_64-w64-mingw32

# The folder's name: the versions and this script's way of building them.
recipe=2
key=$(printf '%s\n' "$recipe" "${sources[@]}" | sha256sum | cut -c1-12)
cache=${CORVANTIDE_WINDOWS_LIBRARIES:-${XDG_CACHE_HOME:-$HOME/.cache}/corvantide}
prefix=$cache/mingw-w64-$key
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$work/log
say() { echo "build-windows-libraries: $*" >&2; }
fail() {
  say "$*"
  [ -s "$log" ] && tail -n 30 "$log" >&2
  exit 1
}

# The machine's deb entries, one "URI|suite|signed-by" a line, from the
# one-line and the deb822 formats.
machine_entries() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk '
      $1 != "deb" { next }
      {
        signed = ""; i = 2
        if ($2 ~ /^\[/) {
          for (; i <= NF; i++) {
            option = $i; gsub(/[][]/, "", option)
            if (option ~ /^signed-by=/) signed = substr(option, 11)
            if ($i ~ /\]$/) break
          }
          i++
        }
        print $i "|" $(i + 1) "|" signed
      }
    ' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no")
          for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++) print uri[u] "|" suite[s] "|" signed
        types = ""; nu = 0; ns = 0; signed = ""; enabled = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); nu = split($0, uri, " ") }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); ns = split($0, suite, " ") }
      /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); signed = $0 }
      /^Enabled:/ { sub(/^Enabled:[[:space:]]*/, ""); enabled = $0 }
      END { flush() }
    ' "$file"
  done
}

entry=$(machine_entries | awk -F'|' -v suite="$suite" '$2 == suite { print; exit }')
[ -n "$entry" ] || fail "no deb entry for $suite in the machine's apt sources"
IFS='|' read -r uri _ signed <<<"$entry"
options=""
[ -n "$signed" ] && options="[signed-by=$signed] "

apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/src"
echo "deb-src ${options}${uri} $suite main" >"$apt_dir/sources.list"
apt_private=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o Debug::NoLocking=1
  -o APT::Sandbox::User=root
)
say "fetching ${sources[*]}"
apt-get "${apt_private[@]}" update >"$log" 2>&1 || fail "apt-get update of the private source list failed"
(cd "$work/src" && apt-get "${apt_private[@]}" source --download-only "${sources[@]}") >>"$log" 2>&1 ||
  fail "apt-get source failed (are the versions above still in $suite?)"

# Unpacks a source package with Debian's patches; prints its folder.
unpack() {
  local dsc
  dsc=$(ls "$work/src/$1"_*.dsc)
  dpkg-source --no-check -x "$dsc" "$work/src/$1" >>"$log" 2>&1 || fail "dpkg-source -x $dsc failed"
  echo "$work/src/$1"
}

# Installed where they stay (their pkg-config files name the folder); the
# mark at the end says the folder is whole.
stage=$prefix
rm -rf "$stage"
mkdir -p "$stage/include" "$stage/lib" "$stage/licences"
jobs=${CORVANTIDE_JOBS:-$(nproc)}
export CC=$triple-gcc-posix CFLAGS="-O2"

say "libpng"
# Its sources with the configuration it ships: no configure run, which takes
# minutes on a busy machine.
src=$(unpack libpng1.6)
build_libpng() {
  local file pid pids=() failed=0
  cp scripts/pnglibconf.h.prebuilt pnglibconf.h
  mkdir -p objects
  for file in png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans pngwio \
    pngwrite pngwtran pngwutil; do
    $CC $CFLAGS -I. -I/usr/$triple/include -c "$file.c" -o "objects/$file.o" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ $failed = 0 ] && $triple-ar rcs "$stage/lib/libpng16.a" objects/*.o &&
    cp png.h pngconf.h pnglibconf.h "$stage/include/"
}
(cd "$src" && build_libpng) >>"$log" 2>&1 || fail "libpng failed"
cp "$src/LICENSE" "$stage/licences/libpng.txt"

say "libjpeg-turbo"
src=$(unpack libjpeg-turbo)
cmake -S "$src" -B "$work/jpeg-build" -G Ninja -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
  -DCMAKE_C_COMPILER="$CC" -DCMAKE_RC_COMPILER=$triple-windres -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$stage" -DENABLE_SHARED=0 -DWITH_SIMD=0 -DWITH_TURBOJPEG=0 >>"$log" 2>&1 &&
  cmake --build "$work/jpeg-build" -j "$jobs" >>"$log" 2>&1 &&
  cmake --install "$work/jpeg-build" >>"$log" 2>&1 || fail "libjpeg-turbo failed"
# JUCE's reader includes the library's internal header, as Debian's -dev
# package installs it.
cp "$src/jpegint.h" "$stage/include/"
cp "$src/LICENSE.md" "$stage/licences/libjpeg-turbo.md"
cp "$src/README.ijg" "$stage/licences/libjpeg-turbo-ijg.txt"

say "libusb-1.0"
src=$(unpack libusb-1.0)
(cd "$src" && ./configure --host=$triple --prefix="$stage" --disable-shared --enable-static \
  --disable-examples-build --disable-tests-build && make -j"$jobs" && make install) \
  >>"$log" 2>&1 || fail "libusb-1.0 failed"
cp "$src/COPYING" "$stage/licences/libusb-1.0.txt"

# zlib comes from Debian's mingw package; its licence goes with the others.
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$stage/licences/zlib.txt"
printf '%s\n' "${sources[@]}" >"$stage/versions"
rm -rf "$stage/share" "$stage/bin"
touch "$prefix/.complete"
say "ready in $prefix"
echo "$prefix"
