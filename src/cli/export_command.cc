#include "cli/export_command.h"

#include <memory>

#include "cli/command_line.h"
#include "cli/ledger_entries.h"
#include "platform/standard_streams.h"
#include "storage/whole_file_loader.h"

namespace inkwick::cli {
namespace {

/// Output is handed to the console in pieces of about this size.
constexpr std::size_t kOutputPiece = 1 << 16;

}  // namespace

int export_ledger(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                  ExportFormat& format) {
  if (!files.file_exists(full_address)) return report_failure("no ledger file at " + full_address);
  const std::unique_ptr<platform::InputFile> file = files.open_for_reading(full_address);
  if (!file) return report_failure("cannot read " + full_address);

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
  storage::load_whole_file_reading_ahead(*file, [&reader](std::string_view piece) { reader.read(piece); });
  reader.finish();
  console.write(out.text());
  console.flush();
  return kDone;
}

}  // namespace inkwick::cli
