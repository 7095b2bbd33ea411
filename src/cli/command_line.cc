/*
 * Turns the program's arguments into a parsed command line, runs the command they name and yields
 * an exit status. run_command_line hands the arguments to a parser, which checks them against the
 * shape of the command found so far, stops at the first problem and keeps it as text instead of
 * printing it. Help, version, the usage error or the command itself is acted on only after that,
 * so no command runs on arguments that failed the check. Words and option values in the result are
 * views of the caller's strings, which must outlive it.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <memory>

#include "cli/commands.h"
#include "cli/usage.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace inkwick::cli {
namespace {

constexpr std::string_view kTryHelp = "Try 'inkwick --help'.";
constexpr std::string_view kCannotWriteOutput = "cannot write to standard output";
constexpr std::string_view kNoLedgerFileAt = "no ledger file at";
constexpr std::string_view kCannotRead = "cannot read";
constexpr std::string_view kDidYouMean = "; did you mean ";
constexpr std::string_view kOptionsEnd = "--";
constexpr std::string_view kHelp = "--help";
constexpr std::string_view kVersion = "--version";
constexpr std::string_view kShortHelp = "-h";
constexpr std::string_view kShortVersion = "-V";
constexpr std::string_view kYes = "--yes";
constexpr std::string_view kShortYes = "-y";


/// How many single-character edits (insert, delete, change, swap of two
/// neighbours) turn one word into the other.
std::size_t edit_distance(std::string_view from, std::string_view to) {
  // d[i][j] is the number of edits that turn the first i letters of `from` into the first j of
  // `to`, so the first row and column are pure inserts and deletes. A swap looks two rows back, so
  // keeping only the previous row would not do.
  std::vector<std::vector<std::size_t>> d(from.size() + 1, std::vector<std::size_t>(to.size() + 1));
  for (std::size_t i = 0; i <= from.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= to.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t change = from[i - 1] == to[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // The last two letters match crosswise: a swap costs one edit where two changes would cost
      // two, so "lsit" is 1 away from "list". The bounds on i and j keep the indexes from going
      // below zero.
      if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[from.size()][to.size()];
}

/// "; did you mean NAME?" for the one of `names` closest to `typed`, when
/// it is close enough to be a slip of the keyboard; empty otherwise.
template <typename Names>
std::string suggestion(std::string_view typed, const Names& names) {
  std::string_view best;
  std::size_t best_distance = 3;  // at most two edits ...
  // "ad" is 1 edit from "add" and 2 * 1 < 3, so "add" is offered; a two-letter name would need an
  // exact match. On a tie the earlier name stays, since a later one must be strictly closer.
  for (std::string_view name : names) {
    const std::size_t distance = edit_distance(typed, name);
    // ... and fewer than half the word's letters.
    if (distance < best_distance && 2 * distance < name.size()) {
      best = name;
      best_distance = distance;
    }
  }
  if (best.empty()) return {};
  return std::string(kDidYouMean).append(best).append("?");
}

std::string count_of(std::size_t number, std::string_view thing) {
  return std::to_string(number) + " " + std::string(thing) + (number == 1 ? "" : "s");
}

/// Why the number of words does not fit the command; empty when it does.
std::string word_count_problem(const CommandShape& shape, std::size_t count) {
  // kAnyNumber is the largest size_t, so no count exceeds it, and a shape from 0 to kAnyNumber
  // never gets past this line.
  if (count >= shape.least_words && count <= shape.most_words) return {};
  std::string takes(shape.name);
  if (shape.least_words == shape.most_words) {
    takes.append(shape.least_words == 0 ? " takes no arguments" : " takes " + count_of(shape.least_words, "argument"));
  } else if (shape.most_words == kAnyNumber) {
    takes.append(" takes at least " + count_of(shape.least_words, "argument"));
  } else {
    takes.append(" takes " + std::to_string(shape.least_words) + " to " + count_of(shape.most_words, "argument"));
  }
  if (!shape.synopsis.empty()) takes.append(": ").append(shape.synopsis);
  return takes;
}

const OptionShape* option_of(const CommandShape& shape, std::string_view name) {
  for (const OptionShape& option : shape.options) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

/// "--yes goes only with add", when other commands take the option.
std::string option_elsewhere(std::string_view name) {
  std::string commands;
  for (const CommandShape* other : all_commands()) {
    if (option_of(*other, name) == nullptr) continue;
    if (!commands.empty()) commands.append(", ");
    commands.append(other->name);
  }
  if (commands.empty()) return {};
  return std::string(name) + " goes only with " + commands;
}

std::string choices_of(const OptionShape& option) {
  std::string text;
  for (std::size_t i = 0; i < option.choices.size(); ++i) {
    // Three choices read "a, b or c", and a single one stands alone.
    if (i > 0) text.append(i + 1 == option.choices.size() ? " or " : ", ");
    text.append(option.choices[i]);
  }
  return text;
}

std::string unknown_option(std::string_view name, const CommandShape* shape) {
  if (shape != nullptr) {
    // An option that other commands take is answered with their names before any guess at a
    // misspelling. Before a command is known this step is skipped, and the option is reported as
    // unknown.
    if (std::string elsewhere = option_elsewhere(name); !elsewhere.empty()) return elsewhere;
  }
  std::vector<std::string_view> names{kHelp, kVersion};
  if (shape != nullptr) {
    for (const OptionShape& option : shape->options) names.push_back(option.name);
  }
  return "no option " + std::string(name) + suggestion(name, names);
}

/// Checks an option's value against its choices.
std::string value_problem(const OptionShape& option, std::string_view value) {
  const std::string name(option.name);
  // Empty stands for both "--format=" and an option that is the last argument, and is refused even
  // where any other value would do.
  if (value.empty()) {
    return name + " needs " + (option.choices.empty() ? "a value" : "one of " + choices_of(option));
  }
  if (option.choices.empty() || std::ranges::find(option.choices, value) != option.choices.end()) return {};
  const std::string close = suggestion(value, option.choices);
  return "no " + name + " " + std::string(value) + (close.empty() ? "; choose " + choices_of(option) : close);
}

class Parser {
 public:
  explicit Parser(std::span<const std::string_view> arguments) : arguments_(arguments) {}

  CommandLine parse() {
    // next_ is already past the argument when take() runs, so option() can claim the following
    // argument as a value by moving next_ once more.
    for (next_ = 0; next_ < arguments_.size() && line_.usage_error.empty();) take(arguments_[next_++]);
    // Help and version skip the checks below, so "add --help" is not refused for its missing
    // words.
    if (!line_.usage_error.empty() || line_.help || line_.version) return std::move(line_);
    if (shape_ == nullptr) {
      line_.usage_error = "no command given";
    } else {
      line_.usage_error = word_count_problem(*shape_, line_.words.size());
    }
    return std::move(line_);
  }

 private:
  void take(std::string_view argument) {
    if (options_end_) return word(argument);
    // This test has to come before the one for a leading "--", which "--" itself would pass. The
    // command may still follow: in "-- add --yes", add is the command and "--yes" a word.
    if (argument == kOptionsEnd) {
      options_end_ = true;
    } else if (argument == kHelp || (shape_ == nullptr && argument == kShortHelp)) {
      line_.help = true;
    } else if (argument == kVersion || (shape_ == nullptr && argument == kShortVersion)) {
      line_.version = true;
    } else if (argument.starts_with("--")) {
      option(argument);
    } else if (argument == kShortYes && shape_ != nullptr && option_of(*shape_, kYes) != nullptr) {
      // Stored under the long name, so that looking up "--yes" finds both spellings.
      line_.options.emplace_back(kYes, std::string_view{});
    } else {
      word(argument);
    }
  }

  void word(std::string_view argument) {
    if (shape_ != nullptr) {
      line_.words.push_back(argument);
      return;
    }
    // The first word names the command; until then shape_ is null and options are refused. An
    // unknown name sets the usage error, which ends the loop in parse().
    shape_ = command_named(argument);
    if (shape_ != nullptr) {
      line_.command = shape_->name;
      return;
    }
    std::vector<std::string_view> names;
    for (const CommandShape* command : all_commands()) names.push_back(command->name);
    line_.usage_error = "no command " + std::string(argument) + suggestion(argument, names);
  }

  void option(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    // "--format=csv" has its '=' at 8, giving the name "--format" and, from 9 on, the value "csv".
    // Without '=' the length is npos and the name is the whole argument.
    const std::string_view name = argument.substr(0, equals);
    const OptionShape* shape = shape_ == nullptr ? nullptr : option_of(*shape_, name);
    if (shape == nullptr) {
      line_.usage_error = unknown_option(name, shape_);
      return;
    }
    std::string_view value;
    if (shape->value_name.empty()) {
      if (equals != std::string_view::npos) {
        line_.usage_error = std::string(name) + " takes no value";
        return;
      }
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (next_ < arguments_.size()) {
      // The next argument is taken whatever it looks like: "--format --yes" makes "--yes" the
      // value. With none left the value stays empty, which value_problem refuses.
      value = arguments_[next_++];
    }
    if (!shape->value_name.empty()) {
      if (std::string problem = value_problem(*shape, value); !problem.empty()) {
        line_.usage_error = std::move(problem);
        return;
      }
    }
    line_.options.emplace_back(name, value);
  }

  std::span<const std::string_view> arguments_;
  std::size_t next_ = 0;
  bool options_end_ = false;
  const CommandShape* shape_ = nullptr;
  CommandLine line_;
};

/// Prints `text` through the console, as the commands' output goes.
int print(platform::Console& console, std::string_view text) {
  console.write(text);
  return kDone;
}

/// Runs the command the parsed arguments name.
int run_command(platform::Console& console, const CommandLine& line) {
  const platform::Result<std::unique_ptr<platform::FileSystem>> files = platform::native_file_system();
  // `files` owns the file system the context refers to, so it has to live until the command
  // returns.
  if (!files) return report_failure(console, files.failure());
  CommandContext context{**files, console};
  // command_named cannot give null here: parsing without a usage error means the name was found in
  // the same table.
  return command_named(line.command)->run(line, context);
}

int run_parsed(platform::Console& console, const CommandLine& line) {
  // Help and version come before the usage error, since parsing goes on after "--help" and may
  // still record a problem in a later argument.
  if (line.help) return print(console, usage_text());
  if (line.version) return print(console, version_text());
  if (!line.usage_error.empty()) return report_usage_error(console, line.usage_error);
  return run_command(console, line);
}

}  // namespace

bool CommandLine::has(std::string_view option) const {
  return std::ranges::any_of(options, [option](const auto& given) { return given.first == option; });
}

std::optional<std::string_view> CommandLine::value(std::string_view option) const {
  // Searched from the back, so that a repeated option counts as last given: "--format=a
  // --format=b" yields "b".
  for (auto given = options.rbegin(); given != options.rend(); ++given) {
    if (given->first == option) return given->second;
  }
  return std::nullopt;
}

CommandLine parse_command_line(std::span<const std::string_view> arguments) { return Parser(arguments).parse(); }

int report_usage_error(platform::Console& console, std::string_view problem) {
  std::string text = platform::explanation({.doing = std::string(problem)});
  text.append("\n").append(kTryHelp);
  console.report(text);
  return kUsageError;
}

int report_failure(platform::Console& console, const platform::Failure& failure) {
  console.report(platform::explanation(failure));
  return kFailed;
}

int report_failure(platform::Console& console, std::string_view refusal) {
  return report_failure(console, platform::Failure{.doing = std::string(refusal)});
}

int run_command_line(std::span<const std::string> arguments) {
  std::vector<std::string_view> words(arguments.begin(), arguments.end());
  const CommandLine line = parse_command_line(words);
  const std::unique_ptr<platform::Console> console = platform::standard_console();
  // Only a status of kDone is replaced below, so a usage error or a failure already reported keeps
  // its own status.
  const int status = run_parsed(*console, line);
  // Output that could not be written is a failure too.
  if (status == kDone && !console->output_delivered()) return report_failure(*console, kCannotWriteOutput);
  return status;
}

platform::Failure unreadable(const std::string& address, std::error_code reason) {
  return {.doing = std::string(kCannotRead), .address = address, .reason = reason};
}

std::optional<platform::Failure> no_ledger_file_at(platform::FileSystem& files, const std::string& full_address) {
  const platform::Probe probe = files.probe(full_address);
  switch (probe.state) {
    case platform::FileState::absent:
      return platform::Failure{.doing = std::string(kNoLedgerFileAt), .address = full_address};
    case platform::FileState::unusable:
      return unreadable(full_address, probe.error);
    // An empty file still counts as a file that stands there.
    case platform::FileState::empty:
    case platform::FileState::holds_text:
      break;
  }
  return std::nullopt;
}

}  // namespace inkwick::cli
