/*
 * Streams a ledger through a chosen format to the console without holding the whole export in
 * memory. Pieces of the file go to a LedgerEntryReader, which calls back for each entry; the
 * format appends that entry to a buffer, and the buffer is written out whenever it passes a set
 * size. The command shape at the end ties this to the command line.
 */
#include "cli/export_command.h"

#include <memory>
#include <span>

#include "cli/command_line.h"
#include "cli/ledger_accounts.h"
#include "cli/ledger_choice.h"
#include "storage/ledger_entries.h"
#include "storage/read_ahead.h"

namespace inkwick::cli {
namespace {

/// Output is handed to the console in pieces of about this size.
constexpr std::size_t kOutputPiece = 1 << 16;

}  // namespace

int export_ledger(platform::Console& console, platform::FileSystem& files, const std::string& full_address,
                  ExportFormat& format) {
  if (const std::optional<platform::Failure> missing = no_ledger_file_at(files, full_address)) {
    return report_failure(console, *missing);
  }
  const platform::Opened<platform::InputFile> opened = files.open_for_reading(full_address);
  if (!opened.file) return report_failure(console, unreadable(full_address, opened.error));

  // The formats have line ends of their own ("\r\n" in CSV): written as they are.
  console.keep_line_ends_as_written();
  // Twice the piece size leaves room to spare: between entries the text is below 65536 bytes, so
  // an entry of up to another 65536 fits without growing the buffer.
  ExportText out(2 * kOutputPiece);
  format.begin(out, ledger_name_of(full_address));
  storage::LedgerEntryReader reader([&](const storage::LedgerEntry& entry) {
    format.entry(entry, out);
    // Tested only after a whole entry, so no entry is split between two writes here.
    if (out.size() >= kOutputPiece) {
      console.write(out.text());
      out.clear();
    }
  });
  const std::error_code error = storage::for_each_stored_piece_reading_ahead(
      *opened.file, [&reader](std::span<char> piece) { reader.read_stored({piece.data(), piece.size()}); });
  if (error) {
    // What was exported so far goes out, but the export is not whole.
    console.write(out.text());
    // Flushed before the failure is reported, so the partial export is out first. Returning here
    // also skips finish_stored, so the reader is not told that a broken-off ledger is complete.
    console.flush();
    return report_failure(console, unreadable(full_address, error));
  }
  // Finishing may still hand over a last entry, so the rest of the buffer is written only
  // afterwards.
  reader.finish_stored();
  console.write(out.text());
  console.flush();
  return kDone;
}

namespace {

constexpr std::string_view kFormatOption = "--format";
constexpr std::string_view kDefaultFormat = "csv";
// Keep in step with export_format_named: it returns null for a name it has no branch for, and
// export_named_ledger dereferences the result.
constexpr std::string_view kFormats[] = {"csv", "journal", "beancount"};
constexpr OptionShape kExportOptions[] = {{.name = kFormatOption, .value_name = "FORMAT", .choices = kFormats}};

int export_named_ledger(const CommandLine& line, CommandContext& context) {
  // words[0] relies on least_words being 1 in the command shape below.
  const platform::Result<std::string> address = choose_ledger(context.files, line.words[0]);
  if (!address) return report_failure(context.console, address.failure());
  const std::unique_ptr<ExportFormat> format = export_format_named(line.value(kFormatOption).value_or(kDefaultFormat));
  return export_ledger(context.console, context.files, *address, *format);
}

}  // namespace

const CommandShape& export_command() {
  // Static, so the returned reference stays valid after the call.
  static constexpr CommandShape kShape{
      .name = "export",
      .synopsis = "LEDGER [--format csv|journal|beancount]",
      .summary = "every entry on standard output: csv (the default), a journal\n"
                 "(hledger, ledger) or beancount",
      .least_words = 1,
      .most_words = 1,
      .options = kExportOptions,
      .run = export_named_ledger,
  };
  return kShape;
}

}  // namespace inkwick::cli
