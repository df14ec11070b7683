// The address tree on a new site: the shipped counties and districts, the serial blocks, the
// level save, the import that replaces the tree in one transaction and the conversion of a
// postal street file in xBase form.
#include "master/address_files.h"
#include "master/address_tree.h"
#include "platform/dbf/table_file.h"
#include "platform/store/database.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

#include <QFile>

namespace tav::master {
namespace {

// A new fixture object, and with it a new site, is made for each test, so tests may replace the
// tree or fill a serial block without affecting one another.
struct AddressTreeTest : ::testing::Test {
    test::TempSite site;
    void SetUp() override { ASSERT_TRUE(site.openData()); }
    // The condition is pasted into the SQL as it stands, so values belong in `params`. The default
    // "1" is true for every row and counts the whole tree.
    static int count(const QString& where = QStringLiteral("1"), const QVariantList& params = {})
    {
        return store::connection().scalar(QStringLiteral("SELECT COUNT(*) FROM addr WHERE ") + where, params).toInt();
    }
    // The parent is part of the key because a name alone is ambiguous: 東區 occurs under four
    // counties.
    static QString serialOf(const QString& name, const QString& father)
    {
        return store::connection()
            .scalar(QStringLiteral("SELECT serno FROM addr WHERE name = ? AND fatherno = ?"), {name, father})
            .toString();
    }
    // Each row must list its values in the order of `fields`. A failed write is reported with
    // EXPECT, since a fatal assertion cannot be used in a function that returns a value; the path
    // is returned even then.
    QString writeDbf(const QString& file, const QList<dbf::Field>& fields, const QList<QVariantList>& rows)
    {
        dbf::TableData t;
        t.fields = fields;
        for (const QVariantList& r : rows)
            t.records.push_back({r, false});
        const QString path = site.path(file);
        QString error;
        EXPECT_TRUE(dbf::writeTable(path, t, &error)) << error.toStdString();
        return path;
    }
    // The file name is fixed, so a second call within one test would write to the same path.
    QString streetFile(const QList<QVariantList>& rows)
    {
        return writeDbf(QStringLiteral("rall1.dbf"),
                        {{"zipcode", 'C', 5}, {"city", 'C', 12}, {"area", 'C', 12}, {"road", 'C', 40},
                         {"scoop", 'C', 60}, {"zip3a", 'C', 3}},
                        rows);
    }
};

TEST_F(AddressTreeTest, ANewSiteShipsTheCountiesAndDistrictsInTheirSerialBlocks)
{
    // A blank fatherno marks the top level, the counties.
    EXPECT_EQ(count(QStringLiteral("fatherno = ''")), 22);
    EXPECT_EQ(count(QStringLiteral("fatherno <> ''")), 371);
    // The range holds exactly 22 numbers for 22 counties, and the next one 371 for 371 districts.
    // Comparing the serials as text works because they all have six digits.
    EXPECT_EQ(count(QStringLiteral("fatherno = '' AND serno BETWEEN '100001' AND '100022'")), 22);
    EXPECT_EQ(count(QStringLiteral("fatherno <> '' AND serno BETWEEN '200001' AND '200371' AND type = '0'")), 371);
    // Every district hangs under a county; a repeated district name stays one row per county.
    EXPECT_EQ(count(QStringLiteral("fatherno <> '' AND fatherno NOT IN (SELECT serno FROM addr WHERE fatherno = '')")), 0);
    EXPECT_EQ(count(QStringLiteral("name = '東區'")), 4);
    const QString taipei = serialOf(QStringLiteral("臺北市"), QStringLiteral(""));
    EXPECT_EQ(taipei, QStringLiteral("100001"));
    const std::vector<AddrRow> districts = levelRows(taipei);
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_EQ(districts.size(), 12u);
    // AddrRow's values stand in the order serial, parent, name, area code, type, note.
    EXPECT_EQ(districts.front(), (AddrRow{"200001", "100001", "中正區", "100", "0", ""}));
}

TEST_F(AddressTreeTest, ANewSerialIsTheHighestOfItsBlockOverTheWholeTreePlusOne)
{
    QString serial, error;
    // The parent decides the block: no parent gives 1xxxxx, a county 2xxxxx, a district 3xxxxx.
    // 100001 has only twelve districts, but the highest serial in the whole block is 200371, so
    // the next is 200372.
    ASSERT_TRUE(nextSerial(childBlock(QStringLiteral("100001")), serial, error));
    EXPECT_EQ(serial, QStringLiteral("200372"));   // past the districts of every county
    ASSERT_TRUE(nextSerial(childBlock(QStringLiteral("200001")), serial, error));
    // An empty block starts at 1, as no street has been shipped.
    EXPECT_EQ(serial, QStringLiteral("300001"));
    // A full block is refused.
    ASSERT_TRUE(store::connection().exec(QStringLiteral("INSERT INTO addr (serno, fatherno, name) VALUES ('199999', '', '滿')")));
    // 199999 is the last serial of the county block; one more would be 200000, which belongs to
    // the districts' range.
    EXPECT_FALSE(nextSerial(childBlock(QString()), serial, error));
    EXPECT_TRUE(error.startsWith(QLatin1Char('W'))) << error.toStdString();
    // The save meets the same full block and must fail without leaving the new county behind.
    EXPECT_FALSE(saveLevel(QString(), {{"", "", "新縣", "999", "", ""}}, error));
    EXPECT_EQ(count(QStringLiteral("name = '新縣'")), 0);
}

TEST_F(AddressTreeTest, TheLevelSaveReplacesKnownRowsAndAddsNewOnesUnderTheLevel)
{
    const QString taipei = QStringLiteral("100001");
    QString error;
    // A row with a serial updates the stored one, and a row with a blank serial is added. The "x"
    // and "9" passed for the known row are deliberate wrong values for parent and type, which the
    // save must ignore.
    ASSERT_TRUE(saveLevel(taipei, {{"200001", "x", "中正區A", "101", "9", "備註"}, {"", "", "新區", "199", "", "新"},
                                   {"", "", "再區", "198", "", ""}},
                          error))
        << error.toStdString();
    const std::vector<AddrRow> rows = levelRows(taipei);
    // Twelve districts plus two new ones: the eleven that were not passed stay, so a save never
    // needs the full level.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows.front(), (AddrRow{"200001", "100001", "中正區A", "101", "0", "備註"}));   // parent and type kept
    // The type was passed blank and comes back as "0", the type of the rows already at this level.
    // The two new rows take 200372 and 200373 in the order given.
    EXPECT_EQ(rows[12], (AddrRow{"200372", "100001", "新區", "199", "0", "新"}));
    EXPECT_EQ(rows[13].serno, QStringLiteral("200373"));
    // At a level without rows the new row's type stays blank.
    ASSERT_TRUE(saveLevel(QStringLiteral("200002"), {{"", "", "重慶北路", "10341", "", ""}}, error)) << error.toStdString();
    EXPECT_EQ(levelRows(QStringLiteral("200002")).front(), (AddrRow{"300001", "200002", "重慶北路", "10341", "", ""}));
}

TEST_F(AddressTreeTest, TheConversionKeepsDistrictsOfOneNameInDifferentCountiesApart)
{
    // The rows of the two cities alternate, and 東區 appears in both, so districts matched by name
    // alone, or by runs of equal rows, would be mixed up.
    const QString street = streetFile({
        {"30041", "新竹市", "東區", "光復路一段", "全", "300"},
        {"60041", "嘉義市", "東區", "民族路", "單全", "600"},
        {"30042", "新竹市", "東區", "東大路一段", "全", "300"},
        {"60042", "嘉義市", "西區", "中山路", "全", "600"},
    });
    const QString target = site.path(QStringLiteral("oaddr.dbf"));
    QString error;
    ASSERT_TRUE(convertStreetFile(street, target, error)) << error.toStdString();
    // The result is checked through the import, so the converted file must also have the form that
    // importAddressFile accepts.
    ASSERT_TRUE(importAddressFile(target, error)) << error.toStdString();

    const std::vector<AddrRow> counties = levelRows(QString());
    ASSERT_EQ(counties.size(), 2u);
    // Counties are numbered in order of first appearance and take the three-digit code from zip3a;
    // streets below take the five-digit zipcode.
    EXPECT_EQ(counties[0], (AddrRow{"100001", "", "新竹市", "300", "0", ""}));
    EXPECT_EQ(counties[1], (AddrRow{"100002", "", "嘉義市", "600", "0", ""}));
    const QString hsinchuEast = serialOf(QStringLiteral("東區"), QStringLiteral("100001"));
    const QString chiayiEast = serialOf(QStringLiteral("東區"), QStringLiteral("100002"));
    // Both must be found first, or two different failures could still pass as unequal serials.
    ASSERT_FALSE(hsinchuEast.isEmpty());
    ASSERT_FALSE(chiayiEast.isEmpty());
    EXPECT_NE(hsinchuEast, chiayiEast);
    auto names = [](const std::vector<AddrRow>& rows) {
        QStringList out;
        for (const AddrRow& r : rows)
            out << r.name + QLatin1Char('/') + r.areano + QLatin1Char('/') + r.type;
        return out;
    };
    // Rows 1 and 3 of the street file meet under one district in file order, with type 1 for
    // streets.
    EXPECT_EQ(names(levelRows(hsinchuEast)), (QStringList{"光復路一段/30041/1", "東大路一段/30042/1"}));
    EXPECT_EQ(names(levelRows(chiayiEast)), (QStringList{"民族路/60041/1"}));
    // Two counties, three districts and four streets: nine rows in all, so none of the shipped 393
    // is left.
    EXPECT_EQ(count(), 2 + 3 + 4);

    // Converting the same street file again gives the same address file.
    QFile first(target);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    // Read before the second conversion, which writes to the same path; the comparison then covers
    // every byte.
    const QByteArray before = first.readAll();
    first.close();
    ASSERT_TRUE(convertStreetFile(street, target, error));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), before);
}

