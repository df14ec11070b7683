/*
 * Runs core::FixTable on files in a temporary directory: a sound table, a damaged one, a file that
 * is no table, and a missing or unchosen one. A fresh 20-record table is written before each test,
 * which then checks the return value, the boxes and, where a file exists to compare, its bytes.
 * Zero means nothing was repaired, a positive value counts the repairs, and negative values tell
 * the failures apart.
 */
#include "support/files.h"
#include "core/table_repair.h"

#include "platform/dbf/byte_order.h"
#include "platform/dbf/table_file.h"
#include "support/boxes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;

using tav::test::readFile;
using tav::test::writeFile;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Shares its name with the function under test, so test bodies must call core::FixTable; the bare
// name would find this class.
class FixTable : public ::testing::Test {
protected:
    // Must stay declared before path, whose initializer uses it: members are initialized in
    // declaration order.
    QTemporaryDir dir;
    QString path = dir.filePath(S("goods.dbf"));
    void SetUp() override
    {
        dbf::TableData t;
        t.fields = {{S("GOODNO"), 'C', 8, 0}, {S("PRICE"), 'N', 10, 2}};
        for (int i = 0; i < 20; ++i)
            t.records.append({{QString::number(i), i * 1.5}, false});
        ASSERT_TRUE(dbf::writeTable(path, t));
    }
};

}  // namespace

TEST_F(FixTable, SoundTableWithDisplay)
{
    const QByteArray before = readFile(path);
    test::Boxes boxes;
    boxes.expect(S("------開始檢查文件錯誤\n1、檢查文件類型字節"))
        .expect(S("2、檢查表記錄數目     正常"))
        .expect(S("檢查無誤,或無法修覆"));
    EXPECT_EQ(core::FixTable(path, 0, 1), 0);
    EXPECT_EQ(readFile(path), before);
}

TEST_F(FixTable, TypeByteAndTruncatedCountRepairedWithBackup)
{
    QByteArray bytes = readFile(path);
    bytes[0] = '\x31';
    // A record takes 1 + 8 + 10 = 19 bytes, so 30 bytes cover the marker, the whole last record
    // and 10 bytes of the one before, leaving 18 whole records.
    bytes.chop(30);   // the end marker and most of the last two records
    writeFile(path, bytes);
    const QByteArray damaged = readFile(path);
    test::Boxes boxes;
    boxes.expect(S("開始檢查文件錯誤")).expect(S("錯誤！！已修復！")).expect(S("共修覆    2個錯誤,修覆完成"));
    EXPECT_EQ(core::FixTable(path, 1, 1), 2);
    const QByteArray fixed = readFile(path);
    EXPECT_EQ(fixed.at(0), '\x30');
    EXPECT_EQ(dbf::Word2Dec(fixed.mid(4, 4)), 18u);
    EXPECT_EQ(readFile(dir.filePath(S("goods.FIX"))), damaged);
    dbf::TableData t;
    ASSERT_TRUE(dbf::readTable(path, t));
    EXPECT_EQ(t.records.size(), 18);
}

TEST_F(FixTable, FileThatIsNoTableIsLeftAsItWas)
{
    const QString other = dir.filePath(S("photo.jpg"));
    QByteArray bytes(4000, '\x11');
    bytes[0] = '\xff';
    writeFile(other, bytes);
    test::Boxes boxes;
    boxes.expect(S("開始檢查文件錯誤")).expect(S("檢查無誤,或無法修覆"));
    // The closing box is the same as for a sound table; only -3 instead of 0 tells the two apart.
    EXPECT_EQ(core::FixTable(other, 0, 1), -3);
    EXPECT_EQ(readFile(other), bytes);
}

TEST_F(FixTable, MissingFileOrNoChoice)
{
    {
        test::Boxes boxes;
        boxes.expect(S("表格開啟確誤!"));
        EXPECT_EQ(core::FixTable(dir.filePath(S("absent.dbf")), 0, 1), -2);
    }
    {
        // Without display nothing is shown.
        test::Boxes boxes;
        EXPECT_EQ(core::FixTable(dir.filePath(S("absent.dbf"))), -2);
    }
    {
        test::Boxes boxes;
        boxes.expect(S("表格名稱"), QString());
        EXPECT_EQ(core::FixTable(), -1);
    }
    {
        test::Boxes boxes;
        boxes.expect(S("表格名稱"), path);
        EXPECT_EQ(core::FixTable(), 0);
    }
}
