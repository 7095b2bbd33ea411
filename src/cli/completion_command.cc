/*
 * Writes shell scripts that complete the program's command line, built from a table of command
 * shapes. completion_script picks a writer by shell name, and that writer joins fixed script text
 * with lines made from the commands it is given. The place of a word comes from the synopsis,
 * which words_of splits into positions, while option names and values come from the options array.
 * Ledger names are not in the script: it runs the program's list command at the moment of
 * completion. The helpers hold views into the shapes, so the shapes must last while a script is
 * being made.
 */
#include "cli/completion_command.h"

#include <vector>

#include "cli/commands.h"

namespace inkwick::cli {
namespace {

// Compared with the whole word once brackets and dots are off, so "[LEDGER...]" matches and
// "LEDGERS" does not.
constexpr std::string_view kLedgerWord = "LEDGER";

/// What the synopsis says of a command's words, one after the other.
struct WordShape {
  // A view into the synopsis, as the choices are, so the synopsis must outlive the shape.
  std::string_view name;               ///< as the synopsis names it: "DATE"
  bool ledger = false;                 ///< a LEDGER: a recorded name
  std::vector<std::string_view> choices;  ///< "bash|zsh|fish": one of these
};

struct Words {
  std::vector<WordShape> in_order;
  bool last_repeats = false;  ///< "LEDGER...": the last shape stands for every later word too
};

/// Reads the word shapes of a synopsis such as "LEDGER DATE DESCRIPTION
/// AMOUNT [--yes]" or "[LEDGER...] [--by PERIOD]"; groups in brackets that
/// begin with an option are options, not words.
Words words_of(std::string_view synopsis) {
  Words words;
  // Stays true from a token that begins with "[-" to the one that ends with "]", so in "[--by
  // PERIOD]" the PERIOD is passed over and takes up no position.
  bool in_options = false;
  while (!synopsis.empty()) {
    const std::size_t end = synopsis.find(' ');
    std::string_view token = synopsis.substr(0, end);
    // At the last token end is npos, and end + 1 would wrap to 0: nothing would be removed and the
    // loop would never finish.
    synopsis.remove_prefix(end == std::string_view::npos ? synopsis.size() : end + 1);
    // Two spaces in a row give an empty token, which must not count as a word.
    if (token.empty()) continue;
    if (token.starts_with("[-")) in_options = true;
    // Taken before the option check, so that "[--yes]" opens and closes its group within one
    // token.
    const bool group_ends = token.ends_with(']');
    if (in_options) {
      if (group_ends) in_options = false;
      continue;
    }
    while (token.starts_with('[')) token.remove_prefix(1);
    while (token.ends_with(']')) token.remove_suffix(1);
    // The brackets have to be off first: in "[LEDGER...]" the dots are at the end only once "]" is
    // gone.
    if (token.ends_with("...")) {
      token.remove_suffix(3);
      words.last_repeats = true;
    }
    WordShape shape;
    shape.name = token;
    shape.ledger = token == kLedgerWord;
    // For "bash|zsh|fish" the loop takes "bash", leaves "zsh|fish", and goes on until the token is
    // empty. The shape's name was set before this and keeps the whole text.
    if (token.find('|') != std::string_view::npos) {
      while (!token.empty()) {
        const std::size_t bar = token.find('|');
        shape.choices.push_back(token.substr(0, bar));
        token.remove_prefix(bar == std::string_view::npos ? token.size() : bar + 1);
      }
    }
    words.in_order.push_back(std::move(shape));
  }
  return words;
}

/// `text` inside single quotes for bash and zsh.
std::string single_quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside these quotes, so the quote is closed, an escaped one is
      // written and a new quote is opened: it's becomes 'it'\''s'.
      quoted.append("'\\''");
    } else {
      quoted.push_back(c);
    }
  }
  return quoted + "'";
}

/// `text` inside single quotes for fish, where '\' and '\'' are escapes.
std::string fish_quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  return quoted + "'";
}

/// A zsh description in brackets or after a colon: ':', '[', ']' and '\'
/// escaped.
std::string zsh_description(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    // A bare colon would end the field in a zsh spec, and a bare ']' would end the description.
    if (c == ':' || c == '[' || c == ']' || c == '\\') escaped.push_back('\\');
    escaped.push_back(c);
  }
  return escaped;
}

