/*
 * Fills a temporary site with register lines, has the invoice media made from them and compares
 * the result byte by byte. invoiceMediaBytes gives the records in memory, which is enough for the
 * layout, the order and the choice of lines; makeInvoiceMedia also asks its questions and writes
 * the file. The site is a member of the fixture, so each test starts from a new one and adds its
 * own lines to the company that SetUp wrote. Where a message or question is due, Boxes gets its
 * expected texts and answers before the call that shows them.
 */
#include "core/site.h"
#include "filing/invoice_media.h"
#include "media_fixture.h"
#include "platform/store/database.h"
#include "schema/builders.h"
#include "support/boxes.h"
#include "support/damaged_page.h"

#include <QDir>
#include <QFileInfo>

namespace tav::filing::test {
namespace {

// A record written field by field, as the layout lists them.
std::string rec(std::initializer_list<const char*> fields)
{
    std::string s;
    for (const char* f : fields)
        s += f;
    // The break counts as part of the record: the sixteen fields come to 81 bytes, and 83 with the
    // break. A period of four digits instead of five makes it 82.
    return s + "\r\n";
}

// The folder is relative; the file turns up in the fixture's folder(), which is "media" under the
// site. The three-digit year is the default, so tests that step through records by 83 bytes must
// not turn it off.
InvoiceMediaRequest request(MediaSide side, bool threeDigit = true)
{
    return {.side = side, .period = "11502", .titleno = "A01", .folder = "media", .threeDigitYear = threeDigit};
}

// Company "A01" is there before each test. Its idno 12345675 is both the company's own number in
// the records and the name of the file, and its taxno 351234567 is the second field.
class InvoiceMedia : public MediaSite {
protected:
    void SetUp() override
    {
        // The base opens the data first; without that the company row has no database to go into.
        MediaSite::SetUp();
        addCompany({});
    }
    // Uses EXPECT_TRUE because an ASSERT cannot stand in a function that returns a value. After a
    // failure the caller goes on with whatever bytes there are, and its own comparison fails too.
    std::string bytesOf(MediaSide side, bool threeDigit = true)
    {
        QByteArray bytes;
        EXPECT_TRUE(invoiceMediaBytes(request(side, threeDigit), readMediaCompany("A01"), &bytes));
        return bytes.toStdString();
    }
};

// One register line and the whole record it must give. The name goes into the failure trace, as
// the cases share one loop.
struct LineCase {
    const char* what;
    QVariantMap fields;
    bool threeDigit;
    std::string expected;
};

TEST_F(InvoiceMedia, OutputLinesFollowTheLayout)
{
    // The columns not named here come from addLine, above all recpdate 2026-02-10. The record's
    // period is taken from that date: 2026 - 1911 = 115, so "11502".
    const QVariantMap plain{{"recpfmt", "31"}, {"recphead", "AB"}, {"recpno3", "12345678"}, {"amount", 1000},
                            {"tax", 50},       {"idno", "24536806"}, {"taxno", "1"}};
    // Works on a copy, and insert replaces the values of keys already there, so a case states just
    // what differs from the plain line.
    auto with = [&](const QVariantMap& changes) {
        QVariantMap m = plain;
        m.insert(changes);
        return m;
    };
    // The date cases keep their entry in period 11502, which selects the line, while the record
    // shows the invoice's own date. 2011 is ROC 100 and gives "10005", or "0005" with the option
    // off; 2006 is ROC 95 and gives "9507", filled with a blank to five characters when the option
    // is on. A summary line has recpnoe in place of the buyer. With an empty track, erecpno
    // "XY87654321" supplies both track and number, although recpno3 is still filled. Codes F and D
    // write zeros even for the amount -3, which is refused on an ordinary line.
    const LineCase cases[] = {
        {"the derived line", plain, true,
         rec({"31", "351234567", "0000001", "11502", "24536806", "12345675", "AB", "12345678", "000000001000", "1",
              "0000000050", " ", "     ", " ", " ", " "})},
        {"the derived line, 80 wide", plain, false,
         rec({"31", "351234567", "0000001", "1502", "24536806", "12345675", "AB", "12345678", "000000001000", "1",
              "0000000050", " ", "     ", " ", " ", " "})},
        {"a summary line", with({{"recpfmt", "32"}, {"tmark", 1}, {"recpnoe", "12345699"}}), true,
         rec({"32", "351234567", "0000001", "11502", "12345699", "12345675", "AB", "12345678", "000000001000", "1",
              "0000000050", " ", "     ", " ", "A", " "})},
        {"no track, no other voucher, no buyer", with({{"recphead", ""}, {"recpno3", ""}, {"idno", ""}}), true,
         rec({"31", "351234567", "0000001", "11502", "        ", "12345675", "  ", "        ", "000000001000", "1",
              "0000000050", " ", "     ", " ", " ", " "})},
        {"the other voucher's number", with({{"recphead", ""}, {"erecpno", "XY87654321"}}), true,
         rec({"31", "351234567", "0000001", "11502", "24536806", "12345675", "XY", "87654321", "000000001000", "1",
              "0000000050", " ", "     ", " ", " ", " "})},
        {"ROC 100, option off", with({{"recpdate", "2011-05-03"}}), false,
         rec({"31", "351234567", "0000001", "0005", "24536806", "12345675", "AB", "12345678", "000000001000", "1",
              "0000000050", " ", "     ", " ", " ", " "})},
        {"ROC 100, option on", with({{"recpdate", "2011-05-03"}}), true,
         rec({"31", "351234567", "0000001", "10005", "24536806", "12345675", "AB", "12345678", "000000001000", "1",
              "0000000050", " ", "     ", " ", " ", " "})},
        {"ROC 95, option off", with({{"recpdate", "2006-07-01"}}), false,
         rec({"31", "351234567", "0000001", "9507", "24536806", "12345675", "AB", "12345678", "000000001000", "1",
              "0000000050", " ", "     ", " ", " ", " "})},
        {"ROC 95, option on", with({{"recpdate", "2006-07-01"}}), true,
         rec({"31", "351234567", "0000001", "9507 ", "24536806", "12345675", "AB", "12345678", "000000001000", "1",
              "0000000050", " ", "     ", " ", " ", " "})},
        {"a void line: no buyer, figures or codes",
         with({{"taxno", "F"}, {"recpfmt", "37"}, {"staxno", "2"}, {"smoke", 1}}), true,
         rec({"37", "351234567", "0000001", "11502", "        ", "12345675", "AB", "12345678", "000000000000", "F",
              "0000000000", " ", "     ", " ", " ", " "})},
        {"an unused number", with({{"taxno", "D"}, {"amount", -3}, {"tax", 7}, {"smoke", 2}}), false,
         rec({"31", "351234567", "0000001", "1502", "        ", "12345675", "AB", "12345678", "000000000000", "D",
              "0000000000", " ", "     ", " ", " ", " "})},
        {"a void summary line keeps its last number and its mark",
         with({{"taxno", "F"}, {"recpfmt", "32"}, {"tmark", 1}, {"recpnoe", "12345699"}, {"staxno", "1"}}), true,
         rec({"32", "351234567", "0000001", "11502", "12345699", "12345675", "AB", "12345678", "000000000000", "F",
              "0000000000", " ", "     ", " ", "A", " "})},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The line of the case before must go, or the new one would be numbered 0000002 and the
        // bytes would hold two records. Entry O1 stays, and addLine uses it again.
        ASSERT_TRUE(store::connection().exec("DELETE FROM trecitem"));
        addLine(true, "O1", "11502", c.fields);
        const std::string bytes = bytesOf(MediaSide::Output, c.threeDigit);
        EXPECT_EQ(bytes, c.expected);
        // Checks the width apart from the content, so a field of wrong length is told as such: 83
        // bytes with the three-digit year, 82 without.
        EXPECT_EQ(bytes.size(), c.threeDigit ? 83u : 82u);
    }
}

TEST_F(InvoiceMedia, InputLinesFollowTheLayout)
{
    // On this side datatype is set as well; it is the "1" after the tax.
    const QVariantMap plain{{"recpfmt", "21"}, {"recphead", "CD"}, {"recpno3", "00000001"}, {"amount", 200},
                            {"tax", 10},       {"idno", "24536806"}, {"taxno", "1"}, {"datatype", "1"}};
    auto with = [&](const QVariantMap& changes) {
        QVariantMap m = plain;
        m.insert(changes);
        return m;
    };
    // The company's own number comes first here and the seller's second, the reverse of the output
    // side. A missing seller number is filled with zeros, not blanks, and a void purchase keeps
    // its seller while losing figures and deduction code. The summary's count 12345 keeps its last
    // four digits, "2345", followed by blanks. The twelve characters of "AB1234567890" are split
    // over three fields: "AB" becomes "00AB" behind four blanks, "12" stands in the track and
    // "34567890" in the number.
    const LineCase cases[] = {
        {"a purchase", plain, true,
         rec({"21", "351234567", "0000001", "11502", "12345675", "24536806", "CD", "00000001", "000000000200", "1",
              "0000000010", "1", "     ", " ", " ", " "})},
        {"a seller without a number", with({{"idno", ""}}), true,
         rec({"21", "351234567", "0000001", "11502", "12345675", "00000000", "CD", "00000001", "000000000200", "1",
              "0000000010", "1", "     ", " ", " ", " "})},
        {"a void purchase: no figures, no deduction code", with({{"taxno", "F"}}), true,
         rec({"21", "351234567", "0000001", "11502", "12345675", "24536806", "CD", "00000001", "000000000000", "F",
              "0000000000", " ", "     ", " ", " ", " "})},
        {"an unused number of the input side", with({{"taxno", "D"}}), true,
         rec({"21", "351234567", "0000001", "11502", "12345675", "24536806", "CD", "00000001", "000000000000", "D",
              "0000000000", " ", "     ", " ", " ", " "})},
        {"a summary of 12,345 vouchers", with({{"recpfmt", "26"}, {"tmark", 1}, {"totbill", 12345}, {"datatype", "2"}}),
         true,
         rec({"26", "351234567", "0000001", "11502", "12345675", "2345    ", "CD", "00000001", "000000000200", "1",
              "0000000010", "2", "     ", " ", "A", " "})},
        {"a customs certificate of twelve characters",
         with({{"recpfmt", "28"}, {"recphead", ""}, {"seatax", "AB1234567890"}, {"tmark", 1}}), true,
         rec({"28", "351234567", "0000001", "11502", "12345675", "    00AB", "12", "34567890", "000000000200", "1",
              "0000000010", "1", "     ", " ", "A", " "})},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the input lines for the same reason as in the output test: each case must be
        // record 0000001.
        ASSERT_TRUE(store::connection().exec("DELETE FROM elsritem"));
        addLine(false, "I1", "11502", c.fields);
        EXPECT_EQ(bytesOf(MediaSide::Input, c.threeDigit), c.expected);
    }
}

TEST_F(InvoiceMedia, CombinedFileHoldsTheInputLinesFirstAndNumbersOn)
{
    // Number 2 is inserted before number 1 and the output lines before the input ones, so the
    // order of insertion cannot pass for the order of the file.
    addLine(true, "O1", "11502", {{"recpfmt", "31"}, {"recphead", "AB"}, {"recpno3", "00000002"}, {"amount", 300}});
    addLine(true, "O1", "11502", {{"recpfmt", "31"}, {"recphead", "AB"}, {"recpno3", "00000001"}, {"amount", 100}});
    addLine(false, "I1", "11502", {{"recpfmt", "21"}, {"amount", 50}});
    addLine(false, "I2", "11502", {{"recpfmt", "22"}, {"amount", 60}});
    // Another period and another company are not taken.
    addLine(true, "O2", "11504", {{"recpfmt", "31"}, {"amount", 999}});
    const std::string bytes = bytesOf(MediaSide::Combined);
    ASSERT_EQ(bytes.size(), 4u * 83);
    // Format, running number and amount of each record in file order. The number does not start
    // again at the first output line.
    const char* expected[][3] = {{"21", "0000001", "000000000050"},
                                 {"22", "0000002", "000000000060"},
                                 {"31", "0000003", "000000000100"},   // ordered by track and number
                                 {"31", "0000004", "000000000300"}};
    // The offsets are sums of the field widths: 2 + 9 = 11 for the running number, 11 + 7 = 18 for
    // the period, 18 + 5 + 8 + 8 + 2 + 8 = 49 for the amount, and 81 for the break.
    for (int i = 0; i < 4; ++i) {
        const std::string line = bytes.substr(i * 83, 83);
        EXPECT_EQ(line.substr(0, 2), expected[i][0]);
        EXPECT_EQ(line.substr(11, 7), expected[i][1]);
        EXPECT_EQ(line.substr(18, 5), "11502");
        EXPECT_EQ(line.substr(49, 12), expected[i][2]);
        EXPECT_EQ(line.substr(81), "\r\n");
    }
}

// A file of more lines than one block of its write (and, combined, more output lines than one
// run of their renumbering) holds the lines as they are laid out, numbered in turn.
TEST_F(InvoiceMedia, AFileOfManyBlocksHoldsTheLinesAsTheyAreLaidOut)
{
    // Counts from 1 to the bound value inside the database, which spares thousands of separate
    // inserts. The text ends in a blank because the INSERT is joined straight on to it.
    const QString series = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    ASSERT_TRUE(store::connection().exec(
        series + QStringLiteral("INSERT INTO trecp (billno, monthno, titleno) SELECT printf('O%04d', i), '11502', 'A01' FROM n"), {130}));
    ASSERT_TRUE(store::connection().exec(
        series + QStringLiteral("INSERT INTO trecitem (billno, line_no, recpfmt, recpdate, recphead, recpno3, amount, tax, idno, taxno) "
                                "SELECT printf('O%04d', (i - 1) / 100 + 1), (i - 1) % 100 + 1, '31', '2026-02-10', 'AB', "
                                "printf('%08d', i), i, 0, '24536806', '1' FROM n"),
        {13000}));
    addLine(false, "I1", "11502", {{"recpfmt", "21"}, {"amount", 50}});
    addLine(false, "I1", "11502", {{"recpfmt", "22"}, {"amount", 60}});
    // The combined case has the same 13000 output lines and the two input lines before them.
    const struct {
        MediaSide side;
        qsizetype lines;
    } cases[] = {{MediaSide::Output, 13000}, {MediaSide::Combined, 13002}};
    // The folder does not exist in the first pass, so its making is asked about; in the second the
    // file of the first is there, and the question is about replacing it.
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.side));
        QByteArray expected;
        // The bytes laid out in memory are the measure for the file, so this comparison is about
        // the writing. The checks further down look at the content itself.
        ASSERT_TRUE(invoiceMediaBytes(request(c.side), readMediaCompany("A01"), &expected));
        ASSERT_EQ(expected.size(), c.lines * 83);
        tav::test::Boxes boxes;
        if (first)
            boxes.expect("沒有發現此目錄，是否要新建此目錄", 6);
        else
            boxes.expect("已存在，是否要覆蓋?", 6);
        boxes.expect("進銷項媒體製作成功");
        first = false;
        EXPECT_EQ(makeInvoiceMedia(request(c.side)), "12345675.txt");
        const QByteArray file = read("12345675.txt");
        ASSERT_EQ(file.size(), expected.size());
        // Compared as a bool, so that a difference does not print two files of more than a
        // megabyte.
        EXPECT_TRUE(file == expected);
        for (qsizetype k = 0; k < c.lines; ++k)
            if (file.mid(k * 83 + 11, 7) != QStringLiteral("%1").arg(k + 1, 7, 10, QLatin1Char('0')).toLatin1()) {
                // Stops at the first wrong number; a shift would otherwise report thousands of
                // lines.
                ADD_FAILURE() << "line " << k + 1 << " is numbered " << file.mid(k * 83 + 11, 7).toStdString();
                break;
            }
        // The combined file must open with an input line, while both files end with the output
        // line whose i is 13000.
        EXPECT_EQ(file.mid(0, 2), c.side == MediaSide::Output ? "31" : "21");
        EXPECT_EQ(file.right(83).mid(49, 12), "000000013000");   // the last output line
    }
}

