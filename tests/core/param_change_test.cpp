/*
 * Checks that chksysMark remembers the parameter strings on "INIT" and on "COMP" lists the
 * positions changed since then, string by string. The remembered copies are globals named
 * _ysysmark, beside the live _xsysmark ones, so INIT has to run before the changes to be reported.
 */
#include "core/param_change.h"

#include "core/globals.h"
#include "set_mark.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TEST(ChksysMark, NothingChangedRightAfterInit)
{
    test::TempSite site;
    EXPECT_EQ(core::chksysMark(S("INIT")), S("INIT"));
    EXPECT_EQ(core::chksysMark(S("COMP")), QString());
    EXPECT_EQ(core::chksysMark(S("other")), S("INIT"));

    test::setMark(107, S("!"));
    // Remembers the strings again, so that the change to 107 itself is not reported.
    core::chksysMark(S("INIT"));
    test::Boxes boxes;
    boxes.expect(S("參數無異動"));
    EXPECT_EQ(core::chksysMark(S("COMP")), S("參數無異動"));
}

TEST(ChksysMark, ListsEveryChangedPositionByString)
{
    test::TempSite site;
    test::setMark(40, S("0"));
    core::chksysMark(S("INIT"));
    test::setMark(40, S("1"));
    EXPECT_EQ(core::chksysMark(S("COMP")), S("<參 >  40:0/1,"));

    test::setMark(123, S("X"), S("_xsysmark2"));
    auto& g = core::globals();
    g.setText(S("_xsysmark0"), g.text(S("_xsysmark0")) + S("AB"));
    const QString report = core::chksysMark(S("COMP"));
    const int n = g.text(S("_xsysmark0")).size();
    const QString old2 = g.text(S("_ysysmark2")).mid(122, 1);
    // Two added characters turn length 500 into 502 and are listed at 501 and 502, with ^ for the
    // missing old character.
    EXPECT_EQ(report, S("<參 >  40:0/1,") + S("<參2> 123:%1/X,").arg(old2)
                          + S("<參0>原長:%1新長:%2,%3:^/A,%4:^/B,").arg(n - 2).arg(n).arg(n - 1, 4).arg(n, 4));

    // Parameter 107 "!" shows the report too.
    test::setMark(107, S("!"));
    test::Boxes boxes;
    boxes.expect(S("40:0/1,"));
    core::chksysMark(S("COMP"));
}
