// The texts made from a row: the address pick's composed answer and a customer's terms.

#include "lookup/pick_texts.h"

#include <gtest/gtest.h>

using namespace tav;

TEST(PickTexts, TheAddressAnswerKeepsEachPartAtItsWidth)
{
    struct Case {
        QString name, serno, areano, answer;
    } cases[] = {
        {QStringLiteral("臺北市"), QStringLiteral("000001"), QStringLiteral("100"), QStringLiteral("臺北市          000001100  ")},
        {QString(), QString(), QString(), QString(27, QLatin1Char(' '))},
        {QStringLiteral("中正區重慶南路一段一二三"), QStringLiteral("12"), QStringLiteral("10048"),
         QStringLiteral("中正區重慶南路一12    10048")},   // a name over 16 positions is cut at a character
    };
    for (const Case& k : cases) {
        const QString a = lookup::cityAnswer(k.name, k.serno, k.areano);
        EXPECT_EQ(a, k.answer);
        EXPECT_EQ(a.right(11), k.answer.right(11));
    }
}

TEST(PickTexts, TermsOfPayment)
{
    struct Case {
        int paytype;
        double payday;
        QString text;
    } cases[] = {
        {1, 30, QStringLiteral("貨到30期票")},
        {2, 30, QStringLiteral("月結30期票")},
        {0, 0, QStringLiteral("月結0期票")},
        {1, 120, QStringLiteral("貨到120期票")},
    };
    for (const Case& k : cases)
        EXPECT_EQ(lookup::paymentText(k.paytype, k.payday), k.text);
}
