#!/usr/bin/env bash
# Builds the Debian packages of a build folder (cpack -G DEB), checks what each holds and asks
# of the others, runs lintian over them (no error allowed), and builds and runs
# tests/package_consumer (tests/package_consumer/build_consumers.sh: CMake with and without Qt,
# pkg-config) twice: against the packages unpacked into a temporary root (dpkg -x; they are
# installed to /usr), and against `cmake --install --prefix` into a temporary folder. Runs the
# packaged `dremal` program too. Nothing is installed on the machine.
#   tools/package_check.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:?usage: tools/package_check.sh BUILD_DIR}")
consumers=$PWD/tests/package_consumer/build_consumers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package_check: $*" >&2; exit 1; }
command -v lintian > /dev/null || fail "lintian is not installed (tools/setup.sh test installs it)"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pkg" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
soversion=$(sed -n 's/^CMAKE_PROJECT_VERSION_MAJOR:STATIC=//p' "$build/CMakeCache.txt")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
designer=false
grep -q '^DREMAL_BUILD_DESIGNER:BOOL=ON' "$build/CMakeCache.txt" && designer=true
# With the Qt host, `dremal show` and `dremal design` are a module the program loads from
# lib/dremal/modules/ beside its bin/.
qt_verbs=false
[ -n "$(find "$build/tools" -name dremal-qt-verbs.so -print -quit)" ] && qt_verbs=true

# deb NAME: the package file of the package NAME.
deb() {
  local f
  f=$(find "$work/pkg" -maxdepth 1 -name "$1_${version}_*.deb" | head -n 1)
  [ -n "$f" ] || fail "no package $1 was made"
  echo "$f"
}
# holds NAME FILE...: package NAME holds each FILE (paths as dpkg-deb -c lists them).
holds() {
  local name=$1 f
  shift
  dpkg-deb -c "$(deb "$name")" | sed 's/ -> .*//' | awk '{print $NF}' > "$work/$name.contents"
  for f in "$@"; do
    grep -qxF "$f" "$work/$name.contents" || fail "the package $name lacks $f"
  done
}
# field NAME FIELD: a control field of package NAME.
field() { dpkg-deb -f "$(deb "$1")" "$2"; }

lib=libdremal$soversion
packages=("$lib" libdremal-dev dremal)
holds "$lib" "./usr/lib/libdremal.so.$soversion" "./usr/lib/libdremal.so.$version" \
  "./usr/share/doc/$lib/copyright" "./usr/share/doc/$lib/changelog.gz"
holds libdremal-dev ./usr/lib/libdremal.so ./usr/lib/libdremal.a ./usr/lib/libdremal-qt.a \
  ./usr/include/dremal/dremal.h ./usr/include/dremal/qt.h \
  ./usr/include/dremal/controls/numeric/num_input_box.h ./usr/include/dremal/abi/dremal_c.h \
  ./usr/include/dremal/designer/widgets.h ./usr/lib/cmake/Dremal/DremalConfig.cmake \
  ./usr/lib/pkgconfig/dremal.pc ./usr/share/dremal/settings-server.sql
holds dremal ./usr/bin/dremal
if $qt_verbs; then holds dremal ./usr/bin/dremal ./usr/lib/dremal/modules/dremal-qt-verbs.so; fi
if grep -q "libdremal\.so" "$work/dremal.contents"; then fail "the dremal package holds a library"; fi
if $designer; then
  plugin_dir=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
  holds dremal-designer-plugin ".$plugin_dir/designer/libdremal_designer.so"
  packages+=(dremal-designer-plugin)
fi
case "$(field libdremal-dev Depends)" in
  *"$lib (= $version)"*) ;;
  *) fail "libdremal-dev does not depend on $lib of its version: $(field libdremal-dev Depends)" ;;
esac
# What a consumer of the static library links besides it: SQLite and libpq.
for d in libsqlite3-dev libpq-dev; do
  case "$(field libdremal-dev Depends)" in
    *"$d"*) ;;
    *) fail "libdremal-dev does not depend on $d: $(field libdremal-dev Depends)" ;;
  esac
done
dpkg-deb --ctrl-tarfile "$(deb "$lib")" | tar -t | grep -qx './shlibs' || fail "$lib has no shlibs file"
for p in "${packages[@]}"; do echo "package_check: $(basename "$(deb "$p")")"; done

# lintian: warnings are reported, errors fail.
lintian_files=()
for p in "${packages[@]}"; do lintian_files+=("$(deb "$p")"); done
lintian --fail-on error "${lintian_files[@]}" > "$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian found errors"; }
sed 's/^/package_check: lintian: /' "$work/lintian.log"

# The packages, unpacked together as if installed to /usr.
root=$work/root
for p in "${packages[@]}"; do dpkg -x "$(deb "$p")" "$root"; done
"$consumers" "$work/deb" /usr "$root"
DREMAL_CONFIG_HOME=$work/config "$root/usr/bin/dremal" typelib > "$work/typelib.txt" ||
  fail "the packaged dremal program does not run"
# shows FOLDER: the program of FOLDER/bin finds its Qt module and draws a form.
shows() {
  $qt_verbs || return 0
  QT_QPA_PLATFORM=offscreen DREMAL_CONFIG_HOME=$work/config "$1/bin/dremal" show \
    examples/order-entry.form.json --screenshot "$work/shown.png" > "$work/show.log" 2>&1 ||
    { cat "$work/show.log" >&2; fail "dremal show of $1 does not run"; }
  [ -s "$work/shown.png" ] || fail "dremal show of $1 drew no picture"
  rm -f "$work/shown.png"
}
shows "$root/usr"

# The build installed into a folder of its own.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
"$consumers" "$work/install" "$prefix"
shows "$prefix"
echo "package_check: the packages and an install into a folder of its own each build a CMake and a pkg-config consumer, and the packaged and the installed program run"
