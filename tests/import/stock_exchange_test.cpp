// The stock sales-data exchange: the export's two files, their round trip, the questions of
// the import (replace, skip, cancel; re-price or keep) and the re-pricing rules 0 to 4.

#include "import/stock_exchange.h"

#include "import_site.h"
#include "platform/dbf/table_file.h"
#include "support/files.h"

#include <QTemporaryDir>

using namespace tav;
using namespace tav::import;
using test::S;

namespace {

class StockExchange : public ::testing::Test {
protected:
    test::TempSite site;
    QTemporaryDir dir;
    QStringList said;
    QStringList asked;
    QString inchoice = S("1"), overpri = S("2");
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::setMark(31, S("0"));
        // Two shipments of January with their lines; S1 invoiced.
        test::exec(S("INSERT INTO st.outp (tradeno, ctmno, tradedate, recpno, taxmark, amount, tax, tamount, accno) VALUES "
                     "('S1', 'K1', '2026-01-05', 'AB12345601', 1, 100, 5, 105, 'ACC'), ('S2', 'K2', '2026-01-31', '', 2, 50, 0, 50, '')"));
        test::exec(S("INSERT INTO st.opitem (tradeno, ctmno, line_no, tradedate, goodno, saleprice, tradeqty, recpno) VALUES "
                     "('S1', 'K1', 1, '2026-01-05', 'G1', 10, 10, 'AB12345601'), ('S2', 'K2', 1, '2026-01-31', 'G2', 25, 2, ''), "
                     "('S3', 'K2', 1, '2026-02-01', 'G2', 25, 2, '')"));
    }
    QString exported()
    {
        QString message;
        EXPECT_TRUE(exportSales(dir.path() + S("/"), QDate(2026, 1, 1), QDate(2026, 1, 31), message)) << message.toStdString();
        return dir.path() + S("/260131");
    }
    ExchangeResult run(const QString& path)
    {
        ExchangeChoices c;
        c.inchoice = [this] {
            asked << S("inchoice");
            return inchoice;
        };
        c.overpri = [this] {
            asked << S("overpri");
            return overpri;
        };
        return importSales(path, c, [this](const QString& t) { said << t; });
    }
    QString rows(const char* sql) { return test::scalar(S(sql)).toString(); }
};

int recordLength(const QString& path)
{
    const QByteArray b = test::readFile(path);
    return b.size() > 11 ? quint8(b[10]) | (quint8(b[11]) << 8) : 0;
}

}  // namespace

TEST_F(StockExchange, TheExportWritesTheRangeAndTheRoundTripBringsItBack)
{
    EXPECT_EQ(exchangeFileNames(QDate(2026, 1, 31)), (QStringList{S("260131A1.DBF"), S("260131A2.DBF")}));
    const QString stem = exported();
    EXPECT_EQ(recordLength(stem + S("A1.DBF")), 421);
    EXPECT_EQ(recordLength(stem + S("A2.DBF")), 303);
    dbf::TableData lines;
    ASSERT_TRUE(dbf::readTable(stem + S("A2.DBF"), lines));
    EXPECT_EQ(lines.records.size(), 2);   // S3's line is of February

    test::exec(S("DELETE FROM st.outp"));
    test::exec(S("DELETE FROM st.opitem"));
    EXPECT_EQ(run(stem + S("A1.DBF")), ExchangeResult::Imported);
    EXPECT_EQ(run(stem + S("A2.DBF")), ExchangeResult::Imported);
    EXPECT_EQ(said, (QStringList{S("S匯入存檔成功!"), S("S匯入存檔成功!")}));
    EXPECT_EQ(asked, QStringList{S("overpri")});
    // Fields 1 to 24 of a header come back (the invoice number among them), 25 on stay blank;
    // a new line has no invoice link.
    EXPECT_EQ(rows("SELECT group_concat(tradeno || ':' || recpno || ':' || CAST(tamount AS INTEGER) || ':' || accno, ' ') FROM st.outp"),
              S("S1:AB12345601:105: S2::50:"));
    EXPECT_EQ(rows("SELECT group_concat(tradeno || ':' || goodno || ':' || recpno, ' ') FROM st.opitem"), S("S1:G1: S2:G2:"));
}

