// The register line rules, case by case: each format's checks with their exact messages,
// the questions with both answers, the pass mark and the import's variant.

#include "registers/line_rules.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <ostream>

using namespace tav::registers;

// Drives checkLine with register lines that are correct except for one or a few fields, and
// compares the texts shown and the outcome with exact expectations. passing() builds a good line
// for a format, a case changes it, and run() passes it to the rules with a prompter that records
// each text and replies from a prepared list. The change must come after passing(), which sets the
// fields afresh for each format. Tests share only constants and a fixed track table, so they can
// run in any order.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Both numbers have eight digits, so a line with kBadId is refused for the digits themselves and
// not for its length.
const QString kGoodId = QStringLiteral("12345676");
const QString kBadId = QStringLiteral("11111111");

// Tracks: AB three-copy and CD two-copy of period 11504, EF three-copy of 11502.
bool trackExists(QChar cls, const QString& period, const QString& head)
{
    struct Row {
        QChar cls;
        const char* period;
        const char* head;
    };
    static const Row rows[] = {{'3', "11504", "AB"}, {'2', "11504", "CD"}, {'3', "11502", "EF"}};
    // A null class or an empty period matches any row, but the letters must always be equal. EF
    // exists only for 11502, so it fails a lookup for 11504 and succeeds in one without a period.
    for (const Row& r : rows)
        if ((cls.isNull() || r.cls == cls) && (period.isEmpty() || period == QLatin1String(r.period)) &&
            head == QLatin1String(r.head))
            return true;
    return false;
}

// A line of `format` that passes every check of its side.
RegisterLine passing(const QString& format)
{
    RegisterLine l;
    // The expected prefixes W and Y and the longer question texts have this 3 written into them,
    // so changing it breaks them.
    l.line_no = 3;
    l.recpfmt = format;
    l.recpdate = QDate(2026, 4, 10);   // period 11504
    // 50 is exactly five percent of 1000, so the tax check stays silent until a case changes one
    // of the two.
    l.amount = 1000;
    l.tax = 50;
    l.taxno = QStringLiteral("1");
    l.idno = kGoodId;
    l.recpno3 = QStringLiteral("12345678");
    const int f = format.toInt();
    // Formats 32, 22, 24, 27 and 34 get the two-copy letters CD, formats 36, 28 and 29 get neither
    // letters nor number, and the rest get AB. Wrong letters here would trip the track lookup in
    // every case of that format.
    if (f == 32 || f == 22 || f == 24 || f == 27 || f == 34)
        l.recphead = QStringLiteral("CD");
    else if (f == 36 || f == 28 || f == 29) {
        l.recpno3.clear();
    } else
        l.recphead = QStringLiteral("AB");
    if (f == 32) {
        l.idno.clear();
        l.tax = 0;
    }
    if (f == 37 || f == 38) {
        l.recphead = QStringLiteral("AB");
        l.tax = 0;
    }
    // These formats want the summary mark and a count above 1, and refuse a registration number.
    // The tax of 50 over 4 bills averages 12.5, far below the limit of 500.
    if (f == 26 || f == 27) {
        l.idno.clear();
        l.totbill = 4;
        l.tmark = 1;
    }
    // Format 27 stands here for a voucher instead of an invoice, so the CD letters and the number
    // set earlier must go: the rules refuse either one beside erecpno.
    if (f == 27) {
        l.recphead.clear();
        l.recpno3.clear();
        l.erecpno = QStringLiteral("V1");
    }
    // Fourteen characters pass the length check; the short "AB12" is refused in the input cases.
    if (f == 28 || f == 29) {
        l.seatax = QStringLiteral("AB123456789012");
    }
    return l;
}

struct Shown {
    QStringList texts;
    QList<int> answers;
};

struct Result {
    LineOutcome outcome;
    QStringList texts;
};

