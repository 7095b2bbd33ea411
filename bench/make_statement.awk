# Writes a bank statement (CSV, "\r\n" line ends) of `rows` rows of money out,
# newest first as many banks list them. The first `known` rows are entries
# 1 to `known` of a ledger made by make_ledger.awk (its entries without an
# amount left out), so an import finds them already there; the rest are new.
#
#   awk -v rows=100000 -v known=50000 -f make_statement.awk > statement.csv
function money(cents,   rest) {
  rest = cents % 100
  return sprintf("%.0f.%02d", (cents - rest) / 100, rest)
}
function year(i,   yy) {
  yy = i % 100
  return yy >= 69 ? 1900 + yy : 2000 + yy
}
BEGIN {
  split("GAS|Groceries|Lunch with friends|Rent for March|Bus ticket|A very long description of 39 characte", words, "|")
  printf "Date,Description,Amount,Balance\r\n"
  n = 0
  for (i = 1; n < rows; i++) {
    if (n < known) {
      if (i % 25 == 0) continue
      cents = (i * 7919 + (i % 7) * 1000003) % 10000000
      if (cents == 0) cents = 1
      line[n++] = sprintf("%04d-%02d-%02d,%s,-%s,", year(i), i % 12 + 1, i % 28 + 1, words[i % 6 + 1], money(cents))
    } else {
      line[n++] = sprintf("2027-%02d-%02d,\"Shop %d, aisle %d\",-%s,", i % 12 + 1, i % 28 + 1, i % 977, i % 13, money(i % 99999 + 1))
    }
  }
  for (k = n - 1; k >= 0; k--) printf "%s\r\n", line[k]
}