std::string joined(const std::vector<std::string_view>& items, std::string_view between = " ") {
  std::string text;
  for (const std::string_view item : items) {
    if (!text.empty()) text.append(between);
    text.append(item);
  }
  return text;
}

/// A command's summary on one line.
std::string one_line(std::string_view summary) {
  // A summary may hold line breaks, as those of delete and edit do, while the scripts keep a
  // command's entry on one line.
  std::string line(summary);
  for (char& c : line) {
    if (c == '\n') c = ' ';
  }
  return line;
}

std::vector<std::string_view> choices_of(const OptionShape& option) {
  return {option.choices.begin(), option.choices.end()};
}

std::vector<std::string_view> option_names(const CommandShape& command) {
  std::vector<std::string_view> names;
  for (const OptionShape& option : command.options) names.push_back(option.name);
  return names;
}

std::vector<std::string_view> valued_options(const CommandShape& command) {
  std::vector<std::string_view> names;
  for (const OptionShape& option : command.options) {
    // An empty value_name marks a plain flag. The other options take the next word with them,
    // which the scripts must know to count positions correctly.
    if (!option.value_name.empty()) names.push_back(option.name);
  }
  return names;
}

// ---- bash ----------------------------------------------------------------------

constexpr std::string_view kBashStart = R"script(# Completion of inkwick's commands, options and ledger names for bash,
# written by `inkwick completion bash`.

# The recorded names that begin with what is typed, quoted for the shell.
_inkwick_ledgers() {
  local program=$1 typed=$2 number name
  [[ $program == "~/"* ]] && program=$HOME/${program#"~/"}
  # What is typed so far, without the quotes and backslashes it may hold.
  typed=${typed#[\"\']}
  typed=${typed//\\/}
  while IFS=$'\t' read -r number name _; do
    [[ -n $name && $name == "$typed"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
  done < <("$program" list 2>/dev/null)
}

# Which word after the command is being typed (1 for the first), leaving
# out options and the values of those named in $1.
_inkwick_word_number() {
  local valued=" $1 " i word number=1 only_words=
  for ((i = 2; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -z $only_words ]]; then
      case $word in
        --) only_words=1; continue ;;
        --*)
          if [[ $valued == *" $word "* ]]; then
            ((i++))
            [[ ${COMP_WORDS[i]} == = ]] && ((i++))
          fi
          continue ;;
        -h | -V | -y) continue ;;
      esac
    fi
    ((number++))
  done
  echo "$number"
}

_inkwick() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} option
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
)script";

// By default bash splits at '=', so "--by=y" arrives as --by, = and y. While y is typed, prev is
// '=' and the option stands two words back. While '=' itself is the current word, the option is
// prev, and cur is emptied so that the whole list of values is offered.
constexpr std::string_view kBashOptionValue = R"script(  # An option's value: "--format csv" or "--format=csv" ('=' is a word of its own).
  option=$prev
  if [[ $cur == = ]]; then
    option=$prev cur=
  elif [[ $prev == = ]]; then
    option=${COMP_WORDS[COMP_CWORD-2]}
  fi
)script";

// Closes the case on the command name and the function opened in kBashStart, so the command arms
// must come directly before it.
constexpr std::string_view kBashEnd = R"script(  esac
  return 0
}

complete -F _inkwick inkwick
)script";

