#!/usr/bin/env bash
# Draws the report's HTML page in a browser: a generated ledger's report by
# month and by description, each opened in headless Chromium, which takes a
# screenshot. Each screenshot must exist and show a drawing: pixels of many
# colours, a good share of them not the page's white.
#
#   tests/reports/draw_report_page.sh [path/to/inkwick] [folder to keep the pages and screenshots in]
#
# Needs chromium (Debian: chromium) and python3; without chromium it exits
# with 77, which ctest counts as skipped.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/default/inkwick}")
browser=$(command -v chromium || command -v chromium-browser || true)
[[ -n $browser ]] || { echo "chromium is not installed: the page is not drawn"; exit 77; }
command -v python3 >/dev/null || { echo "draw_report_page.sh needs python3" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keep=${2:-$work}
mkdir -p "$keep"
export INKWICK_DRIVES=$work/drives
mkdir -p "$INKWICK_DRIVES/c/Ledgers" "$INKWICK_DRIVES/c/Program Files"
awk -v entries=600 -v name=groceries -f "$here/../../bench/make_ledger.awk" >"$INKWICK_DRIVES/c/Ledgers/Groceries.txt"
printf 'C:\\Ledgers\\\r\n\tGroceries\r\n' >"$INKWICK_DRIVES/c/Program Files/recentLogs.txt"

failed=0
for by in month description; do
  page=$keep/report-by-$by.html
  shot=$keep/report-by-$by.png
  "$program" report --by "$by" --from 2020-01-01 --to 2022-12-31 --format html >"$page"
  # A profile of its own, so that no other browser's state is touched.
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
    --screenshot="$shot" --window-size=1000,800 "file://$page" >"$work/browser.log" 2>&1 || {
    echo "chromium failed on the page by $by:" >&2
    cat "$work/browser.log" >&2
    failed=1
    continue
  }
  if python3 "$here/png_drawing.py" "$shot"; then
    echo "by $by: drawn ($shot)"
  else
    echo "by $by: the screenshot shows no drawing" >&2
    failed=1
  fi
done
exit "$failed"
