# Writes a ledger file the way the program writes one: the four header lines
# and `entries` entry lines, each ended with "\r\n". Every 25th entry has no
# amount ("NA", no "$"); the others carry amounts from 0.01 to 99999.99.
#
#   awk -v entries=1000 -v name=Bench -f make_ledger.awk > Bench.txt
#
# The exact sum of the amounts, as the view prints it, goes to the file named
# by `sum_file`.
function dots(count,   text) {
  text = ""
  while (count-- > 0) text = text "."
  return text
}
function money(cents,   rest, text) {
  rest = cents % 100
  text = sprintf("%.0f.%02d", (cents - rest) / 100, rest)
  return text
}
function printed(cents,   rest, whole) {
  rest = cents % 100
  whole = sprintf("%.0f", (cents - rest) / 100)
  if (rest == 0) return whole
  if (rest % 10 == 0) return whole "." (rest / 10)
  return sprintf("%s.%02d", whole, rest)
}
BEGIN {
  split("GAS|Groceries|Lunch with friends|Rent for March|Bus ticket|A very long description of 39 characte", words, "|")
  leader = dots(16)
  for (n = 0; n <= 40; n++) fill[n] = dots(n)
  printf "\t\t\t%s Inkwick\r\n\r\n", toupper(substr(name, 1, 1)) substr(name, 2)
  printf "DATE\t\t\tDESCRIPTION\t\t\t\tAMOUNT\r\n\r\n"
  total = 0
  for (i = 1; i <= entries; i++) {
    date = sprintf("%02d/%02d/%02d", i % 12 + 1, i % 28 + 1, i % 100)
    text = words[i % 6 + 1]
    if (i % 25 == 0) {
      amount = "NA"; mark = ""; over = 0
    } else {
      cents = (i * 7919 + (i % 7) * 1000003) % 10000000
      if (cents == 0) cents = 1
      total += cents
      amount = money(cents); mark = "$"
      over = length(amount) >= 7 ? length(amount) - 6 : 0
    }
    count = 40 - length(text) - over
    printf "%s%s%s%s%s%s\r\n", date, leader, text, (count > 0 ? fill[count] : ""), mark, amount
  }
  if (sum_file != "") print printed(total) > sum_file
}
