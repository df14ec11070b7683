/*
 * Writes small dBASE tables of invoice tracks, loads them and imports them into a temporary store,
 * then counts what rphead and rphitem hold. A path goes through loadTrackFile, which gives rows or
 * a refusal text, and the rows through importTracks, which checks them before it writes. An import
 * replaces the years found in the rows and leaves other years alone. The fixture opens a new store
 * for each test and closes it afterwards.
 */
#include "invoices/track_import.h"

#include "platform/dbf/table_file.h"
#include "range_site.h"
#include "support/boxes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The order counts: track() fills its values by position, and LoadRefusals changes the column at
// index 3 and removes the last one.
QList<dbf::Field> trackFields()
{
    return {{S("monthno"), 'C', 10, 0}, {S("rpbdate"), 'D', 8, 0}, {S("rpedate"), 'D', 8, 0},
            {S("line_no"), 'N', 5, 1},  {S("taxtype"), 'C', 1, 0},  {S("recphead"), 'C', 2, 0},
            {S("rem"), 'C', 30, 0}};
}

// Builds a file row whose dates follow from the key, a year and two digits of month. For 10002 the
// year is 100 + 1911 = 2011 and the month 2, giving 1 January to 28 February 2011. The month has
// to be at least 2, because the period starts in the month before.
dbf::Record track(const char* monthno, int line, const char* taxtype, const char* letters)
{
    const QString key = S(monthno);
    const int year = key.left(key.size() - 2).toInt() + 1911, month = key.right(2).toInt();
    return {{key, QDate(year, month - 1, 1), QDate(year, month, 1).addMonths(1).addDays(-1), double(line), S(taxtype),
             S(letters), S("備註")},
            false};
}

// The store and the files to import share one temporary folder. The connection is closed in
// TearDown, before the folder member is destroyed and its files are removed.
class TrackImport : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(test::buildRangeSite(dir.path(), &error)) << error.toStdString();
    }
    void TearDown() override { store::connection().close(); }
    QString write(const char* name, const dbf::TableData& t)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QString error;
        EXPECT_TRUE(dbf::writeTable(path, t, &error)) << error.toStdString();
        return path;
    }
    // The default condition 1 is true for every row, so count(table) gives the whole table.
    // Conditions are pasted into the statement, so they have to be fixed texts of the tests.
    int count(const char* table, const char* where = "1")
    {
        return store::connection()
            .scalar(S("SELECT count(*) FROM %1 WHERE %2").arg(QLatin1String(table), S(where)))
            .toInt();
    }
};

}  // namespace

TEST_F(TrackImport, TwoYearFileRunTwiceHoldsEachYearsRowsOnce)
{
    // Another year stays as it was.
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO rphead (monthno) VALUES ('10102')")));
    // Year 101 is not in the file, so this row and its header have to outlast both runs.
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO rphitem (monthno, line_no, taxtype, recphead) VALUES ('10102', 1, '3', 'ZZ')")));
    // Two years in the file; year 99's rows were there before and are replaced.
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO rphitem (monthno, line_no, taxtype, recphead) VALUES ('9904', 1, '3', 'OL')")));
    dbf::TableData file{trackFields(),
                        {track("10002", 1, "3", "AB"), track("10002", 2, "2", "AC"), track("9902", 1, "3", "XA"),
                         track("10004", 1, "3", "AD"), track("9904", 1, "2", "XB")}};
    const QString path = write("tracks.dbf", file);
    // The second run meets the rows of the first. It must replace them, so the counts have to be
    // the same both times.
    for (int run = 0; run < 2; ++run) {
        QList<invoices::TrackRow> rows;
        // An empty text is the sign of success; a refusal would be a message.
        ASSERT_EQ(invoices::loadTrackFile(path, rows), QString());
        ASSERT_EQ(rows.size(), 5);
        EXPECT_EQ(invoices::trackImportQuestion(invoices::trackYears(rows)),
                  S("Y會刪除原資料庫,所屬年度為[ 100,99 ] 年度的資料，確定執行嗎?"));
        ASSERT_TRUE(invoices::importTracks(rows));
        // Five rows from the file and the one of 10102 make six; the old 9904 row is gone, though
        // the file has only a different line for that period.
        EXPECT_EQ(count("rphitem"), 6) << run;
        EXPECT_EQ(count("rphead"), 5) << run;   // 10002, 10004, 9902, 9904, 10102
        EXPECT_EQ(count("rphitem", "recphead = 'OL'"), 0);
        EXPECT_EQ(count("rphitem", "monthno = '10102'"), 1);
        EXPECT_EQ(count("rphitem", "monthno = '10002' AND line_no = 2 AND taxtype = '2' AND rem = '備註'"), 1);
        // Both dates come from the file row: 9902 is 99 + 1911 = 2010, January to the end of
        // February.
        EXPECT_EQ(count("rphead", "monthno = '9902' AND rpbdate = '2010-01-01' AND rpedate = '2010-02-28'"), 1);
    }
}

