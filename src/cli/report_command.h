// `inkwick report [LEDGER...] [--by month|year|description|ledger]
//  [--from DATE] [--to DATE] [--format text|csv|json|html]`.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/report.h"
#include "cli/report_formats.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace inkwick::cli {

struct ReportRequest {
  /// The ledgers as LEDGER arguments name them; none: every recorded ledger.
  std::vector<std::string_view> ledgers;
  ReportGrouping grouping = ReportGrouping::month;
  ReportRange range;
  ReportFormat format = ReportFormat::text;
  /// The width of the terminal, for the text table.
  std::size_t columns = 80;
};

/// Reads every ledger of the request (a file named twice, or recorded
/// twice, once) and writes the report to the console; its notes go to
/// standard error with CSV. Nothing is written unless every ledger was read
/// whole. Returns the exit status.
int report_on_ledgers(platform::Console& console, platform::FileSystem& files, const ReportRequest& request);

/// The width `$COLUMNS` gives, when it is a number of columns; else 80.
std::size_t terminal_columns(const char* columns_setting);

const CommandShape& report_command();

}  // namespace inkwick::cli