TEST_F(StockExchange, TheSameNumberQuestionReplacesSkipsOrCancels)
{
    const QString stem = exported();
    // A lines file whose S2 exists and S1 does not: "2" imports only S1's line.
    test::exec(S("DELETE FROM st.opitem WHERE tradeno = 'S1'"));
    test::exec(S("UPDATE st.opitem SET saleprice = 99 WHERE tradeno = 'S2'"));
    inchoice = S("2");
    EXPECT_EQ(run(stem + S("A2.DBF")), ExchangeResult::Imported);
    EXPECT_EQ(rows("SELECT group_concat(tradeno || ':' || CAST(saleprice AS INTEGER), ' ') FROM (SELECT * FROM st.opitem ORDER BY tradeno)"),
              S("S1:10 S2:99 S3:25"));

    // "1" replaces the lines of the same number and line, keeping their invoice links, and
    // leaves the lines the file lacks.
    test::exec(S("UPDATE st.opitem SET recpno = 'CD00000001' WHERE tradeno = 'S2'"));
    test::exec(S("INSERT INTO st.opitem (tradeno, line_no, goodno) VALUES ('S2', 2, 'G9')"));
    inchoice = S("1");
    EXPECT_EQ(run(stem + S("A2.DBF")), ExchangeResult::Imported);
    EXPECT_EQ(rows("SELECT group_concat(tradeno || CAST(line_no AS INTEGER) || ':' || CAST(saleprice AS INTEGER) || ':' || recpno, ' ') "
                   "FROM (SELECT * FROM st.opitem ORDER BY tradeno, line_no)"),
              S("S11:10: S21:25:CD00000001 S22:0: S31:25:"));

    // "3" writes nothing and says nothing; every number existing with "2" writes nothing and
    // still reports success.
    said.clear();
    inchoice = S("3");
    test::exec(S("UPDATE st.outp SET amount = 1"));
    EXPECT_EQ(run(stem + S("A1.DBF")), ExchangeResult::Ended);
    EXPECT_TRUE(said.isEmpty());
    inchoice = S("2");
    EXPECT_EQ(run(stem + S("A1.DBF")), ExchangeResult::Imported);
    EXPECT_EQ(said, QStringList{S("S匯入存檔成功!")});
    EXPECT_EQ(rows("SELECT sum(amount) FROM st.outp"), S("2"));
}

TEST_F(StockExchange, RepricingFollowsThePriceRules)
{
    test::exec(S("INSERT INTO st.ctm (ctmno, outside, discrate) VALUES ('K1', 2, 90)"));
    test::exec(S("INSERT INTO st.goods (goodno, listprice, listprice2, discrate) VALUES ('G1', 20, 18, 80)"));
    test::exec(S("INSERT INTO st.opitem (tradeno, ctmno, line_no, tradedate, goodno, saleprice) VALUES ('OLD', 'K1', 1, '2025-12-01', 'G1', 17)"));
    const struct {
        const char* rule;
        const char* tiers;
        double price;
        double price2;
        double rate;
    } cases[] = {
        {"0", "0", 20, 0, 0},   {"0", "1", 18, 0, 0},     {"1", "0", 10, 0, 0},   // the latest of its stored lines (S1), not the older one   {"1", "1", 18, 0, 0},
        {"2", "0", 18, 20, 90}, {"2", "1", 16.2, 18, 90}, {"3", "0", 16, 20, 80}, {"3", "1", 14.4, 18, 80},
        {"4", "0", 20, 0, 0},   {"4", "1", 18, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + c.tiers);
        test::setMark(271, S(c.rule));
        test::setMark(274, S(c.tiers));
        Priced p;
        ASSERT_TRUE(repriceLine(QChar::fromLatin1(c.rule[0]), c.tiers[0] != '0', 1, S("K1"), S("G1"), p));
        EXPECT_DOUBLE_EQ(p.saleprice, c.price);
        if (p.withDiscount) {
            EXPECT_EQ(p.saleprice2, c.price2);
            EXPECT_EQ(p.discrate, c.rate);
        }
    }
    Priced p;
    EXPECT_FALSE(repriceLine(QLatin1Char('9'), false, 0, S("K1"), S("G1"), p));
    EXPECT_TRUE(repriceLine(QLatin1Char('1'), false, 0, S("K1"), S("G7"), p));   // goods never bought: 0
    EXPECT_EQ(p.saleprice, 0);

    // The import re-prices the lines of the file and recomputes their headers' totals.
    test::setMark(271, S("0"));
    test::setMark(274, S("0"));
    test::setMark(252, S(" "));   // a blank amount decimal: whole units
    const QString stem = exported();
    overpri = S("1");
    test::exec(S("INSERT INTO st.goods (goodno, listprice) VALUES ('G2', 12.5)"));
    EXPECT_EQ(run(stem + S("A2.DBF")), ExchangeResult::Imported);
    EXPECT_EQ(rows("SELECT group_concat(tradeno || ':' || CAST(amount AS TEXT) || ':' || CAST(tax AS TEXT) || ':' || CAST(tamount AS TEXT), ' ') "
                   "FROM (SELECT * FROM st.outp ORDER BY tradeno)"),
              S("S1:200:10:210 S2:25:0:25"));
}

