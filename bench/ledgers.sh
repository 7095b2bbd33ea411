# The benchmarks' shared set-up, sourced by the scripts of bench/: takes
# their arguments ([path/to/inkwick] [entries...]), checks the tools they
# need, and makes a temporary drives folder ($work, $INKWICK_DRIVES).
# make_ledger N writes a ledger of N entry lines the way the program writes
# one, with its exact sum in $work/sumN, records it in the recent-logs file
# (in the order made) and prints its host path.
#
# BASELINE=path/to/another/inkwick (an older build, say) puts that program
# beside this one wherever a script times or counts it ($baseline, empty
# when not set).

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/default/inkwick}")
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(10000 100000 1000000)

# A script that needs other tools than hyperfine names them in $bench_tools.
for tool in ${bench_tools:-hyperfine} awk /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$(basename "$0") needs $tool" >&2; exit 1; }
done
[[ -x $program ]] || { echo "no program at $program; build it first (cmake --workflow --preset test)" >&2; exit 1; }
baseline=
if [[ -n ${BASELINE:-} ]]; then
  baseline=$(realpath "$BASELINE")
  [[ -x $baseline ]] || { echo "no program at $BASELINE (BASELINE)" >&2; exit 1; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export INKWICK_DRIVES=$work/drives
mkdir -p "$INKWICK_DRIVES/c/Program Files" "$INKWICK_DRIVES/c/bench"

make_ledger() {
  local n=$1 ledger=$INKWICK_DRIVES/c/bench/ledger$1.txt
  awk -v entries="$n" -v name="ledger$n" -v sum_file="$work/sum$n" -f "$here/make_ledger.awk" >"$ledger"
  printf 'C:\\bench\\\r\n\tledger%s\r\n' "$n" >>"$INKWICK_DRIVES/c/Program Files/recentLogs.txt"
  echo "$ledger"
}

# instructions_per_line LINES INPUT COMMAND...: the instructions COMMAND
# carries out (callgrind, every thread), standard input from INPUT, per line
# of a ledger of LINES entry lines. Needs valgrind.
instructions_per_line() {
  local lines=$1 input=$2
  shift 2
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" <"$input" 2>&1 >/dev/null |
    awk -v lines="$lines" '/Collected :/ { printf "%.0f", $NF / lines }'
}

# peak_mib INPUT COMMAND...: COMMAND's peak resident memory in MiB (GNU time).
peak_mib() {
  local input=$1
  shift
  /usr/bin/time -v "$@" <"$input" >/dev/null 2>"$work/time"
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); printf "%.1f", $2 / 1024 }' "$work/time"
}
