#!/usr/bin/env bash
# Takes every screenshot of docs/ from a build folder, on a virtual X display of its own (Xvfb,
# 1600x900), and checks each: the command exits 0 and writes a PNG of the size listed below.
#   tools/screenshots.sh [BUILD_DIR [OUT_DIR]]   BUILD_DIR defaults to build, OUT_DIR to docs
# A developer retakes the pictures with `tools/screenshots.sh build` after a change that shows;
# the test docs/screenshots runs it into a folder of the build tree. The pictures come from:
#   property-pages-*.png  `dremal design examples/dialogs.form.json` with --pages, --about,
#                         --screenshot (the window rendered by the program itself)
#   design-window*.png    `dremal design examples/order-entry.form.json` with --select,
#                         --screenshot and --tools (the design surface, toolbox and property list)
#   qt-move-list.png      `qt_app --columns-screenshot`
#   controls/*.png        the reference pages' forms, docs/controls/forms/NAME.form.json: `dremal
#                         show` (a running form), `dremal design` for the controls invisible at
#                         run time, with --screenshot
#   qt-app-*.png          qt_app's window with openbox's frame, from a qt_app.ini holding an
#                         order, driven with xdotool and captured with scrot
#   qt-app-japanese.png   the box of a refused discount in qt_app with DREMAL_LOCALE=1041
#   designer.png          the whole screen: Qt Designer with the build's plugin and
#                         tools/designer/testdata/order_form.ui, txtQuantity selected
#   designer-colours.png  the same, the property editor filtered for "Color"
# Needs Xvfb (xvfb), xdotool, x11-utils (xprop, xwininfo), scrot, openbox and designer-qt6
# (tools/setup.sh installs them). The exit status is 1 when a picture is missing, is no PNG or
# has another size; the others are still taken.
# The functions run through shot "$@" and trap, which shellcheck does not follow.
# shellcheck disable=SC2317
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
out=$(realpath -m "${2:-$root/docs}")

readonly screen_size=1600x900
readonly designer=/usr/lib/qt6/bin/designer
readonly wait_tries=150   # times 0.2 s: how long a window may take to appear or go

for tool in Xvfb xdotool xprop xwininfo scrot openbox; do
  command -v "$tool" >/dev/null ||
    { echo "tools/screenshots.sh: $tool is missing (tools/setup.sh test installs it)" >&2; exit 2; }
done

