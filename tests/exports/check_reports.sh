#!/usr/bin/env bash
# Checks the report against hledger reading the journal export: on two
# generated ledgers, the monthly totals of `inkwick report --by month` must
# equal those of `hledger bal -M` on the two ledgers' journal exports read
# together, month by month, to the cent; and the totals of
# `inkwick report --by ledger` those of each ledger's own account.
#
#   tests/exports/check_reports.sh [path/to/inkwick]
#
# Needs hledger and python3.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/default/inkwick}")
for tool in hledger python3 awk; do
  command -v "$tool" >/dev/null || { echo "check_reports.sh needs $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export INKWICK_DRIVES=$work/drives
ledgers=$INKWICK_DRIVES/c/Ledgers
mkdir -p "$ledgers" "$INKWICK_DRIVES/c/Program Files"

record() {  # name: records C:\Ledgers\NAME.txt in the recent-logs file
  printf 'C:\\Ledgers\\\r\n\t%s\r\n' "$1" >>"$INKWICK_DRIVES/c/Program Files/recentLogs.txt"
}

# Two ledgers as the program writes them, over a hundred years of months.
awk -v entries=20000 -v name=groceries -f "$here/../../bench/make_ledger.awk" >"$ledgers/Groceries.txt"
awk -v entries=3000 -v name=car -f "$here/../../bench/make_ledger.awk" >"$ledgers/Car and bike.txt"
record Groceries
record 'Car and bike'

"$program" export groceries --format journal >"$work/all.journal"
"$program" export 'car and bike' --format journal >>"$work/all.journal"
"$program" report --by month --format csv >"$work/months.csv"
"$program" report --by ledger --format csv >"$work/ledgers.csv"
hledger -f "$work/all.journal" bal -M expenses --depth 1 -O csv >"$work/hledger-months.csv"
hledger -f "$work/all.journal" bal expenses -O csv >"$work/hledger-ledgers.csv"

python3 - "$work" <<'PY'
import csv, decimal, re, sys
work = sys.argv[1]

def rows(name):
    with open(f"{work}/{name}", newline="") as f:
        return list(csv.reader(f, strict=True))

def amount(text):
    return decimal.Decimal(re.sub(r"[$,\s]", "", text) or "0")

failed = False
def check(what, ours, theirs):
    global failed
    if ours == theirs:
        print(f"  {what}: {len(ours)} totals agree")
        return
    failed = True
    for key in sorted(set(ours) | set(theirs)):
        if ours.get(key) != theirs.get(key):
            print(f"  {what} {key}: report {ours.get(key)}, hledger {theirs.get(key)}", file=sys.stderr)

# The report: month,entries,total. Months whose entries carry no amount add
# nothing, and hledger shows no such month.
report = rows("months.csv")
assert report[0] == ["month", "entries", "total"], report[0]
ours = {r[0]: decimal.Decimal(r[2]) for r in report[1:] if decimal.Decimal(r[2]) != 0}

# hledger: a header of "account" and one column per month (with a total
# column at the end), then the row of expenses.
table = rows("hledger-months.csv")
header = table[0]
expenses = next(r for r in table[1:] if r[0] == "expenses")
theirs = {}
for column, value in zip(header[1:], expenses[1:]):
    month = re.match(r"^(\d{4})-(\d{2})", column)
    if month and column.lower() != "total" and amount(value) != 0:
        theirs[month.group(0)] = amount(value)
check("months", ours, theirs)

report = rows("ledgers.csv")
assert report[0] == ["ledger", "entries", "total"], report[0]
ours = {r[0]: decimal.Decimal(r[2]) for r in report[1:]}
theirs = {r[0].split(":", 1)[1]: amount(r[1]) for r in rows("hledger-ledgers.csv")[1:] if r[0].startswith("expenses:")}
check("ledgers", ours, theirs)
sys.exit(1 if failed else 0)
PY