// kBashStart stops inside the test for the first word, so the list of first words, the return and
// the fi have to follow it at once. Then comes an arm for each command, which tries option values,
// then option names, then words by position. The first two return when they match, so the order
// decides what is offered.
std::string bash_script(std::span<const CommandShape* const> commands, std::span<const std::string_view> flags) {
  std::vector<std::string_view> first_words;
  for (const CommandShape* command : commands) first_words.push_back(command->name);
  first_words.insert(first_words.end(), flags.begin(), flags.end());
  std::string script(kBashStart);
  script.append("    COMPREPLY=($(compgen -W ").append(single_quoted(joined(first_words))).append(" -- \"$cur\"))\n");
  script.append("    return 0\n  fi\n");
  script.append(kBashOptionValue);
  script.append("  case ${COMP_WORDS[1]} in\n");
  for (const CommandShape* command : commands) {
    script.append("    ").append(command->name).append(")\n");
    bool any_value = false;
    for (const OptionShape& option : command->options) {
      if (option.value_name.empty()) continue;
      // The inner case is opened at the first option that takes a value and closed below only if
      // it was opened, so a command with flags alone gets none.
      if (!any_value) script.append("      case $option in\n");
      any_value = true;
      script.append("        ").append(option.name).append(")\n          ");
      if (!option.choices.empty()) {
        script.append("COMPREPLY=($(compgen -W ").append(single_quoted(joined(choices_of(option)))).append(" -- \"$cur\"))\n          ");
      }
      // Returns even where the value has no list of choices: after "--since" nothing is offered,
      // where falling through would offer ledger names as dates.
      script.append("return 0 ;;\n");
    }
    if (any_value) script.append("      esac\n");
    if (!command->options.empty()) {
      script.append("      if [[ $cur == -* ]]; then\n");
      script.append("        COMPREPLY=($(compgen -W ").append(single_quoted(joined(option_names(*command)))).append(" -- \"$cur\"))\n");
      script.append("        return 0\n      fi\n");
    }
    const Words words = words_of(command->synopsis);
    // Collected apart from the script, because the word number must be worked out before the first
    // test, and only if there is a test at all.
    std::string tests;
    for (std::size_t i = 0; i < words.in_order.size(); ++i) {
      const WordShape& word = words.in_order[i];
      // A word such as DATE has nothing to offer and gets no test, but i still counts it, so the
      // words after it keep their positions.
      if (!word.ledger && word.choices.empty()) continue;
      // Only the last word can repeat: "[LEDGER...]" as the first and last word gives ">= 1",
      // while the LEDGER of "LEDGER N DATE" gives "== 1".
      const bool repeats = words.last_repeats && i + 1 == words.in_order.size();
      tests.append(tests.empty() ? "      if" : "      elif");
      tests.append(" ((word_number ").append(repeats ? ">=" : "==").append(" ").append(std::to_string(i + 1));
      tests.append(")); then\n        ");
      if (word.ledger) {
        // The program's name goes along as it was typed, so the ledgers are listed by the same
        // program that is being completed.
        tests.append("_inkwick_ledgers \"${COMP_WORDS[0]}\" \"$cur\"\n");
      } else {
        tests.append("COMPREPLY=($(compgen -W ").append(single_quoted(joined(word.choices))).append(" -- \"$cur\"))\n");
      }
    }
    if (!tests.empty()) {
      // The options that take a value go in as one quoted argument, such as '--by --since'. With
      // them, "report Trip --by month H" skips month and counts H as word 2.
      script.append("      local word_number\n      word_number=$(_inkwick_word_number ");
      script.append(single_quoted(joined(valued_options(*command)))).append(")\n");
      script.append(tests).append("      fi\n");
    }
    script.append("      ;;\n");
  }
  script.append(kBashEnd);
  return script;
}

// ---- zsh -------------------------------------------------------------------------

constexpr std::string_view kZshStart = R"script(#compdef inkwick
# Completion of inkwick's commands, options and ledger names for zsh,
# written by `inkwick completion zsh`.

# The recorded ledger names.
_inkwick_ledgers() {
  local -a names
  local line
  for line in ${(f)"$(_call_program ledgers ${(q)_inkwick_program} list 2>/dev/null)"}; do
    line=${line#*$'\t'}
    names+=("${line%%$'\t'*}")
  done
  _wanted ledgers expl ledger compadd -a names
}

_inkwick() {
  local curcontext=$curcontext state state_descr line _inkwick_program=$words[1]
  typeset -A opt_args
  _arguments -C \
    '(- *)'{-h,--help}'[print the usage]' \
    '(- *)'{-V,--version}'[print the version]' \
    '1:command:->command' \
    '*::argument:->argument' && return 0
  case $state in
    command)
      local -a commands=(
)script";

// Closes the case on the command, the argument arm and the function. The last line calls the
// function, because zsh runs the whole file as the completion the first time it is loaded.
constexpr std::string_view kZshEnd = R"script(      esac
      ;;
  esac
}

_inkwick "$@"
)script";

