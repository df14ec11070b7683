// The import's save through the real store: a new entry, the duplicate cases, a merge with
// its renumbering, the tests made again inside the write, and imports of more lines than an
// entry holds.

#include "import/import_save.h"

#include "import_site.h"
#include "support/child_process.h"
#include "support/files.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QStringList>

using namespace tav;
using namespace tav::import;
using registers::SaveResult;
using test::S;

namespace {

// Builds one work line as a loaded file would give it. recpno is not among the fields, so a saved
// recpno has to come from recphead and recpno3 unless a test sets one itself.
WorkLine line(int no, const char* head, const char* number, const char* format = "31", double amount = 1000,
              const char* id = "12345676")
{
    // Only format 31 carries tax here: an amount of 1000 gives 50, while 36, 33, 21 or a blank
    // format gives 0.
    const double tax = QString::fromLatin1(format) == QLatin1String("31") ? amount * 0.05 : 0;
    return {{S("line_no"), no},      {S("recpfmt"), S(format)},   {S("recpdate"), QDate(2026, 4, 15)},
            {S("recphead"), S(head)}, {S("recpno3"), S(number)},   {S("amount"), amount},
            {S("tax"), tax},         {S("idno"), S(id)},          {S("taxno"), S("1")}};
}

// Records every text and answers Yes to questions unless told otherwise.
struct Said {
    QStringList texts;
    // 6 stands for Yes and 7 for No. The value is read when a question is shown, so a test may
    // change it between two saves.
    int answer = 6;
    // Runs while the text is on show and before the answer goes back, which lets a test change the
    // tables between the save's first checks and its write.
    std::function<void(const QString&)> whenShown;
    // The returned function holds a pointer to this object, so the Said must outlive each save it
    // is passed to.
    registers::Prompter prompter()
    {
        return [this](const QString& t) {
            texts << t;
            if (whenShown)
                whenShown(t);
            // The first letter of a text tells its kind: Y marks a question and gets the chosen
            // answer, and the other texts are merely acknowledged with 1.
            return t.startsWith(QLatin1Char('Y')) ? answer : 1;
        };
    }
};

// googletest builds a new fixture object for each test, so each one starts with its own site and
// seeded tables, and serials begin again at T00001.
class ImportSaving : public ::testing::Test {
protected:
    test::TempSite site;
    void SetUp() override
    {
        // A fatal failure here returns before the seeding, and googletest then skips the test
        // body, so no test runs against a store that did not open.
        ASSERT_TRUE(site.openData());
        test::seedImportSite();
    }
    // An empty oldBillno asks for a new entry, and a filled one asks for a merge into that entry.
    // The company and period match those of E1, so a merge into E1 raises no question about them
    // unless a test changes the header.
    ImportHeader header(const char* oldBillno = "")
    {
        ImportHeader h;
        h.datadate = QDate(2026, 4, 30);
        h.titleno = S("C1");
        h.monthno = S("11504");
        h.oldBillno = S(oldBillno);
        if (h.oldBillno.isEmpty())
            h.billno = S("T00001");   // the preview that "開始" shows
        return h;
    }
    int count(const char* sql) { return test::scalar(S(sql)).toInt(); }
    // A saved entry E1 of C1 with lines AB12345610 (31) and a format-36 line, the first with
    // zero-rate export details.
    void seedEntry()
    {
        test::exec(S("INSERT INTO trecp (billno, titleno, monthno, datadate) VALUES ('E1', 'C1', '11504', '2026-04-01')"));
        // The row gives track and number in their own columns and no recpno, so the tests that
        // expect E1 to hold AB12345610 need the two put together. The goodname is there to show
        // later whether a merge dropped the old line's details.
        test::exec(S("INSERT INTO trecitem (billno, line_no, recpfmt, recphead, recpno3, amount, goodname) VALUES "
                     "('E1', 1, '31', 'AB', '12345610', 10, '舊貨品'), ('E1', 2, '36', '', '', 20, '')"));
    }
};

}  // namespace

