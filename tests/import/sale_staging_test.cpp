// The sales-data import file read in its three forms into the same staged lines, the date
// styles and numbers as the fields are read, the four options and the completion of a line,
// and the bad files, each refused with one message.

#include "import/sale_staging.h"
#include "import/xls_rows.h"

#include "import_site.h"
#include "platform/text/big5.h"
#include "support/files.h"

#include <QTemporaryDir>

using namespace tav;
using namespace tav::import;
using test::S;

namespace {

// The sale list of the spreadsheet fixture: three lines (the third a format-37 voucher with
// a Chinese voucher text, which moves the TXT positions of a Big5 file by its width).
struct Sale {
    const char *date, *number, *voucher, *amount, *taxno, *tax, *id, *format;
};
const Sale kSales[] = {
    {"0115.04.15", "AB12345601", "", "1000", "1", "50", "12345676", "31"},
    {"0115.04.16", "AB12345602", "", "2,000", "1", "100", "", "31"},
    {"0115.04.30", "", "憑01", "500", "1", "0", "12345676", "37"},
};

// TXT positions: date 1-10, number 11-20, voucher 21-30, amount 31-42, tax type 43, tax 44-53,
// buyer 54-61, format 62-63.
void setTxtLayout()
{
    test::setMark(31, S("001010011010021010031012043001044010054008062002"), S("_xsysmark2"));
}

QString txtLine(const Sale& s)
{
    return text::big5Pad(S(s.date), 10) + text::big5Pad(S(s.number), 10) + text::big5Pad(S(s.voucher), 10) +
           text::big5Pad(S(s.amount), 12) + text::big5Pad(S(s.taxno), 1) + text::big5Pad(S(s.tax), 10) +
           text::big5Pad(S(s.id), 8) + S(s.format);
}

QString csvText()
{
    QString out = S("發票日期,發票號碼,其他憑證,銷貨金額,課稅別,稅額,買受人統編,格式\r\n");
    for (const Sale& s : kSales)
        out += QStringList{S(s.date), S(s.number), S(s.voucher), S("\"%1\"").arg(S(s.amount)), S(s.taxno), S(s.tax), S(s.id), S(s.format)}
                   .join(QLatin1Char(',')) +
               S("\r\n");
    return out;
}

QString txtText()
{
    QString out;
    for (const Sale& s : kSales)
        out += txtLine(s) + S("\n");
    return out;
}

class SaleStaging : public ::testing::Test {
protected:
    test::TempSite site;
    QTemporaryDir files;
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::seedImportSite();
        setTxtLayout();
    }
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = files.filePath(S(name));
        test::writeFile(path, bytes);
        return path;
    }
    Staging load(SaleForm form, const QString& path, const LoadOptions& options = {})
    {
        return loadSaleFile(form, path, options);
    }
};

QString field(const WorkLine& w, const char* f) { return w.value(QLatin1String(f)).toString(); }

}  // namespace

TEST_F(SaleStaging, TheSameSaleListInEveryFormAndCodingStagesTheSameLines)
{
    const QString xls = S(TAV_IMPORT_FIXTURES "/sales.xls");
    const struct {
        const char* what;
        SaleForm form;
        QString path;
    } forms[] = {
        {"TXT in Big5", SaleForm::Txt, write("sale.txt", text::toCp950(txtText()))},
        {"TXT in UTF-8", SaleForm::Txt, write("sale_u.txt", txtText().toUtf8())},
        {"CSV in Big5", SaleForm::Csv, write("sale.csv", text::toCp950(csvText()))},
        {"CSV in UTF-8", SaleForm::Csv, write("sale_u.csv", csvText().toUtf8())},
        {"XLS", SaleForm::Xls, xls},
    };
    const char* compared[] = {"line_no", "recpdate", "recphead", "recpno3", "erecpno", "amount", "taxno", "tax", "idno",
                              "recpfmt", "ctmno",   "wakerno",  "ttype",    "mnote"};
    const Staging reference = load(SaleForm::Csv, forms[3].path);
    ASSERT_TRUE(reference.error.isEmpty()) << reference.error.toStdString();
    ASSERT_EQ(reference.lines.size(), 3);
    const WorkLine& first = reference.lines[0];
    EXPECT_EQ(first.value(S("recpdate")).toDate(), QDate(2026, 4, 15));
    EXPECT_EQ(field(first, "recphead"), S("AB"));
    EXPECT_EQ(field(first, "recpno3"), S("12345601"));
    EXPECT_EQ(field(first, "ctmno"), S("K1"));
    EXPECT_EQ(field(first, "wakerno"), S("W1"));   // the clerk of the sub-range that holds it
    EXPECT_EQ(field(first, "mnote"), S("門市"));
    EXPECT_EQ(reference.lines[1].value(S("amount")).toDouble(), 2000);   // "2,000"
    EXPECT_EQ(field(reference.lines[1], "ctmno"), QString());
    EXPECT_EQ(field(reference.lines[2], "erecpno"), S("憑01"));
    EXPECT_EQ(field(reference.lines[2], "wakerno"), QString());   // class 1 finds no sub-range

    for (const auto& f : forms) {
        SCOPED_TRACE(f.what);
        const Staging got = load(f.form, f.path);
        ASSERT_TRUE(got.error.isEmpty()) << got.error.toStdString();
        ASSERT_EQ(got.lines.size(), reference.lines.size());
        for (qsizetype i = 0; i < got.lines.size(); ++i) {
            for (const char* name : compared)
                EXPECT_EQ(got.lines[i].value(S(name)).toString(), reference.lines[i].value(S(name)).toString()) << name << " line " << i + 1;
            // Only the TXT form leaves the whole invoice number empty.
            EXPECT_EQ(field(got.lines[i], "recpno"), f.form == SaleForm::Txt ? QString() : field(reference.lines[i], "recpno"));
        }
    }
}