TEST_F(TrackImport, LoadRefusals)
{
    QList<invoices::TrackRow> rows;
    EXPECT_EQ(invoices::loadTrackFile(S("  "), rows), S("W載入發票字軌檔路徑沒有輸入"));
    EXPECT_EQ(invoices::loadTrackFile(dir.path(), rows), S("W找不到檔案"));   // a folder
    EXPECT_EQ(invoices::loadTrackFile(dir.filePath(S("none.dbf")), rows), S("W找不到檔案"));
    QList<dbf::Field> noRem = trackFields();
    noRem.removeLast();
    QList<dbf::Field> lineAsText = trackFields();
    // The column keeps its name and place but is text instead of a number, so the type is checked
    // and not only the name.
    lineAsText[3] = {S("line_no"), 'C', 5, 0};
    for (const auto& fields : {noRem, lineAsText}) {
        // The files have no rows, so the refusal rests on the columns alone.
        const QString path = write("wrong.dbf", {fields, {}});
        EXPECT_EQ(invoices::loadTrackFile(path, rows), S("W所選擇的匯入檔不對，請查明"));
    }
    EXPECT_TRUE(rows.isEmpty());
}

// Rows whose period key is not a year and a two-digit month, or whose line number does not
// fit the track table, are refused before anything changes, naming the row and the column.
TEST_F(TrackImport, RowsThatCannotStandAreRefusedNamingTheirRowAndColumn)
{
    // An old row of year 100, which an import of these rows would replace. Finding it still there
    // shows that nothing was deleted before the refusal.
    ASSERT_TRUE(store::connection().exec(S("INSERT INTO rphitem (monthno, line_no, taxtype, recphead) VALUES ('10004', 1, '3', 'OL')")));
    // Rows are counted from 1 in the messages. In the first case row 1 is good and row 2 is not,
    // and the good one must not be imported either.
    const struct {
        const char* what;
        QList<invoices::TrackRow> rows;
        QString message;
    } cases[] = {
        {"a one-character key", {{S("10002"), {}, {}, 1, S("3"), S("AB"), {}}, {S("4"), {}, {}, 1, S("3"), S("AC"), {}}},
         S("W第 2 列的所屬年月[ 4 ]有錯，無法匯入；所屬年月應為民國年加兩位數月份(例: 11502)")},
        {"a month of 13", {{S("10013"), {}, {}, 1, S("3"), S("AB"), {}}},
         S("W第 1 列的所屬年月[ 10013 ]有錯，無法匯入；所屬年月應為民國年加兩位數月份(例: 11502)")},
        {"letters", {{S("1OO02"), {}, {}, 1, S("3"), S("AB"), {}}},
         S("W第 1 列的所屬年月[ 1OO02 ]有錯，無法匯入；所屬年月應為民國年加兩位數月份(例: 11502)")},
        {"a line number too wide", {{S("10002"), {}, {}, 12345, S("3"), S("AB"), {}}},
         S("W第 1 列的項次[ 12345 ]有錯，無法匯入；項次應為不超過 999.9 的數字")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(invoices::checkTrackRows(c.rows), c.message);
        test::Boxes boxes;
        // The first letter of the message is not part of the text shown, so it is cut off before
        // the box is compared.
        boxes.expect(c.message.mid(1));
        EXPECT_FALSE(invoices::importTracks(c.rows));
        EXPECT_EQ(count("rphitem"), 1);
        EXPECT_EQ(count("rphead"), 0);
    }
    // The accepted limits: blanks around the period key do no harm, 999.9 is the largest line
    // number, and rows may have no dates.
    EXPECT_EQ(invoices::checkTrackRows({{S("10002"), {}, {}, 1, S("3"), S("AB"), {}}, {S(" 9904 "), {}, {}, 999.9, S("2"), S("CD"), {}}}),
              QString());
}
