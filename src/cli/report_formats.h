// The formats a report is written in: a table for the terminal, CSV and
// JSON for other programs, and a page with a bar chart for a browser.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/report.h"

namespace inkwick::cli {

enum class ReportFormat { text, csv, json, html };

/// The format of that name ("text", "csv", "json", "html").
std::optional<ReportFormat> report_format_named(std::string_view name);

/// What the totals leave out, one sentence each: amounts the view leaves
/// out of its subtotal, and entries without a date left out by the range.
std::vector<std::string> report_notes(const Report& report);

/// The table for a terminal `columns` wide: group, entries, total and a bar
/// of '#' ('-' for a total below zero) proportional to the total; then the
/// total line and the notes. Every line is shorter than `columns` unless a
/// total alone is wider.
std::string report_as_text(const Report& report, std::size_t columns);

/// A header line, then a row per group, "\r\n" after each; the notes are
/// not part of it.
std::string report_as_csv(const Report& report);

/// The groups, the total and the notes; amounts as exact decimal strings.
std::string report_as_json(const Report& report);

/// A page of its own, without scripts or anything fetched: a bar chart in
/// SVG (one <rect> per group, its height proportional to the group's total)
/// and the table.
std::string report_as_html(const Report& report);

/// The report in `format`; `columns` is the width of the text table.
std::string report_in_format(const Report& report, ReportFormat format, std::size_t columns);

}  // namespace inkwick::cli