// Runs the rules, answering the questions in order (Yes when the list runs out).
Result run(const RegisterLine& line, Register side, QList<int> answers = {}, bool passMark = false,
           bool chktran = false, bool salesImport = false)
{
    RuleContext c;
    c.side = side;
    c.passMark = passMark;
    c.chktran = chktran;
    c.salesImport = salesImport;
    c.trackExists = trackExists;
    Result r;
    // Only texts starting with Y use up an answer. Any other message gets 1 and leaves the list
    // alone, so a list such as {6, 7} lines up with the questions whatever refusals appear between
    // them. 6 is Yes and 7 is No.
    auto prompter = [&](const QString& text) {
        r.texts << text;
        if (!text.startsWith(QLatin1Char('Y')))
            return 1;
        return answers.isEmpty() ? 6 : answers.takeFirst();
    };
    // Only the outcome is assigned here, so the texts the prompter added to r during the call are
    // kept.
    r.outcome = checkLine(line, c, prompter);
    return r;
}

// The line number is right-aligned in eleven columns: ten spaces and the 3. The spaces are part of
// the expected text.
const QString W = QStringLiteral("W項次 [          3 ] ");

// The refusal of letters that are no track: what was looked for, and where tracks are set up.
QString trackRefusal(const char* lookedFor)
{
    return W + QStringLiteral("字軌輸入有錯：") + QString::fromUtf8(lookedFor) + QStringLiteral("，字軌請在發票字軌資料建立");
}
const QString Y = QStringLiteral("Y項次 [          3 ] ");

// An empty message means that the changed line must still pass with no text at all, which pins the
// accepted side of a rule next to its refusals.
struct Case {
    const char* format;
    std::function<void(RegisterLine&)> change;
    QString message;   // the one message shown (after the prefix W or Y as written)
    bool fails = true;
    int answer = 6;
};

class LineRules : public ::testing::TestWithParam<Register> {};

}  // namespace

TEST(LineRulesTest, EveryFormatPassesItsCleanLine)
{
    for (const char* f : {"31", "32", "33", "34", "35", "36", "37", "38"}) {
        const Result r = run(passing(QString::fromLatin1(f)), Register::Output);
        EXPECT_TRUE(r.texts.isEmpty()) << f << ": " << r.texts.join(QLatin1Char('|')).toStdString();
    }
    for (const char* f : {"21", "22", "23", "24", "25", "26", "27", "28", "29"}) {
        RegisterLine l = passing(QString::fromLatin1(f));
        if (QLatin1String(f) == QLatin1String("22"))
            l.tax = 0;   // a two-copy invoice carries its tax inside the amount
        const Result r = run(l, Register::Input);
        EXPECT_TRUE(r.texts.isEmpty()) << f << ": " << r.texts.join(QLatin1Char('|')).toStdString();
    }
}

