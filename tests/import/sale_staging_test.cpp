// The sales-data import file read in its three forms into the same staged lines, the date
// styles and numbers as the fields are read, the four options and the completion of a line,
// and the bad files, each refused with one message.

#include "import/sale_staging.h"
#include "import/xls_rows.h"

#include "import_site.h"
#include "platform/text/big5.h"
#include "support/files.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace tav;
using namespace tav::import;
using test::S;

namespace {

// The sale list of the spreadsheet fixture: three lines (the third a format-37 voucher), each
// with the buyer's name, which the import does not read: in a TXT line it stands ahead of the
// eight fields and moves their positions in a Big5 file by its width; in a CSV line it is the
// ninth column.
struct Sale {
    const char *date, *number, *voucher, *amount, *taxno, *tax, *id, *format, *name;
};
const Sale kSales[] = {
    {"0115.04.15", "AB12345601", "", "1000", "1", "50", "12345676", "31", "甲公司"},
    {"0115.04.16", "AB12345602", "", "2,000", "1", "100", "", "31", "門市零售"},
    {"0115.04.30", "", "VX00000001", "500", "1", "0", "12345676", "37", "甲公司"},
};

// TXT positions of the sale list: the name 1-12, date 13-22, number 23-32, voucher 33-42,
// amount 43-54, tax type 55, tax 56-65, buyer 66-73, format 74-75.
const char* const kNamedLayout = "013010023010033010043012055001056010066008074002";
// The same without the name: date 1-10, number 11-20, and so on.
const char* const kPlainLayout = "001010011010021010031012043001044010054008062002";

void setTxtLayout(const char* layout) { test::setMark(31, S(layout), S("_xsysmark2")); }

// The eight fields of a sale, then its name.
QStringList fieldsOf(const Sale& s)
{
    return {S(s.date), S(s.number), S(s.voucher), S(s.amount), S(s.taxno), S(s.tax), S(s.id), S(s.format), S(s.name)};
}

// A TXT line of the named layout (a sale without a name: of the plain one).
QString txtLine(const QStringList& f)
{
    static const int widths[] = {10, 10, 10, 12, 1, 10, 8};
    QString line = f[8].isEmpty() ? QString() : text::big5Pad(f[8], 12);
    for (int i = 0; i < 7; ++i)
        line += text::big5Pad(f[i], widths[i]);
    return line + f[7];
}
QString txtLine(const Sale& s) { return txtLine(fieldsOf(s)); }

QString csvLine(const QStringList& f)
{
    QStringList columns = f;
    columns[3] = S("\"%1\"").arg(f[3]);
    return columns.join(QLatin1Char(','));
}
QString csvLine(const Sale& s) { return csvLine(fieldsOf(s)); }

QString csvText()
{
    QString out = S("發票日期,發票號碼,其他憑證,銷貨金額,課稅別,稅額,買受人統編,格式,買受人名稱\r\n");
    for (const Sale& s : kSales)
        out += csvLine(s) + S("\r\n");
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
        setTxtLayout(kNamedLayout);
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
    EXPECT_EQ(field(reference.lines[2], "erecpno"), S("VX00000001"));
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
        {"a letter in a tax", SaleForm::Txt, "t.txt", txtLine(Sale{"0115.04.15", "AB12345601", "", "100", "1", "5x", "", "31", "甲公司"}).toUtf8(),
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
    setTxtLayout(kPlainLayout);   // the fixture's
    const Staging crOnly = load(SaleForm::Txt, S(TAV_IMPORT_FIXTURES "/sale_txt-cr-only-line-ends.txt"));
    ASSERT_TRUE(crOnly.error.isEmpty()) << crOnly.error.toStdString();
    ASSERT_EQ(crOnly.lines.size(), 2);
    EXPECT_EQ(field(crOnly.lines[1], "recpno3"), S("12345611"));
    EXPECT_EQ(crOnly.lines[1].value(S("amount")).toDouble(), 2000);

    setTxtLayout(kNamedLayout);
    const QByteArray mixed = (txtLine(kSales[0]) + S("\r\n") + txtLine(kSales[1]) + S("\r") + txtLine(kSales[2]) + S("\n")).toUtf8();
    EXPECT_EQ(load(SaleForm::Txt, write("mixed.txt", mixed)).lines.size(), 3);
    const QString csv = csvText().replace(S("\r\n"), S("\r"));
    const Staging csvCr = load(SaleForm::Csv, write("cr.csv", csv.toUtf8()));
    ASSERT_EQ(csvCr.lines.size(), 3);
    EXPECT_EQ(csvCr.lines[2].value(S("line_no")).toInt(), 3);
}

TEST_F(SaleStaging, AQuotedCsvFieldKeepsItsCommasAndQuotesAndTheLinesAfterItsLineBreaksAreCountedOn)
{
    // The voucher holds a comma and a doubled quote; the ninth column, which is not read, line breaks.
    const QString quoted = S("h\n0115.04.15,AB12345601,\"V,1\"\"2\",100,1,5,12345676,31,\"甲\r\n公司\"\"\r乙\"\n");
    const Staging good = load(SaleForm::Csv, write("quoted.csv", (quoted + S("0115.04.15,AB12345602,,100,1,5,12345676,31\n")).toUtf8()));
    ASSERT_TRUE(good.error.isEmpty()) << good.error.toStdString();
    ASSERT_EQ(good.lines.size(), 2);
    EXPECT_EQ(field(good.lines[0], "erecpno"), S("V,1\"2"));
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
        {"a cut TXT line", SaleForm::Txt, "c.txt", txtLine(kSales[0]) + S("\n") + txtLine(kSales[1]).left(69) + S("\n"), false,
         "W匯入檔第 2 行只有 73 個字，到不了格式欄的位置(此行不完整)，無法匯入；每行應寫到格式欄為止"},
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

// A void invoice (its amount and tax blank) in the first row of a spreadsheet is a line like
// any other, as it is in the second.
TEST_F(SaleStaging, AVoidInvoiceInTheFirstRowOfASpreadsheetIsALine)
{
    for (const char* name : {"sale_xls-void-in-row-1.xls", "sale_xls-void-in-row-2.xls"}) {
        SCOPED_TRACE(name);
        const Staging got = load(SaleForm::Xls, S(TAV_IMPORT_FIXTURES "/") + S(name));
        ASSERT_TRUE(got.error.isEmpty()) << got.error.toStdString();
        EXPECT_TRUE(got.note.isEmpty()) << got.note.toStdString();
        ASSERT_EQ(got.lines.size(), 2);
        const bool first = QByteArray(name).contains("row-1");
        const WorkLine& voided = got.lines[first ? 0 : 1];
        EXPECT_EQ(field(voided, "taxno"), S("F"));
        EXPECT_EQ(field(voided, "recpno3"), S("12345600"));
        EXPECT_EQ(voided.value(S("recpdate")).toDate(), QDate(2026, 4, 14));
        EXPECT_EQ(voided.value(S("amount")).toDouble(), 0);
        EXPECT_EQ(voided.value(S("line_no")).toInt(), first ? 1 : 2);
        EXPECT_EQ(got.lines[first ? 1 : 0].value(S("amount")).toDouble(), 1000);
    }
}

// The first row is a title only when its amount and tax are not numbers and its date or its
// invoice number does not read as one.
TEST_F(SaleStaging, TheFirstRowIsATitleOnlyWhenItsFiguresAndItsDateOrNumberDoNotRead)
{
    const struct {
        const char* what;
        Sale row;
        bool title;
    } cases[] = {
        {"column titles", {"發票日期", "發票號碼", "其他憑證", "銷貨金額", "課稅別", "營業稅額", "買受人統編", "格式", ""}, true},
        {"a date above titles", {"0115.04.14", "發票號碼", "", "", "", "", "", "", ""}, true},
        {"a number below a title", {"日期", "AB12345600", "", "", "F", "", "", "31", ""}, true},
        {"a lower-case number", {"0115.04.14", "ab12345600", "", "", "F", "", "", "31", ""}, true},
        {"a void", {"0115.04.14", "AB12345600", "", "", "F", "", "", "31", ""}, false},
        {"a void with zero figures", {"0115.04.14", "AB12345600", "", "0", "F", "0", "", "31", ""}, false},
        {"a sale", {"0115.04.15", "AB12345601", "", "1000", "1", "50", "12345676", "31", ""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QList<SaleRecord> records;
        for (const Sale& sale : {c.row, kSales[1]}) {
            SaleRecord r;
            r.line = int(records.size()) + 1;
            r.size = kSaleFields;
            const QStringList f = fieldsOf(sale);
            for (int i = 0; i < kSaleFields; ++i)
                r.fields[size_t(i)] = f[i];
            records.append(r);
        }
        const Staging got = stageRecords(SaleForm::Xls, records, {}, QLatin1Char('0'), QDate(2026, 4, 20));
        ASSERT_TRUE(got.error.isEmpty()) << got.error.toStdString();
        EXPECT_EQ(got.lines.size(), c.title ? 1 : 2);
        EXPECT_EQ(got.note.isEmpty(), !c.title);
    }
}

// Fields the register or the media file cannot carry are refused at load, in every form,
// naming the line, the column and what the column takes; nothing is staged.
TEST_F(SaleStaging, FieldsTheRegisterCannotCarryAreRefusedNamingLineAndColumn)
{
    const auto number = [](const char* line, const char* unit, const QString& shown, const char* format) {
        return S("W匯入檔第 %1 %2的發票號碼[ %3 ]有錯，無法匯入；格式 %4 的發票號碼應為 2 個大寫英文字母加 8 個數字，"
                 "如 AB12345678；原有資料未變更")
            .arg(S(line), S(unit), shown, S(format));
    };
    const auto control = [](const char* line, const char* unit, const char* column, const char* code) {
        return S("W匯入檔第 %1 %2的%3有錯，無法匯入；欄內有看不見的控制字元(字碼 0x%4)，請刪除後再匯入；原有資料未變更")
            .arg(S(line), S(unit), S(column), S(code));
    };
    const auto voucher = [](const char* line, const char* unit) {
        return S("W匯入檔第 %1 %2的其他憑證[ 台北0001 ]有錯，無法匯入；沒有發票號碼時，其他憑證填入媒體檔的字軌及號碼欄，"
                 "只能有半形的英文字母、數字及符號；原有資料未變更")
            .arg(S(line), S(unit));
    };
    // The first sale with some of its fields (by place, the name as 8) changed.
    const auto sale = [](std::initializer_list<std::pair<int, QString>> changes) {
        QStringList f = fieldsOf(kSales[0]);
        for (const auto& [place, text] : changes)
            f[place] = text;
        return f;
    };
    const QString nul = S("AB1234") + QChar(0) + S("678");
    const QStringList badNumber = sale({{NumberField, S("AB0000X001")}});
    const QStringList lowerCase = sale({{NumberField, S("ab12345678")}});
    const QStringList short33 = sale({{NumberField, S("AB1234567")}, {FormatField, S("33")}});
    const QStringList nulInside = sale({{NumberField, nul}});
    const QStringList tabbed = sale({{BuyerField, S("1234\t5676")}});
    const QStringList lineBreak = sale({{NumberField, QString()}, {VoucherField, S("V0\r\n01")}, {FormatField, S("37")}, {TaxField, S("0")}});
    const QStringList chinese = sale({{NumberField, QString()}, {VoucherField, S("台北0001")}, {FormatField, S("37")}, {TaxField, S("0")}});
    const QStringList unlisted36 = sale({{NumberField, S("AB0000X001")}, {FormatField, S("36")}});
    const QStringList plain = fieldsOf(kSales[0]);
    const auto txt = [&](const QStringList& bad) { return text::toCp950(txtLine(plain) + S("\r\n") + txtLine(bad) + S("\r\n")); };
    const auto csv = [&](const QStringList& bad) {
        return (S("h\n") + csvLine(plain) + S("\n") + csvLine(bad) + S("\n")).toUtf8();
    };
    const auto fixture = [](const char* name) { return S(TAV_IMPORT_FIXTURES "/") + S(name); };
    const struct {
        const char* what;
        SaleForm form;
        QString path;
        QString message;   // empty: loads
        bool format31 = false;   // "預設格式" on with format 31
    } cases[] = {
        {"TXT: a letter among the digits", SaleForm::Txt, write("n.txt", txt(badNumber)), number("2", "行", S("AB0000X001"), "31")},
        {"TXT: lower-case track letters", SaleForm::Txt, write("l.txt", txt(lowerCase)), number("2", "行", S("ab12345678"), "31")},
        {"TXT: seven digits", SaleForm::Txt, write("7.txt", txt(sale({{NumberField, S("AB1234567")}}))),
         number("2", "行", S("AB1234567"), "31")},
        {"TXT: a NUL in the number", SaleForm::Txt, write("0.txt", (txtLine(plain) + S("\n") + txtLine(nulInside) + S("\n")).toUtf8()),
         control("2", "行", "發票號碼", "00")},
        {"TXT: a tab in the buyer", SaleForm::Txt, write("t.txt", txt(tabbed)), control("2", "行", "買受人統編", "09")},
        {"TXT: a Chinese voucher of format 37", SaleForm::Txt, write("v.txt", txt(chinese)), voucher("2", "行")},
        {"CSV: a letter among the digits", SaleForm::Csv, write("n.csv", csv(badNumber)), number("3", "行", S("AB0000X001"), "31")},
        {"CSV: seven digits on format 33", SaleForm::Csv, write("7.csv", csv(short33)), number("3", "行", S("AB1234567"), "33")},
        {"CSV: a NUL in the number", SaleForm::Csv, write("0.csv", csv(nulInside)), control("3", "行", "發票號碼", "00")},
        {"CSV: a quoted line break in the voucher", SaleForm::Csv,
         write("b.csv", (S("h\n") + csvLine(plain) + S("\n") + csvLine(lineBreak).replace(S("V0\r\n01"), S("\"V0\r\n01\"")) + S("\n")).toUtf8()),
         control("3", "行", "其他憑證", "0D")},
        {"CSV: a tab in the buyer", SaleForm::Csv, write("t.csv", csv(tabbed)), control("3", "行", "買受人統編", "09")},
        {"CSV: a Chinese voucher of format 37", SaleForm::Csv, write("v.csv", csv(chinese)), voucher("3", "行")},
        {"CSV: a bad number on format 36, left to the save", SaleForm::Csv, write("36.csv", csv(unlisted36)), QString()},
        {"CSV: the same under the default format 31", SaleForm::Csv, write("36d.csv", csv(unlisted36)),
         number("3", "行", S("AB0000X001"), "31"), true},
        {"XLS: a letter among the digits", SaleForm::Xls, fixture("sale_xls-refused-number.xls"), number("2", "列", S("AB0000X001"), "31")},
        {"XLS: a tab in the buyer", SaleForm::Xls, fixture("sale_xls-refused-tab.xls"), control("2", "列", "買受人統編", "09")},
        {"XLS: a Chinese voucher of format 37", SaleForm::Xls, fixture("sale_xls-refused-voucher.xls"), voucher("2", "列")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadOptions o;
        o.defaultFormat = c.format31;
        o.recpfmt = S("31");
        const Staging got = load(c.form, c.path, o);
        EXPECT_EQ(got.error, c.message);
        EXPECT_EQ(got.lines.size(), c.message.isEmpty() ? 2 : 0);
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

namespace {

// A record as the tests compare it: its line, size, fields and the fields it ends before.
QString described(const SaleRecord& r)
{
    QStringList out{QString::number(r.line), QString::number(r.size)};
    for (int f = 0; f < kSaleFields; ++f)
        out << r.fields[size_t(f)] + (r.cut[size_t(f)] ? S("<cut>") : QString());
    return out.join(QLatin1Char('|'));
}

// The line ends of a text of many lines, in turn.
const char* const kLineEnds[] = {"\r\n", "\n", "\r"};

}  // namespace

// A file of several parts, read a part at a time, gives the records its whole text gives: the
// parts' edges fall inside quoted fields that run over two lines, and between line ends of
// every kind, in either coding.
TEST_F(SaleStaging, AFileReadInPartsGivesTheRecordsOfItsWholeText)
{
    QString csv = S("發票日期,發票號碼,其他憑證,銷貨金額,課稅別,稅額,買受人統編,格式,買受人名稱\r\n");
    QString txt;
    for (int i = 0; i < 40000; ++i) {
        const QString number = S("AB%1").arg(i, 8, 10, QLatin1Char('0'));
        csv += S("0115.04.15,%1,,\"1,000\",1,50,12345676,31,\"甲公司\n第 %2 號\"\"\"").arg(number).arg(i) + S(kLineEnds[i % 3]);
        txt += txtLine({S("0115.04.15"), number, QString(), S("1000"), S("1"), S("50"), S("12345676"), S("31"), S("門市%1").arg(i % 7)})
               + S(kLineEnds[i % 3]);
        if (i % 1000 == 0)
            txt += S("   \n");   // a blank line, passed over
    }
    const TxtLayout layout = txtLayoutFromParams();
    const struct {
        const char* what;
        SaleForm form;
        QByteArray bytes;
    } cases[] = {
        {"CSV in UTF-8", SaleForm::Csv, csv.toUtf8()},
        {"CSV in Big5", SaleForm::Csv, text::toCp950(csv)},
        {"TXT in UTF-8", SaleForm::Txt, txt.toUtf8()},
        {"TXT in Big5", SaleForm::Txt, text::toCp950(txt)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.bytes.size(), 2 << 20);   // three parts at least
        const QString path = write(c.form == SaleForm::Csv ? "long.csv" : "long.txt", c.bytes);
        QList<SaleRecord> parts;
        QString error;
        ASSERT_TRUE(readSaleFile(c.form, path, layout, parts, error)) << error.toStdString();
        const QList<SaleRecord> whole = c.form == SaleForm::Csv ? readCsv(c.bytes) : readTxt(c.bytes, layout);
        ASSERT_EQ(whole.size(), 40000);
        ASSERT_EQ(parts.size(), whole.size());
        for (qsizetype i = 0; i < whole.size(); ++i)
            if (described(parts[i]) != described(whole[i])) {
                ADD_FAILURE() << "record " << i << ": " << described(parts[i]).toStdString() << " / " << described(whole[i]).toStdString();
                break;
            }
    }
}

// A line refused in a later part of a long file refuses the whole file and names the line; a
// quote left open at the file's end is told before it. The packed staging refuses it alike.
TEST_F(SaleStaging, ALineRefusedInALaterPartOfTheFileRefusesItWhole)
{
    QString csv = S("發票日期,發票號碼,其他憑證,銷貨金額,課稅別,稅額,買受人統編,格式\r\n");
    for (int i = 1; i <= 40000; ++i)
        csv += S("0115.04.15,AB%1,,%2,1,50,12345676,31\r\n").arg(i, 8, 10, QLatin1Char('0')).arg(i == 30000 ? S("12x") : S("1000"));
    const struct {
        const char* what;
        QString text;
        const char* message;
    } cases[] = {
        {"a bad amount on the file's line 30001", csv, "W匯入檔第 30001 行的銷貨金額[ 12x ]有錯，無法匯入"},
        {"and a quote left open on its last line", csv + S("0115.04.15,\"AB00040001,,1000,1,50,12345676,31\r\n"),
         "W匯入檔第 40002 行的雙引號(\")沒有結束"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write("refused.csv", c.text.toUtf8());
        ASSERT_GT(QFileInfo(path).size(), 1 << 20);
        const Staging listed = load(SaleForm::Csv, path);
        EXPECT_TRUE(listed.error.startsWith(S(c.message))) << listed.error.toStdString();
        EXPECT_TRUE(listed.lines.isEmpty());
        const PackedStaging packed = stageSaleFile(SaleForm::Csv, path, {});
        EXPECT_EQ(packed.error, listed.error);
        EXPECT_EQ(packed.lines.size(), 0);
    }
}

// A long file's records reach the staging a batch at a time: a line refused on either side of
// a batch's edge, or at the file's end, is named by its own line (a blank line before it
// counted) and nothing is staged; without one, every line is staged once, in order.
TEST_F(SaleStaging, ALineRefusedAtTheEdgeOfABatchIsNamedByItsOwnLine)
{
    constexpr int kRecords = 1100;
    constexpr int kBlankAfter = 300;   // a blank line follows this record
    const auto file = [&](SaleForm form, int refused) {
        QString text = form == SaleForm::Csv ? S("發票日期,發票號碼,其他憑證,銷貨金額,課稅別,稅額,買受人統編,格式\n") : QString();
        for (int i = 1; i <= kRecords; ++i) {
            const QStringList f{S("0115.04.15"), S("AB%1").arg(i, 8, 10, QLatin1Char('0')), QString(), i == refused ? S("12x") : S("1000"),
                                S("1"), S("50"), S("12345676"), S("31"), S("甲公司")};
            text += (form == SaleForm::Csv ? csvLine(f) : txtLine(f)) + S("\n");
            if (i == kBlankAfter)
                text += S("\n");
        }
        return write(form == SaleForm::Csv ? "edges.csv" : "edges.txt", text.toUtf8());
    };
    for (const SaleForm form : {SaleForm::Csv, SaleForm::Txt})
        for (const int refused : {0, 1, 511, 512, 513, 1023, 1024, 1025, kRecords}) {
            SCOPED_TRACE((form == SaleForm::Csv ? "CSV, refused record " : "TXT, refused record ") + std::to_string(refused));
            const QString path = file(form, refused);
            const Staging listed = load(form, path);
            const PackedStaging packed = stageSaleFile(form, path, {});
            EXPECT_EQ(packed.error, listed.error);
            if (refused == 0) {
                ASSERT_TRUE(listed.error.isEmpty()) << listed.error.toStdString();
                ASSERT_EQ(listed.lines.size(), kRecords);
                EXPECT_EQ(packed.lines.size(), kRecords);
                for (int i = 0; i < kRecords; ++i)
                    if (field(listed.lines[i], "recpno3") != S("%1").arg(i + 1, 8, 10, QLatin1Char('0')) ||
                        listed.lines[i].value(WorkField::LineNo).toInt() != i + 1) {
                        ADD_FAILURE() << "line " << i + 1 << " is " << field(listed.lines[i], "recpno3").toStdString();
                        break;
                    }
                continue;
            }
            const int line = refused + (form == SaleForm::Csv ? 1 : 0) + (refused > kBlankAfter ? 1 : 0);
            EXPECT_TRUE(listed.error.startsWith(S("W匯入檔第 %1 行的銷貨金額[ 12x ]有錯，無法匯入").arg(line))) << listed.error.toStdString();
            EXPECT_TRUE(listed.lines.isEmpty());
            EXPECT_EQ(packed.lines.size(), 0);
        }
}
