#!/usr/bin/env bash
# Builds the Debian package of a build folder, checks what it holds, unpacks it into a temporary
# root (dpkg -x) and builds and runs tests/package_consumer against it twice: with CMake
# (find_package through CMAKE_PREFIX_PATH) and with pkg-config (--define-prefix). Runs the
# packaged `dremal` program too. Nothing is installed on the machine.
#   tools/package_check.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:?usage: tools/package_check.sh BUILD_DIR}")
src=$PWD/tests/package_consumer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_check: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(find "$work/pkg" -maxdepth 1 -name 'dremal_*.deb' | head -n 1)
[ -n "$deb" ] || fail "no package was made"
echo "package_check: $(basename "$deb")"

# What the package must hold.
dpkg-deb -c "$deb" | sed 's/ -> .*//' | awk '{print $NF}' > "$work/contents"
for f in ./usr/bin/dremal ./usr/lib/libdremal.a ./usr/lib/libdremal.so.1 \
         ./usr/include/dremal/controls/numeric/num_input_box.h ./usr/include/dremal/abi/dremal_c.h \
         ./usr/include/dremal/designer/widgets.h ./usr/lib/cmake/Dremal/DremalConfig.cmake \
         ./usr/lib/pkgconfig/dremal.pc ./usr/share/dremal/settings-server.sql; do
  grep -qxF "$f" "$work/contents" || fail "the package lacks $f"
done
# What a consumer of the static library links besides it: SQLite and libpq.
depends=$(dpkg-deb -f "$deb" Depends)
for d in libsqlite3-dev libpq-dev; do
  case "$depends" in *"$d"*) ;; *) fail "the package does not depend on $d: $depends" ;; esac
done
if grep -q '^DREMAL_BUILD_DESIGNER:BOOL=ON' "$build/CMakeCache.txt"; then
  plugin_dir=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
  grep -qxF ".$plugin_dir/designer/libdremal_designer.so" "$work/contents" ||
    fail "the package lacks the Designer plugin in $plugin_dir/designer"
fi

root=$work/root
dpkg -x "$deb" "$root"
export QT_QPA_PLATFORM=offscreen DREMAL_CONFIG_HOME=$work/config

# CMake: find_package(Dremal) from the unpacked root.
cmake -S "$src" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" > "$work/cmake.log" 2>&1 &&
  cmake --build "$work/cmake" >> "$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log" >&2; fail "the CMake consumer does not build"; }
"$work/cmake/consumer"
if [ -x "$work/cmake/consumer_form" ]; then "$work/cmake/consumer_form"; fi

# pkg-config: the .pc file's prefix redefined to the unpacked root.
flags=$(PKG_CONFIG_PATH="$root/usr/lib/pkgconfig" pkg-config --define-prefix --cflags --libs dremal)
case "$flags" in *"$root"*) ;; *) fail "pkg-config did not point into the unpacked root: $flags" ;; esac
case "$flags" in *-lpq*) ;; *) fail "pkg-config does not name libpq: $flags" ;; esac
# shellcheck disable=SC2086  # the flags are words
c++ -std=c++20 "$src/consumer.cpp" -o "$work/pc-consumer" $flags || fail "the pkg-config consumer does not build"
"$work/pc-consumer"

"$root/usr/bin/dremal" typelib > "$work/typelib.txt" || fail "the packaged dremal program does not run"
echo "package_check: the package builds a CMake and a pkg-config consumer, and its program runs"