TEST(LineRulesTest, OutputChecksShowTheirExactMessages)
{
    // Without the pass mark the run is expected to end at the first refusal, so each change must
    // lead to one message only. Neighbouring cases mark the edges: from start number 12345678, end
    // 12345600 is refused and 12345699 accepted. Tax kind F needs amount and tax both 0, so
    // clearing only the tax leaves 1000 and is refused. Tax kind 2 on format 31 needs smoke set,
    // while a taxable line must leave it at 0.
    const QList<Case> cases = {
        {"31", [](RegisterLine& l) { l.recphead.clear(); }, W + "發票字軌沒有輸入"},
        {"31", [](RegisterLine& l) { l.recphead = "EF"; }, trackRefusal("所屬年月 11504 查不到三聯字軌 EF")},
        {"32", [](RegisterLine& l) { l.recphead = "AB"; }, trackRefusal("所屬年月 11504 查不到二聯字軌 AB")},
        {"31", [](RegisterLine& l) { l.recpdate = QDate(); }, trackRefusal("發票日期沒有輸入，查不到所屬年月的三聯字軌 AB")},
        {"33", [](RegisterLine& l) { l.recphead = "EF"; }, QString()},
        {"33", [](RegisterLine& l) { l.recphead = "CD"; }, trackRefusal("查不到三聯字軌 CD")},
        {"34", [](RegisterLine& l) { l.recphead.clear(); l.recpno3.clear(); }, W + "發票字軌沒有輸入，或其他憑證沒有輸入"},
        {"34", [](RegisterLine& l) { l.recphead = "AB"; }, trackRefusal("查不到二聯字軌 AB")},
        {"37", [](RegisterLine& l) { l.recphead = "CD"; }, QString()},
        {"36", [](RegisterLine& l) { l.recphead = "AB"; }, W + "發票字軌不能輸入"},
        {"31", [](RegisterLine& l) { l.recpno3.clear(); }, W + "發票號碼沒有輸入"},
        {"31", [](RegisterLine& l) { l.recpno3 = "1234567"; }, W + "發票號碼輸入錯誤，字數不夠"},
        {"37", [](RegisterLine& l) { l.recpno3 = "1234"; }, W + "發票號碼輸入錯誤，字數不夠"},
        {"36", [](RegisterLine& l) { l.recpno3 = "12345678"; }, W + "發票號碼不能輸入"},
        {"31", [](RegisterLine& l) { l.erecpno = "X1"; }, W + "此格式不用輸入其他憑證"},
        {"33", [](RegisterLine& l) { l.erecpno = "X1"; }, W + "此規格不用輸入其他憑證"},
        {"38", [](RegisterLine& l) { l.recphead.clear(); l.erecpno = "X1"; }, W + "發票號碼有輸入則不可再輸入其他憑證"},
        {"38", [](RegisterLine& l) { l.recphead.clear(); l.recpno3.clear(); }, W + "發票字軌沒有輸入，或其他憑證沒有輸入"},
        {"31", [](RegisterLine& l) { l.recpnoe = "12345679"; }, W + "輸入發票訖號時，需要有彙加註記"},
        {"31", [](RegisterLine& l) { l.tmark = 1; }, W + "沒有輸入發票訖號，不可有彙加註記"},
        {"33", [](RegisterLine& l) { l.recpnoe = "12345679"; }, W + "此規格不用輸入發票訖號"},
        {"34", [](RegisterLine& l) { l.recpnoe = "12345679"; }, W + "此格式不用輸入發票訖號"},
        {"31", [](RegisterLine& l) { l.idno = kBadId; }, W + "統一編號有錯誤"},
        {"32", [](RegisterLine& l) { l.idno = kGoodId; }, W + "此格式不用輸入統一編號"},
        // A void invoice keeps its number on the formats that take an unused one, empty.
        {"31", [](RegisterLine& l) { l.taxno = "F"; l.tax = 0; l.amount = 0; }, QString()},
        {"32", [](RegisterLine& l) { l.taxno = "F"; l.tax = 0; l.amount = 0; }, QString()},
        {"35", [](RegisterLine& l) { l.taxno = "F"; l.tax = 0; l.amount = 0; }, QString()},
        {"37", [](RegisterLine& l) { l.taxno = "F"; l.tax = 0; l.amount = 0; }, QString()},
        {"33", [](RegisterLine& l) { l.taxno = "F"; l.tax = 0; l.amount = 0; }, W + "此格式沒有此課稅別，請查證"},
        {"34", [](RegisterLine& l) { l.taxno = "F"; l.tax = 0; l.amount = 0; }, W + "此格式沒有此課稅別，請查證"},
        {"36", [](RegisterLine& l) { l.taxno = "F"; l.tax = 0; l.amount = 0; }, W + "此格式沒有此課稅別，請查證"},
        {"38", [](RegisterLine& l) { l.taxno = "F"; l.tax = 0; l.amount = 0; }, W + "此格式沒有此課稅別，請查證"},
        {"31", [](RegisterLine& l) { l.taxno = "F"; l.tax = 0; }, W + "此課稅別，需金額及稅額為 0，請查證"},
        {"32", [](RegisterLine& l) { l.taxno = "F"; l.tax = 0; }, W + "此課稅別，需金額及稅額為 0，請查證"},
        {"37", [](RegisterLine& l) { l.taxno = "F"; l.tax = 0; }, W + "此課稅別，需金額及稅額為 0，請查證"},
        {"33", [](RegisterLine& l) { l.taxno = "D"; l.tax = 0; }, W + "此格式沒有此課稅別，請查證"},
        {"38", [](RegisterLine& l) { l.taxno = "2"; }, W + "此格式沒有此課稅別，請查證"},
        {"37", [](RegisterLine& l) { l.taxno = "D"; l.amount = 0; }, QString()},
        {"31", [](RegisterLine& l) { l.taxno = "3"; }, W + "此課稅別，沒有稅額，請查證"},
        {"37", [](RegisterLine& l) { l.tax = 5; }, W + "此格式不用輸入稅額"},
        {"31", [](RegisterLine& l) { l.taxno = "D"; l.tax = 0; }, W + "此課稅別，需金額及稅額為 0，請查證"},
        {"31", [](RegisterLine& l) { l.tmark = 1; l.recpnoe = "12345600"; },
         W + "屬於彙加註記時，[發票號碼]欄位=發票起號，此欄位不可比[發票訖號]大"},
        {"31", [](RegisterLine& l) { l.tmark = 1; l.recpno3 = "00000100"; l.recpnoe = "00000099"; },
         W + "屬於彙加註記時，[發票號碼]欄位=發票起號，此欄位不可比[發票訖號]大"},
        {"31", [](RegisterLine& l) { l.tmark = 1; l.recpnoe = "12345699"; }, QString()},
        {"33", [](RegisterLine& l) { l.tmark = 1; }, W + "此格式不可輸入彙加註記"},
        {"37", [](RegisterLine& l) { l.tmark = 1; }, W + "此格式不用輸入彙加註記"},
        {"36", [](RegisterLine& l) { l.staxno = "1"; }, W + "此格式不可輸入特種稅率欄位"},
        {"37", [](RegisterLine& l) { l.staxno = "1"; }, QString()},
        {"31", [](RegisterLine& l) { l.taxno = "2"; l.tax = 0; }, W + "選擇零稅率請輸入通關方式"},
        {"31", [](RegisterLine& l) { l.taxno = "2"; l.tax = 0; l.smoke = 2; }, QString()},
        {"31", [](RegisterLine& l) { l.smoke = 1; }, W + "選擇非零稅率，不可輸入通關方式"},
        {"34", [](RegisterLine& l) { l.smoke = 1; }, W + "此格式不可輸入通關方式"},
        {"37", [](RegisterLine& l) { l.smoke = 2; }, W + "此格式，不可輸入通關方式"},
    };
    for (const Case& c : cases) {
        RegisterLine l = passing(QString::fromLatin1(c.format));
        c.change(l);
        const Result r = run(l, Register::Output);
        const QStringList expected = c.message.isEmpty() ? QStringList() : QStringList{c.message};
        // The whole list is compared, so an extra message fails the case just as a missing one
        // does.
        EXPECT_EQ(r.texts, expected) << c.format << " " << c.message.toStdString()
                                     << " got " << r.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(r.outcome.stopped, !c.message.isEmpty()) << c.format << " " << c.message.toStdString();
    }
}

