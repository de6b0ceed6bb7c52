#!/usr/bin/env bash
# Runs every benchmark program of bench/ for two Release builds at the same time, the build
# before a change pinned to one core and the build after it to another, and writes the table of
# docs/performance.md ("Every goal in one run") from what they measured.
#   tools/bench_all.sh BEFORE_BUILD AFTER_BUILD OUT_DIR [--quick]
# BEFORE_BUILD and AFTER_BUILD are build folders with the bench targets, the `dremal` runner and
# its Qt module built (both from the same benchmark sources). For each program both builds run
# side by side (`--benchmark_enable_random_interleaving=true`, JSON out; offscreen for Qt):
# 9 repetitions of at least 0.2 s, 7 for the Qt forms and options, 5 for MultiOption, 30 of
# 0.3 s for the start-up. Then each build loads a form of 20 MultiOptions of 32,767 options once
# (`dremal run FORM` of an empty script, under /usr/bin/time), and `strace -c -f` counts the
# system calls of one iteration of each benchmark of the table's pairs, for both builds alike.
# Last, tools/bench_table.py turns OUT_DIR into OUT_DIR/table.md (it needs python3; nothing
# else here does). --quick runs 2 repetitions of 0.05 s (a check that everything runs).
# Environment: BEFORE_CORE and AFTER_CORE (default 11 and 12), the cores to pin to; keep them
# free of other work for the run.
# Output: OUT_DIR/{before,after}/PROGRAM.json, .../strace/PROGRAM.BENCHMARK.txt, .../options-form.txt,
# OUT_DIR/load.txt (the load average at each step) and OUT_DIR/table.md.
set -euo pipefail

usage() {
  echo "usage: tools/bench_all.sh BEFORE_BUILD AFTER_BUILD OUT_DIR [--quick]" >&2
  exit 2
}

[[ $# -eq 3 || ( $# -eq 4 && $4 == --quick ) ]] || usage
before=$(realpath "$1")
after=$(realpath "$2")
out=$3
quick=${4:-}
before_core=${BEFORE_CORE:-11}
after_core=${AFTER_CORE:-12}
tools=$(dirname "$(realpath "$0")")

# Every program of bench/, in the order they run; PROGRAM:REPETITIONS:MIN_TIME.
programs=(
  qt_form_bench:7:0.2
  qt_memo_bench:9:0.2
  qt_multi_option_bench:7:0.2
  qt_list_bench:7:0.2
  startup_bench:30:0.3
  setting_handle_bench:9:0.2
  settings_server_bench:9:0.2
  number_text_bench:9:0.2
  list_box_ex_bench:9:0.2
  multi_option_bench:5:0.2
  form_file_bench:9:0.2
  file_name_check_bench:9:0.2
  move_list_bench:9:0.2
)
options_form_controls=20
options_per_control=32767

for build in "$before" "$after"; do
  for entry in "${programs[@]}"; do
    [[ -x $build/bench/${entry%%:*} ]] || { echo "bench_all: no $build/bench/${entry%%:*}" >&2; exit 2; }
  done
  [[ -x $build/tools/dremal/dremal ]] || { echo "bench_all: no $build/tools/dremal/dremal" >&2; exit 2; }
done
mkdir -p "$out"/before/strace "$out"/after/strace
out=$(realpath "$out")
export QT_QPA_PLATFORM=offscreen

note_load() { echo "$1: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/load.txt"; }

# Runs COMMAND... for both builds at once, each pinned to its core, @BUILD@ replaced by the build
# folder and @SIDE@ by before or after; fails when either fails.
side_by_side() {
  local pids=() side build core
  for side in before after; do
    if [[ $side == before ]]; then build=$before core=$before_core; else build=$after core=$after_core; fi
    local args=("${@//@BUILD@/$build}")
    args=("${args[@]//@SIDE@/$side}")
    taskset -c "$core" "${args[@]}" &
    pids+=($!)
  done
  local status=0 pid
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  return $status
}

: >"$out/load.txt"
SECONDS=0
for entry in "${programs[@]}"; do
  IFS=: read -r program repetitions min_time <<<"$entry"
  if [[ -n $quick ]]; then repetitions=2 min_time=0.05; fi
  note_load "$program"
  echo "bench_all: $program ($repetitions repetitions of at least $min_time s)" >&2
  side_by_side "@BUILD@/bench/$program" --benchmark_enable_random_interleaving=true \
    --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" \
    --benchmark_out_format=json --benchmark_out="$out/@SIDE@/$program.json" >/dev/null
done

# The form of many options, loaded once by each build.
note_load options-form
form=$(mktemp -d)
trap 'rm -rf "$form"' EXIT
{
  echo '{"format": 1, "name": "frmOptions", "caption": "Options", "left": 0, "top": 0,'
  echo ' "width": 9600, "height": 7200, "controls": ['
  for ((i = 1; i <= options_form_controls; ++i)); do
    separator=,
    ((i == options_form_controls)) && separator=
    echo "  {\"class\": \"MultiOption\", \"name\": \"o$i\", \"left\": 0, \"top\": $((i * 300)),"
    echo "   \"width\": 9000, \"height\": 300, \"properties\": {\"OptionNum\": $options_per_control}}$separator"
  done
  echo ']}'
} >"$form/options.form.json"
: >"$form/empty.script"
side_by_side /usr/bin/time -f '%e %M' -o "$out/@SIDE@/options-form.txt" \
  "@BUILD@/tools/dremal/dremal" run "$form/options.form.json" --script "$form/empty.script" >/dev/null

# One iteration of each benchmark of the pairs, under strace: with the threads and children
# they start, except the PostgreSQL pairs' (the server's own processes run in a cluster the
# program starts; the client's calls are its own thread's).
note_load strace
while read -r program benchmark; do
  file=$program.${benchmark//\//_}.txt
  follow=-f
  [[ $program == settings_server_bench ]] && follow=
  side_by_side strace -c $follow -o "$out/@SIDE@/strace/$file" "@BUILD@/bench/$program" \
    --benchmark_filter="^$benchmark\$" --benchmark_min_time=0 >/dev/null 2>&1
done < <(python3 "$tools/bench_table.py" --strace-list)
note_load end
echo "bench_all: measured in $SECONDS s" >&2

python3 "$tools/bench_table.py" "$out" >"$out/table.md"
echo "bench_all: the table is $out/table.md" >&2
