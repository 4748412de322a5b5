#!/bin/bash
# Whole-command time and peak memory of `tabulo export` and `tabulo load` beside
# the reference peers (openpyxl + ezdxf scripts) on generated workbooks of a few
# sizes. Each of our commands runs in turn with the peer's, RUNS times, so that
# both meet the same moments of a noisy machine; time is the best wall-clock time
# of those runs, memory the peak resident set size from /usr/bin/time.
# Beside each job it prints the floor: the time our reader takes to read the
# job's input alone (readers_bench) plus the time to write a file of the
# output's size; and at the end how the time per cell grows from the first size
# to the last.
#
# usage: bench/compare_peers.sh [TABULO]
#   TABULO defaults to the release build (build-release/tabulo, scripts/build-release)
#   when there is one, else to build/tabulo; the first line printed names it.
# environment: SIZES="100x10 500x10 1000x20 1000x40"  RUNS=3
#              PEERS=folder of peer_export.py and peer_load.py (default ../shared/bench)
#              READERS_BENCH=readers_bench program for the floor (default: the one
#              built beside TABULO; without it the floor is left out)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
default=$root/build-release/tabulo
[[ -x $default ]] || default=$root/build/tabulo
tabulo=$(realpath "${1:-$default}")
python=/usr/bin/python3
peers=${PEERS:-$root/../shared/bench}
sizes=${SIZES:-100x10 500x10 1000x20 1000x40}
runs=${RUNS:-3}
readers=${READERS_BENCH:-$(dirname "$tabulo")/bench/readers_bench}
have_readers=false; [[ -x $readers ]] && have_readers=true

[[ -x $tabulo ]] || { echo "compare_peers: no tabulo program at $tabulo; build it first" >&2; exit 2; }
for peer in peer_export.py peer_load.py; do
  [[ -f $peers/$peer ]] || { echo "compare_peers: $peers/$peer is missing; set PEERS" >&2; exit 2; }
done
have_time=false; [[ -x /usr/bin/time ]] && have_time=true
$have_time || echo "compare_peers: /usr/bin/time is missing; memory is not measured" >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run_once PREPARE COMMAND...: runs PREPARE (a shell line), then COMMAND once; sets
# `elapsed` (seconds) and `rss` (KiB, 0 without /usr/bin/time). A failing command
# stops the script with its own messages.
run_once() {
  local prepare=$1
  shift
  local -a timer=()
  $have_time && timer=(/usr/bin/time -f %M -o "$work/rss")
  eval "$prepare"
  local start=$EPOCHREALTIME
  if ! "${timer[@]}" "$@" >/dev/null 2>"$work/err"; then
    echo "compare_peers: failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  fi
  elapsed=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')
  rss=0
  if $have_time; then read -r rss <"$work/rss"; fi
}

# measure_pair OURS PEER: OURS and PEER name arrays holding a prepare line and then
# the command. The two run in turns, RUNS times each, so that both meet the same
# moments of a noisy machine; sets `t_s` / `t_mb` (ours) and `seconds` / `megabytes`
# (the peer's): the best time and the peak memory of the runs.
measure_pair() {
  local -n our_job=$1 peer_job=$2
  local best_t="" best_p="" peak_t=0 peak_p=0 i
  for ((i = 0; i < runs; i++)); do
    run_once "${our_job[@]}"
    if [[ -z $best_t ]] || awk -v a="$elapsed" -v b="$best_t" 'BEGIN { exit !(a < b) }'; then
      best_t=$elapsed
    fi
    ((rss > peak_t)) && peak_t=$rss
    run_once "${peer_job[@]}"
    if [[ -z $best_p ]] || awk -v a="$elapsed" -v b="$best_p" 'BEGIN { exit !(a < b) }'; then
      best_p=$elapsed
    fi
    ((rss > peak_p)) && peak_p=$rss
  done
  t_s=$(printf '%.3f' "$best_t")
  seconds=$(printf '%.3f' "$best_p")
  if $have_time; then
    t_mb=$((peak_t / 1024)) megabytes=$((peak_p / 1024))
  else
    t_mb=- megabytes=-
  fi
}