TEST_F(StockExchange, NamesAndFoldersThatAreRefused)
{
    const QString stem = exported();
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {dir.path() + S("/260131a1.dbf"), "S所選擇匯入的檔案,不是銷貨檔,無法匯入"},
        {dir.path() + S("/A1.DBF_A2.DBF"), "S所選擇匯入的檔名同時含有 A1.DBF 及 A2.DBF"},
        {dir.path() + S("/XA1.DBF"), "S匯入檔無法讀取"},
    };
    test::writeFile(dir.path() + S("/XA1.DBF"), "not a table");
    for (const auto& c : cases) {
        said.clear();
        EXPECT_EQ(run(c.path), ExchangeResult::Refused);
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].startsWith(S(c.message))) << said[0].toStdString();
    }
    EXPECT_EQ(exchangeFolder(S("C:\\TEMP\\")), QDir::tempPath() + S("/"));
    EXPECT_EQ(exchangeFolder(S(" /data/out ")), S("/data/out/"));
    EXPECT_EQ(exchangeFolder(S("D:\\OUT\\")), S("D:/OUT/"));
    EXPECT_EQ(exchangeFolder(S("  ")), QString());
    QString message;
    EXPECT_FALSE(exportSales(QString(), QDate(2026, 1, 1), QDate(2026, 1, 31), message));
    EXPECT_EQ(message, S("S請輸入匯出路徑"));
}

// A value of the file too wide for its field is the file's fault: refused before anything is
// written, naming the record, its number, the field and the value.
TEST_F(StockExchange, AValueTooWideForItsFieldIsNamedAndNothingIsWritten)
{
    dbf::TableData t;
    t.fields = {{S("tradeno"), 'C', 10, 0}, {S("ctmno"), 'C', 10, 0}, {S("amount"), 'N', 20, 3}};
    t.records = {{{S("S8"), S("K1"), 100.0}, false},
                 {{S("S7"), S("K1"), 1.0}, true},   // deleted: not read, but counted in the file
                 {{S("S9"), S("K1"), 123456789012345.0}, false}};
    const QString path = dir.path() + S("/260131A1.DBF");
    ASSERT_TRUE(dbf::writeTable(path, t));
    EXPECT_EQ(run(path), ExchangeResult::Refused);
    EXPECT_EQ(said, QStringList{S("S匯入檔第 3 筆(單號[ S9 ])的資料無法存入：欄位 amount 的數值超出寬度 N(14,3)，值為[ 123456789012345 ]，無法匯入；資料未變更")});
    EXPECT_EQ(rows("SELECT group_concat(tradeno, ' ') FROM st.outp"), S("S1 S2"));
}

// A database that cannot grow (SQLite's own size limit, as on a full disk) fails the import's
// write: the message names the cause, and nothing of the file is written.
TEST_F(StockExchange, AFullDiskIsNamedAndNothingIsWritten)
{
    for (int i = 0; i < 200; ++i)
        test::exec(S("INSERT INTO st.outp (tradeno, ctmno, tradedate, taxmark, amount, tax, tamount) VALUES (?, 'K1', '2026-01-10', 1, 10, 1, 11)"),
                   {S("T%1").arg(i, 3, 10, QLatin1Char('0'))});
    const QString stem = exported();
    test::exec(S("DELETE FROM st.outp"));
    test::exec(S("VACUUM st"));
    const int pages = test::scalar(S("PRAGMA st.page_count")).toInt();
    test::exec(S("PRAGMA st.max_page_count = %1").arg(pages));
    EXPECT_EQ(run(stem + S("A1.DBF")), ExchangeResult::Failed);
    EXPECT_EQ(said, QStringList{S("S存檔不成功,請重存!(磁碟或資料夾已滿)")});
    EXPECT_EQ(rows("SELECT count(*) FROM st.outp"), S("0"));
    test::exec(S("PRAGMA st.max_page_count = 1073741823"));
}
