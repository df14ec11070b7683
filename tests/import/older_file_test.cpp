// The older import file: its fields' meanings (the `tax` field the total, `Date` the tax),
// the "D" rows, the rows left out, and the files refused.

#include "import/older_file.h"

#include "core/init.h"
#include "import_site.h"
#include "platform/dbf/table_file.h"
#include "support/files.h"

#include <QTemporaryDir>

using namespace tav;
using namespace tav::import;
using test::S;

namespace {

// Columns are matched by position with the values given in `row` and the case table, so a
// reordering here must be carried to both. The refusal test also edits this list by index: 3 is
// `Date`, 2 is `tax`.
QList<dbf::Field> olderFields()
{
    return {{S("GUINUM"), 'C', 10, 0}, {S("cl_name"), 'C', 10, 0}, {S("tax"), 'C', 12, 0}, {S("Date"), 'C', 10, 0},
            {S("tax_Number"), 'C', 10, 0}, {S("memo"), 'C', 5, 0}};
}

// Takes the values by meaning and puts them under the odd column names: the date goes to
// `cl_name`, the total to `tax`, the tax to `Date` and the buyer to `tax_Number`. `deleted` sets
// the record's own deletion mark, not a column.
dbf::Record row(const char* guinum, const char* date, const char* total, const char* tax, const char* id, bool deleted = false)
{
    return {{S(guinum), S(date), S(total), S(tax), S(id), S("x")}, deleted};
}

class OlderFile : public ::testing::Test {
protected:
    test::TempSite site;
    QTemporaryDir dir;
    // The data must be open before seeding, which runs SQL on the store's connection. A failed
    // open returns from here at once, so nothing is seeded.
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        test::seedImportSite();
        core::Init(2);   // the date style of the environment reads `cl_name`
    }
    // A failed write is reported but the path is still returned, since a fatal assertion cannot be
    // used in a function that returns a value. Every call names the same sale.dbf, so a test
    // should load one table before writing the next.
    QString write(const QList<dbf::Field>& fields, const QList<dbf::Record>& rows)
    {
        dbf::TableData t{fields, rows};
        const QString path = dir.filePath(S("sale.dbf"));
        QString error;
        EXPECT_TRUE(dbf::writeTable(path, t, &error)) << error.toStdString();
        return path;
    }
};

}  // namespace

TEST_F(OlderFile, FieldsReadByTheirMeaning)
{
    const QString path = write(olderFields(), {row("AB12345601", "0115.04.15", "1,050", "50", "12345676"),
                                               row("  ", "0115.04.15", "1", "0", ""),   // no number: left out
                                               row("AB12345602", "0115.04.16", "0", "0", "", true),
                                               row("AB12345603", "0115.04.16", "0", "0", ""),
                                               row("CD00000001", "0115.04.17", "210", "10", "1234567699")});
    EXPECT_EQ(olderFilePath(dir.path(), S("SALE")), path);   // the name found without regard to case
    const Staging got = loadOlderFile(path, S("31"), S("1"));
    ASSERT_TRUE(got.error.isEmpty()) << got.error.toStdString();
    // Five records less the blank number and the deleted one. The assertion is fatal because the
    // lines are indexed below.
    ASSERT_EQ(got.lines.size(), 3);
    const WorkLine& a = got.lines[0];
    EXPECT_EQ(a.value(S("line_no")).toInt(), 1);
    EXPECT_EQ(a.value(S("recphead")).toString() + a.value(S("recpno3")).toString(), S("AB12345601"));
    EXPECT_EQ(a.value(S("amount")).toDouble(), 1000);   // the total less the tax
    EXPECT_EQ(a.value(S("tax")).toDouble(), 50);
    // The ROC year 0115 is 115 + 1911 = 2026.
    EXPECT_EQ(a.value(S("recpdate")).toDate(), QDate(2026, 4, 15));
    EXPECT_EQ(a.value(S("ctmno")).toString(), S("K1"));
    EXPECT_EQ(a.value(S("wakerno")).toString(), S("W1"));   // the sub-range of the window's format's class
    EXPECT_EQ(a.value(S("taxno")).toString(), S("1"));
    const WorkLine& d = got.lines[1];
    EXPECT_EQ(d.value(S("line_no")).toInt(), 2);
    // "D" replaces the tax type "1" passed to the load, which the first line keeps.
    EXPECT_EQ(d.value(S("taxno")).toString(), S("D"));   // total 0, tax 0, no buyer
    EXPECT_EQ(d.value(S("recpdate")).toDate(), QDate(2026, 4, 16));
    EXPECT_EQ(got.lines[2].value(S("idno")).toString(), S("12345676"));   // the first eight characters
}

TEST_F(OlderFile, BadFilesAreRefusedWithOneMessage)
{
    QList<dbf::Field> missing = olderFields();
    missing.removeAt(3);   // no Date
    QList<dbf::Field> mistyped = olderFields();
    mistyped[2] = {S("tax"), 'N', 12, 0};
    const struct {
        const char* what;
        // The table is built only when the loop calls this, just before its load; built up front,
        // the cases would share one sale.dbf.
        std::function<QString()> file;
        const char* message;
    } cases[] = {
        {"a missing field", [&] {
             return write(missing, {{{S("AB12345601"), S("0115.04.15"), S("100"), S(""), S("x")}, false}});
         },
         "S匯入檔缺少文字欄位[ Date ]"},
        {"a field that is no text", [&] {
             // The total is a number here, to suit the column's changed type 'N'.
             return write(mistyped, {{{S("AB12345601"), S("0115.04.15"), 100.0, S("5"), S(""), S("x")}, false}});
         },
         "S匯入檔缺少文字欄位[ tax ]"},
        {"a letter in the total", [&] { return write(olderFields(), {row("AB12345601", "0115.04.15", "1", "0", ""), row("AB12345602", "0115.04.15", "12a3", "5", "")}); },
         "W匯入檔第 2 筆的金額或稅額有錯"},
        // A date that does not read is the file's fault, named with its record and field,
        // not a wrong track at the save.
        {"an unreadable date", [&] { return write(olderFields(), {row("AB12345601", "0115.04.15", "1", "0", ""), row("AB12345603", "not a date", "0", "0", "")}); },
         "W匯入檔第 2 筆的發票日期(cl_name)[ not a date ]有錯，無法匯入；發票日期應依系統參數的日期格式輸入(例: 115.04.15)"},
        {"a blank date", [&] { return write(olderFields(), {row("AB12345601", "", "1", "0", "")}); },
         "W匯入檔第 1 筆的發票日期(cl_name)沒有輸入"},
        {"no table file", [&] {
             const QString p = dir.filePath(S("text.DBF"));
             test::writeFile(p, "just some text that is no table file at all");
             return p;
         },
         "S匯入檔不是正確的資料表檔案"},
        {"no file", [&] { return dir.filePath(S("none.DBF")); }, "S找不到銷貨資料匯入的檔名"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Staging got = loadOlderFile(c.file(), S("31"), S("1"));
        // Only the start of the message is compared; any text after it is left open.
        EXPECT_TRUE(got.error.startsWith(S(c.message))) << got.error.toStdString();
        EXPECT_TRUE(got.lines.isEmpty());
    }
}