# floor INPUT OUTPUT BENCHMARK: sets `floor_s`, the seconds readers_bench's
# BENCHMARK (ReadXlsx, or InspectDxf: the reader of a load) takes for INPUT plus the seconds to write a
# file of OUTPUT's size; "-" without readers_bench.
floor() {
  floor_s=-
  $have_readers || return 0
  rm -rf "$work/floor" && mkdir "$work/floor" && cp "$1" "$work/floor/"
  local read_s write_s bytes
  read_s=$(TABULO_CORPUS="$work/floor" "$readers" --benchmark_filter="^$3/" \
    --benchmark_repetitions="$runs" --benchmark_format=json 2>/dev/null |
    "$python" -c 'import json,sys
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
times = [b["real_time"] * scale[b["time_unit"]] for b in json.load(sys.stdin)["benchmarks"]
         if b.get("run_type") == "iteration"]
print(min(times) if times else "")')
  [[ -n $read_s ]] || return 0
  bytes=$(stat -c %s "$2")
  local start=$EPOCHREALTIME
  head -c "$bytes" /dev/zero >"$work/floor/written"
  write_s=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')
  floor_s=$(awk -v r="$read_s" -v w="$write_s" 'BEGIN { printf "%.3f", r + w }')
}

# row SIZE JOB TABULO_SECONDS TABULO_MB: one line of the table, the peer's figures
# taken from the last measure; the memory ratio is ours over the peer's.
row() {
  awk -v size="$1" -v job="$2" -v ts="$3" -v tm="$4" -v ps="$seconds" -v pm="$megabytes" \
    -v fl="$floor_s" \
    'BEGIN { mr = (tm + 0 > 0 && pm + 0 > 0) ? sprintf("%.2f", tm / pm) : "-"
             printf "%-9s %-7s %9s %9s %6.1fx %10s %10s %9s %8s\n", size, job, ts, ps, ps / ts, tm, pm, mr, fl }'
}

# Seconds per cell of each job at the first and the last size.
declare -A first_per_cell last_per_cell
per_cell() {
  local value
  value=$(awk -v t="$3" -v n="$2" 'BEGIN { print t / n }')
  [[ -n ${first_per_cell[$1]:-} ]] || first_per_cell[$1]=$value
  last_per_cell[$1]=$value
}

echo "tabulo: $tabulo; best of $runs runs each, in turns with the peer's."
printf '%-9s %-7s %9s %9s %7s %10s %10s %9s %8s\n' workbook job "tabulo s" "peer s" ratio \
  "tabulo MB" "peer MB" "MB ratio" "floor s"
for size in $sizes; do
  rows=${size%x*} columns=${size#*x}
  book=$work/book-$size.xlsx
  "$python" "$here/make_workbook.py" "$rows" "$columns" "$book"

  ours=("rm -f '$work/tabulo.dxf'" "$tabulo" export "$book" "$work/tabulo.dxf")
  peer=("rm -f '$work/peer.dxf'" "$python" "$peers/peer_export.py" "$book" "$work/peer.dxf")
  measure_pair ours peer
  per_cell export $((rows * columns)) "$t_s"
  floor "$book" "$work/tabulo.dxf" ReadXlsx
  row "$size" export "$t_s" "$t_mb"

  # Both load the drawing tabulo exported: the peer reads the same table data.
  ours=("rm -f '$work/tabulo.xlsx'" "$tabulo" load "$work/tabulo.dxf" -o "$work/tabulo.xlsx")
  peer=("rm -f '$work/peer.xlsx'" "$python" "$peers/peer_load.py" "$work/tabulo.dxf" "$work/peer.xlsx")
  measure_pair ours peer
  per_cell load $((rows * columns)) "$t_s"
  floor "$work/tabulo.dxf" "$work/tabulo.xlsx" InspectDxf
  row "$size" load "$t_s" "$t_mb"
done
for job in export load; do
  awk -v job="$job" -v a="${first_per_cell[$job]}" -v b="${last_per_cell[$job]}" \
    -v from="${sizes%% *}" -v to="${sizes##* }" \
    'BEGIN { printf "%s: time per cell at %s is %.2f times that at %s (%.1f us against %.1f us)\n", job, to, b / a, from, b * 1e6, a * 1e6 }'
done
echo "ratio: peer time / tabulo time (above 1: tabulo is faster); MB ratio: tabulo / peer peak memory."
echo "floor: our reader on the input alone plus writing a file of the output's size."
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)."