TEST_F(InvoiceMedia, TheCombinedFileStopsWhenEitherSideIsEmpty)
{
    // Lines on the input side alone: the message names the output side, and the call fails instead
    // of giving half a file.
    addLine(false, "I1", "11502", {{"recpfmt", "21"}});
    tav::test::Boxes boxes;
    boxes.expect("沒有銷項資料");
    QByteArray bytes;
    EXPECT_FALSE(invoiceMediaBytes(request(MediaSide::Combined), readMediaCompany("A01"), &bytes));
}

TEST_F(InvoiceMedia, TheTypedPeriodMatchesOverTheShorterLength)
{
    addLine(true, "O1", "1502", {{"recpfmt", "31"}, {"amount", 1}});
    addLine(true, "O2", "11502", {{"recpfmt", "31"}, {"amount", 2}});
    addLine(true, "O3", "11504", {{"recpfmt", "31"}, {"amount", 3}});
    // "115" is shorter than the stored periods and takes both 11502 and 11504. "1502" takes the
    // entry stored in that form but not 11502, since the comparison starts at the first character.
    struct Case {
        const char* typed;
        std::vector<std::string> amounts;
    } cases[] = {{"1502", {"000000000001"}}, {"115", {"000000000002", "000000000003"}}, {"11504", {"000000000003"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        InvoiceMediaRequest r = request(MediaSide::Output);
        r.period = c.typed;
        QByteArray bytes;
        ASSERT_TRUE(invoiceMediaBytes(r, readMediaCompany("A01"), &bytes));
        std::vector<std::string> amounts;
        // Steps from record to record by 83 bytes and picks the amount, which differs for each
        // entry and so shows which were taken.
        for (qsizetype at = 0; at < bytes.size(); at += 83)
            amounts.push_back(bytes.mid(at + 49, 12).toStdString());
        EXPECT_EQ(amounts, c.amounts);
    }
}

TEST_F(InvoiceMedia, TheFileIsWrittenWholeWithLineBreaksAndNoEndMark)
{
    addLine(true, "O1", "11502", {{"recpfmt", "31"}, {"amount", 1}});
    addLine(true, "O1", "11502", {{"recpfmt", "31"}, {"amount", 2}});
    tav::test::Boxes boxes;
    // The full text holds the path, which shows that the relative folder was resolved under the
    // site.
    boxes.expect("沒有發現此目錄，是否要新建此目錄", 6).expect("進銷項媒體製作成功，路徑檔名[ " + folder() + "/12345675.txt ]");
    EXPECT_EQ(makeInvoiceMedia(request(MediaSide::Output)), "12345675.txt");
    const QByteArray file = read("12345675.txt");
    ASSERT_EQ(file.size(), 2 * 83);
    EXPECT_EQ(file.mid(81, 2), "\r\n");
    EXPECT_EQ(file.right(2), "\r\n");   // no end-of-file mark after the last line
    // A working file left behind by the write would show up in this listing.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"12345675.txt"});   // nothing left beside it
}

TEST_F(InvoiceMedia, AnOlderFileIsReplacedOnlyAfterYes)
{
    addLine(true, "O1", "11502", {{"recpfmt", "31"}, {"amount", 1}});
    place("12345675.txt", "older");
    {
        tav::test::Boxes boxes;
        // Answer 7 declines and 6 agrees. Declining gives an empty name and leaves the bytes of
        // the older file as they were.
        boxes.expect("已存在，是否要覆蓋?", 7);
        EXPECT_TRUE(makeInvoiceMedia(request(MediaSide::Output)).isEmpty());
        EXPECT_EQ(read("12345675.txt"), "older");
    }
    // The first Boxes has ended with its block before this one is made.
    tav::test::Boxes boxes;
    boxes.expect("已存在，是否要覆蓋?", 6).expect("進銷項媒體製作成功");
    EXPECT_FALSE(makeInvoiceMedia(request(MediaSide::Output)).isEmpty());
    EXPECT_EQ(read("12345675.txt").size(), 83);
}

TEST_F(InvoiceMedia, AWriteThatCannotBePutInPlaceIsToldAndLeavesNothingBehind)
{
    addLine(true, "O1", "11502", {{"recpfmt", "31"}, {"amount", 1}});
    // A folder of the file's name, not empty, cannot be replaced by the file.
    ASSERT_TRUE(QDir().mkpath(folder() + "/12345675.txt/kept"));
    tav::test::Boxes boxes;
    // The folder of that name counts as something existing, so the question comes first and the
    // failure only after the yes.
    boxes.expect("已存在，是否要覆蓋?", 6).expect("媒體檔案寫入不成功");
    EXPECT_TRUE(makeInvoiceMedia(request(MediaSide::Output)).isEmpty());
    EXPECT_TRUE(QFileInfo(folder() + "/12345675.txt/kept").isDir());
    // Hidden entries are listed too, so a leftover working file with a dotted name would be found.
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"12345675.txt"});
}

