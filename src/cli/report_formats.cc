/*
 * Writes a finished Report as a text table, CSV, JSON or an HTML page with a bar chart;
 * report_in_format picks the writer. The text and HTML writers first turn the groups into Rows,
 * which hold the finished strings and a floating-point size for the bars, while CSV and JSON are
 * written straight from the groups. The totals printed come from total_text in each format, so
 * rounding touches the bars and not the figures. Group labels are escaped by the append function
 * of the format they go into.
 */
#include "cli/report_formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "text/utf8.h"

namespace inkwick::cli {
namespace {

// An index here is cast to ReportFormat, so the order must be that of the enum.
constexpr std::string_view kFormatNames[] = {"text", "csv", "json", "html"};

constexpr std::string_view kNoDate = "no date";
constexpr std::string_view kEntriesHeading = "entries";
constexpr std::string_view kTotalHeading = "total";
constexpr std::string_view kOneLeftOut = "Not in these totals: 1 amount that is too large or has too many decimal places.";
constexpr std::string_view kManyLeftOutBefore = "Not in these totals: ";
constexpr std::string_view kManyLeftOutAfter = " amounts that are too large or have too many decimal places.";
constexpr std::string_view kOneUndatedLeftOut = "Left out by the dates asked for: 1 entry without a date.";
constexpr std::string_view kManyUndatedLeftOutBefore = "Left out by the dates asked for: ";
constexpr std::string_view kManyUndatedLeftOutAfter = " entries without a date.";

/// The text table: the blanks between its columns, the narrowest the group
/// column is cut to and the narrowest bar worth cutting it for.
constexpr std::size_t kGap = 2;
constexpr std::size_t kNarrowestLabel = 12;
constexpr std::size_t kNarrowestBar = 10;
constexpr std::string_view kCut = "...";

std::string_view label_of(const ReportGroup& group) { return group.no_date ? kNoDate : std::string_view(group.label); }

/// A total's size for drawing, from its exact text.
double magnitude_of(std::string_view total) {
  double value = 0;
  if (total.starts_with('-')) total.remove_prefix(1);
  // from_chars does not depend on the locale, so '.' is read as the decimal point everywhere. If
  // nothing can be read, value stays 0 and the row has no bar.
  std::from_chars(total.data(), total.data() + total.size(), value);
  return value;
}

// One line of the table or one bar. label is a view into the report's group or of a constant, so
// rows must not outlive the report. size is the total without its sign, as a double for drawing;
// total is the text that is printed.
struct Row {
  std::string_view label;
  bool no_date = false;
  std::string entries;
  std::string total;
  bool negative = false;
  double size = 0;
};

std::vector<Row> rows_of(const Report& report) {
  std::vector<Row> rows;
  rows.reserve(report.groups.size());
  for (const ReportGroup& group : report.groups) {
    Row row{label_of(group), group.no_date, std::to_string(group.entries), total_text(group.total)};
    // Sign and size are taken from the finished text, so the bar agrees with the figure beside it.
    row.negative = row.total.starts_with('-');
    row.size = magnitude_of(row.total);
    rows.push_back(std::move(row));
  }
  return rows;
}

double largest_size(const std::vector<Row>& rows) {
  double largest = 0;
  for (const Row& row : rows) largest = std::max(largest, row.size);
  return largest;
}

void pad_to(std::string& line, std::string_view text, std::size_t width, bool right) {
  // Counted in characters, not bytes, so that labels with letters of several bytes line up. Text
  // wider than the column is written whole.
  const std::size_t count = text::character_count(text);
  const std::size_t blanks = count < width ? width - count : 0;
  if (right) line.append(blanks, ' ');
  line.append(text);
  if (!right) line.append(blanks, ' ');
}

// A label too long for width 12 keeps 9 characters and gets "...". width must be at least the 3
// characters of kCut, or the subtraction would wrap round; the callers pass 5 or more. The result
// may be a view of buffer, so it holds only until the buffer is used again.
std::string_view cut_to(std::string_view label, std::size_t width, std::string& buffer) {
  if (text::character_count(label) <= width) return label;
  buffer.assign(text::truncate_to_characters(label, width - kCut.size()));
  buffer.append(kCut);
  return buffer;
}

void drop_trailing_blanks(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

// CSV: RFC 4180.
void append_csv_field(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (const char c : field) {
    // A quote inside a quoted field is doubled, or it would end the field early.
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

// JSON.
void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        // JSON allows no bare control characters in a string. Without the cast, bytes from 0x80 up
        // would be negative where char is signed and be escaped too; as it is, UTF-8 text passes
        // through unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          out.append(escaped);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

// HTML.
void append_escaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    // Each character is looked at once, so the '&' of a reference just written is not escaped
    // again.
    switch (c) {
      case '&': out.append("&amp;"); break;
      case '<': out.append("&lt;"); break;
      case '>': out.append("&gt;"); break;
      case '"': out.append("&quot;"); break;
      case '\'': out.append("&#39;"); break;
      default: out.push_back(c);
    }
  }
}

// For positions and lengths in the drawing; amounts are written by total_text.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The class names are those written by append_chart, append_table and report_as_html, so a change
// to one has to be made in both places. As part of the page, the style needs no second file.
constexpr std::string_view kPageStyle = R"(<style>
body { font-family: "Segoe UI", "DejaVu Sans", Arial, sans-serif; color: #222; margin: 2em auto; max-width: 60em; padding: 0 1em; }
h1 { font-size: 1.5em; margin-bottom: 0.2em; }
p.summary { color: #555; margin-top: 0; }
.chart { overflow-x: auto; margin: 1.5em 0; }
svg text { font-family: inherit; fill: #333; }
svg text.total { font-size: 11px; }
svg text.label { font-size: 12px; }
rect.bar { fill: #3f7cac; }
rect.bar.below { fill: #c8553d; }
rect.bar.undated { fill: #9a9a9a; }
line.axis { stroke: #888; stroke-width: 1; }
table { border-collapse: collapse; min-width: 24em; }
th, td { padding: 0.3em 0.9em; border-bottom: 1px solid #ddd; }
th { text-align: left; background: #f2f2f2; }
td.number, th.number { text-align: right; font-variant-numeric: tabular-nums; }
tfoot td { font-weight: bold; border-top: 2px solid #888; border-bottom: none; }
p.note { color: #8a4b00; }
</style>
)";

/// The chart: the plot's height, the space above it for the totals and below
/// it for the labels, and each bar's share of the width.
constexpr double kPlotHeight = 240;
constexpr double kAbove = 24;
/// Labels are written across under their bars where they fit, at 45
/// degrees where one does not; a character is about this wide.
constexpr double kCharacterWidth = 7;
constexpr double kLabelGap = 16;
constexpr double kSide = 16;
constexpr double kWidestStep = 64;
constexpr double kNarrowestStep = 14;
constexpr double kChartWidth = 880;
constexpr double kNarrowestChart = 360;
/// Totals are written over the bars where a bar is this wide at least.
constexpr double kStepForTotals = 44;
/// Labels at 45 degrees stand this far apart at least; closer, they stand upright.
constexpr double kStepForSlantedLabels = 28;
constexpr std::size_t kLongestChartLabel = 18;

// Works out the layout before anything is written, each step resting on the one before: the width
// of a bar's place, the direction of the labels, the margins, then the vertical scale. The SVG
// element needs its width and height up front.
void append_chart(std::string& out, const std::vector<Row>& rows) {
  // At least 1, so that a report without groups does not divide by zero.
  const double count = static_cast<double>(std::max<std::size_t>(rows.size(), 1));
  // 848 units are shared out: up to 13 bars get the widest step of 64, and from 61 bars on the
  // step stays at 14 and the chart grows wider than kChartWidth, to be scrolled within its box.
  const double step = std::clamp((kChartWidth - 2 * kSide) / count, kNarrowestStep, kWidestStep);
  double longest_label = 0;
  for (const Row& row : rows) {
    const std::size_t characters = std::min(text::character_count(row.label), kLongestChartLabel);
    longest_label = std::max(longest_label, static_cast<double>(characters) * kCharacterWidth);
  }
  // Labels stand across under their bars where they fit; else slanted, or
  // upright where the bars stand close. A slanted label reaches down and to
  // the left 0.71 of its length, so the first one gets room on its left.
  const bool rotated = longest_label > step * 0.95;
  // For labels such as "2026-03", 7 * 7 = 49 wide: 12 months have a step of 64 and the labels
  // stand across, as 49 is under 60.8. 24 months have 35.3, too narrow, so they slant. 36 months
  // have 23.6, below 28, so they stand upright.
  const bool upright = rotated && step < kStepForSlantedLabels;
  const double reach = upright ? longest_label : rotated ? longest_label * 0.71 : 0;
  const double first_reach =
      rows.empty() ? 0
                   : static_cast<double>(std::min(text::character_count(rows.front().label), kLongestChartLabel)) *
                         kCharacterWidth * 0.71;
  // Half a step is free to the left of the first label's anchor, so only the reach beyond that is
  // added: for the 24 months above, 34.79 - 17.67 = 17.12.
  const double left = kSide + (rotated && !upright ? std::max(0.0, first_reach - step / 2) : 0);
  const double width = std::max(kNarrowestChart, left + step * count + kSide);
  const double below_plot = kLabelGap + reach + 12;
  double above = 0;  // the largest total above zero and below it
  double below = 0;
  // The sign of the row picks which of the two maxima is raised; both are sizes and so never
  // negative.
  for (const Row& row : rows) (row.negative ? below : above) = std::max(row.negative ? below : above, row.size);
  const double range = above + below;
  // One scale serves both sides of the axis, so bars can be compared across it. Totals of 300 and
  // -100 give a range of 400, a scale of 0.6 and a baseline at 24 + 180 = 204. If all totals are
  // zero the scale is 0 and the bars are flat.
  const double scale = range > 0 ? kPlotHeight / range : 0;
  const double baseline = kAbove + above * scale;
  // The 14 is room for the totals written under bars below the axis. label_y further down adds the
  // same 14, and the two must change together.
  const double height = kAbove + kPlotHeight + (below > 0 ? 14 : 0) + below_plot;

  out.append("<div class=\"chart\">\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"")
      .append(number(width))
      .append("\" height=\"")
      .append(number(height))
      .append("\" role=\"img\" aria-label=\"Totals by group\">\n");
  std::string cut;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const double x = left + step * static_cast<double>(i);
    const double bar = row.size * scale;
    // In SVG y grows downward and a rectangle's height cannot be negative. A bar above the axis
    // therefore starts its own height over the baseline, and one below starts at the baseline.
    const double top = row.negative ? baseline : baseline - bar;
    const double middle = x + step / 2;
    // Browsers show the title as a tooltip: it has the full label, which may be cut under the bar,
    // and the total, which is not written on narrow bars.
    out.append("<g><title>");
    append_escaped(out, row.label);
    out.append(": ").append(row.total).append("</title>\n");
    // The bar takes 0.7 of the step with 0.15 free on each side, so its centre is at middle, where
    // the texts are anchored.
    out.append("<rect class=\"bar").append(row.negative ? " below" : "").append(row.no_date ? " undated" : "").append("\" x=\"").append(number(x + step * 0.15));
    out.append("\" y=\"").append(number(top)).append("\" width=\"").append(number(step * 0.7));
    out.append("\" height=\"").append(number(bar)).append("\"/>\n");
    if (step >= kStepForTotals) {
      const double total_y = row.negative ? top + bar + 13 : top - 5;
      out.append("<text class=\"total\" x=\"").append(number(middle)).append("\" y=\"").append(number(total_y));
      out.append("\" text-anchor=\"middle\">").append(row.total).append("</text>\n");
    }
    const double label_y = kAbove + kPlotHeight + (below > 0 ? 14 : 0) + kLabelGap;
    const std::string_view label = cut_to(row.label, kLongestChartLabel, cut);
    out.append("<text class=\"label\" x=\"").append(number(middle)).append("\" y=\"").append(number(label_y));
    if (rotated) {
      // The text ends at its anchor and is turned about that same point, so it hangs down from
      // under its bar, leaning left at 45 degrees. The dy of the upright form moves the text down
      // before the turn and so sideways after it, which centres it on the bar.
      out.append(upright ? "\" dy=\"0.35em\" text-anchor=\"end\" transform=\"rotate(-90 " : "\" text-anchor=\"end\" transform=\"rotate(-45 ");
      out.append(number(middle)).append(" ").append(number(label_y)).append(")\">");
    } else {
      out.append("\" text-anchor=\"middle\">");
    }
    append_escaped(out, label);
    out.append("</text>\n</g>\n");
  }
  // SVG paints in document order, so the axis comes after the bars to lie over their edges.
  out.append("<line class=\"axis\" x1=\"").append(number(left)).append("\" y1=\"").append(number(baseline));
  out.append("\" x2=\"").append(number(width - kSide)).append("\" y2=\"").append(number(baseline)).append("\"/>\n");
  out.append("</svg>\n</div>\n");
}

void append_table(std::string& out, const Report& report, const std::vector<Row>& rows) {
  out.append("<table>\n<thead><tr><th>");
  out.append(report_grouping_name(report.grouping));
  out.append("</th><th class=\"number\">entries</th><th class=\"number\">total</th></tr></thead>\n<tbody>\n");
  for (const Row& row : rows) {
    out.append("<tr><td>");
    // The label can hold text from a ledger or its name; the other cells are digits, signs and
    // points.
    append_escaped(out, row.label);
    out.append("</td><td class=\"number\">").append(row.entries);
    out.append("</td><td class=\"number\">").append(row.total).append("</td></tr>\n");
  }
  out.append("</tbody>\n<tfoot><tr><td>total</td><td class=\"number\">").append(std::to_string(report.entries));
  out.append("</td><td class=\"number\">").append(total_text(report.total)).append("</td></tr></tfoot>\n</table>\n");
}

std::string range_text(const ReportRange& range) {
  if (range.from && range.to) return "from " + iso_date_text(*range.from) + " to " + iso_date_text(*range.to);
  if (range.from) return "from " + iso_date_text(*range.from);
  if (range.to) return "up to " + iso_date_text(*range.to);
  return {};
}

}  // namespace

std::optional<ReportFormat> report_format_named(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kFormatNames); ++i) {
    if (kFormatNames[i] == name) return static_cast<ReportFormat>(i);
  }
  return std::nullopt;
}

// A count of zero gives no note, so the result is empty when nothing was left out. The order,
// amounts before entries, is the one seen in each format.
std::vector<std::string> report_notes(const Report& report) {
  std::vector<std::string> notes;
  if (report.left_out_amounts == 1) {
    notes.emplace_back(kOneLeftOut);
  } else if (report.left_out_amounts > 1) {
    notes.push_back(std::string(kManyLeftOutBefore) + std::to_string(report.left_out_amounts) +
                    std::string(kManyLeftOutAfter));
  }
  if (report.undated_left_out == 1) {
    notes.emplace_back(kOneUndatedLeftOut);
  } else if (report.undated_left_out > 1) {
    notes.push_back(std::string(kManyUndatedLeftOutBefore) + std::to_string(report.undated_left_out) +
                    std::string(kManyUndatedLeftOutAfter));
  }
  return notes;
}

std::string report_as_text(const Report& report, std::size_t columns) {
  const std::vector<Row> rows = rows_of(report);
  const std::string all_entries = std::to_string(report.entries);
  const std::string all_total = total_text(report.total);
  // The widths start from the heading and the total line, then grow to the widest row, so a report
  // without groups still lines up.
  std::size_t label_width = std::max(report_grouping_name(report.grouping).size(), kTotalHeading.size());
  std::size_t entries_width = std::max(kEntriesHeading.size(), all_entries.size());
  std::size_t total_width = std::max(kTotalHeading.size(), all_total.size());
  for (const Row& row : rows) {
    label_width = std::max(label_width, text::character_count(row.label));
    entries_width = std::max(entries_width, row.entries.size());
    total_width = std::max(total_width, row.total.size());
  }
  // The last column of the terminal stays free, so that no line wraps.
  const std::size_t room = columns > 0 ? columns - 1 : 0;
  const std::size_t fixed = kGap + entries_width + kGap + total_width + kGap;
  // The label column gives way first, to keep 10 characters for the bar, but not below 12. With 80
  // columns, fixed at 21 and a label of 60, left is 79 - 21 - 10 = 48: the label is cut to 48 and
  // the bar gets 10. On a narrower terminal the bar shrinks to nothing, and then lines may be
  // wider than the terminal.
  if (label_width + fixed + kNarrowestBar > room) {
    const std::size_t left = room > fixed + kNarrowestBar ? room - fixed - kNarrowestBar : 0;
    label_width = std::min(label_width, std::max(left, kNarrowestLabel));
  }
  const std::size_t bar_width = room > label_width + fixed ? room - label_width - fixed : 0;
  const double largest = largest_size(rows);

  std::string out;
  std::string cut;
  // Writes the heading, the rows and the total line alike, so their columns agree. cut is shared
  // by the calls, as each label is copied into text before the next one is cut.
  const auto line = [&](std::string_view label, std::string_view entries, std::string_view total, std::size_t bar,
                        char mark) {
    std::string text;
    pad_to(text, cut_to(label, label_width, cut), label_width, false);
    text.append(kGap, ' ');
    pad_to(text, entries, entries_width, true);
    text.append(kGap, ' ');
    pad_to(text, total, total_width, true);
    text.append(kGap, ' ');
    text.append(bar, mark);
    // A line without a bar would otherwise end in the gap before it.
    drop_trailing_blanks(text);
    out.append(text).push_back('\n');
  };
  line(report_grouping_name(report.grouping), kEntriesHeading, kTotalHeading, 0, '#');
  for (const Row& row : rows) {
    std::size_t bar = 0;
    // Also keeps the division below from a largest of zero, when no total has any size.
    if (largest > 0 && row.size > 0) {
      // The largest total fills bar_width: with 40 characters and a largest of 200, a total of 50
      // gets 10.
      bar = static_cast<std::size_t>(std::llround(row.size / largest * static_cast<double>(bar_width)));
      // A small total that rounds to 0 still gets one mark, to tell it from a total of zero,
      // unless there is no room for bars.
      bar = std::max<std::size_t>(bar, bar_width > 0 ? 1 : 0);
    }
    line(row.label, row.entries, row.total, bar, row.negative ? '-' : '#');
  }
  line(kTotalHeading, all_entries, all_total, 0, '#');
  for (const std::string& note : report_notes(report)) out.append("\n").append(note).append("\n");
  return out;
}

std::string report_as_csv(const Report& report) {
  std::string out(report_grouping_name(report.grouping));
  out.append(",entries,total\r\n");
  for (const ReportGroup& group : report.groups) {
    // Entries without a date get an empty first field, as in ",3,12.00". The grand total is not
    // written as a row.
    if (!group.no_date) append_csv_field(out, group.label);
    out.append(",").append(std::to_string(group.entries)).append(",").append(total_text(group.total)).append("\r\n");
  }
  return out;
}

std::string report_as_json(const Report& report) {
  const std::string_view key = report_grouping_name(report.grouping);
  std::string out("{\n  \"by\": ");
  append_json_string(out, key);
  out.append(",\n  \"from\": ");
  out.append(report.range.from ? "\"" + iso_date_text(*report.range.from) + "\"" : "null");
  out.append(",\n  \"to\": ");
  out.append(report.range.to ? "\"" + iso_date_text(*report.range.to) + "\"" : "null");
  out.append(",\n  \"groups\": [");
  for (std::size_t i = 0; i < report.groups.size(); ++i) {
    const ReportGroup& group = report.groups[i];
    out.append(i == 0 ? "\n    {" : ",\n    {");
    // Each group is keyed by the grouping's name, as in {"month": "2026-03", "entries": 2,
    // "total": "12.50"}.
    append_json_string(out, key);
    out.append(": ");
    // null rather than the words "no date", so a program can tell the group apart without knowing
    // the wording.
    if (group.no_date) {
      out.append("null");
    } else {
      append_json_string(out, group.label);
    }
    out.append(", \"entries\": ").append(std::to_string(group.entries));
    // Totals are strings because many JSON readers turn numbers into doubles, which would lose
    // digits of a long amount.
    out.append(", \"total\": \"").append(total_text(group.total)).append("\"}");
  }
  // Without groups the bracket closes on the same line, giving "[]".
  out.append(report.groups.empty() ? "],\n" : "\n  ],\n");
  out.append("  \"entries\": ").append(std::to_string(report.entries));
  out.append(",\n  \"total\": \"").append(total_text(report.total));
  out.append("\",\n  \"left_out_amounts\": ").append(std::to_string(report.left_out_amounts));
  out.append(",\n  \"undated_left_out\": ").append(std::to_string(report.undated_left_out));
  out.append(",\n  \"notes\": [");
  const std::vector<std::string> notes = report_notes(report);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    out.append(i == 0 ? "" : ", ");
    append_json_string(out, notes[i]);
  }
  out.append("]\n}\n");
  return out;
}

std::string report_as_html(const Report& report) {
  const std::vector<Row> rows = rows_of(report);
  const std::string_view by = report_grouping_name(report.grouping);
  const std::string range = range_text(report.range);
  std::string out("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Expenses by ");
  out.append(by).append("</title>\n").append(kPageStyle).append("</head>\n<body>\n<h1>Expenses by ").append(by);
  out.append("</h1>\n<p class=\"summary\">");
  if (!range.empty()) out.append(range).append(": ");
  out.append(std::to_string(report.entries)).append(report.entries == 1 ? " entry" : " entries");
  out.append(", total $").append(total_text(report.total)).append("</p>\n");
  // The chart and the table are made from the same rows, so their order, labels and totals agree.
  append_chart(out, rows);
  append_table(out, report, rows);
  for (const std::string& note : report_notes(report)) {
    out.append("<p class=\"note\">");
    append_escaped(out, note);
    out.append("</p>\n");
  }
  out.append("</body>\n</html>\n");
  return out;
}

std::string report_in_format(const Report& report, ReportFormat format, std::size_t columns) {
  switch (format) {
    case ReportFormat::csv: return report_as_csv(report);
    case ReportFormat::json: return report_as_json(report);
    case ReportFormat::html: return report_as_html(report);
    // Text leaves the switch for the last return, so a value that matches no case is written as
    // text too.
    case ReportFormat::text: break;
  }
  return report_as_text(report, columns);
}

}  // namespace inkwick::cli