TEST_F(ImportSaving, ANewEntryTakesTheSerialAndNumbersItsLines)
{
    // The line numbers 1, 0 and 5 cover a kept line, a line to be left out and a gap. The two kept
    // lines are expected as 1 and 2.
    QList<WorkLine> lines{line(1, "AB", "12345601"), line(0, "AB", "12345602"), line(5, "AB", "12345603")};
    Said said;
    const auto out = saveImport(header(), lines, said.prompter());
    ASSERT_EQ(out.result, SaveResult::Saved) << said.texts.join(S(" | ")).toStdString();
    EXPECT_EQ(out.billnos, QStringList{S("T00001")});
    EXPECT_EQ(said.texts.last(), S("S存檔成功!!!"));
    EXPECT_EQ(count("SELECT count(*) FROM trecp WHERE billno = 'T00001' AND titleno = 'C1' AND monthno = '11504'"), 1);
    EXPECT_EQ(test::scalar(S("SELECT group_concat(CAST(line_no AS INTEGER) || ':' || recpno, ' ') FROM "
                             "(SELECT * FROM trecitem WHERE billno = 'T00001' ORDER BY line_no)"))
                  .toString(),
              S("1:AB12345601 2:AB12345603"));   // the line still numbered 0 is not saved
    // The save also changes the caller's list: the line numbered 0 is gone from it, and the
    // remaining lines carry the serial they were saved under.
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].value(S("billno")).toString(), S("T00001"));
}

TEST_F(ImportSaving, EachLineIsSavedUnderItsTrackAndNumberWhateverInvoiceNumberItHeld)
{
    // The third number has a leading blank, so both its recpno3 and the recpno set below differ
    // from the AB12345603 that must be stored.
    QList<WorkLine> lines{line(1, "AB", "12345601"), line(2, "AB", "12345602"), line(3, "AB", " 12345603"), line(4, "AB", "12345604")};
    lines[0][S("recpno")] = S("AB12345601");    // as loaded
    lines[1][S("recpno")] = S("AB12345699");    // the number changed in the grid since
    lines[2][S("recpno")] = S("AB 12345603");   // the number's blank is not kept
    lines[3][S("recpno")] = S("AB123456");      // cut
    Said said;
    ASSERT_EQ(saveImport(header(), lines, said.prompter()).result, SaveResult::Saved) << said.texts.join(S(" | ")).toStdString();
    EXPECT_EQ(test::scalar(S("SELECT group_concat(recpno, ' ') FROM (SELECT * FROM trecitem WHERE billno = 'T00001' ORDER BY line_no)"))
                  .toString(),
              S("AB12345601 AB12345602 AB12345603 AB12345604"));
    // The rebuilt number goes back into the list as well, so the stale AB12345699 does not survive
    // in memory.
    EXPECT_EQ(lines[1].value(S("recpno")).toString(), S("AB12345602"));
}

TEST_F(ImportSaving, EachLineIsWrittenWithItsOwnFieldsAndBlankWhereItCarriesNone)
{
    // Enough lines for statements of many rows and of one; fields some lines carry and the
    // lines after them lack.
    QList<WorkLine> lines;
    QStringList expected;
    for (int i = 1; i <= 47; ++i) {
        // 49 + i runs from 50 to 96, always two digits, so the numbers are the eight-digit
        // 12345650 to 12345696 with no repeat. The temporary byte array lives until the end of the
        // statement, which keeps the pointer valid during the call.
        WorkLine w = line(i, "AB", QStringLiteral("123456%1").arg(49 + i).toLatin1().constData(), "31", 1000 + i);
        const QString name = i % 4 == 0 ? S("貨品%1").arg(i) : QString();
        const int qty = i % 3 == 0 ? i : 0;
        if (!name.isEmpty())
            w[S("goodname")] = name;
        if (qty)
            w[S("goodqty")] = qty;
        lines.append(w);
        expected << S("%1:123456%2:%3:%4:%5").arg(i).arg(49 + i).arg(1000 + i).arg(name).arg(qty);
    }
    Said said;
    ASSERT_EQ(saveImport(header(), lines, said.prompter()).result, SaveResult::Saved) << said.texts.join(S(" | ")).toStdString();
    // In SQLite, joining with NULL gives NULL and group_concat skips it, so a line whose goodname
    // or goodqty was stored as NULL would vanish from this text and fail the comparison.
    EXPECT_EQ(test::scalar(S("SELECT group_concat(CAST(line_no AS INTEGER) || ':' || recpno3 || ':' || CAST(amount AS INTEGER) || ':' || "
                             "goodname || ':' || CAST(goodqty AS INTEGER), ' ') FROM "
                             "(SELECT * FROM trecitem WHERE billno = 'T00001' ORDER BY line_no)"))
                  .toString(),
              expected.join(QLatin1Char(' ')));
}