TEST_F(SaleStaging, DatesReadByTheDateStyle)
{
    const struct {
        char style;
        const char* text;
        QDate date;
    } cases[] = {
        {'0', "0096.05.31", QDate(2007, 5, 31)},  {'0', "0115.02.30", QDate(2026, 2, 28)},   // past the month's end
        {'0', "0113.02.30", QDate(2024, 2, 29)},  {'1', "01/31/2007", QDate(2007, 1, 31)},
        {'2', "2007/01/31", QDate(2007, 1, 31)},  {'3', "25/01/2007", QDate(2007, 1, 25)},
        {'9', "0096.05.31", QDate(2007, 5, 31)},  // any other style reads as the ROC one
        {'0', "0096-05-31", QDate(2007, 5, 31)},  // the separators are not looked at
        {'0', "00960531  ", QDate()},             // a digit where a separator belongs
        {'2', "2007/13/01", QDate()},             {'2', "2007/00/10", QDate()},
        {'2', "2007/01/32", QDate()},             {'2', "", QDate()},
        {'1', "1/31/2007", QDate()},              {'0', "0096.O5.31", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readSaleDate(S(c.text), QChar(c.style)), c.date) << c.style << " " << c.text;
}

TEST_F(SaleStaging, AmountsReadAsWholeNumbersOrNotAtAll)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1,234", true, 1234}, {"   560", true, 560}, {"12.5", true, 13}, {"-12.5", true, -13}, {"", true, 0},
        {"  ", true, 0},       {"12a3", false, 0},    {"1.2.3", false, 0}, {"abc", false, 0},    {"1e5", false, 0},
        {"999999999999", true, 999999999999.0},       {"1000000000000", false, 0},   // 13 digits
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(readWholeNumber(S(c.text), 12, v), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST_F(SaleStaging, TheFourOptionsAndTheCustomerCode)
{
    const QString csv = write("sale.csv", csvText().toUtf8());
    LoadOptions o;
    o.defaultFormat = o.defaultTaxType = o.today = true;
    o.recpfmt = S("35");
    o.taxno = S("3");
    core::globals().set(S("_xtoday"), core::Value::date(QDate(2026, 4, 20)));
    Staging got = load(SaleForm::Csv, csv, o);
    ASSERT_TRUE(got.error.isEmpty());
    for (const WorkLine& w : got.lines) {
        EXPECT_EQ(field(w, "recpfmt"), S("35"));
        EXPECT_EQ(field(w, "taxno"), S("3"));
        EXPECT_EQ(w.value(S("recpdate")).toDate(), QDate(2026, 4, 20));
    }
    // An empty default is written as empty.
    o = {};
    o.defaultFormat = true;
    got = load(SaleForm::Csv, csv, o);
    EXPECT_EQ(field(got.lines[0], "recpfmt"), QString());

    // The ID column holding customer codes: a known customer gives its ID, an unknown code
    // stands as both.
    const QString codes = write("codes.csv", S("h\n0115.04.15,AB12345601,,100,1,5,K1,31\n0115.04.15,AB12345602,,100,1,5,K9,31\n").toUtf8());
    o = {};
    o.customerCode = true;
    got = load(SaleForm::Csv, codes, o);
    ASSERT_EQ(got.lines.size(), 2);
    EXPECT_EQ(field(got.lines[0], "ctmno"), S("K1"));
    EXPECT_EQ(field(got.lines[0], "idno"), S("12345676"));
    EXPECT_EQ(field(got.lines[1], "ctmno"), S("K9"));
    EXPECT_EQ(field(got.lines[1], "idno"), S("K9"));
}

TEST_F(SaleStaging, TxtFieldsBeyondPosition250AreEmptyAndANineCharacterNumberKeepsItsGap)
{
    test::setMark(31, S("001010011009"), S("_xsysmark2"));   // date 1-10, number 11-19
    test::setMark(49, S("251005"), S("_xsysmark2"));          // amount past the read width
    const QString line = S("0115.04.15AB1234567") + QString(240, QLatin1Char(' ')) + S("77777");
    const Staging got = load(SaleForm::Txt, write("long.txt", line.toUtf8()));
    ASSERT_TRUE(got.error.isEmpty()) << got.error.toStdString();
    ASSERT_EQ(got.lines.size(), 1);
    EXPECT_EQ(field(got.lines[0], "recpno3"), S("1234567"));
    EXPECT_EQ(got.lines[0].value(S("amount")).toDouble(), 0);
}

TEST_F(SaleStaging, BadFilesAreRefusedWithOneMessageNamingTheLine)
{
    const QString good = S("0115.04.15,AB12345601,,100,1,5,12345676,31\n");
    const struct {
        const char* what;
        SaleForm form;
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"a bad date", SaleForm::Csv, "d.csv", (S("h\n") + good + S("0115.14.15,AB12345602,,100,1,5,,31\n")).toUtf8(),
         "W匯入檔第 3 行的發票日期[ 0115.14.15 ]有錯"},
        {"a digit for a separator", SaleForm::Csv, "s.csv", (S("h\n01150415,AB12345602,,100,1,5,,31\n")).toUtf8(), "第 2 行的發票日期"},
        {"a letter in an amount", SaleForm::Csv, "a.csv", (S("h\n") + good + good + S("0115.04.15,AB12345603,,12a3,1,5,,31\n")).toUtf8(),
         "W匯入檔第 4 行的銷貨金額[ 12a3 ]有錯"},
        {"a letter in a tax", SaleForm::Txt, "t.txt", txtLine({"0115.04.15", "AB12345601", "", "100", "1", "5x", "", "31"}).toUtf8(),
         "第 1 行的營業稅額[ 5x ]有錯"},
        {"an empty file", SaleForm::Txt, "e.txt", QByteArray(), "S匯入檔內沒有任何資料"},
        {"a header alone", SaleForm::Csv, "h.csv", QByteArray("h\n"), "S匯入檔內沒有任何資料"},
        {"an .xlsx", SaleForm::Xls, "sale.xlsx", QByteArray("PK\x03\x04"), "S只能匯入 Excel 97-2003 活頁簿(.xls)"},
        {"text named .xls", SaleForm::Xls, "sale.xls", good.toUtf8(), "S此檔案不是 Excel 97-2003 活頁簿(.xls)"},
        {"a form the path lacks", SaleForm::Csv, "sale.txt", good.toUtf8(), "S所選擇匯入的檔案,與選擇的標準型態不一致,無法匯入"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Staging got = load(c.form, write(c.name, c.bytes));
        EXPECT_TRUE(got.error.startsWith(S(c.message)) || got.error.contains(S(c.message))) << got.error.toStdString();
        EXPECT_TRUE(got.lines.isEmpty());
    }
    EXPECT_EQ(load(SaleForm::Txt, files.filePath(S("none.txt"))).error, S("S找不到銷貨資料匯入的檔名"));
}

TEST_F(SaleStaging, APathIsFoundWithoutRegardToCaseAndItsExtensionAnywhere)
{
    const QString path = write("Sale.TXT.old", txtLine(kSales[0]).toUtf8());
    EXPECT_TRUE(load(SaleForm::Txt, path).error.isEmpty());
    EXPECT_TRUE(load(SaleForm::Txt, files.filePath(S("SALE.txt.OLD"))).error.isEmpty());
}

TEST_F(SaleStaging, ADamagedSpreadsheetIsRefusedAndTheProgramGoesOn)
{
    // Both files end the spreadsheet library when it opens them: only its helper process goes.
    for (const char* name : {"sale_xls-segv-in-open.xls", "sale_xls-segv-in-open-2.xls"}) {
        SCOPED_TRACE(name);
        const QString path = S(TAV_IMPORT_FIXTURES "/") + S(name);
        const Staging got = load(SaleForm::Xls, path);
        EXPECT_EQ(got.error, S("W匯入檔無法讀取(檔案損壞或不是 XLS 檔):") + path);
        EXPECT_TRUE(got.lines.isEmpty());
    }
    EXPECT_EQ(load(SaleForm::Xls, S(TAV_IMPORT_FIXTURES "/sales.xls")).lines.size(), 3);
}

TEST(XlsRows, AHandOverThatStopsShortOrIsChangedIsRefused)
{
    const QList<XlsRow> rows{{1, {{'T', S("0115.04.15")}, {'N', S("1000")}, {' ', QString()}}}, {3, {{'D', S("2026-04-16")}, {'T', S("憑01")}}}};
    const QByteArray text = encodeXlsRows(rows);
    QList<XlsRow> back;
    ASSERT_TRUE(decodeXlsRows(text, back));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[1].row, 3);
    EXPECT_EQ(back[1].cells[1].kind, 'T');
    EXPECT_EQ(back[1].cells[1].text, S("憑01"));
    EXPECT_EQ(back[0].cells[2].kind, ' ');
    for (qsizetype cut = 0; cut < text.size(); ++cut)
        EXPECT_FALSE(decodeXlsRows(text.left(cut), back)) << cut;
    QByteArray changed = text;
    changed[changed.indexOf("MTAwMA")] = 'N';
    EXPECT_FALSE(decodeXlsRows(changed, back));
    QList<XlsRow> none;
    EXPECT_TRUE(decodeXlsRows(encodeXlsRows(none), back));
    EXPECT_TRUE(back.isEmpty());
}

TEST_F(SaleStaging, EveryLineEndEndsALine)
{
    const Staging crOnly = load(SaleForm::Txt, S(TAV_IMPORT_FIXTURES "/sale_txt-cr-only-line-ends.txt"));
    ASSERT_TRUE(crOnly.error.isEmpty()) << crOnly.error.toStdString();
    ASSERT_EQ(crOnly.lines.size(), 2);
    EXPECT_EQ(field(crOnly.lines[1], "recpno3"), S("12345611"));
    EXPECT_EQ(crOnly.lines[1].value(S("amount")).toDouble(), 2000);

    const QByteArray mixed = (txtLine(kSales[0]) + S("\r\n") + txtLine(kSales[1]) + S("\r") + txtLine(kSales[2]) + S("\n")).toUtf8();
    EXPECT_EQ(load(SaleForm::Txt, write("mixed.txt", mixed)).lines.size(), 3);
    const QString csv = csvText().replace(S("\r\n"), S("\r"));
    const Staging csvCr = load(SaleForm::Csv, write("cr.csv", csv.toUtf8()));
    ASSERT_EQ(csvCr.lines.size(), 3);
    EXPECT_EQ(csvCr.lines[2].value(S("line_no")).toInt(), 3);
}

TEST_F(SaleStaging, AQuotedCsvFieldKeepsItsLineBreaksAndQuotesAndTheLinesAfterItAreCountedOn)
{
    const QString quoted = S("h\n0115.04.15,AB12345601,\"V\r\n1\"\"\r2\",100,1,5,12345676,31\n");
    const Staging good = load(SaleForm::Csv, write("quoted.csv", (quoted + S("0115.04.15,AB12345602,,100,1,5,12345676,31\n")).toUtf8()));
    ASSERT_TRUE(good.error.isEmpty()) << good.error.toStdString();
    ASSERT_EQ(good.lines.size(), 2);
    EXPECT_EQ(field(good.lines[0], "erecpno"), S("V\r\n1\"\r2"));
    EXPECT_EQ(field(good.lines[1], "recpno3"), S("12345602"));
    // The quoted field spans the file's lines 2 to 4: the next record is line 5.
    const Staging bad = load(SaleForm::Csv, write("quoted_bad.csv", (quoted + S("0115.04.15,AB12345602,,1x0,1,5,12345676,31\n")).toUtf8()));
    EXPECT_EQ(bad.error, S("W匯入檔第 5 行的銷貨金額[ 1x0 ]有錯，無法匯入；原有資料未變更"));
}

TEST_F(SaleStaging, ASpreadsheetsTitleRowIsLeftOutAndTheLoadSaysSo)
{
    const Staging plain = load(SaleForm::Xls, S(TAV_IMPORT_FIXTURES "/sales.xls"));
    const Staging titled = load(SaleForm::Xls, S(TAV_IMPORT_FIXTURES "/sales_header.xls"));
    ASSERT_TRUE(titled.error.isEmpty()) << titled.error.toStdString();
    ASSERT_EQ(titled.lines.size(), plain.lines.size());
    for (qsizetype i = 0; i < plain.lines.size(); ++i)
        EXPECT_EQ(titled.lines[i], plain.lines[i]) << "line " << i + 1;   // numbered from 1 as before
    EXPECT_EQ(titled.note, S("S工作表第 1 列的銷貨金額及營業稅額都不是數字，視為標題列，未匯入；已讀入 3 筆資料"));
    EXPECT_TRUE(plain.note.isEmpty());
}

TEST_F(SaleStaging, LinesThatEndBeforeTheirTaxTypeOrFormatAreRefusedNamingLineAndColumn)
{
    const QString good = S("0115.04.15,AB12345601,,100,1,5,12345676,31\n");
    const struct {
        const char* what;
        SaleForm form;
        const char* name;
        QString text;
        bool defaultFormat;
        const char* message;   // empty: loads
    } cases[] = {
        {"an open quote", SaleForm::Csv, "q.csv", S("h\n") + good + S("0115.04.15,\"AB12345602,,100,1,5,,31\n") + good, false,
         "W匯入檔第 3 行的雙引號(\")沒有結束，無法匯入；以雙引號括住的欄位需以另一個雙引號結束"},
        {"semicolons", SaleForm::Csv, "s.csv", S("h\n0115.04.15;AB12345601;;100;1;5;12345676;31\n"), false,
         "W匯入檔第 2 行只有 1 欄，沒有課稅別欄，無法匯入；每行應有 8 欄，以逗號(,)分隔：發票日期,發票號碼,其他憑證,銷貨金額,課稅別,營業稅額,買受人統編,格式"},
        {"too few columns", SaleForm::Csv, "f.csv", S("h\n") + good + S("0115.04.15,AB12345602,,100,1,5,12345676\n"), false,
         "W匯入檔第 3 行只有 7 欄，沒有格式欄"},
        {"too few columns, the format by default", SaleForm::Csv, "d.csv", S("h\n0115.04.15,AB12345602,,100,1,5,12345676\n"), true, ""},
        {"a cut TXT line", SaleForm::Txt, "c.txt", txtLine(kSales[0]) + S("\n") + txtLine(kSales[1]).left(61) + S("\n"), false,
         "W匯入檔第 2 行只有 61 個字，到不了格式欄的位置(此行不完整)，無法匯入；每行應寫到格式欄為止"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadOptions o;
        o.defaultFormat = c.defaultFormat;
        o.recpfmt = S("31");
        const Staging got = load(c.form, write(c.name, c.text.toUtf8()), o);
        if (*c.message == '\0') {
            EXPECT_TRUE(got.error.isEmpty()) << got.error.toStdString();
            EXPECT_EQ(got.lines.size(), 1);
            continue;
        }
        EXPECT_TRUE(got.error.startsWith(S(c.message))) << got.error.toStdString();
        EXPECT_TRUE(got.lines.isEmpty());
    }
}

// A spreadsheet whose reading meets the helper's memory bound is said to be too large, not
// to be no spreadsheet; the same file reads within the usual bound.
TEST_F(SaleStaging, ASpreadsheetTooLargeToReadIsSaidToBeSo)
{
    // One sale and one cell in the sheet's far corner: the library makes room for every cell.
    const QString wide = S(TAV_IMPORT_FIXTURES "/sale_xls-wide-sheet.xls");
    EXPECT_EQ(load(SaleForm::Xls, wide).lines.size(), 1);
    qputenv("TAVONEL_XLSREAD_MEMORY_MB", "64");
    const Staging got = load(SaleForm::Xls, wide);
    const Staging sales = load(SaleForm::Xls, S(TAV_IMPORT_FIXTURES "/sales.xls"));
    qunsetenv("TAVONEL_XLSREAD_MEMORY_MB");
    EXPECT_EQ(got.error, S("S此檔案太大,無法讀入；請將工作表的資料分成幾個較小的檔案後再匯入"));
    EXPECT_TRUE(got.lines.isEmpty());
    EXPECT_EQ(sales.lines.size(), 3);   // a sale list fits the lowered bound
}