TEST_F(AddressTreeTest, AFailingImportLeavesTheOldTreeWhole)
{
    // The file itself is acceptable, including a numeric field the tree does not use, so the first
    // import can fail only through the trigger below.
    const QString file = writeDbf(QStringLiteral("oaddr.dbf"),
                                  {{"serno", 'C', 6}, {"fatherno", 'C', 6}, {"name", 'C', 20}, {"areano", 'C', 5},
                                   {"type", 'C', 4}, {"scoop", 'C', 100}, {"extra", 'N', 5}},
                                  {{"100001", "", "甲縣", "100", "0", "", 1.0}, {"200001", "100001", "壞區", "101", "0", "", 2.0}});
    // The store refuses the second row half-way through the import.
    ASSERT_TRUE(store::connection().exec(QStringLiteral(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.addr WHEN NEW.name = '壞區' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    QString error;
    // By the time 壞區 is refused, 甲縣 has already gone in. Both that insert and the removal of the
    // old rows must be undone, giving 393 rows again and no 甲縣.
    EXPECT_FALSE(importAddressFile(file, error));
    EXPECT_EQ(count(), 22 + 371);
    EXPECT_EQ(count(QStringLiteral("name = '甲縣'")), 0);
    // The same file is imported once more without the trigger, which shows that the refusal did
    // not come from its form.
    ASSERT_TRUE(store::connection().exec(QStringLiteral("DROP TRIGGER refuse")));
    // With the extra numeric field the file imports and replaces the tree.
    ASSERT_TRUE(importAddressFile(file, error)) << error.toStdString();
    EXPECT_EQ(count(), 2);
}

TEST_F(AddressTreeTest, AnImportFileOfTheWrongFormIsRefusedAndChangesNothing)
{
    // All six fields are there, but `type` is numeric instead of character, so checking the names
    // alone would let it through.
    const QString numericType = writeDbf(QStringLiteral("bad.dbf"),
                                         {{"serno", 'C', 6}, {"fatherno", 'C', 6}, {"name", 'C', 16}, {"areano", 'C', 5},
                                          {"type", 'N', 4}, {"scoop", 'C', 100}},
                                         {{"100001", "", "甲縣", "100", 0.0, ""}});
    // Lacks fatherno, areano, type and scoop.
    const QString missingField = writeDbf(QStringLiteral("bad2.dbf"), {{"serno", 'C', 6}, {"name", 'C', 16}},
                                          {{"100001", "甲縣"}});
    struct Case {
        QString path, message;
    };
    for (const Case& c : {Case{numericType, "W所選擇的匯入檔格式不正確，請確認"},
                          Case{missingField, "W所選擇的匯入檔格式不正確，請確認"},
                          Case{site.path(QStringLiteral("none.dbf")), "W找不到檔案"}}) {
        QString error;
        EXPECT_FALSE(importAddressFile(c.path, error));
        // Only the beginning is compared, so the message may go on with details.
        EXPECT_TRUE(error.startsWith(c.message)) << error.toStdString();
        // Checked after each case, so a refusal that had already emptied the tree would show at
        // once.
        EXPECT_EQ(count(), 22 + 371);
    }
}

}  // namespace
}  // namespace tav::master