TEST_F(ImportSaving, RefusalsBeforeTheWriteLeaveTheTablesAlone)
{
    seedEntry();
    // The closing date equals the datadate of header(), so the same line that C1 could take is
    // refused for C2.
    test::exec(S("INSERT INTO ga.company (titleno, clsdate1) VALUES ('C2', '2026-04-30')"));
    const struct {
        const char* what;
        QList<WorkLine> lines;
        const char* titleno;
        const char* oldBillno;
        const char* message;
    } cases[] = {
        {"a duplicate in the list", {line(3, "AB", "12345601"), line(5, "AB", "12345601", "33"), line(7, "AB", "12345601")}, "C1", "",
         "W項次 [ 3 ] 此發票號碼[ AB12345601 ] 跟 項次 [ 7 ]重覆"},
        {"an invoice of a saved entry", {line(1, "AB", "12345610")}, "C1", "", "W銷項資料內[ E1         ]已有此發票號碼[ AB12345610 ]"},
        {"a format outside 31 to 38", {line(1, "AB", "12345601", "21")}, "C1", "", "W項次 [          1 ] 格式代號有錯，需為 31 到 38"},
        {"a closed period", {line(1, "AB", "12345601")}, "C2", "", "W此公司的關帳日期為"},
        {"no company", {line(1, "AB", "12345601")}, "", "", "W申報年月或公司代號沒有輸入"},
        {"a blank format", {line(1, "AB", "12345601", ""), line(2, "AB", "12345602", "")}, "C1", "",
         "W項次 [ 1 ] 的格式沒有輸入；格式應為 31 到 38 的格式代號，或勾選「預設格式」並選擇格式"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The save takes a list it may change, so each case works on a copy of its constant lines.
        QList<WorkLine> lines = c.lines;
        ImportHeader h = header(c.oldBillno);
        h.titleno = S(c.titleno);
        Said said;
        // With Yes to each question, a stop can come only from a check and not from a declined
        // question.
        said.answer = 6;
        const auto out = saveImport(h, lines, said.prompter());
        EXPECT_EQ(out.result, SaveResult::Stopped);   // a check's refusal, also when made inside the write
        // Messages are compared by their beginning because the closed-period text goes on after
        // the part given here. The whole list is searched, since other texts may be shown as well.
        EXPECT_TRUE(std::any_of(said.texts.begin(), said.texts.end(), [&](const QString& t) { return t.startsWith(S(c.message)); }))
            << said.texts.join(S(" | ")).toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM trecp"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM trecitem"), 2);
    }
}

TEST_F(ImportSaving, AMergeReplacesTheSameInvoiceAndNumbersInTrackOrder)
{
    seedEntry();
    // The new lines arrive out of track order, one repeats E1's invoice, and one is a format-36
    // line without a number. The last must be added beside E1's own format-36 line, since two
    // blank numbers are not the same invoice.
    QList<WorkLine> lines{line(1, "AB", "12345620"), line(2, "AB", "12345610"), line(3, "", "", "36", 30, "")};
    Said said;
    const auto out = saveImport(header("E1"), lines, said.prompter());
    ASSERT_EQ(out.result, SaveResult::Saved) << said.texts.join(S(" | ")).toStdString();
    // Two saved lines and three new ones make four, as 12345610 is replaced. The blank track sorts
    // first, with the saved amount 20 ahead of the imported 30, then 12345610 with its amount
    // changed from 10 to 1000, then 12345620.
    EXPECT_EQ(test::scalar(S("SELECT group_concat(CAST(line_no AS INTEGER) || ':' || recpfmt || recpno || ':' || CAST(amount AS INTEGER) "
                             "|| goodname, ' ') FROM (SELECT * FROM trecitem WHERE billno = 'E1' ORDER BY line_no)"))
                  .toString(),
              S("1:36:20 2:36:30 3:31AB12345610:1000 4:31AB12345620:1000"));   // the replaced line's details went with it
    // The same period and company leave the header's entry date as it was.
    EXPECT_EQ(test::scalar(S("SELECT datadate FROM trecp WHERE billno = 'E1'")).toString(), S("2026-04-01"));
}