// Despite the name, the tax on format 32 stops the line with either answer, which is why each case
// states both results separately.
TEST(LineRulesTest, OutputQuestionsFailOnlyOnNo)
{
    struct Q {
        const char* format;
        std::function<void(RegisterLine&)> change;
        QString question;
        bool failsOnYes;
        bool failsOnNo;
    };
    // For 1000 the expected tax is 50, so 51 is enough to raise the question about the rate. The
    // zero-tax question has a longer prefix of its own: line number, letters with invoice number,
    // then the registration number.
    const QList<Q> cases = {
        {"31", [](RegisterLine& l) { l.idno.clear(); l.tax = 0; }, Y + "此項沒有統一編號嗎?", false, true},
        {"31", [](RegisterLine& l) { l.tax = 0; }, "Y項次 [          3,AB12345678,12345676 ] 稅額沒有輸入，是否稅額為 0 ?",
         false, true},
        {"33", [](RegisterLine& l) { l.tax = 0; l.idno = kGoodId; }, "Y項次 [          3,AB12345678,12345676 ] 稅額沒有輸入，是否稅額為 0 ?",
         false, true},
        {"31", [](RegisterLine& l) { l.tax = 51; }, Y + "稅額輸入錯誤，稅額=銷售金額*0.05，是否要繼續?", false, true},
        {"32", [](RegisterLine& l) { l.tax = 5; }, Y + "稅額應為 0", true, true},
    };
    for (const Q& q : cases)
        for (int answer : {6, 7}) {
            RegisterLine l = passing(QString::fromLatin1(q.format));
            q.change(l);
            const Result r = run(l, Register::Output, {answer});
            // This must be an ASSERT, because first() on an empty list is not allowed. Only the
            // first text is compared, so messages that follow a reply are not pinned here.
            ASSERT_FALSE(r.texts.isEmpty()) << q.question.toStdString();
            EXPECT_EQ(r.texts.first(), q.question);
            EXPECT_EQ(r.outcome.stopped, answer == 6 ? q.failsOnYes : q.failsOnNo) << q.question.toStdString() << answer;
        }
}

