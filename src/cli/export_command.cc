#include "cli/export_command.h"

#include <memory>

#include "cli/command_line.h"
#include "cli/ledger_entries.h"
#include "platform/standard_streams.h"
#include "storage/read_ahead.h"

namespace inkwick::cli {
namespace {

/// Output is handed to the console in pieces of about this size.
constexpr std::size_t kOutputPiece = 1 << 16;

}  // namespace

int export_ledger(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                  ExportFormat& format) {
  if (const std::string missing = no_ledger_file_at(files, full_address); !missing.empty()) {
    return report_failure(missing);
  }
  const platform::Opened<platform::InputFile> opened = files.open_for_reading(full_address);
  if (!opened.file) return report_failure(cannot("cannot read " + full_address, opened.error));

  // The formats have line ends of their own ("\r\n" in CSV): written as they are.
  platform::write_standard_output_as_bytes();
  ExportText out(2 * kOutputPiece);
  format.begin(out);
  LedgerEntryReader reader([&](const LedgerEntry& entry) {
    format.entry(entry, out);
    if (out.size() >= kOutputPiece) {
      console.write(out.text());
      out.clear();
    }
  });
  const std::error_code error =
      storage::for_each_piece_reading_ahead(*opened.file, [&reader](std::string_view piece) { reader.read(piece); });
  if (error) {
    // What was exported so far goes out, but the export is not whole.
    console.write(out.text());
    console.flush();
    return report_failure(cannot("cannot read " + full_address, error));
  }
  reader.finish();
  console.write(out.text());
  console.flush();
  return kDone;
}

}  // namespace inkwick::cli