TEST_F(ImportSaving, AMergeKeepsEveryFieldOfTheSavedLinesItDoesNotReplace)
{
    test::exec(S("INSERT INTO trecp (billno, titleno, monthno, datadate) VALUES ('E1', 'C1', '11504', '2026-04-01')"));
    // Each value is neither zero nor empty, so a field that the merge failed to carry over would
    // differ from what was saved.
    const std::vector<std::pair<const char*, QVariant>> saved{
        {"billno", S("E1")},       {"recpno", S("AB12345610")}, {"line_no", 1},           {"recpfmt", S("31")},
        {"recpdate", S("2026-04-02")}, {"datatype", S("1")},    {"recphead", S("AB")},     {"recpno2", 12345610},
        {"recpno3", S("12345610")}, {"erecpno", S("V1")},       {"tamount", 1050},         {"amount", 1000},
        {"tax", 50},               {"idno", S("12345676")},     {"totbill", 1},            {"taxno", S("1")},
        {"tmark", 1},              {"tradeno", S("S1")},        {"rem", S("備註")},        {"recptype", 1},
        {"ctmno", S("K1")},        {"logno", S("L1")},          {"smktype", 1},            {"spcrate", 1.5},
        {"taxmark", 1},            {"wakerno", S("W1")},        {"recpnoe", S("AB123456")}, {"staxno", S("1")},
        {"smoke", 1},              {"ttype", S("T1")},          {"rapdate", S("2026-04-03")}, {"rckdate", S("2026-04-04")},
        {"rnote", S("附註")},      {"mnote", S("門市")},        {"goodname", S("貨品")},   {"goodqty", 3},
        {"outtype", 1},            {"noutna", S("出口")},       {"noutno", S("N1")},       {"youtna", S("郵政")},
        {"youtno", S("Y1")},       {"enddate", S("2026-04-05")}, {"tale", 2.5}};
    QStringList names, shown;
    QVariantList values;
    for (const auto& [name, value] : saved) {
        names << S(name);
        values << value;
        // quote() turns a value into its SQL literal, so NULL, an empty text, a number and a text
        // of digits all look different. A NULL becomes the word NULL instead of blanking the whole
        // joined row.
        shown << S("quote(%1)").arg(S(name));
    }
    ASSERT_EQ(names.size(), 43);   // every field of the register line
    // Names, values and placeholders are filled in the same order, which is what binds each value
    // to its column.
    test::exec(S("INSERT INTO trecitem (%1) VALUES (%2)").arg(names.join(S(", ")), QStringList(names.size(), S("?")).join(S(", "))), values);
    // The row is found by its number alone, so line_no and billno are compared along with the
    // other fields.
    const QString savedRow = S("SELECT %1 FROM trecitem WHERE recpno3 = '12345610'").arg(shown.join(S(" || '|' || ")));
    const QString before = test::scalar(savedRow).toString();
    ASSERT_FALSE(before.isEmpty());

    QList<WorkLine> lines{line(1, "AB", "12345620")};
    Said said;
    ASSERT_EQ(saveImport(header("E1"), lines, said.prompter()).result, SaveResult::Saved) << said.texts.join(S(" | ")).toStdString();
    EXPECT_EQ(test::scalar(savedRow).toString(), before);   // numbered 1 again: first in track order
    EXPECT_EQ(count("SELECT count(*) FROM trecitem WHERE billno = 'E1'"), 2);
}

TEST_F(ImportSaving, AMergeIntoAnotherPeriodAsksAndMovesTheEntry)
{
    seedEntry();
    QList<WorkLine> lines{line(1, "AB", "12345620")};
    ImportHeader h = header("E1");
    // Only the period differs from E1's 11504, which is enough to raise the question.
    h.monthno = S("11506");
    Said said;
    said.answer = 7;
    // After No, the same header and lines are used again below, so a stopped save must leave both
    // fit for another try.
    EXPECT_EQ(saveImport(h, lines, said.prompter()).result, SaveResult::Stopped);
    EXPECT_TRUE(said.texts.contains(S("Y與原申報年月或公司代號不同，是否存檔?")));
    said.answer = 6;
    EXPECT_EQ(saveImport(h, lines, said.prompter()).result, SaveResult::Saved);
    // Here the entry date moves to the header's 2026-04-30 together with the period, unlike a
    // merge within the same period, which keeps the old date.
    EXPECT_EQ(test::scalar(S("SELECT monthno || ' ' || datadate FROM trecp WHERE billno = 'E1'")).toString(), S("11506 2026-04-30"));
}