// With a registration number, a tax of 0 on 1000 raises the zero-tax question. Once the missing
// number is confirmed with Yes that question must not follow, and comparing the full list proves
// it.
TEST(LineRulesTest, ZeroTaxWithoutBuyerNumberAsksNothingOnFormat31)
{
    RegisterLine l = passing("31");
    l.idno.clear();
    l.tax = 0;
    const Result r = run(l, Register::Output, {6});
    EXPECT_EQ(r.texts, QStringList{Y + "此項沒有統一編號嗎?"});
    EXPECT_FALSE(r.outcome.stopped);
}

// The same line runs twice. With chktran set, even No to the buyer question lets it through, and
// the refusal of tax without a registration number is not shown. With chktran clear, Yes gets past
// the question but the tax of 50 is then refused.
TEST(LineRulesTest, TwoCopyConversionNeverFailsTheBuyerQuestionAndSkipsCheck13)
{
    RegisterLine l = passing("31");
    l.idno.clear();   // tax 50 on a taxable line without a buyer
    const Result converted = run(l, Register::Output, {7}, false, true);
    EXPECT_EQ(converted.texts, QStringList{Y + "此項沒有統一編號嗎?"});
    EXPECT_FALSE(converted.outcome.stopped);
    const Result plain = run(l, Register::Output, {6}, false, false);
    EXPECT_EQ(plain.texts, (QStringList{Y + "此項沒有統一編號嗎?", W + "統一編號沒有輸入表示非營業人則稅金不可輸入"}));
    EXPECT_TRUE(plain.outcome.stopped);
}

// Three faults sit on one line: no invoice number, a tax of 50 under kind F, and an amount of 1000
// under kind F. Without the mark only the first is shown and the line stops; with it all three are
// shown and counted, yet the line goes on.
TEST(LineRulesTest, PassMarkTurnsFailuresIntoWarningsAndShowsEachInTurn)
{
    RegisterLine l = passing("31");
    l.recpno3.clear();
    l.taxno = QStringLiteral("F");
    const Result off = run(l, Register::Output);
    EXPECT_EQ(off.texts, QStringList{W + "發票號碼沒有輸入"});
    EXPECT_TRUE(off.outcome.stopped);
    const Result on = run(l, Register::Output, {}, true);
    EXPECT_EQ(on.texts, (QStringList{W + "發票號碼沒有輸入", W + "此課稅別，沒有稅額，請查證", W + "此課稅別，需金額及稅額為 0，請查證"}));
    EXPECT_FALSE(on.outcome.stopped);
    EXPECT_EQ(on.outcome.failures, 3);
}

// Two texts but one failure, with the pass mark off: the message about the blank letters does not
// end the checks, and the missing number after it does.
TEST(LineRulesTest, BlankTrackOfFormat35GoesOnWithTheNumber)
{
    RegisterLine l = passing("35");
    l.recphead.clear();
    l.recpno3.clear();
    const Result r = run(l, Register::Output);
    EXPECT_EQ(r.texts, (QStringList{W + "發票字軌沒有輸入", W + "發票號碼沒有輸入"}));
    EXPECT_TRUE(r.outcome.stopped);
    EXPECT_EQ(r.outcome.failures, 1);
}

// The pass mark does not soften this refusal. Each line is built for a valid format and only then
// relabelled, so the format code is what gets refused.
TEST(LineRulesTest, FormatOutsideTheSideIsRefusedWhateverThePassMark)
{
    for (bool passMark : {false, true}) {
        RegisterLine out = passing("31");
        out.recpfmt = QStringLiteral("21");
        const Result r = run(out, Register::Output, {}, passMark);
        EXPECT_EQ(r.texts, QStringList{W + "格式代號有錯，需為 31 到 38"});
        EXPECT_TRUE(r.outcome.stopped);
        RegisterLine in = passing("21");
        in.recpfmt = QStringLiteral("39");
        EXPECT_EQ(run(in, Register::Input, {}, passMark).texts, QStringList{W + "格式代號有錯，需為 21 到 29"});
    }
    // A blank format is not treated as a wrong one: it gives no message.
    RegisterLine blank = passing("31");
    blank.recpfmt.clear();
    EXPECT_TRUE(run(blank, Register::Output).texts.isEmpty());
}

