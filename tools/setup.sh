#!/usr/bin/env bash
# Sets up a Debian 12 machine for Dremal and builds it.
#   tools/setup.sh sample   install what is missing, build, run the sample order-entry form
#   tools/setup.sh test     install what is missing (also clang for tools/fuzz.sh), build with
#                           warnings as errors, run the whole suite, the Qt tests once more under
#                           Xvfb with a window manager, build the Debian packages, check them
#                           with lintian and build consumers against them and against an
#                           install (tools/package_check.sh), then build and run the suite
#                           again under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev libsqlite3-dev libpq-dev qt6-base-dev libxcb1-dev xvfb xauth xdotool
          fonts-dejavu-core qt6-tools-dev designer-qt6 dpkg-dev qt6-translations-l10n fonts-noto-cjk)
# What only testing needs: clang and its libFuzzer runtime for the fuzz targets (tools/fuzz.sh),
# a small window manager for the Qt tests on a real X display, what tools/screenshots.sh drives
# and captures windows with (its test docs/screenshots runs in the suite), AT-SPI with its Python
# binding and a D-Bus session for the accessibility test, lintian for the Debian packages
# (tools/package_check.sh), and a PostgreSQL server for the tests of the server settings store,
# which start clusters of their own (run as root, as here in CI, they run the server as the user
# nobody, since initdb refuses root). The package's own cluster is not used; its initdb and
# pg_ctl are found in /usr/lib/postgresql/<n>/bin.
test_packages=(clang-14 libclang-rt-14-dev openbox scrot x11-utils python3-pyatspi at-spi2-core
               dbus-x11 lintian postgresql-15)

# Installs those of the packages named that are not installed yet.
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

# Runs the Qt tests (label `qt`) of build folder $1 on the X display of xvfb-run, with openbox
# managing the windows as a desktop's window manager does (activation and focus come
# asynchronously), one at a time so that no two windows take the activation from each other.
qt_tests_on_x11() {
  openbox >/dev/null 2>&1 &
  local wm=$! tries=0 rc=0
  # Openbox is up once it has published the current desktop on the root window.
  until xdotool get_desktop >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
      echo "openbox did not start" >&2
      kill "$wm" 2>/dev/null
      return 1
    fi
    sleep 0.1
  done
  QT_QPA_PLATFORM=xcb ctest --test-dir "$1" -L qt --output-on-failure --timeout 300 || rc=$?
  kill "$wm" 2>/dev/null
  return "$rc"
}

case "${1:-}" in
  sample)
    install_missing "${packages[@]}"
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DDREMAL_BUILD_TESTS=OFF
    cmake --build build -j "$jobs" --target dremal_cli
    exec ./build/tools/dremal/dremal run examples/order-entry.form.json --script examples/order-entry.script
    ;;
  test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    export QT_QPA_PLATFORM=offscreen
    cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDREMAL_WERROR=ON
    cmake --build build-ci -j "$jobs"
    ctest --test-dir build-ci -j "$jobs" --output-on-failure --timeout 300
    xvfb-run -a bash -c "$(declare -f qt_tests_on_x11); qt_tests_on_x11 build-ci"
    tools/package_check.sh build-ci
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDREMAL_WERROR=ON -DDREMAL_SANITIZE=ON \
      -DDREMAL_BUILD_BENCH=OFF
    cmake --build build-asan -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/.ci/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600
    ;;
  *)
    echo "usage: tools/setup.sh sample|test" >&2
    exit 2
    ;;
esac
