#!/usr/bin/env bash
# Measures `inkwick import` of a large statement into a large ledger.
#
#   bench/import.sh [path/to/inkwick] [ledger entries] [statement rows]
#
# Makes a ledger of 1,000,000 entry lines and a statement of 100,000 rows
# (unless given), half of them entries the ledger holds already, and times
# with hyperfine the dry run and the import itself (the ledger put back before
# each run), beside `cat` of the ledger as the baseline: on a shared machine
# the ratios say more than the times. Then it checks that the import wrote
# exactly the new half, and reports each one's peak memory (maximum resident
# set size).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/default/inkwick}
entries=${2:-1000000}
rows=${3:-100000}
source "$here/ledgers.sh" "$program" "$entries"

ledger=$(make_ledger "$entries")
statement=$work/statement.csv
awk -v rows="$rows" -v known=$((rows / 2)) -f "$here/make_statement.awk" >"$statement"
cp "$ledger" "$work/original"
echo "== ledger: $entries entries, $(stat -c %s "$ledger") bytes; statement: $rows rows, $(stat -c %s "$statement") bytes"

hyperfine --warmup 1 --runs 5 \
  "cat $ledger" \
  "$program import ledger$entries $statement --dry-run" \
  --prepare "cp $work/original $ledger" "$program import ledger$entries $statement --yes"

cp "$work/original" "$ledger"
"$program" import "ledger$entries" "$statement" --yes | tail -1
added=$(($(wc -l <"$ledger") - $(wc -l <"$work/original")))
echo "lines added: $added (expected $((rows - rows / 2)))"
[[ $added -eq $((rows - rows / 2)) ]] || exit 1
"$program" import "ledger$entries" "$statement" --yes | grep -E '^(New entries|Already)'

echo "== Peak memory (maximum resident set size)"
cp "$work/original" "$ledger"
/usr/bin/time -f "cat of the ledger: %M KiB, %e s" cat "$ledger" >/dev/null
for options in --dry-run --yes; do
  /usr/bin/time -f "import $options: %M KiB, %e s" "$program" import "ledger$entries" "$statement" $options >/dev/null
done
