#!/usr/bin/env bash
# Builds and runs tests/package_consumer against a Dremal installed to PREFIX, reading only what
# the installed CMake and pkg-config files say:
#   - with CMake, find_package(Dremal COMPONENTS Core OPTIONAL_COMPONENTS Widgets): the
#     headless consumer, and the uic form where Qt is there;
#   - with CMake and Qt hidden (CMAKE_DISABLE_FIND_PACKAGE_Qt6): the headless consumer alone,
#     and find_package(Dremal COMPONENTS Widgets) fails;
#   - with pkg-config (dremal.pc as installed; no --define-prefix).
# A Debian package is installed to /usr but unpacked elsewhere: SYSROOT names where (dpkg -x),
# and pkg-config then prefixes its paths with it (PKG_CONFIG_SYSROOT_DIR).
#   tests/package_consumer/build_consumers.sh WORK PREFIX [SYSROOT]
set -euo pipefail
src=$(cd "$(dirname "$0")" && pwd)
work=${1:?usage: build_consumers.sh WORK PREFIX [SYSROOT]}
prefix=${2:?usage: build_consumers.sh WORK PREFIX [SYSROOT]}
sysroot=${3:-}
fail() { echo "build_consumers: $*" >&2; exit 1; }
mkdir -p "$work"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} DREMAL_CONFIG_HOME=$work/config
where=$sysroot$prefix

# cmake_consumer NAME [CMAKE ARGUMENTS...]: configures and builds the consumer in $work/NAME.
cmake_consumer() {
  local name=$1
  shift
  cmake -S "$src" -B "$work/$name" -G Ninja -DCMAKE_PREFIX_PATH="$where" "$@" > "$work/$name.log" 2>&1 &&
    cmake --build "$work/$name" >> "$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; fail "the CMake consumer ($name) does not build against $where"; }
  "$work/$name/consumer"
}

cmake_consumer cmake
# Dremal::widgets is installed where Dremal was built with Qt, so Qt is there to build against.
if [ -f "$where/lib/cmake/Dremal/DremalWidgetsTargets.cmake" ]; then
  [ -x "$work/cmake/consumer_form" ] || fail "the uic consumer was not built, though Dremal::widgets is installed"
  "$work/cmake/consumer_form"
fi

cmake_consumer core -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
[ ! -e "$work/core/consumer_form" ] || fail "the uic consumer was built with Qt hidden"
# Asked for by name, the Widgets component fails find_package when Qt cannot be found.
if cmake -S "$src" -B "$work/no-qt" -G Ninja -DCMAKE_PREFIX_PATH="$where" -DREQUIRE_WIDGETS=ON \
     -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON > "$work/no-qt.log" 2>&1; then
  fail "find_package(Dremal COMPONENTS Widgets) succeeded with Qt hidden"
fi
grep -q "Dremal" "$work/no-qt.log" || { cat "$work/no-qt.log" >&2; fail "the failed find_package does not name Dremal"; }

pc_dir=$where/lib/pkgconfig
grep -qxF "prefix=$prefix" "$pc_dir/dremal.pc" ||
  fail "dremal.pc does not name the prefix it is installed to ($prefix): $(grep '^prefix=' "$pc_dir/dremal.pc")"
flags=$(PKG_CONFIG_PATH="$pc_dir" PKG_CONFIG_SYSROOT_DIR="$sysroot" pkg-config --cflags --libs dremal)
case "$flags" in *"-I$where/include"*) ;; *) fail "pkg-config does not point into $where: $flags" ;; esac
case "$flags" in *-lpq*) ;; *) fail "pkg-config does not name libpq: $flags" ;; esac
# shellcheck disable=SC2086  # the flags are words
c++ -std=c++20 "$src/consumer.cpp" -o "$work/pc-consumer" $flags || fail "the pkg-config consumer does not build"
"$work/pc-consumer"
