/*
 * Checks reading stretches of the parameter strings by position, looking up rights, and making
 * temporary names. All three work through the globals: the strings and the rights table are read
 * from there, and tempfile leaves its latest name there.
 */
#include "core/globals.h"
#include "core/params.h"
#include "core/tempfile.h"
#include "support/temp_site.h"

#include <gtest/gtest.h>

using namespace tav;
using core::globals;

namespace {

void setPosition(const QString& string, int position, const QString& value)
{
    QString s = globals().text(string);
    s.replace(position - 1, value.size(), value);
    globals().setText(string, s);
}

}  // namespace

TEST(Params, ReadingStretchesOfTheStrings)
{
    test::TempSite site;
    QString first;
    // Repeating the alphabet makes neighbouring characters differ, so a stretch read one position
    // off would be noticed.
    for (int i = 0; i < 500; ++i)
        first += QChar('A' + i % 26);
    globals().setText("_xsysmark", first);
    setPosition("_xsysmark", 31, " ");
    setPosition("_xsysmark2", 1, "/data/linked/st");

    EXPECT_EQ(core::getmark(31, 1), " ");
    EXPECT_EQ(core::getmark(1, 3), "ABC");
    // A stretch that runs past the end is cut: of five characters asked for at 499, only 499 and
    // 500 come back.
    EXPECT_EQ(core::getmark(499, 5), first.mid(498, 2));
    EXPECT_EQ(core::getmark(501, 1), "");
    EXPECT_EQ(core::getNmark("", 40, 1), core::getmark(40, 1));
    EXPECT_EQ(core::getNmark(" 2 ", 1, 15), core::get2mark(1, 15));
    EXPECT_EQ(core::get2mark(1, 15), "/data/linked/st");
    EXPECT_EQ(core::getNmark("0", 1, 3), "000");
}

TEST(Params, RightsLookup)
{
    test::TempSite site;
    struct Case {
        QString login;
        QString cell;   // empty: not filled by the login
        bool denied;
    } cases[] = {
        {"0", "0111111111", false},   // checking off: everything open
        {"0", "", false},
        {" ", "0111111111", false},   // a blank is not "1"
        {"1", "0111111111", true},
        {"1", "1000000000", false},
        {"1", "", true},              // login on and never filled: denied
    };
    for (const auto& c : cases) {
        setPosition("_xsysmark", 40, c.login);
        *globals().element("_xur", 6, 9) = c.cell.isEmpty() ? core::Value() : core::Value::text(c.cell);
        // True means denied. The cell counts only while position 40 is "1".
        EXPECT_EQ(core::isgetright(6, 9), c.denied) << c.login.toStdString() << " " << c.cell.toStdString();
    }
    setPosition("_xsysmark", 40, "1");
    // Without a cell filled by the test, the answer follows the login switch alone.
    EXPECT_TRUE(core::isgetright(61, 1));
    setPosition("_xsysmark", 40, "0");
    EXPECT_FALSE(core::isgetright(61, 1));
}

TEST(Tempfile, NamesAreUniqueAndLeftInXalias)
{
    test::TempSite site;
    const QString f1 = core::tempfile("F");
    const QString f2 = core::tempfile("F");
    EXPECT_NE(f1, f2);
    EXPECT_TRUE(f1.startsWith(core::tempPath()));
    // Only the latest name is kept, without its folder.
    EXPECT_EQ(globals().text("_xalias"), f2.mid(core::tempPath().size()));
    const QString c = core::tempfile("C");
    // Kind "C" gives a bare ten-character name with no path.
    EXPECT_EQ(c.size(), 10);
    EXPECT_TRUE(c.startsWith('_'));
    EXPECT_EQ(globals().text("_xalias"), c);
    QSet<QString> seen;
    for (int i = 0; i < 20000; ++i)
        seen.insert(core::tempfile("C"));
    EXPECT_EQ(seen.size(), 20000);
}
