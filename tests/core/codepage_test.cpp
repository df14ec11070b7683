#include "core/codepage.h"

#include "platform/dbf/code_page.h"

#include <gtest/gtest.h>

using namespace tav;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TEST(Codepage, Big5ToGbkAndBack)
{
    const QByteArray big5 = dbf::encodeText(S("台北市中山區ABC123"), dbf::kCp950);
    const QByteArray gbk = core::big2gb(big5, false);
    EXPECT_EQ(gbk, dbf::encodeText(S("台北市中山區ABC123"), dbf::kCp936));
    EXPECT_NE(gbk, big5);
    EXPECT_EQ(core::gb2big(gbk), big5);
}

TEST(Codepage, SimplifiedAndTraditionalMapping)
{
    EXPECT_EQ(core::toSimplified(S("統一發票營業稅")), S("统一发票营业税"));
    EXPECT_EQ(core::toTraditional(S("统一营业税")), S("統一營業稅"));
    const QByteArray big5 = dbf::encodeText(S("統一營業"), dbf::kCp950);
    EXPECT_EQ(core::big2gb(big5, true), dbf::encodeText(S("统一营业"), dbf::kCp936));
    EXPECT_EQ(core::gb2big(dbf::encodeText(S("统一营业"), dbf::kCp936)), big5);
    EXPECT_EQ(core::toSimplified(QString()), QString());
}

TEST(Codepage, CharactersTheTargetLacksBecomeQuestionMarks)
{
    // "‧" (U+2027) is in Big5 but not in GBK.
    const QByteArray gbk = core::big2gb(dbf::encodeText(S("‧A"), dbf::kCp950), false);
    EXPECT_EQ(dbf::decodeText(gbk, dbf::kCp936), S("?A"));
}
