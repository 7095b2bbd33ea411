#!/usr/bin/env bash
# Measures `inkwick export` of large ledgers against `cat` of the same files.
#
#   bench/export.sh [path/to/inkwick] [entries...]
#
# For each size (10,000, 100,000 and 1,000,000 entry lines unless given) it
# writes a ledger the way the program writes one, records it in a recent-logs
# file in a temporary drives folder, and times with hyperfine, in one run:
#   - the export of that ledger in each format (csv, journal, beancount),
#     output to /dev/null;
#   - `cat` of the same file to /dev/null.
# It first checks that the CSV amounts add up to the ledger's known exact sum,
# and then reports each export's peak memory (maximum resident set size) and,
# where valgrind is at hand, the instructions it carries out per entry line
# (callgrind). With BASELINE set (see bench/ledgers.sh), that build's exports
# are timed and counted beside this one's.
set -euo pipefail

source "$(dirname "$0")/ledgers.sh"
formats=(csv journal beancount)

commands=()
for n in "${sizes[@]}"; do
  ledger=$(make_ledger "$n")
  for format in "${formats[@]}"; do commands+=("$program export ledger$n --format $format"); done
  commands+=("cat $ledger")
  if [[ -n $baseline ]]; then
    for format in "${formats[@]}"; do commands+=("$baseline export ledger$n --format $format"); done
  fi
done

echo "== Checking the CSV amounts against each ledger's sum"
failed=0
for n in "${sizes[@]}"; do
  # Every amount has two decimals: added as whole cents, exactly.
  cents=$("$program" export "ledger$n" --format csv |
    awk -F, 'NR > 1 && $NF != "\r" { sub(/\r$/, "", $NF); gsub(/\./, "", $NF); total += $NF } END { printf "%.0f", total }')
  expected=$(awk -v s="$(cat "$work/sum$n")" 'BEGIN { split(s, p, "."); printf "%.0f", p[1] * 100 + (length(p[2]) == 1 ? p[2] * 10 : p[2] + 0) }')
  if [[ $cents == "$expected" ]]; then
    echo "$n entries: $cents cents, as expected"
  else
    echo "$n entries: $cents cents, expected $expected" >&2
    failed=1
  fi
done

echo "== Timing (hyperfine, output to /dev/null)"
hyperfine --warmup 3 --min-runs 10 --export-csv "$work/times.csv" "${commands[@]}"

echo "== Summary"
printf '%-10s %-21s %10s %12s %12s %10s %14s %12s\n' entries format "file MiB" "export ms" "cat ms" "export/cat" "peak RSS MiB" "instr/line"
per_size=$((${#formats[@]} + 1))
[[ -n $baseline ]] && per_size=$((2 * ${#formats[@]} + 1))
count() {  # program format n: instructions per line, or "-" without valgrind
  if command -v valgrind >/dev/null; then instructions_per_line "$3" /dev/null "$1" export "ledger$3" --format "$2"; else echo -; fi
}
for i in "${!sizes[@]}"; do
  n=${sizes[$i]}
  ledger=$INKWICK_DRIVES/c/bench/ledger$n.txt
  cat_mean=$(awk -F, -v row=$((per_size * i + ${#formats[@]} + 2)) 'NR == row { print $2 }' "$work/times.csv")
  for j in "${!formats[@]}"; do
    format=${formats[$j]}
    mean=$(awk -F, -v row=$((per_size * i + j + 2)) 'NR == row { print $2 }' "$work/times.csv")
    /usr/bin/time -v "$program" export "ledger$n" --format "$format" >/dev/null 2>"$work/time"
    rss_kib=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/time")
    awk -v n="$n" -v f="$format" -v bytes="$(stat -c %s "$ledger")" -v t="$mean" -v cat="$cat_mean" -v rss="$rss_kib" \
      -v instructions="$(count "$program" "$format" "$n")" \
      'BEGIN { printf "%-10s %-21s %10.1f %12.2f %12.2f %10.2f %14.1f %12s\n", n, f, bytes / 1048576, t * 1000, cat * 1000, t / cat, rss / 1024, instructions }'
    if [[ -n $baseline ]]; then
      mean=$(awk -F, -v row=$((per_size * i + ${#formats[@]} + j + 3)) 'NR == row { print $2 }' "$work/times.csv")
      awk -v n="$n" -v f="$format (baseline)" -v t="$mean" -v cat="$cat_mean" -v instructions="$(count "$baseline" "$format" "$n")" \
        'BEGIN { printf "%-10s %-21s %10s %12.2f %12.2f %10.2f %14s %12s\n", n, f, "", t * 1000, cat * 1000, t / cat, "", instructions }'
    fi
  done
done
exit "$failed"