// With salesImport set, a tax of 51 on 1000 raises no question, and a zero-rated line without
// smoke passes.
TEST(LineRulesTest, ImportVariantDiffers)
{
    RegisterLine off5 = passing("31");
    off5.tax = 51;
    EXPECT_TRUE(run(off5, Register::Output, {}, false, false, true).texts.isEmpty());
    RegisterLine noBuyer = passing("31");
    noBuyer.idno.clear();
    // chktran is on in both runs. Yes gives the buyer question alone, as it does outside the
    // import, but No now stops the line, where a conversion without the import goes on.
    EXPECT_EQ(run(noBuyer, Register::Output, {6}, false, true, true).texts, QStringList{Y + "此項沒有統一編號嗎?"});
    EXPECT_TRUE(run(noBuyer, Register::Output, {7}, false, true, true).outcome.stopped);
    RegisterLine zero = passing("31");
    zero.taxno = QStringLiteral("2");
    zero.tax = 0;
    EXPECT_TRUE(run(zero, Register::Output, {}, false, false, true).texts.isEmpty());
    // The refusal stays but its wording differs: the import's text begins with 此格式, so the two
    // messages cannot be merged without breaking one of the tests.
    RegisterLine track36 = passing("36");
    track36.recphead = QStringLiteral("AB");
    EXPECT_EQ(run(track36, Register::Output, {}, false, false, true).texts, QStringList{W + "此格式發票字軌不能輸入"});
}

TEST(LineRulesTest, InputBlocksShowTheirExactMessages)
{
    // Formats 21 and 23 show the two kinds of track lookup: EF belongs to 11502, so 21 refuses it
    // for period 11504 while 23 accepts it. Format 22 passes without letters or number once
    // erecpno is filled in.
    const QList<Case> cases = {
        {"21", [](RegisterLine& l) { l.recphead = "EF"; }, trackRefusal("所屬年月 11504 查不到三聯字軌 EF")},
        {"23", [](RegisterLine& l) { l.recphead = "EF"; }, QString()},
        {"21", [](RegisterLine& l) { l.idno.clear(); }, W + "統一編號一定要輸入"},
        {"21", [](RegisterLine& l) { l.totbill = 2; }, W + "此格式不用輸入彙總張數"},
        {"21", [](RegisterLine& l) { l.tmark = 1; }, W + "此格式不用輸入彙加註記"},
        {"23", [](RegisterLine& l) { l.tmark = 1; }, W + "此格式不可輸入彙加註記"},
        {"21", [](RegisterLine& l) { l.erecpno = "X"; }, W + "此格式不用輸入其他憑證"},
        {"23", [](RegisterLine& l) { l.erecpno = "X"; }, W + "此規格不用輸入其他憑證"},
        {"22", [](RegisterLine& l) { l.recphead.clear(); l.recpno3.clear(); }, W + "發票字軌沒有輸入，或其他憑證沒有輸入"},
        {"22", [](RegisterLine& l) { l.recphead.clear(); l.recpno3.clear(); l.erecpno = "V"; l.tax = 0; }, QString()},
        {"24", [](RegisterLine& l) { l.recphead.clear(); l.erecpno = "V"; }, W + "發票號碼有輸入則不可再輸入其他憑證"},
        {"25", [](RegisterLine& l) { l.totbill = 1; l.tmark = 1; l.idno.clear(); }, W + "彙總張數需要大於1"},
        {"25", [](RegisterLine& l) { l.tmark = 1; }, W + "[彙總張數]為 0 時 [彙加註記]不可打勾"},
        {"26", [](RegisterLine& l) { l.totbill = 0; }, W + "[彙總張數] 需要輸入"},
        {"26", [](RegisterLine& l) { l.idno = kGoodId; }, W + "[統一編號]不可輸入"},
        {"26", [](RegisterLine& l) { l.tmark = 0; }, W + "此格式一定要輸入彙加註記"},
        {"26", [](RegisterLine& l) { l.erecpno = "V"; l.recphead.clear(); }, W + "發票號碼有輸入則不可再輸入其他憑證"},
        {"21", [](RegisterLine& l) { l.taxno = "F"; l.tax = 0; }, W + "此格式沒有此課稅別，請查證"},
        {"21", [](RegisterLine& l) { l.taxno = "3"; }, W + "此課稅別，沒有稅額，請查證"},
        {"28", [](RegisterLine& l) { l.seatax.clear(); }, W + "此格式一定要輸入海關代徵營業稅繳納證號碼"},
        {"29", [](RegisterLine& l) { l.seatax = "AB12"; }, W + "海關代徵營業稅繳納證號碼，字數不夠"},
    };
    for (const Case& c : cases) {
        RegisterLine l = passing(QString::fromLatin1(c.format));
        // passing() leaves a tax of 50 on every format it does not list, 22 included. It is
        // cleared before change() so that a case can still set its own tax.
        if (QLatin1String(c.format) == QLatin1String("22"))
            l.tax = 0;
        c.change(l);
        const Result r = run(l, Register::Input);
        const QStringList expected = c.message.isEmpty() ? QStringList() : QStringList{c.message};
        EXPECT_EQ(r.texts, expected) << c.format << " " << c.message.toStdString()
                                     << " got " << r.texts.join(QLatin1Char('|')).toStdString();
    }
}

