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
# machine busy with other work disturbs less.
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

peak_mib() {  # command...: its peak resident memory in MiB
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time"
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); printf "%.1f", $2 / 1024 }' "$work/time"
}

echo "== Summary"
printf '%-9s %-30s %9s %11s %9s %9s %9s %10s\n' entries command "file MiB" "time ms" "cat ms" "time/cat" "cpu/cat" "peak MiB"
per_size=$((${#reports[@]} + 1))
for i in "${!sizes[@]}"; do
  n=${sizes[$i]}
  ledger=$INKWICK_DRIVES/c/bench/ledger$n.txt
  mib=$(awk -v b="$(stat -c %s "$ledger")" 'BEGIN { printf "%.1f", b / 1048576 }')
  cat_mean=$(awk -F, -v row=$((per_size * i + per_size + 1)) 'NR == row { print $2 }' "$work/times.csv")
  cat_cpu=$(awk -F, -v row=$((per_size * i + per_size + 1)) 'NR == row { print $5 + $6 }' "$work/times.csv")
  for j in "${!reports[@]}"; do
    mean=$(awk -F, -v row=$((per_size * i + j + 2)) 'NR == row { print $2 }' "$work/times.csv")
    cpu=$(awk -F, -v row=$((per_size * i + j + 2)) 'NR == row { print $5 + $6 }' "$work/times.csv")
    # shellcheck disable=SC2086
    peak=$(peak_mib "$program" report "ledger$n" ${reports[$j]})
    awk -v n="$n" -v c="report ${reports[$j]}" -v m="$mib" -v t="$mean" -v cat="$cat_mean" -v p="$peak" \
      -v cpu="$cpu" -v cat_cpu="$cat_cpu" \
      'BEGIN { printf "%-9s %-30s %9s %11.2f %9.2f %9.2f %9.2f %10s\n", n, c, m, t * 1000, cat * 1000, t / cat, cpu / cat_cpu, p }'
  done
  if ((n <= hledger_entries)); then
    row=0
    for m in "${sizes[@]}"; do ((m <= hledger_entries)) && row=$((row + 1)); [[ $m == "$n" ]] && break; done
    mean=$(awk -F, -v row=$((row + 1)) 'NR == row { print $2 }' "$work/hledger.csv")
    cpu=$(awk -F, -v row=$((row + 1)) 'NR == row { print $5 + $6 }' "$work/hledger.csv")
    peak=$(peak_mib hledger -f "$work/ledger$n.journal" bal -M)
    awk -v n="$n" -v m="$mib" -v t="$mean" -v cat="$cat_mean" -v p="$peak" -v cpu="$cpu" -v cat_cpu="$cat_cpu" \
      'BEGIN { printf "%-9s %-30s %9s %11.2f %9.2f %9.2f %9.2f %10s\n", n, "hledger bal -M (journal)", m, t * 1000, cat * 1000, t / cat, cpu / cat_cpu, p }'
  fi
done
exit "$failed"
