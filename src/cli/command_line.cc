#include "cli/command_line.h"

#include <cstdio>
#include <memory>

#include "cli/add_command.h"
#include "cli/export_command.h"
#include "cli/ledger_choice.h"
#include "cli/usage.h"
#include "ledger/view.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "shell/dialogue.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kProgram = "inkwick: ";
constexpr std::string_view kDefaultFormat = "csv";
constexpr std::string_view kCannotReadRecentLogs = "cannot read the recent-logs file";
/// The listing is printed in pieces of about this size.
constexpr std::size_t kListingPiece = 1 << 16;

struct CommandShape {
  std::string_view name;
  std::size_t arguments;
  bool takes_yes;
  bool takes_format;
};

constexpr CommandShape kCommands[] = {
    {"list", 0, false, false},
    {"view", 1, false, false},
    {"add", 4, true, false},
    {"export", 1, false, true},
};

const CommandShape* shape_of(std::string_view name) {
  for (const CommandShape& shape : kCommands) {
    if (shape.name == name) return &shape;
  }
  return nullptr;
}

void write_to_standard_error(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

int usage_error(std::string_view problem) {
  std::string text(kProgram);
  text.append(problem).append("\n\n").append(usage_text());
  write_to_standard_error(text);
  return kUsageError;
}

int print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kDone : report_failure("cannot write to standard output");
}

/// The problem with the words and options for the command they name, if any.
std::string shape_problem(const CommandLine& line) {
  if (line.words.empty()) return "no command given";
  const CommandShape* shape = shape_of(line.words.front());
  if (shape == nullptr) return "no command " + std::string(line.words.front());
  const std::string name(shape->name);
  if (line.words.size() - 1 != shape->arguments) {
    return name + " takes " + std::to_string(shape->arguments) + (shape->arguments == 1 ? " argument" : " arguments");
  }
  if (line.yes && !shape->takes_yes) return "--yes goes only with add";
  if (!line.format.empty() && !shape->takes_format) return "--format goes only with export";
  if (!line.format.empty() && export_format_named(line.format) == nullptr) {
    return "no export format " + std::string(line.format) + "; choose csv, journal or beancount";
  }
  return {};
}

int list_ledgers(platform::FileSystem& files) {
  std::size_t number = 0;
  std::string listing;
  const std::error_code error = read_recorded_ledgers(files, [&](const storage::LedgerRecord& record) {
    listing.append(std::to_string(++number)).append("\t").append(record.name).append("\t");
    if (!record.damaged) listing.append(record.full_address());
    listing.append("\n");
    // Printed as it goes, so that a list of any length needs little memory.
    if (listing.size() >= kListingPiece) {
      std::fwrite(listing.data(), 1, listing.size(), stdout);
      listing.clear();
    }
    return true;
  });
  if (error) return report_failure(cannot(kCannotReadRecentLogs, error));
  return print(listing);
}

int view_ledger(platform::FileSystem& files, const std::string& full_address) {
  if (const std::string missing = no_ledger_file_at(files, full_address); !missing.empty()) {
    return report_failure(missing);
  }
  const std::unique_ptr<platform::Console> console = platform::standard_console();
  shell::Dialogue dialogue(*console);
  const std::error_code error = ledger::show_ledger_with_subtotal(dialogue, files, full_address);
  dialogue.flush();
  if (error) return report_failure(cannot("cannot read " + full_address, error));
  return kDone;
}

int run_one_command(const CommandLine& line) {
  const std::unique_ptr<platform::FileSystem> files = platform::native_file_system();
  if (!files) return kFailed;  // the reason is on standard error already
  const std::string_view command = line.words.front();
  if (command == "list") return list_ledgers(*files);

  const LedgerChoice choice = choose_ledger(*files, line.words[1]);
  if (choice.reason) return report_failure(cannot(kCannotReadRecentLogs, choice.reason));
  if (choice.full_address.empty()) return report_failure(choice.problem);

  if (command == "view") return view_ledger(*files, choice.full_address);
  const std::unique_ptr<platform::Console> console = platform::standard_console();
  if (command == "add") {
    return add_entry(*console, *files, choice.full_address, line.words[2], line.words[3], line.words[4], line.yes);
  }
  const std::unique_ptr<ExportFormat> format =
      export_format_named(line.format.empty() ? kDefaultFormat : line.format);
  return export_ledger(*console, *files, choice.full_address, *format);
}

/// Runs the command; output that could not be written is a failure too.
int run_command(const CommandLine& line) {
  const int status = run_one_command(line);
  if (status == kDone && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)) {
    return report_failure("cannot write to standard output");
  }
  return status;
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string_view> arguments) {
  CommandLine line;
  bool options_end = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (options_end || argument.size() < 2 || argument.front() != '-') {
      line.words.push_back(argument);
    } else if (argument == "--") {
      options_end = true;
    } else if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else if (argument == "--version" || argument == "-V") {
      line.version = true;
    } else if (argument == "--yes" || argument == "-y") {
      line.yes = true;
    } else if (argument == "--format" && i + 1 < arguments.size()) {
      line.format = arguments[++i];
    } else if (argument.starts_with("--format=")) {
      line.format = argument.substr(9);
    } else if (argument == "--format") {
      if (line.usage_error.empty()) line.usage_error = "--format needs a format: csv, journal or beancount";
    } else if (line.usage_error.empty()) {
      line.usage_error = "no option " + std::string(argument);
    }
  }
  if (line.usage_error.empty() && !line.help && !line.version) line.usage_error = shape_problem(line);
  return line;
}

int report_failure(std::string_view message) {
  std::string text(kProgram);
  text.append(message).push_back('\n');
  write_to_standard_error(text);
  return kFailed;
}

int run_command_line(std::span<char* const> arguments) {
  std::vector<std::string_view> words(arguments.begin(), arguments.end());
  const CommandLine line = parse_command_line(words);
  if (line.help) return print(usage_text());
  if (line.version) return print(version_text());
  if (!line.usage_error.empty()) return usage_error(line.usage_error);
  return run_command(line);
}

std::string cannot(std::string_view what, std::error_code reason) {
  return std::string(what) + ": " + reason.message();
}

std::string no_ledger_file_at(platform::FileSystem& files, const std::string& full_address) {
  const platform::Probe probe = files.probe(full_address);
  switch (probe.state) {
    case platform::FileState::absent:
      return "no ledger file at " + full_address;
    case platform::FileState::unusable:
      return cannot("cannot read " + full_address, probe.error);
    case platform::FileState::empty:
    case platform::FileState::holds_text:
      break;
  }
  return {};
}

}  // namespace inkwick::cli
