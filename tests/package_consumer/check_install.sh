#!/usr/bin/env bash
# Installs the development files of a build folder (components dev and lib) into WORK/prefix
# with `cmake --install --prefix`, and builds and runs the consumers against them
# (build_consumers.sh: CMake, CMake with Qt hidden, pkg-config).
#   tests/package_consumer/check_install.sh BUILD_DIR WORK
set -euo pipefail
build=${1:?usage: check_install.sh BUILD_DIR WORK}
work=${2:?usage: check_install.sh BUILD_DIR WORK}
rm -rf "$work"
mkdir -p "$work"
for component in lib dev; do
  cmake --install "$build" --prefix "$work/prefix" --component "$component" >> "$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; echo "check_install: cmake --install failed" >&2; exit 1; }
done
"$(dirname "$0")/build_consumers.sh" "$work/consumers" "$work/prefix"
echo "check_install: the consumers build against an install into $work/prefix"
