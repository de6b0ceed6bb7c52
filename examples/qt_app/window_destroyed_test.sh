#!/bin/sh
# Run under xvfb-run: the sample's window destroyed by another program (no close event comes)
# ends the application. Usage: window_destroyed_test.sh QT_APP CONFIG_FOLDER
set -u
app="$1"
export DREMAL_CONFIG_HOME="$2"
"$app" &
pid=$!
# Wait for the window to be shown (at most 20 s).
wid=""
tries=0
while [ -z "$wid" ] && [ $tries -lt 100 ]; do
  wid=$(xdotool search --onlyvisible --name "Order entry" 2>/dev/null | head -1)
  [ -z "$wid" ] && sleep 0.2
  tries=$((tries + 1))
done
if [ -z "$wid" ]; then
  echo "the window never appeared"
  kill "$pid"
  exit 1
fi
xdotool windowclose "$wid"
# The application must end by itself (at most 20 s).
tries=0
while kill -0 "$pid" 2>/dev/null && [ $tries -lt 100 ]; do
  sleep 0.2
  tries=$((tries + 1))
done
if kill -0 "$pid" 2>/dev/null; then
  echo "still running after its window was destroyed"
  kill "$pid"
  exit 1
fi
wait "$pid"