TEST_F(ImportSaving, TheWriteTestsAgainWhatChangedSinceTheQuestions)
{
    seedEntry();
    // E2 lies in 11502 while the header says 11504. The difference forces the question, and the
    // question gives the test its moment to delete E2.
    test::exec(S("INSERT INTO trecp (billno, titleno, monthno) VALUES ('E2', 'C1', '11502')"));
    // A merge's target deleted while the question is open: refused, nothing written.
    {
        QList<WorkLine> lines{line(1, "AB", "12345620")};
        ImportHeader h = header("E2");
        Said said;
        // The deletion comes after the save has found E2 and before it writes, so only a second
        // look inside the write can notice it.
        said.whenShown = [](const QString& t) {
            if (t.startsWith(S("Y與原申報年月")))
                test::exec(S("DELETE FROM trecp WHERE billno = 'E2'"));
        };
        EXPECT_NE(saveImport(h, lines, said.prompter()).result, SaveResult::Saved);
        EXPECT_TRUE(said.texts.contains(S("W原序號[ E2 ]的資料已不在檔內，無法合併"))) << said.texts.join(S(" | ")).toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM trecitem WHERE billno = 'E2'"), 0);
    }
    // A target that is gone before the save is refused at once.
    {
        // This block relies on the one above having deleted E2. The list must hold exactly one
        // text, which shows that the period question is not asked about an entry that is not
        // there.
        QList<WorkLine> lines{line(1, "AB", "12345620")};
        Said said;
        EXPECT_NE(saveImport(header("E2"), lines, said.prompter()).result, SaveResult::Saved);
        EXPECT_EQ(said.texts, QStringList{S("W原序號[ E2 ]的資料已不在檔內，無法合併")});
    }
    // A merge meets an invoice another entry holds.
    {
        // E3 has the header's own company and period, so no question comes up and the refusal
        // rests on E1 holding the invoice.
        test::exec(S("INSERT INTO trecp (billno, titleno, monthno) VALUES ('E3', 'C1', '11504')"));
        QList<WorkLine> lines{line(1, "AB", "12345610")};
        Said said;
        EXPECT_NE(saveImport(header("E3"), lines, said.prompter()).result, SaveResult::Saved);
        EXPECT_TRUE(said.texts.contains(S("W銷項資料內[ E1         ]已有此發票號碼[ AB12345610 ]")));
    }
    // A typed serial saved by another workstation after it was typed.
    {
        test::setMark(306, S("1"));
        QList<WorkLine> lines{line(1, "AB", "12345630")};
        ImportHeader h = header();
        // oldBillno stays empty, so this is a new entry under a serial already in use and not a
        // merge into E1. The invoice number is unused, which leaves the serial as the reason to
        // refuse.
        h.billno = S("E1");
        Said said;
        EXPECT_NE(saveImport(h, lines, said.prompter()).result, SaveResult::Saved);
        EXPECT_TRUE(said.texts.contains(S("W此編號已存在檔內")));
        EXPECT_EQ(count("SELECT count(*) FROM trecitem WHERE recpno3 = '12345630'"), 0);
    }
}

TEST_F(ImportSaving, MoreLinesThanAnEntryHoldsMakeSeveralEntriesAndAMergeThatWouldPassIsRefused)
{
    QList<WorkLine> lines;
    // Format-36 lines without a number cannot collide as duplicates, so 1000 of them can be equal
    // in all but the line number.
    for (int i = 1; i <= 1000; ++i)
        lines.append(line(i, "", "", "36", 100, ""));
    Said said;
    test::exec(S("UPDATE recpseq SET rphead3 = 'AB'"));
    auto out = saveImport(header(), lines, said.prompter());
    ASSERT_EQ(out.result, SaveResult::Saved) << said.texts.mid(0, 3).join(S(" | ")).toStdString();
    EXPECT_EQ(out.billnos, (QStringList{S("T00001"), S("T00002")}));
    // An entry holds 999 lines, so the thousandth goes to T00002, where numbering starts again at
    // 1.
    EXPECT_EQ(count("SELECT count(*) FROM trecitem WHERE billno = 'T00001'"), 999);
    EXPECT_EQ(count("SELECT max(line_no) FROM trecitem WHERE billno = 'T00002'"), 1);

    // T00001 is already full, so one more line would make 1000. A merge is refused at that point
    // and not split into a further entry as a new import is.
    QList<WorkLine> more{line(1, "", "", "36", 100, "")};
    out = saveImport(header("T00001"), more, said.prompter());
    EXPECT_NE(out.result, SaveResult::Saved);
    EXPECT_TRUE(said.texts.contains(S("W每筆資料最多 999 項，目前有 1000 項，請分成多筆資料")));
}

