#!/usr/bin/env bash
# The README's speed table in one run: the view, each export and the monthly
# report of large ledgers against `cat` of the same file, and the
# instructions each takes a line.
#
#   bench/speed.sh [path/to/inkwick] [entries...]
#   BASELINE=path/to/older/inkwick bench/speed.sh   # that build beside this one
#
# For each size (100,000 and 1,000,000 entry lines unless given) it writes a
# ledger the way the program writes one and times, side by side in one run
# (bench/side_by_side.py: ROUNDS rounds, 20 unless set, each command once a
# round), output to /dev/null:
#   - `cat` of the file, the yardstick;
#   - the view (the menu's, through the picker), the export in each format
#     and the monthly report, of this program and of the baseline if given.
# Each ratio is the command's time over `cat`'s in the same round, averaged
# over the rounds: wall time, and processor time (user and system, all
# threads), which a machine busy with other work disturbs less. Then it
# counts with callgrind the instructions each command carries out on the
# ledger of 100,000 entry lines (made for the count if not among the sizes),
# per entry line, and gives each command's peak memory on the largest.
set -euo pipefail

bench_tools="python3 valgrind"
source "$(dirname "$0")/ledgers.sh"
[[ $# -gt 0 ]] || sizes=(100000 1000000)
rounds=${ROUNDS:-20}
counted=100000

names=(view "export csv" "export journal" "export beancount" "report by month")
# arguments_for NAME N: the arguments of the command of that name on the ledger of N entry lines.
arguments_for() {
  case $1 in
    view) echo "" ;;
    "export csv") echo "export ledger$2 --format csv" ;;
    "export journal") echo "export ledger$2 --format journal" ;;
    "export beancount") echo "export ledger$2 --format beancount" ;;
    "report by month") echo "report ledger$2" ;;
  esac
}
input_for() {  # the view picks its ledger through the menu; the others read nothing
  if [[ $1 == view ]]; then echo "$work/input$2"; else echo /dev/null; fi
}

made=()
for n in "${sizes[@]}" "$counted"; do
  [[ " ${made[*]} " == *" $n "* ]] && continue
  make_ledger "$n" >/dev/null
  made+=("$n")
  printf '3\n%d\nx\n' "${#made[@]}" >"$work/input$n"
done

programs=("$program")
[[ -n $baseline ]] && programs+=("$baseline")
label() { [[ $1 == "$baseline" ]] && echo " (baseline)" || echo ""; }

for n in "${sizes[@]}"; do
  ledger=$INKWICK_DRIVES/c/bench/ledger$n.txt
  echo "== $n entry lines ($(awk -v b="$(stat -c %s "$ledger")" 'BEGIN { printf "%.1f", b / 1048576 }') MiB), $rounds rounds"
  commands=("cat=cat $ledger")
  for name in "${names[@]}"; do
    for p in "${programs[@]}"; do
      words=$(arguments_for "$name" "$n")
      input=$(input_for "$name" "$n")
      if [[ $input == /dev/null ]]; then
        commands+=("$name$(label "$p")=$p $words")
      else
        commands+=("$name$(label "$p")=$p < $input")
      fi
    done
  done
  python3 "$here/side_by_side.py" --rounds "$rounds" "${commands[@]}"
done

echo "== Instructions per entry line (callgrind, $counted entry lines), peak memory at ${sizes[-1]}"
largest=${sizes[-1]}
printf '%-28s %14s %14s %10s\n' command "this build" "baseline" "peak MiB"
for name in "${names[@]}"; do
  # shellcheck disable=SC2046
  mine=$(instructions_per_line "$counted" "$(input_for "$name" "$counted")" "$program" $(arguments_for "$name" "$counted"))
  theirs=
  if [[ -n $baseline ]]; then
    # shellcheck disable=SC2046
    theirs=$(instructions_per_line "$counted" "$(input_for "$name" "$counted")" "$baseline" $(arguments_for "$name" "$counted"))
  fi
  # shellcheck disable=SC2046
  peak=$(peak_mib "$(input_for "$name" "$largest")" "$program" $(arguments_for "$name" "$largest"))
  printf '%-28s %14s %14s %10s\n' "$name" "$mine" "${theirs:--}" "$peak"
done
