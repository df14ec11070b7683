// The shipped installation rows of the code tables and the reader that loads them.

#include "schema/catalogue.h"
#include "schema/csv_reader.h"
#include "schema/install_data.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tav::schema {
namespace {

// The tables whose rows are installation data.
const QStringList kInstalled = {"rpfmt", "rpfmt2", "tax", "stax", "taxmark", "datype", "tmarkdbf",
                                "busitype", "tpay", "taxarea", "tkind", "dept"};

// Loads a table's shipped rows through the same reader the other tests examine. It uses EXPECT
// because ASSERT can only be used in a function returning void; a failed read is recorded and the
// test goes on with whatever rows the reader left.
std::vector<QVariantList> rowsOf(const char* table)
{
    const store::TableDef* t = findTable(QLatin1String(table));
    std::vector<QVariantList> rows;
    QString error;
    EXPECT_TRUE(readInstallRows(*t, installFile(*t), rows, error)) << error.toStdString();
    return rows;
}

// The values of one field over the rows.
QVariantList column(const char* table, const char* field)
{
    const store::TableDef* t = findTable(QLatin1String(table));
    // A row holds its values in the order of the table's fields, so the field's position in the
    // definition is also its index in each row. The field must exist in the table, as a miss would
    // index past the row's end.
    const auto it = std::find_if(t->fields.begin(), t->fields.end(),
                                 [&](const auto& f) { return f.name == QLatin1String(field); });
    QVariantList out;
    for (const auto& row : rowsOf(table))
        out << row[int(it - t->fields.begin())];
    return out;
}

// Turns values into text so that codes can be compared with a plain list of strings.
QStringList texts(const QVariantList& values)
{
    QStringList out;
    for (const QVariant& v : values)
        out << v.toString();
    return out;
}

// Works from the files to the catalogue: each file's base name must be a table and its folder that
// table's database. Comparing the sorted names then catches a missing file, an extra one, and one
// table with files in two folders.
TEST(InstallData, OneFilePerInstalledTableAndNoOther)
{
    QStringList found;
    QDirIterator it(installDataDir(), {"*.csv"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        const store::TableDef* t = findTable(fi.completeBaseName());
        ASSERT_NE(t, nullptr) << fi.filePath().toStdString();
        // The rows of tax, for example, must lie in a folder named after the database that holds
        // the table.
        EXPECT_EQ(fi.dir().dirName(), t->database) << fi.filePath().toStdString();
        found << t->name;
    }
    found.sort();
    QStringList want = kInstalled;
    want.sort();
    EXPECT_EQ(found, want);
}

TEST(InstallData, EveryFileReadsAndFitsItsFields)
{
    for (const QString& name : kInstalled) {
        const store::TableDef* t = findTable(name);
        std::vector<QVariantList> rows;
        QString error;
        EXPECT_TRUE(readInstallRows(*t, installFile(*t), rows, error)) << name.toStdString() << ": " << error.toStdString();
        // Rows are as long as the table's field list, not as the file's header, so every field has
        // a value.
        for (const auto& row : rows)
            EXPECT_EQ(row.size(), qsizetype(t->fields.size()));
    }
}

TEST(InstallData, CodesThatTheSystemTests)
{
    // The codes are compared in file order, so reordering the rows fails as well as adding or
    // dropping one.
    EXPECT_EQ(texts(column("rpfmt", "recpfmt")), QStringList({"21", "22", "23", "24", "25", "26", "27", "28", "29"}));
    EXPECT_EQ(texts(column("rpfmt2", "recpfmt")), QStringList({"31", "32", "33", "34", "35", "36", "37", "38"}));
    EXPECT_EQ(texts(column("tax", "taxno")), QStringList({"1", "2", "3", "F", "D"}));
    EXPECT_EQ(texts(column("stax", "staxno")), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(texts(column("datype", "datatype")), QStringList({"1", "2"}));
    EXPECT_EQ(texts(column("busitype", "busitypeno")), QStringList({"1", "2"}));
    // Here only the presence of code 1 matters; other payment rows may be added or changed freely.
    EXPECT_TRUE(texts(column("tpay", "tpayno")).contains("1"));
    EXPECT_FALSE(column("taxarea", "areano").isEmpty());
    // taxmark's code is a number, unlike tax.taxno.
    const QVariantList marks = column("taxmark", "taxno");
    // Asserted before the loop, which indexes exactly four values and expects the numbers 1 to 4.
    ASSERT_EQ(marks.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(marks[i].typeId(), QMetaType::Double);
        EXPECT_EQ(marks[i].toDouble(), i + 1);
    }
    // Rows with line_no are in that order.
    const QVariantList lines = column("rpfmt", "line_no");
    // Equal neighbours would pass, since is_sorted only refuses a value smaller than the one
    // before it.
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end(),
                               [](const QVariant& a, const QVariant& b) { return a.toDouble() < b.toDouble(); }));
}

TEST(InstallData, FieldsNotNamedTakeTheirBlankValue)
{
    // A file may name some fields in any order; the others stay blank.
    QTemporaryDir dir;
    const QString file = dir.filePath("tax.csv");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header names taxname before taxno and leaves out line_no; the quoted value contains a
    // comma that must not split it.
    f.write("taxname,taxno\n\"應稅, 一般\",1\n");
    // Closing writes out the buffered bytes before the reader opens the file.
    f.close();
    std::vector<QVariantList> rows;
    QString error;
    ASSERT_TRUE(readInstallRows(*findTable("tax"), file, rows, error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 1u);
    // Values land by the table's field order, not the file's: index 0 is the unnamed line_no,
    // which reads as 0, then taxno, then taxname.
    EXPECT_EQ(rows[0][0].toDouble(), 0.0);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("1"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("應稅, 一般"));
}

TEST(InstallData, BadFilesAreRefusedWithTheLineAndField)
{
    struct Case {
        const char* table;
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"tax", "line_no,taxno,taxname\n1,1,應稅應稅應稅應稅應稅應稅\n", "第 2 行,欄位 taxname"},   // 24 positions in C(20)
        {"tax", "line_no,taxno,taxname\n1,12,應稅\n", "欄位 taxno:超過欄寬 1"},
        {"tax", "line_no,taxno,taxname\nx,1,應稅\n", "欄位 line_no:不是數字"},
        {"tax", "line_no,taxno,taxname\n1.25,1,應稅\n", "小數超過 1 位"},
        {"tax", "line_no,taxno,taxname\n12345,1,應稅\n", "欄位 line_no:超過欄寬 5"},
        {"tax", "line_no,taxno\n1,1,應稅\n", "應有 2 欄,實有 3 欄"},
        {"tax", "line_no,taxcode\n1,1\n", "沒有欄位 taxcode"},
        {"tax", "line_no,taxno,line_no\n1,1,2\n", "欄位 line_no 重複"},
        {"tax", "line_no,taxno,taxname\n1,1,\"應稅\n", "第 2 行:引號未結束"},
        {"tkind", "tkindno,deldate\nA,2024-02-30\n", "欄位 deldate:不是日期"},
        {"useritem", "logno,ok0\nadmin,Y\n", "欄位 ok0:不是邏輯值"},
        {"recpseq", "tradeno,rfixmark\nR1,one\n", "欄位 rfixmark:不是整數"},
        {"tax", "", "沒有欄位名稱列"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString file = dir.filePath("case.csv");
        QFile f(file);
        // All cases reuse one file, so it is emptied each time and nothing of a longer earlier
        // text remains.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        // Starts with a row already in place, so that the check for empty rows below proves the
        // reader clears the caller's list when it fails, rather than leaving it untouched.
        std::vector<QVariantList> rows = {QVariantList{1}};
        QString error;
        EXPECT_FALSE(readInstallRows(*findTable(QLatin1String(c.table)), file, rows, error)) << c.text;
        // Only a fragment is matched, which leaves the rest of the message free to change.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.fragment))) << error.toStdString();
        EXPECT_TRUE(rows.empty());
    }
    std::vector<QVariantList> rows;
    QString error;
    // Only case.csv was written to this folder, so here the file itself cannot be opened, which
    // has a message of its own.
    EXPECT_FALSE(readInstallRows(*findTable("tax"), dir.filePath("missing.csv"), rows, error));
    EXPECT_TRUE(error.contains(QStringLiteral("無法讀取安裝資料")));
}

TEST(CsvReader, QuotesCommasLineBreaksAndBlankLines)
{
    std::vector<CsvRecord> records;
    int bad = 0;
    // One text combines a CRLF ending, doubled quotes, a trailing comma, a blank line, a line
    // break inside quotes and a last record without a line end.
    ASSERT_TRUE(parseCsv("a,b,c\r\n\"x, y\",\"say \"\"hi\"\"\",\n\n\"two\nlines\",2,3", records, bad));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].fields, QStringList({"a", "b", "c"}));
    // The trailing comma yields a third, empty field, and the doubled quotes become single ones.
    EXPECT_EQ(records[1].fields, QStringList({"x, y", "say \"hi\"", ""}));
    EXPECT_EQ(records[1].line, 2);
    EXPECT_EQ(records[2].fields, QStringList({"two\nlines", "2", "3"}));
    EXPECT_EQ(records[2].line, 4);
}

}  // namespace
}  // namespace tav::schema