std::string zsh_option(const OptionShape& option) {
  // The braces of the --yes form stand outside the quotes so that zsh expands them into two specs,
  // and the list in parentheses keeps -y and --yes from being offered together. Both forms leave a
  // quote open, which the returns below close.
  std::string form = option.name == "--yes" ? "'(-y --yes)'{-y,--yes}'" : "'" + std::string(option.name);
  // substr(2) drops the leading "--", so an option name must have at least two characters or it
  // throws.
  if (option.value_name.empty()) return form + "[" + zsh_description(option.name.substr(2)) + "]'";
  // The '=' lets the value follow in the same word or in the next one. For --by this gives
  // '--by=[PERIOD]:PERIOD:(month year)' when the choices are month and year.
  form.append("=[").append(zsh_description(option.value_name)).append("]:").append(zsh_description(option.value_name)).append(":");
  if (!option.choices.empty()) form.append("(").append(joined(choices_of(option))).append(")");
  return form + "'";
}

std::string zsh_script(std::span<const CommandShape* const> commands) {
  std::string script(kZshStart);
  for (const CommandShape* command : commands) {
    // _describe splits at the first bare colon, so colons are escaped in the name but can stay as
    // they are in the summary.
    std::string item = zsh_description(command->name) + ":" + one_line(command->summary);
    script.append("        ").append(single_quoted(item)).append("\n");
  }
  script.append("      )\n      _describe -t commands 'inkwick command' commands\n      ;;\n");
  // The '*::' spec in kZshStart cuts words down to the command and what follows, so $words[1] is
  // the command here and the inner _arguments counts from the word after it. This is also why
  // kZshStart saves the program's name before that call.
  script.append("    argument)\n      curcontext=${curcontext%:*:*}:inkwick-$words[1]:\n      case $words[1] in\n");
  for (const CommandShape* command : commands) {
    script.append("        ").append(command->name).append(")\n          _arguments");
    for (const OptionShape& option : command->options) script.append(" \\\n            ").append(zsh_option(option));
    const Words words = words_of(command->synopsis);
    for (std::size_t i = 0; i < words.in_order.size(); ++i) {
      const WordShape& word = words.in_order[i];
      const bool repeats = words.last_repeats && i + 1 == words.in_order.size();
      // A repeating last word becomes "*", which covers that position and all later ones; the
      // others are numbered from 1.
      std::string form = repeats ? "*" : std::to_string(i + 1);
      form.append(":");
      if (word.ledger) {
        form.append("ledger:_inkwick_ledgers");
      } else if (!word.choices.empty()) {
        form.append("choice:(").append(joined(word.choices)).append(")");
      } else {
        // Unlike in bash and fish, a free word gets a spec too. The single space as its action
        // makes zsh show the word's name and offer no matches.
        form.append(zsh_description(word.name)).append(": ");
      }
      script.append(" \\\n            ").append(single_quoted(form));
    }
    script.append("\n          ;;\n");
  }
  script.append(kZshEnd);
  return script;
}

// ---- fish ------------------------------------------------------------------------

constexpr std::string_view kFishStart = R"script(# Completion of inkwick's commands, options and ledger names for fish,
# written by `inkwick completion fish`.

# The recorded ledger names.
function __inkwick_ledgers
    set -l program (commandline -opc)[1]
    command $program list 2>/dev/null | string split -f 2 \t
end

# Whether the word being typed is word number $argv[2] (or, with a third
# argument "on", any later one) after the command $argv[1]; the options that
# take a value are in $argv[4..].
function __inkwick_word_is
    set -l words (commandline -opc)
    test (count $words) -ge 2; and test "$words[2]" = "$argv[1]"; or return 1
    set -e words[1..2]
    set -l number 1
    set -l skip 0
    set -l only_words 0
    for word in $words
        if test $skip -eq 1
            set skip 0
            continue
        end
        if test $only_words -eq 0
            switch $word
                case --
                    set only_words 1
                    continue
                case '--*=*' -h -V -y
                    continue
                case '--*'
                    contains -- $word $argv[4..-1]; and set skip 1
                    continue
            end
        end
        set number (math $number + 1)
    end
    test $number -eq $argv[2]; or begin; test "$argv[3]" = on; and test $number -gt $argv[2]; end
end

complete -c inkwick -f
complete -c inkwick -n __fish_use_subcommand -s h -l help -d 'print the usage'
complete -c inkwick -n __fish_use_subcommand -s V -l version -d 'print the version'
)script";

