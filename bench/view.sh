#!/usr/bin/env bash
# Measures the view of large ledgers against `cat` of the same files.
#
#   bench/view.sh [path/to/inkwick] [entries...]
#
# For each size (10,000, 100,000 and 1,000,000 entry lines unless given) it
# writes a ledger the way the program writes one, records it in a recent-logs
# file in a temporary drives folder, and times with hyperfine, in one run:
#   - the program choosing that ledger through the picker, viewing it and
#     exiting, output to /dev/null;
#   - `cat` of the same file to /dev/null.
# It then checks that the printed subtotal is the ledger's known exact sum and
# reports each ledger's peak memory (maximum resident set size) and, where
# valgrind is at hand, the instructions the view carries out per entry line
# (callgrind). With BASELINE set (see bench/ledgers.sh), that build's view is
# timed and counted beside this one's.
set -euo pipefail

source "$(dirname "$0")/ledgers.sh"

# One ledger per size, recorded in the recent-logs file in this order.
commands=()
for i in "${!sizes[@]}"; do
  n=${sizes[$i]}
  ledger=$(make_ledger "$n")
  printf '3\n%d\nx\n' "$((i + 1))" >"$work/input$n"
  commands+=("$program < $work/input$n" "cat $ledger")
  [[ -n $baseline ]] && commands+=("$baseline < $work/input$n")
done

echo "== Checking the printed subtotals"
failed=0
for n in "${sizes[@]}"; do
  printed=$("$program" <"$work/input$n" | sed -n 's/^\tThe subtotal for this inkwick is \$//p')
  expected=$(cat "$work/sum$n")
  if [[ $printed == "$expected" ]]; then
    echo "$n entries: subtotal $printed, as expected"
  else
    echo "$n entries: subtotal '$printed', expected '$expected'" >&2
    failed=1
  fi
done

echo "== Timing (hyperfine, output to /dev/null)"
hyperfine --warmup 3 --min-runs 10 --export-csv "$work/times.csv" "${commands[@]}"

echo "== Summary"
per_size=2
[[ -n $baseline ]] && per_size=3
printf '%-10s %10s %12s %12s %10s %14s %12s\n' entries "file MiB" "view ms" "cat ms" "view/cat" "peak RSS MiB" "instr/line"
for i in "${!sizes[@]}"; do
  n=${sizes[$i]}
  ledger=$INKWICK_DRIVES/c/bench/ledger$n.txt
  view_mean=$(awk -F, -v row=$((per_size * i + 2)) 'NR == row { print $2 }' "$work/times.csv")
  cat_mean=$(awk -F, -v row=$((per_size * i + 3)) 'NR == row { print $2 }' "$work/times.csv")
  /usr/bin/time -v "$program" <"$work/input$n" >/dev/null 2>"$work/time$n"
  rss_kib=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/time$n")
  instructions=-
  command -v valgrind >/dev/null && instructions=$(instructions_per_line "$n" "$work/input$n" "$program")
  awk -v n="$n" -v bytes="$(stat -c %s "$ledger")" -v view="$view_mean" -v cat="$cat_mean" -v rss="$rss_kib" \
    -v instructions="$instructions" \
    'BEGIN { printf "%-10s %10.1f %12.2f %12.2f %10.2f %14.1f %12s\n", n, bytes / 1048576, view * 1000, cat * 1000, view / cat, rss / 1024, instructions }'
  if [[ -n $baseline ]]; then
    base_mean=$(awk -F, -v row=$((per_size * i + 4)) 'NR == row { print $2 }' "$work/times.csv")
    instructions=-
    command -v valgrind >/dev/null && instructions=$(instructions_per_line "$n" "$work/input$n" "$baseline")
    awk -v n="$n (baseline)" -v t="$base_mean" -v cat="$cat_mean" -v instructions="$instructions" \
      'BEGIN { printf "%-10s %10s %12.2f %12.2f %10.2f %14s %12s\n", n, "", t * 1000, cat * 1000, t / cat, "", instructions }'
  fi
done
exit "$failed"
