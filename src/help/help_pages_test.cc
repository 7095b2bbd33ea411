// The help pages as printed: their headings and pauses, the layout of their
// points and the screen width.
#include "help/help_pages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/ledger_texts.h"
#include "support/scripted_console.h"

namespace inkwick::help {
namespace {

using testing::ScriptedConsole;

// Written out again rather than shared, since the page source keeps its texts to itself; the tests
// thus notice a change of wording.
const std::string kClosingPause = "\nPress enter to go back to the help topics menu.\n";
const std::string kMorePause = "\nPress 'Enter' for more: ";

// Needs an entry for each character of kTopics, because body_of looks headings up with at(), which
// throws for a missing one.
const std::map<char, std::string> kHeadings = {
    {'1', "\n\n\t\tGeneral Information on the Program\n\n"},
    {'2', "\n\n\t\tStarting a New Inkwick\n\n"},
    {'3', "\n\n\t\tMaking a New Entry\n\n"},
    {'4', "\n\n\t\tViewing an Inkwick\n\n"},
    {'5', "\n\n\t\tPrinting an Inkwick\n\n"},
    {'6', "\n\n\t\tIn Case of EMERGENCY\n\n"},
    {'7', "\n\n\t\tUninstalling This Program\n\n"},
};

/// The page as printed when every pause is answered with Enter.
std::string printed_page(char topic) {
  // Page 5 needs two Enters and the other pages one, so three are enough for any page.
  ScriptedConsole console("\n\n\n");
  shell::Dialogue dialogue(console);
  show_page(dialogue, topic);
  return console.output();
}

/// The points of a page: what lies between its heading and its closing
/// pause. Page 5's mid-page pause is taken out, with the line feeds after it:
/// the points go on across it.
std::string body_of(char topic) {
  std::string page = printed_page(topic);
  const std::string& heading = kHeadings.at(topic);
  EXPECT_EQ(page.substr(0, heading.size()), heading) << topic;
  EXPECT_TRUE(page.ends_with(kClosingPause)) << topic;
  page = page.substr(heading.size(), page.size() - heading.size() - kClosingPause.size());
  if (const std::size_t more = page.find(kMorePause); more != std::string::npos) {
    // The line feeds after the prompt go too, or the empty line left there would end the point,
    // and step 6 would count as an item outside any point.
    const std::size_t goes_on = page.find_first_not_of('\n', more + kMorePause.size());
    page.erase(more, goes_on - more);
  }
  return page;
}

using inkwick::testing::lines_of;

/// Columns a line takes on the screen, tabs stopping every eight columns.
std::size_t screen_width(std::string_view line) {
  // A tab moves to the next multiple of eight, even from a tab stop: "   \t1" goes from 3 to 8 and
  // ends at 9.
  std::size_t column = 0;
  for (char c : line) column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
  return column;
}

bool starts_with_word(std::string_view line, std::string_view marker) {
  // The character after the marker must be neither blank nor tab, which keeps the markers apart: "
  // \t   text" is not taken for "   \t", nor "   \ttext" for three blanks. A marker with nothing
  // after it doesn't count either.
  return line.starts_with(marker) && line.size() > marker.size() && line[marker.size()] != ' ' &&
         line[marker.size()] != '\t';
}

/// The number of a numbered step ("12. ..."), or 0 for an item.
int step_number(std::string_view item) {
  int number = 0;
  std::size_t i = 0;
  while (i < item.size() && std::isdigit(static_cast<unsigned char>(item[i])) != 0) number = number * 10 + (item[i++] - '0');
  // Digits count only when ". " follows: "12. Open" gives 12, while "12 files" gives 0.
  return i > 0 && item.substr(i).starts_with(". ") ? number : 0;
}

const std::string kTopics = "1234567";

TEST(HelpPages, EachPageIsItsHeadingThenPointsThenTheClosingPause) {
  for (char topic : kTopics) {
    const std::string page = printed_page(topic);
    const std::string body = body_of(topic);
    EXPECT_FALSE(lines_of(body).empty()) << topic;
    EXPECT_EQ(page.find(kMorePause) != std::string::npos, topic == '5') << topic;
    // The first place found is the very end of the page, so the closing pause also occurs just
    // once.
    EXPECT_EQ(page.find(kClosingPause), page.size() - kClosingPause.size()) << topic;
  }
}

TEST(HelpPages, EveryLineFollowsThePointLayoutAndFitsTheScreen) {
  for (char topic : kTopics) {
    bool in_point = false;
    bool in_item = false;
    int last_step = 0;
    for (const std::string& line : lines_of(body_of(topic))) {
      SCOPED_TRACE(std::string("page ") + topic + ": [" + line + "]");
      EXPECT_LE(line.size(), 79U);
      EXPECT_LE(screen_width(line), 79U);
      if (line.empty()) {
        // An empty line ends the point and its item, so the next line must open a new point.
        in_point = in_item = false;
        continue;
      }
      EXPECT_NE(line.back(), ' ');
      EXPECT_NE(line.back(), '\t');
      const bool note = topic == '5' && (starts_with_word(line, " \tNOTE: ") || starts_with_word(line, "\t!!!!! "));
      if (starts_with_word(line, "-- ") || note) {
        EXPECT_FALSE(in_point) << "a point starts right after another, without a blank line";
        in_point = true;
        in_item = false;
        // Step numbers start afresh with each point.
        last_step = 0;
      } else if (starts_with_word(line, "   \t   ")) {
        EXPECT_TRUE(in_item) << "continuation of an item outside any item";
      } else if (starts_with_word(line, "   \t")) {
        EXPECT_TRUE(in_point) << "item outside any point";
        const int step = step_number(std::string_view(line).substr(4));
        if (step != 0) {
          // An item without a number sets last_step to 0, so a numbered step after it would have
          // to be 1.
          EXPECT_EQ(step, last_step + 1) << "steps are numbered from 1 in order";
        }
        last_step = step;
        in_item = true;
      } else if (starts_with_word(line, "   ")) {
        // Once a point has items, plain continuation lines are no longer allowed in it.
        EXPECT_TRUE(in_point && !in_item) << "continuation of a point outside it or after its items";
      } else {
        ADD_FAILURE() << "line begins with no layout marker";
      }
    }
  }
}

TEST(HelpPages, PageFiveStopsBetweenItsStepsFiveAndSix) {
  const std::string page = printed_page('5');
  const std::size_t more = page.find(kMorePause);
  ASSERT_NE(more, std::string::npos);
  EXPECT_EQ(page.find(kMorePause, more + 1), std::string::npos);
  EXPECT_LT(page.find("\n   \t5. "), more);
  EXPECT_GT(page.find("\n   \t6. "), more);
}

TEST(HelpPages, EachPauseTakesOneKeyAndOneMoreCharacter) {
  struct Case {
    char topic;
    std::string typed;
    std::string left_pending;
  };
  // Enter as the key is taken alone, as "\nrest" leaves "rest". Another key takes one character
  // more: "ab\nrest" loses "ab" and keeps its line feed. On page 5, "x\n" answers the first pause
  // and the next "\n" the closing one.
  for (const Case& c : {Case{'1', "\nrest", "rest"}, Case{'1', "ab\nrest", "\nrest"}, Case{'5', "\n\nrest", "rest"},
                        Case{'5', "x\n\nrest", "rest"}, Case{'7', "\n\n", "\n"}}) {
    ScriptedConsole console(c.typed);
    shell::Dialogue dialogue(console);
    show_page(dialogue, c.topic);
    EXPECT_EQ(console.pending(), c.left_pending) << c.topic << " " << c.typed;
  }
}

TEST(HelpPages, OnlyTheDigitsOneToSevenArePages) {
  // Runs through all 256 values of a char, so zero and those that are negative where char is
  // signed are tried as well.
  for (int c = 0; c < 256; ++c) {
    const char topic = static_cast<char>(c);
    EXPECT_EQ(is_page(topic), kTopics.find(topic) != std::string::npos) << c;
    if (!is_page(topic)) {
      ScriptedConsole console("\n");
      shell::Dialogue dialogue(console);
      show_page(dialogue, topic);
      EXPECT_EQ(console.output(), "") << c;
    }
  }
}

}  // namespace
}  // namespace inkwick::help
