/*
 * Runs read_statement() over whole files held as strings and checks everything it reports. One
 * table holds layouts that must be read, with the rows of money out, the counts and the
 * descriptions of how the file was understood; another holds files that must be refused, with the
 * line and the reason. Between them stand tests for a file that is not UTF-8 and for dates that
 * need a given format. An empty `problem` means success, so it is checked before the rows are
 * used.
 */
#include "cli/statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace inkwick::cli {
namespace {

/// A row of money out as "LINE MM/DD/YY DESCRIPTION = AMOUNT".
std::string shown(const StatementRow& row) {
  // The date comes out as MM/DD/YY whatever the file's own format, so 02.03.2026 in the European
  // file is expected as 03/02/26.
  return std::to_string(row.line) + " " + row.date.as_entered() + " " + row.description + " = " + row.amount;
}

struct Layout {
  std::string name;
  // Where a UTF-8 escape is followed by a letter that is also a hex digit, the literal is split,
  // as before "ckerei"; otherwise the letter would join the escape.
  std::string file;
  // Empty options leave the columns, the date format and the sign to be found from the file. A
  // column can be given by number, counted from 1, or by its header in any case: "WHAT" finds
  // "What".
  StatementOptions options;
  std::vector<std::string> money_out;
  // Rows of the other sign, or with a credit, are only counted. In the card file three amounts are
  // negative and one is positive, so three rows are listed and this is 1.
  std::size_t money_in;
  // The checking account, with lines above its header and a balance row without an amount, is the
  // one layout that expects a summary line.
  std::size_t summary_lines;
  // One telling date is enough for the whole file: 02/04/2026 reads both ways, but 25/03/2026
  // above it leaves only DD/MM/YYYY.
  std::string date_format;
  // With one amount column the more frequent sign is money out: two positive charges against one
  // negative payment give positive amounts. The account numbers in that file are negative, so only
  // the amount column may be counted. Parentheses mean a negative amount, so ($4.00) is money in
  // when positive is money out.
  std::string money_out_rule;
  // Headers are quoted as the file spells them even when an option wrote them in another case;
  // columns given for a file without a header are shown by number.
  std::string columns;
};

// Statements in the shapes banks export them.
const std::vector<Layout> kLayouts = {
    {"a card's purchases negative, payments positive",
     "Transaction Date,Post Date,Description,Category,Type,Amount\n"
     "03/14/2026,03/15/2026,COFFEE HOUSE #12,Food & Drink,Sale,-4.50\n"
     "03/14/2026,03/15/2026,COFFEE HOUSE #12,Food & Drink,Sale,-4.50\n"
     "03/16/2026,03/17/2026,\"BOOKS, MAPS & MORE\",Shopping,Sale,-23.99\n"
     "03/18/2026,03/18/2026,Payment Thank You-Mobile,,Payment,150.00\n",
     {},
     {"2 03/14/26 COFFEE HOUSE #12 = 4.50", "3 03/14/26 COFFEE HOUSE #12 = 4.50",
      "4 03/16/26 BOOKS, MAPS & MORE = 23.99"},
     1, 0, "MM/DD/YYYY", "negative amounts, as most rows are",
     "date \"Transaction Date\", description \"Description\", amount \"Amount\""},
    {"a checking account with a summary block and thousands separators",
     "Account Name : Everyday Checking\r\n"
     "Account Number : XXXX1234\r\n"
     "Date Range : 01/01/2026-01/31/2026\r\n"
     "\r\n"
     "Date,Description,Amount,Running Bal.\r\n"
     "01/01/2026,Beginning balance as of 01/01/2026,,\"5,210.33\"\r\n"
     "01/03/2026,\"RENT JANUARY\",\"-1,450.00\",\"3,760.33\"\r\n"
     "01/15/2026,\"PAYROLL DEPOSIT\",\"2,400.00\",\"6,160.33\"\r\n"
     "01/20/2026,\"GROCERY MART\",\"-86.41\",\"6,073.92\"\r\n",
     {},
     {"7 01/03/26 RENT JANUARY = 1450.00", "9 01/20/26 GROCERY MART = 86.41"},
     1, 1, "MM/DD/YYYY", "negative amounts, as most rows are",
     "date \"Date\", description \"Description\", amount \"Amount\""},
    {"separate debit and credit columns with ISO dates",
     "Posting Date,Description,Debit,Credit,Balance\n"
     "2026-02-01,Electric company,62.10,,937.90\n"
     "2026-02-03,Transfer from savings,,200.00,1137.90\n"
     "2026-02-11,Pharmacy,12,,1125.90\n",
     {},
     {"2 02/01/26 Electric company = 62.10", "4 02/11/26 Pharmacy = 12.00"},
     1, 0, "YYYY-MM-DD", "the debit column",
     "date \"Posting Date\", description \"Description\", debit \"Debit\", credit \"Credit\""},
    {"no header line, the columns given by number",
     "\"04/17/2026\",\"-12.34\",\"*\",\"\",\"HARDWARE STORE 0042\"\n"
     "\"04/18/2026\",\"-3.00\",\"*\",\"1021\",\"CHECK 1021\"\n"
     "\"04/20/2026\",\"500.00\",\"*\",\"\",\"ONLINE TRANSFER FROM SAVINGS\"\n",
     {.date_column = "1", .description_column = "5", .amount_column = "2"},
     {"1 04/17/26 HARDWARE STORE 0042 = 12.34", "2 04/18/26 CHECK 1021 = 3.00"},
     1, 0, "MM/DD/YYYY", "negative amounts, as most rows are",
     "date column 1, description column 5, amount column 2"},
    {"a European file: ';', a byte-order mark, DD.MM.YYYY and decimal commas",
     "\xEF\xBB\xBF"
     "Date;Payee;Memo;Amount (EUR)\r\n"
     "02.03.2026;B\xC3\xA4""ckerei M\xC3\xBCller;Kartenzahlung;-3,80\r\n"
     "15.03.2026;Stadtwerke;Abschlag M\xC3\xA4rz;-1.234,56\r\n"
     "28.03.2026;Arbeitgeber GmbH;Gehalt;2.950,00\r\n",
     {},
     {"2 03/02/26 B\xC3\xA4""ckerei M\xC3\xBCller = 3.80", "3 03/15/26 Stadtwerke = 1234.56"},
     1, 0, "DD.MM.YYYY", "negative amounts, as most rows are",
     "date \"Date\", description \"Payee\", amount \"Amount (EUR)\""},
    {"a card with charges positive",
     "Date,Description,Card Member,Account #,Amount\n"
     "03/14/26,STREAMING SERVICE,J DOE,-41005,15.99\n"
     "03/15/26,GAS STATION 77,J DOE,-41005,40.00\n"
     "03/20/26,ONLINE PAYMENT - THANK YOU,J DOE,-41005,-55.99\n",
     {},
     {"2 03/14/26 STREAMING SERVICE = 15.99", "3 03/15/26 GAS STATION 77 = 40.00"},
     1, 0, "MM/DD/YY", "positive amounts, as most rows are",
     "date \"Date\", description \"Description\", amount \"Amount\""},
    {"DD/MM/YYYY with long names, tab-separated",
     "Date\tDescription\tAmount\n"
     "25/03/2026\tCARD PAYMENT TO VERY LONG MERCHANT NAME LIMITED ON 24-03-2026\t-45.00\n"
     "02/04/2026\tDIRECT DEBIT TO A MOBILE TELEPHONE COMPANY REF 0099887766\t-19.99\n",
     {},
     {"2 03/25/26 CARD PAYMENT TO VERY LONG MERCHANT NAME LIMITED ON 24-03-2026 = 45.00",
      "3 04/02/26 DIRECT DEBIT TO A MOBILE TELEPHONE COMPANY REF 0099887766 = 19.99"},
     0, 0, "DD/MM/YYYY", "negative amounts, as most rows are",
     "date \"Date\", description \"Description\", amount \"Amount\""},
    {"columns named by options, money out said, currency signs and parentheses",
     "When,What,Sum\n"
     "2026-05-01,Lunch,$12.50\n"
     "2026-05-02,Refund,($4.00)\n"
     "2026-05-03,Taxi,USD 30\n",
     {.date_column = "when", .description_column = "WHAT", .amount_column = "Sum", .money_out = MoneyOut::positive},
     {"2 05/01/26 Lunch = 12.50", "4 05/03/26 Taxi = 30.00"},
     1, 0, "YYYY-MM-DD", "positive amounts, as --money-out says",
     "date \"When\", description \"What\", amount \"Sum\""},
};

TEST(Statement, ReadsTheLayoutsBanksExport) {
  for (const Layout& layout : kLayouts) {
    const Statement statement = read_statement(layout.file, layout.options);
    // Stops the whole test at the first layout that is refused, since the checks below would then
    // say nothing useful; the message names the layout and the line.
    ASSERT_EQ(statement.problem, "") << layout.name << " at line " << statement.problem_line;
    std::vector<std::string> money_out;
    for (const StatementRow& row : statement.money_out) money_out.push_back(shown(row));
    EXPECT_EQ(money_out, layout.money_out) << layout.name;
    EXPECT_EQ(statement.money_in, layout.money_in) << layout.name;
    EXPECT_EQ(statement.summary_lines, layout.summary_lines) << layout.name;
    EXPECT_EQ(statement.date_format, layout.date_format) << layout.name;
    EXPECT_EQ(statement.money_out_rule, layout.money_out_rule) << layout.name;
    EXPECT_EQ(statement.columns, layout.columns) << layout.name;
    // The European file has letters outside ASCII but is valid UTF-8, so it must not be taken for
    // Windows-1252.
    EXPECT_FALSE(statement.windows_1252) << layout.name;
  }
}

// A lone E9 byte before a ';' is not valid UTF-8, which is what sets this file apart from the
// layouts above.
TEST(Statement, ATextInAnotherEncodingIsReadAsWindows1252) {
  // "Caf\xE9" and the euro sign as Windows-1252 writes them.
  const Statement statement = read_statement("Date;Description;Amount\n14.03.2026;Caf\xE9;-\x80 3,50\n", {});
  ASSERT_EQ(statement.problem, "");
  EXPECT_TRUE(statement.windows_1252);
  // Stops here when the count is wrong, so that the first row is not read from an empty list.
  ASSERT_EQ(statement.money_out.size(), 1U);
  // The single byte E9 is expected back as the two bytes that UTF-8 uses for the same letter.
  EXPECT_EQ(statement.money_out[0].description, "Caf\xC3\xA9");
  EXPECT_EQ(statement.money_out[0].amount, "3.50");
}

TEST(Statement, AGivenDateFormatSettlesDatesThatReadBothWays) {
  // No number in these dates is above 12 and day and month differ, so both orders read them, to
  // different days. Without an option the file must be refused rather than guessed at.
  const std::string file = "Date,Description,Amount\n01/02/2026,Tea,-1.00\n03/04/2026,Tea,-1.00\n";
  EXPECT_EQ(read_statement(file, {}).problem,
            "the dates read in more than one way (MM/DD/YYYY or DD/MM/YYYY): say which with --date-format");
  const Statement statement = read_statement(file, {.date_format = "DD/MM/YYYY"});
  ASSERT_EQ(statement.problem, "");
  // With the day first, 01/02/2026 is the first of February, which is entered as 02/01/26.
  EXPECT_EQ(statement.money_out[0].date.as_entered(), "02/01/26");
  EXPECT_EQ(statement.money_out[1].date.as_entered(), "04/03/26");
}

struct Broken {
  std::string name;
  std::string file;
  StatementOptions options;
  // 0 when the problem belongs to no single line, as with a missing header, an even split of signs
  // or options that cannot be used.
  std::size_t line;
  std::string problem;
};

const std::vector<Broken> kBroken = {
    {"an unterminated quote", "Date,Description,Amount\n2026-01-02,\"Tea,-1.00\n2026-01-03,Tea,-1.00\n", {}, 2,
     "a quoted field is never closed"},
    {"text after a closing quote", "Date,Description,Amount\n2026-01-02,\"Tea\"x,-1.00\n", {}, 2,
     "text after the closing quote of a field (a quote inside one is written twice)"},
    {"a row with too few fields", "Date,Description,Amount\n2026-01-02,Tea,-1.00\n2026-01-03,Tea\n", {}, 3,
     "2 fields where 3 are needed"},
    {"a date no format reads", "Date,Description,Amount\n2026-01-02,Tea,-1.00\n2026-13-03,Tea,-1.00\n", {}, 3,
     "the date \"2026-13-03\" cannot be read as YYYY-MM-DD, as the dates above it are"},
    {"a date not in the given format", "Date,Description,Amount\n2026-01-02,Tea,-1.00\n", {.date_format = "DD.MM.YYYY"},
     2, "the date \"2026-01-02\" is not DD.MM.YYYY"},
    {"an amount that is no number", "Date,Description,Amount\n2026-01-02,Tea,-1.00\n2026-01-03,Tea,about 2\n", {}, 3,
     "the amount \"about 2\" cannot be read: characters that are no part of an amount"},
    {"two decimal marks", "Date;Description;Amount\n2026-01-02;Tea;-1,50\n2026-01-03;Tea;-2.50\n", {}, 3,
     "the amount \"-2.50\" has a decimal point where line 2 has a decimal comma"},
    {"three decimal places", "Date,Description,Amount\n2026-01-02,Tea,-2.50\n2026-01-03,Tea,-1.505\n", {}, 3,
     "the amount \"-1.505\" cannot be read: more than two decimal places"},
    {"no header", "When,What,Sum\n2026-01-02,Tea,-1.00\n", {}, 0,
     "no line names a date column and an amount column (or debit and credit columns); give them with "
     "--date-column and --amount-column"},
    {"no description column", "Date,Amount\n2026-01-02,-1.00\n", {}, 1,
     "no description column (Description, Payee, Name, Memo or Details); give it with --description-column"},
    {"as many signs of each kind", "Date,Description,Amount\n2026-01-02,Tea,-1.00\n2026-01-03,Refund,1.00\n", {}, 0,
     "as many amounts are negative as positive, so which is money out is not clear: say it with --money-out"},
    {"a debit and a credit on one row", "Date,Description,Debit,Credit\n2026-01-02,Tea,1.00,2.00\n", {}, 2,
     "both the debit and the credit column hold an amount"},
    {"a date format without a day", "Date,Description,Amount\n", {.date_format = "MM/YYYY"}, 0,
     "no date format MM/YYYY: write it with YYYY or YY, MM or MMM, and DD, such as DD/MM/YYYY"},
    {"--money-out beside debit and credit", "Date,Description,Debit,Credit\n",
     {.debit_column = "Debit", .money_out = MoneyOut::negative}, 0,
     "--money-out goes with one amount column, not with debit and credit"},
};

TEST(Statement, ABrokenFileIsRefusedNamingTheLineAndTheReason) {
  for (const Broken& broken : kBroken) {
    const Statement statement = read_statement(broken.file, broken.options);
    // These checks do not stop the loop, so one run shows each broken file that is reported
    // wrongly.
    EXPECT_EQ(statement.problem, broken.problem) << broken.name;
    EXPECT_EQ(statement.problem_line, broken.line) << broken.name;
    EXPECT_TRUE(statement.money_out.empty()) << broken.name;
  }
}

}  // namespace
}  // namespace inkwick::cli