// One line breaks several rules at once. The number 12345678 left beside the voucher gives the
// first two messages. A count of 1 gives the third, and the registration number conflicts with the
// mark and the count in the next two. The mark then asks again for a count above 1 and for no
// registration number, which makes seven failures.
TEST(LineRulesTest, PassMarkShowsEveryMessageOfABlockInTurn)
{
    RegisterLine l = passing("22");
    l.recphead.clear();
    l.erecpno = QStringLiteral("V");
    l.tax = 0;
    l.tmark = 1;
    l.totbill = 1;
    const Result r = run(l, Register::Input, {}, true);
    EXPECT_EQ(r.texts, (QStringList{W + "發票號碼有輸入則不可再輸入其他憑證", W + "若其他憑證有輸入視為非發票，故不可輸入發票號碼",
                                    W + "彙總張數需要大於1", W + "輸入[統一編號]時[彙加註記]不可打勾",
                                    W + "輸入[統一編號]時[彙總張數]不可輸入", W + "屬於彙加註記時，[彙總張數]欄位要大於1", W + "屬於彙加註記時，[銷售人統編]欄位不可輸入"}));
    EXPECT_EQ(r.outcome.failures, 7);
    EXPECT_FALSE(r.outcome.stopped);
}

// The checks that several formats of both sides share (a field or another voucher, a voucher
// standing for an invoice, a value wanted and right), each tripped under the pass mark: every
// message in turn, in the words of the line's own format.
TEST(LineRulesTest, SharedChecksShowEachFormatsOwnMessagesInTurn)
{
    struct Shared {
        const char* format;
        Register side;
        std::function<void(RegisterLine&)> change;
        QStringList messages;
    };
    // Formats 34 and 22 refuse the same gap in slightly different words, so the texts are kept per
    // format. The format 27 case adds letters and a number to the V1 that passing() sets, and so
    // trips all three conflicts.
    const QList<Shared> cases = {
        {"34", Register::Output, [](RegisterLine& l) { l.recphead.clear(); l.recpno3.clear(); },
         {W + "發票字軌沒有輸入，或其他憑證沒有輸入", W + "發票號碼沒有輸入或其他憑證沒有輸入",
          W + "若其他憑證沒有輸入視為發票則需輸入發票號碼"}},
        {"34", Register::Output, [](RegisterLine& l) { l.erecpno = "X1"; },
         {W + "若發票字軌有輸入則其他憑證不可輸入", W + "發票號碼有輸入則不可再輸入其他憑證",
          W + "若其他憑證有輸入視為非發票則不可輸入發票號碼"}},
        {"22", Register::Input, [](RegisterLine& l) { l.recphead.clear(); l.recpno3.clear(); l.tax = 0; },
         {W + "發票字軌沒有輸入，或其他憑證沒有輸入", W + "發票號碼沒有輸入或其他憑證沒有輸入",
          W + "若其他憑證沒有輸入視為發票，故需輸入發票號碼"}},
        {"27", Register::Input, [](RegisterLine& l) { l.recphead = "CD"; l.recpno3 = "12345678"; },
         {W + "若發票字軌有輸入則其他憑證不可輸入", W + "發票號碼有輸入則不可再輸入其他憑證",
          W + "若其他憑證有輸入視為非發票則不可輸入發票號碼"}},
        {"26", Register::Input, [](RegisterLine& l) { l.totbill = 1; }, {W + "彙總張數需要大於1"}},
        {"21", Register::Input, [](RegisterLine& l) { l.idno = kBadId; }, {W + "統一編號有錯誤"}},
        {"23", Register::Input, [](RegisterLine& l) { l.idno = kBadId; }, {W + "統一編號有錯誤"}},
    };
    for (const Shared& c : cases) {
        RegisterLine l = passing(QString::fromLatin1(c.format));
        c.change(l);
        const Result r = run(l, c.side, {}, true);
        EXPECT_EQ(r.texts, c.messages) << c.format << " got " << r.texts.join(QLatin1Char('|')).toStdString();
        // Every text here is a counted failure, unlike the blank letters of format 35.
        EXPECT_EQ(r.outcome.failures, c.messages.size()) << c.format;
        EXPECT_FALSE(r.outcome.stopped) << c.format;
    }
}