TEST_F(InvoiceMedia, NoToTheFolderQuestionWritesNothing)
{
    addLine(true, "O1", "11502", {{"recpfmt", "31"}});
    tav::test::Boxes boxes;
    // Saying no must also leave the folder itself unmade, not just the file.
    boxes.expect("沒有發現此目錄，是否要新建此目錄", 7);
    EXPECT_TRUE(makeInvoiceMedia(request(MediaSide::Output)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder()));
}

// The company and line maps hold only the values that differ from the defaults. The message may be
// a part of the text shown.
struct Refusal {
    const char* what;
    QString folder;
    QVariantMap company;
    QVariantMap line;
    const char* message;
};

TEST_F(InvoiceMedia, RefusalsLeaveNoFileAndTheOlderOneUntouched)
{
    const Refusal cases[] = {
        {"a blank folder", "  ", {}, {}, "存放路徑沒有輸入"},
        {"a blank business number", "media", {{"idno", ""}}, {}, "公司基本資料內沒有統一編號"},
        {"a business number with a separator", "media", {{"idno", "../x"}}, {}, "不能作為檔名"},
        {"a business number with ..", "media", {{"idno", "12..5"}}, {}, "不能作為檔名"},
        {"a business number of a colon", "media", {{"idno", ":"}}, {},
         "統一編號[ : ]不能作為檔名：公司資料建立系統的「統一編號」應為 8 位數字，請修正公司基本資料"},
        {"a business number of seven digits", "media", {{"idno", "1234567"}}, {}, "「統一編號」應為 8 位數字"},
        {"a negative amount", "media", {}, {{"amount", -5}}, "銷項單號 O1 項次 1 的金額或稅額為負數"},
        {"a negative tax", "media", {}, {{"tax", -1}}, "銷項單號 O1 項次 1 的金額或稅額為負數"},
        {"an empty invoice date", "media", {}, {{"recpdate", ""}}, "銷項單號 O1 項次 1 沒有正確的發票日期"},
        {"a track of Chinese", "media", {}, {{"recphead", "甲"}}, "欄位 recphead"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // The company from SetUp or from the pass before is removed, so that A01 has just the row
        // with this case's values.
        ASSERT_TRUE(store::connection().exec("DELETE FROM ga.company"));
        ASSERT_TRUE(store::connection().exec("DELETE FROM trecitem"));
        addCompany(c.company);
        // line_no is given because the messages about amount, tax and date name the entry and the
        // line.
        QVariantMap line{{"recpfmt", "31"}, {"line_no", 1}, {"amount", 1}};
        line.insert(c.line);
        addLine(true, "O1", "11502", line);
        place("12345675.txt", "older");
        // This is the name a blank business number would lead to, so a file written under it would
        // be noticed.
        place(".txt", "older");
        tav::test::Boxes boxes;
        boxes.expect(c.message);
        InvoiceMediaRequest r = request(MediaSide::Output);
        r.folder = c.folder;
        EXPECT_TRUE(makeInvoiceMedia(r).isEmpty());
        EXPECT_EQ(read("12345675.txt"), "older");
        // Both placed files and no third one. ".txt" begins with a dot and is hidden on Unix-like
        // systems, so the count needs QDir::Hidden.
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

// A page of the entries that cannot be read part-way through the period ends the file with the
// cause named: the lines before it never stand as a whole file, and the older one stays.
TEST_F(InvoiceMedia, AReadThatFailsPartWayMakesNoFile)
{
    // One transaction around the thousand calls; otherwise each insert would be committed on its
    // own.
    ASSERT_TRUE(store::connection().exec("BEGIN"));
    // Each line gets its own entry, which gives trecp a thousand rows. With all lines under one
    // entry that table would hold a single row, and no read of it could fail part-way.
    for (int entry = 1; entry <= 1000; ++entry)
        addLine(true, QStringLiteral("O%1").arg(entry, 4, 10, QLatin1Char('0')), "11502",
                {{"recpfmt", "31"}, {"line_no", 1}, {"amount", 100}, {"recphead", "AB"},
                 {"recpno3", QStringLiteral("%1").arg(entry, 8, 10, QLatin1Char('0'))}, {"recpdate", "2026-02-10"}});
    // The rows must be committed before the damage, which is done to the database file and not
    // through the connection.
    ASSERT_TRUE(store::connection().exec("COMMIT"));
    tav::test::zeroLastLeafPage(schema::databaseFile(core::site().dataDir(), QStringLiteral("tax")),
                                QStringLiteral("trecp"));
    place("12345675.txt", "older");
    tav::test::Boxes boxes;
    boxes.expect(QStringLiteral("資料讀取不成功,無法製作媒體(資料庫已損壞)"));
    EXPECT_TRUE(makeInvoiceMedia(request(MediaSide::Output)).isEmpty());
    EXPECT_EQ(read("12345675.txt"), "older");
    // Neither a partial file nor a working file may remain beside the older one.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"12345675.txt"});
}

}  // namespace
}  // namespace tav::filing::test