mkdir -p "$out"
work=$(mktemp -d)
started=()
cleanup() {
  local pid
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM
# No setting of the developer's is read or changed.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A display of our own: Xvfb takes the first free number and writes it to the pipe, so that
# several runs at once (and other tests' xvfb-run) never share one.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${screen_size}x24" -nolisten tcp 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
started+=("$!")
read -r -t 30 display_number <"$work/display" ||
  { echo "tools/screenshots.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$display_number
export QT_QPA_PLATFORM=xcb

dremal=$build/tools/dremal/dremal
qt_app=$build/examples/qt_app/qt_app
plugins=$build/tools/designer/plugins
failed=0

# Prints WIDTHxHEIGHT of a PNG from its IHDR chunk, or nothing when the file is no PNG.
png_size() {
  local bytes
  read -ra bytes <<<"$(od -An -tu1 -N24 -w24 "$1")"
  [ "${#bytes[@]}" -eq 24 ] || return 0
  [ "${bytes[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || return 0
  [ "${bytes[*]:12:4}" = "73 72 68 82" ] || return 0
  local w=$(( (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19] ))
  local h=$(( (bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23] ))
  echo "${w}x${h}"
}

# expect FILE WIDTHxHEIGHT: the picture is there, a PNG, of that size.
expect() {
  local file=$out/$1 size
  if [ ! -f "$file" ]; then
    echo "$1: not written" >&2
    failed=1
    return
  fi
  size=$(png_size "$file")
  if [ "$size" != "$2" ]; then
    echo "$1: ${size:-not a PNG}, expected $2" >&2
    failed=1
    return
  fi
  echo "$1: $2"
}

# shot NAME COMMAND...: runs a command that writes pictures; a failure is reported and counted.
shot() {
  local name=$1
  shift
  local status=0
  rm -f "$out/$name"*.png
  "$@" >"$work/log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$name: the command exited $status: $*" >&2
    sed 's/^/  /' "$work/log" >&2
    # What the program driven by the steps printed.
    [ ! -f "$work/$name.log" ] || sed 's/^/  /' "$work/$name.log" >&2
    failed=1
  fi
}

# Prints the id of the visible window whose name matches, waiting for it to appear.
window() {
  local wid="" tries=0
  while [ -z "$wid" ] && [ "$tries" -lt "$wait_tries" ]; do
    wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$wid" ] || sleep 0.2
    tries=$((tries + 1))
  done
  [ -n "$wid" ] || { echo "no window \"$1\" appeared" >&2; return 1; }
  echo "$wid"
}

# capture WINDOW FILE: the window with the window manager's frame around it.
capture() {
  local info x y w h left=0 right=0 top=0 bottom=0 extents
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  [ -z "$extents" ] || IFS=, read -r left right top bottom <<<"$extents"
  x=$((x - left)) y=$((y - top)) w=$((w + left + right)) h=$((h + top + bottom))
  scrot --overwrite --autoselect "$x,$y,$w,$h" "$2"
}

# The pictures the programs render themselves.
take_property_pages() {
  local form=$root/examples/dialogs.form.json
  shot property-pages-filedlg "$dremal" design "$form" --pages dlgExport \
    --screenshot "$out/property-pages-filedlg.png"
  shot property-pages-msgbox "$dremal" design "$form" --pages msgDone \
    --screenshot "$out/property-pages-msgbox.png"
  shot property-pages-notes "$dremal" design "$form" --about dlgExport \
    --screenshot "$out/property-pages-notes.png"
  shot property-pages-design "$dremal" design "$form" --screenshot "$out/property-pages-design.png"
  shot design-window "$dremal" design "$root/examples/order-entry.form.json" \
    --select txtQuantity,txtUnitPrice --screenshot "$out/design-window.png" \
    --tools "$out/design-window-tools.png"
  shot qt-move-list env DREMAL_CONFIG_HOME="$work/qt_app" "$qt_app" \
    --columns-screenshot "$out/qt-move-list.png"
}

# One picture per reference page, from the page's form file.
readonly invisible_controls=" FileDialogBox MessageBox SettingHandle FormHandle "
take_controls() {
  local form name verb
  mkdir -p "$out/controls"
  for form in "$root"/docs/controls/forms/*.form.json; do
    name=$(basename "$form" .form.json)
    verb=show
    [[ "$invisible_controls" != *" $name "* ]] || verb=design
    shot "controls/$name" "$dremal" "$verb" "$form" --screenshot "$out/controls/$name.png"
  done
}

# Qt Designer filling the screen (no window manager yet), with the sample .ui form open.
designer_steps() {
  local wid pid
  QT_PLUGIN_PATH=$plugins "$designer" "$root/tools/designer/testdata/order_form.ui" \
    >"$work/designer.log" 2>&1 &
  pid=$!
  started+=("$pid")
  wid=$(window "Qt Designer") || return 1
  xdotool windowmove "$wid" 0 0 windowsize "$wid" 1600 900 || return 1
  sleep 2
  # Select txtQuantity on the form, bring the widget box's Dremal group and the property
  # editor's NumInputBox properties into view.
  xdotool mousemove 467 110 click 1 || return 1
  xdotool mousemove 110 450 click --repeat 25 --delay 20 5 || return 1
  xdotool mousemove 1300 470 click --repeat 25 --delay 20 5 || return 1
  sleep 1
  scrot --overwrite "$out/designer.png" || return 1
  # The colour properties and their companions: "Color" in the property editor's filter.
  xdotool mousemove 1293 355 click 1 || return 1
  xdotool type --delay 20 "Color" || return 1
  xdotool mousemove 1300 470 click --repeat 25 --delay 20 4 || return 1
  sleep 1
  scrot --overwrite "$out/designer-colours.png" || return 1
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# The sample's window framed by openbox: as loaded, with notes typed, with a refused discount.
# Each run starts from the same saved order and is ended without saving.
qt_app_steps() {
  local config=$work/qt_app_order mode wid pid
  mkdir -p "$config"
  for mode in order notes discount-error; do
    printf '%s\r\n' '[Order]' 'Quantity=1200' 'UnitPrice=1499.5' 'Discount=12.5' 'Shipping=1' \
      'GiftWrap=True' 'Payment=3' 'DeliverySlot=2' >"$config/qt_app.ini"
    DREMAL_CONFIG_HOME=$config "$qt_app" >"$work/qt-app.log" 2>&1 &
    pid=$!
    started+=("$pid")
    wid=$(window "^Order entry$") || return 1
    sleep 1
    case "$mode" in
      notes)
        xdotool mousemove --window "$wid" 400 471 click 1 || return 1
        xdotool type --delay 5 "Leave at the back door." || return 1
        xdotool key Return || return 1
        xdotool type --delay 5 "Call 555-0100 before delivery." || return 1
        ;;
      discount-error)
        xdotool mousemove --window "$wid" 225 109 click 1 key ctrl+a || return 1
        xdotool type --delay 5 "150" || return 1
        xdotool key Return || return 1
        window "Warning" >/dev/null || return 1
        ;;
    esac
    sleep 1
    capture "$wid" "$out/qt-app-$mode.png" || return 1
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
}

# The same refused discount with DREMAL_LOCALE=1041: the box alone, in Japanese.
qt_app_japanese_steps() {
  local config=$work/qt_app_japanese wid box pid
  mkdir -p "$config"
  printf '%s\r\n' '[Order]' 'Quantity=1200' 'UnitPrice=1499.5' 'Discount=12.5' >"$config/qt_app.ini"
  DREMAL_LOCALE=1041 DREMAL_CONFIG_HOME=$config "$qt_app" >"$work/qt-app-japanese.log" 2>&1 &
  pid=$!
  started+=("$pid")
  wid=$(window "^Order entry$") || return 1
  sleep 1
  xdotool mousemove --window "$wid" 225 109 click 1 key ctrl+a || return 1
  xdotool type --delay 5 "150" || return 1
  xdotool key Return || return 1
  box=$(window "警告") || return 1
  sleep 1
  capture "$box" "$out/qt-app-japanese.png" || return 1
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

take_property_pages
take_controls
shot designer designer_steps
openbox >"$work/openbox.log" 2>&1 &
started+=("$!")
# Openbox is up once it has published the current desktop on the root window.
tries=0
until xdotool get_desktop >/dev/null 2>&1; do
  tries=$((tries + 1))
  if [ "$tries" -gt "$wait_tries" ]; then
    echo "openbox did not start" >&2
    cat "$work/openbox.log" >&2
    exit 1
  fi
  sleep 0.2
done
shot qt-app qt_app_steps
shot qt-app-japanese qt_app_japanese_steps

expect property-pages-filedlg-1.png 666x422
expect property-pages-filedlg-2.png 666x422
expect property-pages-filedlg-3.png 666x422
expect property-pages-filedlg-4.png 666x422
expect property-pages-msgbox-1.png 666x402
expect property-pages-notes.png 480x360
expect property-pages-design.png 360x160
expect design-window.png 480x360
expect design-window-tools.png 278x560
expect qt-move-list.png 420x220
expect designer.png 1600x900
expect designer-colours.png 1600x900
expect qt-app-order.png 674x553
expect qt-app-notes.png 674x553
expect qt-app-discount-error.png 674x553
expect controls/BooleanBox.png 192x52
expect controls/DropDownCombo.png 192x53
expect controls/DropDownList.png 192x53
expect controls/FileDialogBox.png 80x60
expect controls/FileNameBox.png 368x60
expect controls/FormHandle.png 80x60
expect controls/ListBoxEx.png 192x100
expect controls/MemoBox.png 272x112
expect controls/MessageBox.png 80x60
expect controls/MoveList.png 376x180
expect controls/MultiOption.png 296x104
expect controls/NumInputBox.png 288x60
expect controls/NumInputBoxR.png 288x60
expect controls/SettingHandle.png 80x60
expect controls/ShadowedLine.png 272x72
expect controls/SingleOption.png 192x52
expect controls/intrinsic-controls.png 400x200
expect qt-app-japanese.png 278x111
exit "$failed"