TEST(LineRulesTest, InputQuestions)
{
    RegisterLine avg = passing("26");
    // The tax is right for the amount, 48000 * 0.05 = 2400, but over 4 bills it averages 600,
    // above 500. Answering Yes does not help: only the pass mark lets the line through.
    avg.amount = 48000;
    avg.tax = 2400;
    const Result a = run(avg, Register::Input, {6});
    EXPECT_EQ(a.texts, QStringList{Y + "稅額輸入錯誤，營業稅額平均應不大於500元"});
    EXPECT_TRUE(a.outcome.stopped);
    EXPECT_FALSE(run(avg, Register::Input, {6}, true).outcome.stopped);
    // With a count of 0 there is no average to take, so the question must not appear.
    avg.totbill = 0;
    avg.tmark = 1;
    EXPECT_FALSE(run(avg, Register::Input, {}, true).texts.contains(Y + "稅額輸入錯誤，營業稅額平均應不大於500元"));

    RegisterLine voucher22 = passing("22");
    voucher22.recphead.clear();
    voucher22.recpno3.clear();
    voucher22.erecpno = QStringLiteral("V1");
    // As a voucher, format 22 is asked about 51 against the expected 50, and No stops it. As an
    // invoice, below, a tax of 5 stops it even on Yes.
    voucher22.tax = 51;
    for (int answer : {6, 7}) {
        const Result r = run(voucher22, Register::Input, {answer});
        EXPECT_EQ(r.texts, QStringList{Y + "稅額輸入錯誤，稅額=銷售金額*0.05，是否要繼續?"});
        EXPECT_EQ(r.outcome.stopped, answer == 7);
    }
    RegisterLine twoCopy = passing("22");
    twoCopy.tax = 5;
    EXPECT_TRUE(run(twoCopy, Register::Input, {6}).outcome.stopped);

    // Unlike format 31, format 23 still asks about the zero tax after the missing number is
    // confirmed. The answers are used in order, Yes then No, so the second one stops the line. The
    // blank registration number keeps its eight columns in the prefix.
    RegisterLine asked = passing("23");
    asked.idno.clear();
    asked.tax = 0;
    const Result q = run(asked, Register::Input, {6, 7});
    EXPECT_EQ(q.texts, (QStringList{Y + "此項目沒有統一編號嗎?", "Y項次 [          3,AB12345678,         ] 稅額沒有輸入，是否稅額為 0 ?"}));
    EXPECT_TRUE(q.outcome.stopped);
}

TEST(LineRulesTest, FivePercentRoundsHalvesAway)
{
    // 10 gives 0.5 and becomes 1, 29 gives 1.45 and becomes 1, and 30 gives 1.5 and becomes 2.
    // Rounding halves to even would turn the first into 0.
    EXPECT_EQ(fivePercent(10), 1);
    EXPECT_EQ(fivePercent(29), 1);
    EXPECT_EQ(fivePercent(30), 2);
    EXPECT_EQ(fivePercent(1234), 62);
    EXPECT_EQ(fivePercent(600), 30);
    // A two-digit number takes one space fewer than the 3 in W, so the bracket keeps its width.
    EXPECT_EQ(linePrefix(QLatin1Char('W'), 12), QStringLiteral("W項次 [         12 ] "));
}