// Fish needs no enclosing function: the script is a run of complete lines, each with a condition
// that says when it applies. Commands are offered until one has been typed; options and words
// depend on which command it was.
std::string fish_script(std::span<const CommandShape* const> commands) {
  std::string script(kFishStart);
  for (const CommandShape* command : commands) {
    script.append("complete -c inkwick -n __fish_use_subcommand -a ").append(command->name);
    script.append(" -d ").append(fish_quoted(one_line(command->summary))).append("\n");
  }
  for (const CommandShape* command : commands) {
    const std::string seen = "'__fish_seen_subcommand_from " + std::string(command->name) + "'";
    for (const OptionShape& option : command->options) {
      script.append("complete -c inkwick -n ").append(seen).append(" -l ").append(option.name.substr(2));
      if (option.name == "--yes") script.append(" -s y");
      if (!option.value_name.empty()) {
        // With -x the option requires a value and file names are not offered for it, even where no
        // choices are listed.
        script.append(" -x");
        if (!option.choices.empty()) script.append(" -a ").append(fish_quoted(joined(choices_of(option))));
      }
      script.append(" -d ").append(fish_quoted(option.value_name.empty() ? option.name.substr(2) : option.value_name));
      script.append("\n");
    }
    const Words words = words_of(command->synopsis);
    std::string valued = joined(valued_options(*command));
    for (std::size_t i = 0; i < words.in_order.size(); ++i) {
      const WordShape& word = words.in_order[i];
      if (!word.ledger && word.choices.empty()) continue;
      const bool repeats = words.last_repeats && i + 1 == words.in_order.size();
      // Gives, for example, "__inkwick_word_is report 1 on --by --since". The function reads
      // option names from its fourth argument on, so the third must be there even for a word that
      // does not repeat, hence "only".
      std::string condition = "__inkwick_word_is " + std::string(command->name) + " " + std::to_string(i + 1) +
                              (repeats ? " on" : " only");
      if (!valued.empty()) condition.append(" ").append(valued);
      script.append("complete -c inkwick -n ").append(fish_quoted(condition)).append(" -a ");
      // The single quotes keep fish from running the function while the script loads; it runs at
      // completion, so newly recorded ledgers appear without a new script.
      script.append(word.ledger ? "'(__inkwick_ledgers)'" : fish_quoted(joined(word.choices)));
      script.append(word.ledger ? " -d ledger\n" : "\n");
    }
  }
  return script;
}


// Passed to the bash writer alone; the zsh and fish scripts have these flags in their fixed
// opening text.
constexpr std::string_view kFlags[] = {"--help", "--version"};
constexpr std::string_view kNoShellBefore = "no completion for ";
constexpr std::string_view kNoShellAfter = "; choose bash, zsh or fish";

// Reads words[0] without a check, so it counts on the least_words of 1 in the shape below.
int print_completion(const CommandLine& line, CommandContext& context) {
  const std::string script = completion_script(line.words[0], all_commands());
  // Empty can only mean an unknown shell, since each writer starts from fixed text even when the
  // table is empty.
  if (script.empty()) {
    return report_usage_error(context.console, std::string(kNoShellBefore).append(line.words[0]).append(kNoShellAfter));
  }
  context.console.write(script);
  return kDone;
}

}  // namespace

// The name must match exactly, so "Bash" gives an empty string. The table is a parameter, which
// lets a caller complete commands other than those of all_commands.
std::string completion_script(std::string_view shell, std::span<const CommandShape* const> commands) {
  if (shell == "bash") return bash_script(commands, kFlags);
  if (shell == "zsh") return zsh_script(commands);
  if (shell == "fish") return fish_script(commands);
  return {};
}

// The shape is static, so the reference stays valid for the whole run. Its synopsis goes through
// words_of like any other, which makes the shell names complete as choices of word 1.
const CommandShape& completion_command() {
  static constexpr CommandShape kShape{
      .name = "completion",
      .synopsis = "bash|zsh|fish",
      .summary = "the shell's completion script, to load at its start (see the manual)",
      .least_words = 1,
      .most_words = 1,
      .run = print_completion,
  };
  return kShape;
}

}  // namespace inkwick::cli
