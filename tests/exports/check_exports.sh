#!/usr/bin/env bash
# Checks the exports with the accounting tools that read them: on a generated
# ledger of some thousands of entries and on a small ledger of odd cases, the
# expenses total that hledger, ledger and bean-query report (with the amounts
# beancount keeps aside as too large for it), and the sum of the CSV amount
# column, must each equal the view's subtotal exactly, and bean-check must
# accept the beancount export. Each ledger books to an account of its own,
# named after it within each format's rules (the odd ledger's name is odd
# too), and the two journals read together keep the two apart.
#
#   tests/exports/check_exports.sh [path/to/inkwick]
#
# Needs hledger, ledger, bean-check and bean-query (Debian: hledger, ledger,
# beancount) and python3.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/default/inkwick}")
for tool in hledger ledger bean-check bean-query python3 awk; do
  command -v "$tool" >/dev/null || { echo "check_exports.sh needs $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export INKWICK_DRIVES=$work/drives
ledgers=$INKWICK_DRIVES/c/Ledgers
mkdir -p "$ledgers" "$INKWICK_DRIVES/c/Program Files"

record() {  # name: records C:\Ledgers\NAME.txt in the recent-logs file
  printf 'C:\\Ledgers\\\r\n\t%s\r\n' "$1" >>"$INKWICK_DRIVES/c/Program Files/recentLogs.txt"
}

# A ledger as the program writes it, of 5,000 entries (every 25th without an amount).
awk -v entries=5000 -v name=generated -f "$here/../../bench/make_ledger.awk" >"$ledgers/generated.txt"
record generated

# The odd cases, added as the entry dialogue adds them where it can.
odd='Odd; été  trip (2026)'
printf '\t\t\tOdd; été  trip (2026) Inkwick\r\n\r\nDATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\r\n\r\n' >"$ledgers/$odd.txt"
record "$odd"
add() { "$program" add "$odd" "$@" >/dev/null; }
add 01/02/26 'Lunch, "good"' 12.5
add '' '' ''                               # no date, no description, no amount
add '' 'Coffee, no date' 3.40
add 03/04/05 'Bus "express", return' 7 --yes
add 12/31/99 'Rent' 1200.00 --yes
add 05/06/07 'Refund owed' N/A
add 06/07/68 'A; semicolon' 0.99
add 07/08/69 '*star (x)' .5
add 08/09/10 'Back\slash' 1234567.25 --yes
add 02/29/24 'Leap day' 2.22
# What the dialogue writes when the user keeps a date that failed the check,
# and lines changed by hand.
dots() { printf '%*s' "$1" '' | tr ' ' '.'; }
line() { printf '%s%s%s%s%s\r\n' "$1" "$(dots 16)" "$2" "$(dots $((40 - ${#2})))" "$3" >>"$ledgers/$odd.txt"; }
line '13/45/99' 'Bad date' '$1.05'
line '1/2/3' 'Short date' '$4.00'
line '02/30/24' 'No such day' '$2.00'
line '01/01/70' 'Refund by hand' '$-3.00'
line '01/02/70' 'Exponent by hand' '$1e2'
line '01/03/70' 'Typo by hand' '$1e99'
line '01/04/70' "$(printf 'Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9e, UTF-8')" '$6.50'
line '01/05/70' "$(printf 'Caf\xe9 typed in another code page')" '$2.75'
line '01/06/70' "$(printf 'Carriage\rreturn')" '$1.10'
line "$(printf '1/7/\r70')" 'Return in the date' '$1.20'
line '...NA...' "$(printf 'No\ramount')" 'NA'
# Long amounts: as the dialogue writes 19 digits, the most beancount reads,
# beyond what it reads (10^26; 29 significant digits), beyond what the view
# adds (31 and 73 digits).
line '01/08/70' 'Nineteen digits' '$1234567890123456789'
line '01/09/70' 'Most for beancount' '$12345678901234567890123456.78'
line '01/10/70' 'Too large for beancount' '$1e26'
line '01/11/70' 'Too fine for beancount' '$1234567890123456789012345.6789'
line '01/12/70' 'Too large for the view' "\$$(printf '%031d' 7).00"
line '01/13/70' 'Far too large for the view' "\$$(printf '%073d' 7)"

# Prints a decimal number the way the view prints its subtotal: no "$" or
# "USD", no thousands separators, no trailing zeros after the point.
canonical() {
  local n=${1//[\$, ]/}
  n=${n%USD}
  if [[ $n == *.* ]]; then
    n=$(sed -e 's/0*$//' -e 's/\.$//' <<<"$n")
  fi
  [[ $n == -0 || -z $n ]] && n=0
  printf '%s\n' "$n"
}

failed=0
check() {  # what, got, expected
  if [[ $2 == "$3" ]]; then
    printf '  %-34s %s\n' "$1" "$2"
  else
    printf '  %-34s %s, but the view says %s\n' "$1" "$2" "$3" >&2
    failed=1
  fi
}

declare -A journal_account=([generated]='expenses:generated' [$odd]='expenses:Odd- été trip (2026)')
declare -A beancount_account=([generated]='Expenses:Generated' [$odd]='Expenses:Odd-été-trip-2026')
declare -A subtotals
for name in generated "$odd"; do
  echo "== $name ($(grep -c . "$ledgers/$name.txt") lines)"
  subtotal=$("$program" view "$name" | sed -n 's/^\tThe subtotal for this inkwick is \$//p')
  echo "  view subtotal                      $subtotal"
  subtotals[$name]=$subtotal
  "$program" export "$name" --format csv >"$work/$name.csv"
  "$program" export "$name" --format journal >"$work/$name.journal"
  "$program" export "$name" --format beancount >"$work/$name.beancount"

  csv_sum=$(python3 - "$work/$name.csv" <<'PY'
import csv, decimal, re, sys
decimal.getcontext().prec = 200
with open(sys.argv[1], newline='') as f:
    rows = list(csv.reader(f, strict=True))
assert rows[0] == ['date', 'description', 'amount'], rows[0]
total = decimal.Decimal(0)
for row in rows[1:]:
    assert len(row) == 3, row
    if row[2]:
        total += decimal.Decimal(row[2])
print(total)
PY
)
  check "CSV amount column" "$(canonical "$csv_sum")" "$subtotal"

  hledger_total=$(hledger -f "$work/$name.journal" bal expenses -N | awk 'NF { print $1 }')
  check "hledger bal expenses" "$(canonical "$hledger_total")" "$subtotal"

  ledger_total=$(ledger -f "$work/$name.journal" bal ^expenses | awk 'NF { print $1 }' | head -1)
  check "ledger bal ^expenses" "$(canonical "$ledger_total")" "$subtotal"

  if bean-check "$work/$name.beancount" >"$work/bean-check.out" 2>&1 && [[ ! -s $work/bean-check.out ]]; then
    printf '  %-34s %s\n' "bean-check" "no error"
  else
    echo "  bean-check reports:" >&2
    cat "$work/bean-check.out" >&2
    failed=1
  fi
  bean_total=$(bean-query -f csv "$work/$name.beancount" \
    "SELECT sum(number) AS total WHERE account ~ '^Expenses'" | sed -n 2p | tr -d '\r')
  # The amounts beyond what the beancount tools read are kept in the
  # not-added metadata of transactions without postings.
  bean_total=$(python3 - "$work/$name.beancount" "$bean_total" <<'PY'
import decimal, re, sys
decimal.getcontext().prec = 200
text = open(sys.argv[1], encoding='utf-8').read()
kept = re.findall(r'\n  not-added: "(?:[^"\n]* )?\$(-?[0-9.]+)"\n\n', text)
print(decimal.Decimal(sys.argv[2] or 0) + sum(decimal.Decimal(a) for a in kept))
PY
)
  check "bean-query sum, with not-added" "$(canonical "$bean_total")" "$subtotal"

  check "hledger's accounts" "$(hledger -f "$work/$name.journal" accounts | tr '\n' ' ')" \
    "assets:cash ${journal_account[$name]} "
  check "beancount's open accounts" "$(sed -n 's/^1969-01-01 open \(.*\) USD$/\1/p' "$work/$name.beancount" | tr '\n' ' ')" \
    "${beancount_account[$name]} Assets:Cash "
done

echo "== the two journals read together"
for name in generated "$odd"; do
  total=$(hledger -f "$work/generated.journal" -f "$work/$odd.journal" bal "^${journal_account[$name]//[()]/.}\$" -N |
    awk 'NF { print $1 }')
  check "hledger bal ${journal_account[$name]}" "$(canonical "$total")" "${subtotals[$name]}"
done
exit "$failed"