// Child: args site root, barrier folder, invoice number, existing serial (or "-"). Imports
// one line holding the number, meets the other workstation and saves; says "saved" or
// "refused:" with what it was told.
TEST(ImportSaveChild, SaveOneLine)
{
    // In an ordinary run there are no child arguments, and the test passes without doing anything.
    // It does its work only when the parent test below starts it.
    const auto args = test::childArgs();
    if (!args)
        return;
    ASSERT_EQ(args->size(), 4);
    ASSERT_TRUE(test::openSite(args->at(0)));
    test::setMark(31, S("0"));
    test::setMark(306, S("0"));
    test::setMark(307, S("T"));
    ImportHeader h;
    h.datadate = QDate(2026, 4, 30);
    h.titleno = S("C1");
    h.monthno = S("11504");
    h.billno = S("T00001");
    // A dash means a new entry. Both children then propose T00001, so they compete for the serial
    // as well as for the invoice.
    if (args->at(3) != QLatin1String("-"))
        h.oldBillno = args->at(3);
    QList<WorkLine> lines{line(1, "AB", args->at(2).toLatin1().constData())};
    QStringList shown;
    // Neither child passes until both have arrived, each marked by its process id. Opening the
    // site and building the lines are done by then, so the two saves start as close together as
    // possible.
    test::FileBarrier ready(args->at(1), S("ready"), 2);
    ASSERT_TRUE(ready.arriveAndWait(QString::number(QCoreApplication::applicationPid())));
    const auto out = saveImport(h, lines, [&](const QString& t) {
        shown << t;
        return 6;
    });
    // The parent counts the word saved in the joined output of both children, so the refusal text
    // starts with a different word.
    test::childSay(out.result == SaveResult::Saved ? S("saved") : S("refused:") + shown.join(QLatin1Char('|')));
    store::connection().close();
}

TEST_F(ImportSaving, TwoWorkstationsImportingTheSameInvoiceOneIsRefusedAndMergesBothLand)
{
    seedEntry();
    // Runs one round with two children and returns what both said. It uses EXPECT throughout
    // because googletest's ASSERT macros need a function that returns nothing.
    const auto both = [&](const char* numberA, const char* numberB, const char* target) {
        // A new folder for each round keeps the arrivals of an earlier round from opening the
        // barrier early.
        QTemporaryDir barrier;
        // The parent gives up its own connection while the children write and opens the site again
        // afterwards, before the caller's queries.
        store::connection().close();
        test::ChildProcess a("ImportSaveChild.SaveOneLine", {site.root(), barrier.path(), S(numberA), S(target)});
        test::ChildProcess b("ImportSaveChild.SaveOneLine", {site.root(), barrier.path(), S(numberB), S(target)});
        EXPECT_TRUE(a.start() && b.start());
        EXPECT_TRUE(a.waitForFinished() && b.waitForFinished());
        EXPECT_EQ(a.exitCode(), 0) << a.output().toStdString();
        EXPECT_EQ(b.exitCode(), 0) << b.output().toStdString();
        EXPECT_TRUE(site.openData());
        return a.output() + b.output();
    };
    // The same invoice into two new entries at once: the write's own test refuses one.
    QString outputs = both("12345640", "12345640", "-");
    EXPECT_EQ(outputs.count(S("saved")), 1) << outputs.toStdString();
    EXPECT_TRUE(outputs.contains(S("已有此發票號碼[ AB12345640 ]"))) << outputs.toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM trecitem WHERE recpno3 = '12345640'"), 1);
    // Two merges into one entry at once: each finds the other's line, none is lost.
    outputs = both("12345641", "12345642", "E1");
    EXPECT_EQ(outputs.count(S("saved")), 2) << outputs.toStdString();
    // The leading blank is the format-36 line of E1: its number is empty and it sorts first. The
    // other three numbers show that the later merge kept the line of the earlier one.
    EXPECT_EQ(test::scalar(S("SELECT group_concat(recpno3, ' ') FROM (SELECT * FROM trecitem WHERE billno = 'E1' ORDER BY line_no)")).toString(),
              S(" 12345610 12345641 12345642"));
}

