#!/usr/bin/env bash
# Measures `inkwick report` of large ledgers against `cat` of the same files
# and against `hledger bal -M` on the ledger's journal export.
#
#   bench/report.sh [path/to/inkwick] [entries...]
#
# For each size (10,000, 100,000 and 1,000,000 entry lines unless given) it
# writes a ledger the way the program writes one, records it in a recent-logs
# file in a temporary drives folder, checks that the monthly report's CSV
# rows add up to the ledger's known exact sum, and times with hyperfine, in
# one run, output to /dev/null:
#   - the monthly report (text and CSV) and the report by description;
#   - `cat` of the same file.
# Then `hledger -f JOURNAL bal -M` on the journal export, timed in a run of
# its own (fewer runs: it takes seconds), up to HLEDGER_ENTRIES entry lines
# (100,000 unless set). Last, each report's peak memory (maximum resident
# set size, GNU time), and hledger's. Beside each mean time over cat's, the
# summary gives the processor time (user and system) over cat's, which a
# machine busy with other work disturbs less, and, where valgrind is at hand,
# the instructions each report carries out per entry line (callgrind). With
# BASELINE set (see bench/ledgers.sh), that build's reports are timed and
# counted beside this one's.
set -euo pipefail

source "$(dirname "$0")/ledgers.sh"
command -v hledger >/dev/null || { echo "report.sh needs hledger" >&2; exit 1; }
hledger_entries=${HLEDGER_ENTRIES:-100000}
reports=("--by month" "--by month --format csv" "--by description")

commands=()
for n in "${sizes[@]}"; do
  ledger=$(make_ledger "$n")
  for report in "${reports[@]}"; do commands+=("$program report ledger$n $report"); done
  commands+=("cat $ledger")
  if [[ -n $baseline ]]; then
    for report in "${reports[@]}"; do commands+=("$baseline report ledger$n $report"); done
  fi
  "$program" export "ledger$n" --format journal >"$work/ledger$n.journal"
done

echo "== Checking the monthly rows against each ledger's sum"
failed=0
for n in "${sizes[@]}"; do
  cents=$("$program" report "ledger$n" --format csv |
    awk -F, 'NR > 1 { sub(/\r$/, "", $3); gsub(/\./, "", $3); total += $3 } END { printf "%.0f", total }')
  expected=$(awk -v s="$(cat "$work/sum$n")" 'BEGIN { split(s, p, "."); printf "%.0f", p[1] * 100 + (length(p[2]) == 1 ? p[2] * 10 : p[2] + 0) }')
  if [[ $cents == "$expected" ]]; then
    echo "$n entries: $cents cents, as expected"
  else
    echo "$n entries: $cents cents, expected $expected" >&2
    failed=1
  fi
done

echo "== Timing the reports (hyperfine, output to /dev/null)"
hyperfine --warmup 3 --min-runs 10 --export-csv "$work/times.csv" "${commands[@]}"

echo "== Timing hledger bal -M on the journal export"
hledger_commands=()
for n in "${sizes[@]}"; do
  ((n <= hledger_entries)) && hledger_commands+=("hledger -f $work/ledger$n.journal bal -M")
done
if ((${#hledger_commands[@]})); then
  hyperfine --warmup 1 --runs 3 --export-csv "$work/hledger.csv" "${hledger_commands[@]}"
fi


count() {  # program n report...: instructions per line, or "-" without valgrind
  if command -v valgrind >/dev/null; then instructions_per_line "$2" /dev/null "$1" report "ledger$2" "${@:3}"; else echo -; fi
}

echo "== Summary"
printf '%-9s %-41s %9s %11s %9s %9s %9s %10s %10s\n' entries command "file MiB" "time ms" "cat ms" "time/cat" "cpu/cat" "peak MiB" "instr/line"
per_size=$((${#reports[@]} + 1))
[[ -n $baseline ]] && per_size=$((2 * ${#reports[@]} + 1))
for i in "${!sizes[@]}"; do
  n=${sizes[$i]}
  ledger=$INKWICK_DRIVES/c/bench/ledger$n.txt
  mib=$(awk -v b="$(stat -c %s "$ledger")" 'BEGIN { printf "%.1f", b / 1048576 }')
  cat_row=$((per_size * i + ${#reports[@]} + 2))
  cat_mean=$(awk -F, -v row=$cat_row 'NR == row { print $2 }' "$work/times.csv")
  cat_cpu=$(awk -F, -v row=$cat_row 'NR == row { print $5 + $6 }' "$work/times.csv")
  for j in "${!reports[@]}"; do
    mean=$(awk -F, -v row=$((per_size * i + j + 2)) 'NR == row { print $2 }' "$work/times.csv")
    cpu=$(awk -F, -v row=$((per_size * i + j + 2)) 'NR == row { print $5 + $6 }' "$work/times.csv")
    # shellcheck disable=SC2086
    peak=$(peak_mib /dev/null "$program" report "ledger$n" ${reports[$j]})
    # shellcheck disable=SC2086
    instructions=$(count "$program" "$n" ${reports[$j]})
    awk -v n="$n" -v c="report ${reports[$j]}" -v m="$mib" -v t="$mean" -v cat="$cat_mean" -v p="$peak" \
      -v cpu="$cpu" -v cat_cpu="$cat_cpu" -v instructions="$instructions" \
      'BEGIN { printf "%-9s %-41s %9s %11.2f %9.2f %9.2f %9.2f %10s %10s\n", n, c, m, t * 1000, cat * 1000, t / cat, cpu / cat_cpu, p, instructions }'
    if [[ -n $baseline ]]; then
      row=$((cat_row + j + 1))
      mean=$(awk -F, -v row=$row 'NR == row { print $2 }' "$work/times.csv")
      cpu=$(awk -F, -v row=$row 'NR == row { print $5 + $6 }' "$work/times.csv")
      # shellcheck disable=SC2086
      instructions=$(count "$baseline" "$n" ${reports[$j]})
      awk -v n="$n" -v c="report ${reports[$j]} (baseline)" -v t="$mean" -v cat="$cat_mean" \
        -v cpu="$cpu" -v cat_cpu="$cat_cpu" -v instructions="$instructions" \
        'BEGIN { printf "%-9s %-41s %9s %11.2f %9.2f %9.2f %9.2f %10s %10s\n", n, c, "", t * 1000, cat * 1000, t / cat, cpu / cat_cpu, "", instructions }'
    fi
  done
  if ((n <= hledger_entries)); then
    row=0
    for m in "${sizes[@]}"; do ((m <= hledger_entries)) && row=$((row + 1)); [[ $m == "$n" ]] && break; done
    mean=$(awk -F, -v row=$((row + 1)) 'NR == row { print $2 }' "$work/hledger.csv")
    cpu=$(awk -F, -v row=$((row + 1)) 'NR == row { print $5 + $6 }' "$work/hledger.csv")
    peak=$(peak_mib /dev/null hledger -f "$work/ledger$n.journal" bal -M)
    awk -v n="$n" -v m="$mib" -v t="$mean" -v cat="$cat_mean" -v p="$peak" -v cpu="$cpu" -v cat_cpu="$cat_cpu" \
      'BEGIN { printf "%-9s %-41s %9s %11.2f %9.2f %9.2f %9.2f %10s\n", n, "hledger bal -M (journal)", m, t * 1000, cat * 1000, t / cat, cpu / cat_cpu, p }'
  fi
done
exit "$failed"
