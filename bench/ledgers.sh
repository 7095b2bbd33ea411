# The benchmarks' shared set-up, sourced by bench/view.sh and bench/export.sh:
# takes their arguments ([path/to/inkwick] [entries...]), checks the tools
# they need, and makes a temporary drives folder ($work, $INKWICK_DRIVES).
# make_ledger N writes a ledger of N entry lines the way the program writes
# one, with its exact sum in $work/sumN, records it in the recent-logs file
# (in the order made) and prints its host path.

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/default/inkwick}")
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(10000 100000 1000000)

for tool in hyperfine awk /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$(basename "$0") needs $tool" >&2; exit 1; }
done
[[ -x $program ]] || { echo "no program at $program; build it first (cmake --workflow --preset test)" >&2; exit 1; }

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