TEST_F(ImportSaving, ALargeImportFindsTheOneInvoiceAnotherEntryHolds)
{
    seedEntry();
    // E9 gets a line but no row in trecp, which is why the count of entries at the end is still 1.
    test::exec(S("INSERT INTO trecitem (billno, line_no, recpfmt, recphead, recpno3) VALUES ('E9', 1, '33', 'AB', '12345630')"));
    QList<WorkLine> lines;
    // Padding to two digits gives 12345601 to 12345660, so the list meets both saved numbers:
    // 12345610 in the same format and 12345630 in another.
    for (int i = 1; i <= 60; ++i)
        lines.append(line(i, "AB", QStringLiteral("123456%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData()));
    Said said;
    EXPECT_NE(saveImport(header(), lines, said.prompter()).result, SaveResult::Saved);
    // AB12345630 of format 33 is another invoice; AB12345610 of format 31 is held by E1.
    EXPECT_TRUE(said.texts.contains(S("W銷項資料內[ E1         ]已有此發票號碼[ AB12345610 ]"))) << said.texts.join(S(" | ")).toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM trecp"), 1);
}

// A write that meets a full disk (the tax database held to its size by SQLite's own limit) is
// rolled back whole and named by its cause; the lines stay as they were and save once the
// disk has room.
TEST_F(ImportSaving, AFullDiskDuringTheWriteIsNamedAndNothingIsHalfSaved)
{
    seedEntry();
    // This entry takes T00001, yet header() proposes T00001 again in the first round below. That
    // round can save only if the preview gives way to a free serial.
    QList<WorkLine> first{line(1, "AB", "12345601")};
    Said said;
    ASSERT_EQ(saveImport(header(), first, said.prompter()).result, SaveResult::Saved) << said.texts.join(S(" | ")).toStdString();
    // The new entry comes first and the merge second. The line counts at the end of the loop
    // depend on this order.
    for (const char* target : {"", "E1"}) {
        SCOPED_TRACE(*target ? "a merge" : "a new entry");
        QList<WorkLine> lines;
        for (int i = 1; i <= 300; ++i)
            lines.append(line(i, "", "", "36", 100, ""));
        const QString before = test::scalar(S("SELECT (SELECT count(*) FROM trecp) || ' ' || (SELECT count(*) FROM trecitem) || ' ' || "
                                              "(SELECT group_concat(billno || monthno || datadate) FROM trecp)"))
                                   .toString();
        // The database may grow by one page, far less than 300 lines need, so the write starts and
        // then fails partway.
        const int pages = test::scalar(S("PRAGMA main.page_count")).toInt();
        test::exec(S("PRAGMA main.max_page_count = %1").arg(pages + 1));
        said.texts.clear();
        const auto out = saveImport(header(target), lines, said.prompter());
        // The limit is lifted straight after the failed save, because the second try further down
        // needs the room. SQLite keeps this limit for the connection and not in the file.
        test::exec(S("PRAGMA main.max_page_count = 1073741823"));
        EXPECT_EQ(out.result, SaveResult::Failed);
        // value() gives an empty text when nothing was shown, so the check fails cleanly where
        // last() on an empty list would not be allowed.
        EXPECT_EQ(said.texts.value(said.texts.size() - 1), S("S存檔不成功,請重存!(磁碟或資料夾已滿)")) << said.texts.join(S(" | ")).toStdString();
        EXPECT_EQ(test::scalar(S("SELECT (SELECT count(*) FROM trecp) || ' ' || (SELECT count(*) FROM trecitem) || ' ' || "
                                 "(SELECT group_concat(billno || monthno || datadate) FROM trecp)"))
                      .toString(),
                  before);
        ASSERT_EQ(lines.size(), 300);
        // A serial is put into the lines only by a save that succeeds. Here they must still be
        // blank, so that the same list can be saved again.
        EXPECT_TRUE(lines[0].value(S("billno")).toString().isEmpty());
        said.texts.clear();
        ASSERT_EQ(saveImport(header(target), lines, said.prompter()).result, SaveResult::Saved) << said.texts.join(S(" | ")).toStdString();
        // The seeded format-36 line and the first 300 make 301, and the merge adds 300 more for
        // 601. The entry saved before the loop has format 31 and is not counted.
        EXPECT_EQ(count("SELECT count(*) FROM trecitem WHERE recpfmt = '36'"), *target ? 601 : 301);
    }
}

// A packed import of 9,000 lines (more than two batches of the save's walks over them) is
// checked as the work list is: a line repeating the invoice of line 10 at line 9,000, a line
// holding a saved entry's invoice at line 8,000 and a line outside the bought ranges at line
// 8,500 (after 8,499 that pass without a word) are found across the batches and save nothing;
// without them the file is saved as ten entries.
TEST_F(ImportSaving, APackedImportIsCheckedAndSavedAcrossItsBatches)
{
    seedEntry();
    // The file's own numbers, 20000001 to 20009000, lie inside this range and raise no question,
    // while AB30000000 lies just past its end.
    test::exec(S("UPDATE recpseq SET init3 = '20000000', final3 = '29999999'"));
    const auto number = [](int line) { return S("AB%1").arg(20000000 + line, 8, 10, QLatin1Char('0')); };
    const struct {
        const char* what;
        int line;
        QString number;
        int answer;
        const char* message;
        const char* entries;
    } cases[] = {
        {"a repeat across the batches", 9000, number(10), 6, "W項次 [ 10 ] 此發票號碼[ AB20000010 ] 跟 項次 [ 9000 ]重覆", "E1:2"},
        {"an invoice of a saved entry", 8000, S("AB12345610"), 6, "W銷項資料內[ E1         ]已有此發票號碼[ AB12345610 ]", "E1:2"},
        {"a line outside the bought ranges, answered No", 8500, S("AB30000000"), 7,
         "Y項次 [ 8500 ] 沒有此發票的資料(發票購買設定內)，是否要繼續?", "E1:2"},
        {"none of them", 0, QString(), 6, "S存檔成功!!!",
         "E1:2 T00001:999 T00002:999 T00003:999 T00004:999 T00005:999 T00006:999 T00007:999 T00008:999 T00009:999 T00010:9"},
    };
    QTemporaryDir files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray csv = "date,number,voucher,amount,taxno,tax,id,format\n";
        for (int i = 1; i <= 9000; ++i)
            csv += S("0115.04.15,%1,,1000,1,50,12345676,31\n").arg(i == c.line ? c.number : number(i)).toLatin1();
        const QString path = files.filePath(S("sales.csv"));
        test::writeFile(path, csv);
        const PackedStaging staged = stageSaleFile(SaleForm::Csv, path, {});
        ASSERT_TRUE(staged.error.isEmpty()) << staged.error.toStdString();
        // The heading row of the file must not count as a line, or the numbers in the messages
        // would be one off.
        ASSERT_EQ(staged.lines.size(), 9000);
        Said said;
        said.answer = c.answer;
        // The staged lines are constant here, so this form of the save cannot write serials or
        // numbers back into them as it does with a work list.
        const auto out = saveImport(header(), staged.lines, said.prompter());
        EXPECT_EQ(out.result, c.line ? SaveResult::Stopped : SaveResult::Saved);
        EXPECT_EQ(said.texts.value(said.texts.size() - 1), S(c.message)) << said.texts.mid(0, 3).join(S(" | ")).toStdString();
        // Each entry is shown as serial and line count, with a question mark added when its
        // highest line number differs from the count. Numbering that ran on from one entry into
        // the next would therefore show up.
        EXPECT_EQ(test::scalar(S("SELECT group_concat(n, ' ') FROM (SELECT billno || ':' || count(*) || "
                                 "CASE WHEN max(line_no) = count(*) THEN '' ELSE '?' END AS n FROM trecitem GROUP BY billno ORDER BY billno)"))
                      .toString(),
                  S(c.entries));
        // E1 alone remains after a stop, and E1 with the ten new entries makes 11.
        EXPECT_EQ(count("SELECT count(*) FROM trecp"), c.line ? 1 : 11);
    }
}
