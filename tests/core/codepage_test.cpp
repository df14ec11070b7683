#include "core/codepage.h"

#include "platform/text/big5.h"

#include <gtest/gtest.h>

using namespace tav;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TEST(Codepage, Big5ToGbkAndBack)
{
    const QByteArray big5 = text::toCp950(S("台北市中山區ABC123"));
    const QByteArray gbk = core::big2gb(big5, false);
    EXPECT_EQ(gbk, core::toGbk(S("台北市中山區ABC123")));
    EXPECT_NE(gbk, big5);
    EXPECT_EQ(core::gb2big(gbk), big5);
}

TEST(Codepage, SimplifiedAndTraditionalMapping)
{
    EXPECT_EQ(core::toSimplified(S("統一發票營業稅")), S("统一发票营业税"));
    EXPECT_EQ(core::toTraditional(S("统一营业税")), S("統一營業稅"));
    const QByteArray big5 = text::toCp950(S("統一營業"));
    EXPECT_EQ(core::big2gb(big5, true), core::toGbk(S("统一营业")));
    EXPECT_EQ(core::gb2big(core::toGbk(S("统一营业"))), big5);
    EXPECT_EQ(core::toSimplified(QString()), QString());
}

TEST(Codepage, CharactersTheTargetLacksBecomeQuestionMarks)
{
    // "‧" (U+2027) is in Big5 but not in GBK.
    const QByteArray gbk = core::big2gb(text::toCp950(S("‧A")), false);
    EXPECT_EQ(core::fromGbk(gbk), S("?A"));
}
