/*
 * Checks the conversions between Big5 and GBK bytes, the mapping between traditional and
 * simplified characters, and core::setdb_code, which applies such a conversion to the text of a
 * whole table. The conversion tests work on strings alone. The table tests build a small company
 * table in a temporary folder and read the names back by titleno after each call.
 */
#include "core/codepage.h"

#include "platform/store/builder.h"
#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/locks.h"
#include "platform/text/big5.h"
#include "schema/catalogue.h"
#include "support/boxes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tav;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TEST(Codepage, Big5ToGbkAndBack)
{
    const QByteArray big5 = text::toCp950(S("台北市中山區ABC123"));
    const QByteArray gbk = core::big2gb(big5, false);
    // With false only the byte encoding changes: the characters stay traditional, so the result
    // equals the same text put straight into GBK.
    EXPECT_EQ(gbk, core::toGbk(S("台北市中山區ABC123")));
    EXPECT_NE(gbk, big5);
    EXPECT_EQ(core::gb2big(gbk), big5);
}

TEST(Codepage, SimplifiedAndTraditionalMapping)
{
    EXPECT_EQ(core::toSimplified(S("統一發票營業稅")), S("统一发票营业税"));
    EXPECT_EQ(core::toTraditional(S("统一营业税")), S("統一營業稅"));
    const QByteArray big5 = text::toCp950(S("統一營業"));
    // With true the characters are made simplified as well as re-encoded.
    EXPECT_EQ(core::big2gb(big5, true), core::toGbk(S("统一营业")));
    // The way back takes no flag: simplified characters in the GBK bytes come out as traditional
    // ones in Big5.
    EXPECT_EQ(core::gb2big(core::toGbk(S("统一营业"))), big5);
    EXPECT_EQ(core::toSimplified(QString()), QString());
}

TEST(Codepage, CharactersTheTargetLacksBecomeQuestionMarks)
{
    // "‧" (U+2027) is in Big5 but not in GBK.
    const QByteArray gbk = core::big2gb(text::toCp950(S("‧A")), false);
    // The lost character leaves one question mark, not one for each of its two bytes, and the text
    // after it is kept.
    EXPECT_EQ(core::fromGbk(gbk), S("?A"));
}

namespace {

class SetdbCode : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void SetUp() override
    {
        store::setCatalogue([](const QString& n) { return schema::findTable(n); },
                            [](const QString& n) { return schema::findView(n); });
        QString error;
        ASSERT_TRUE(store::buildDatabase(dir.filePath(S("ga.db")), {schema::findTable(S("company"))}, {}, {}, &error));
        store::ConnectOptions o;
        o.dataDir = dir.path();
        ASSERT_TRUE(store::connection().open(o));
        ASSERT_TRUE(store::connection().exec(
            S("INSERT INTO ga.company (titleno, titlename, addresss) VALUES ('A01', '營業稅申報', '臺北市')")));
        // A row of plain ASCII, which the conversion must leave as it is.
        ASSERT_TRUE(store::connection().exec(S("INSERT INTO ga.company (titleno, titlename) VALUES ('A02', 'ABC')")));
    }
    void TearDown() override { store::connection().close(); }
    QString name(const char* no)
    {
        return store::connection()
            .scalar(S("SELECT titlename FROM ga.company WHERE titleno = ?"), {S(no)})
            .toString();
    }
};

}  // namespace

TEST_F(SetdbCode, WholeTableToSimplifiedAndBack)
{
    // The direction is given in lower case here and in capitals below; both are accepted.
    ASSERT_TRUE(core::setdb_code(S("company"), S("gb")));
    EXPECT_EQ(name("A01"), S("营业税申报"));
    EXPECT_EQ(name("A02"), S("ABC"));
    ASSERT_TRUE(core::setdb_code(S("company"), S("BIG")));
    EXPECT_EQ(name("A01"), S("營業稅申報"));
    // The names are already traditional at this point, and this mode leaves them so.
    ASSERT_TRUE(core::setdb_code(S("company"), S("GB2")));
    EXPECT_EQ(name("A01"), S("營業稅申報"));
}

TEST_F(SetdbCode, TableInUseIsLeftAlone)
{
    // Even a shared open by another holder is enough to make the conversion refuse. The handle has
    // to live until the end of the test, or the table would be free again.
    const store::LockHandle other = store::locks().openTable(dir.path(), S("company"), store::LockUse::Shared);
    ASSERT_TRUE(other.isOpen());
    test::Boxes boxes;
    boxes.expect(S("檔案使用中"));
    EXPECT_FALSE(core::setdb_code(S("company"), S("GB")));
    EXPECT_EQ(name("A01"), S("營業稅申報"));
}
