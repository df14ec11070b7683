/*
 * Checks the catalogue that describes every parameter as a stretch of one of ten 500-character
 * strings, and the functions that read and write those stretches. The first tests go over the
 * catalogue itself: naming, order, bounds, overlaps and lookup by name or position. The later ones
 * compare it with the shipped settings and then read, write and restore real strings in a
 * temporary site. Positions count from 1 throughout, and the strings live in the globals, so a
 * change made by one function is seen by the others.
 */
#include "core/global_catalogue.h"
#include "core/globals.h"
#include "core/param_catalogue.h"
#include "core/settings_file.h"
#include "core/site.h"
#include "support/temp_site.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace tav;
using core::globals;
using core::Param;
using core::ParamInfo;
namespace param = core::param;

namespace {

// The suffixes of the ten strings, in the order the catalogue must follow: the first string has
// none and the tenth is "0", so "0" sorts after "9". There is no string "1".
const QStringList kStrings = {"", "2", "3", "4", "5", "6", "7", "8", "9", "0"};

QString str(const Param& p) { return QString::fromLatin1(p.string); }
std::string label(const Param& p) { return p.name; }

// Each stretch runs from position up to, but not including, position + length. A 20-character
// stretch at 237 ends at 256, so it overlaps one at 251 but not one at 257.
bool overlap(const Param& a, const Param& b)
{
    return str(a) == str(b) && a.position < b.position + b.length && b.position < a.position + a.length;
}

// Puts `text` at the stretch of `p` directly, past the writer under test.
void place(const Param& p, const QString& text)
{
    // Position 40 is index 39 in the QString. As many characters are replaced as are put in, so
    // the string keeps its length as long as it already reaches past the stretch.
    const QString name = core::markStringName(p);
    QString s = globals().text(name);
    s.replace(p.position - 1, text.size(), text);
    globals().setText(name, s);
}

}  // namespace

TEST(ParamCatalogue, EveryEntryIsWellFormed)
{
    const auto& catalogue = core::paramCatalogue();
    ASSERT_GT(catalogue.size(), 100u);
    // The accepted places of editing: "console", "P4" or "P5" alone, P1 to P3 with a two-digit
    // number in square brackets, or P1 and P2 with a word in round brackets.
    const QRegularExpression edited(R"(^(console|P4|P5|P[1-3] \[\d\d\]|P[12] \(\S+\))$)");
    QSet<QString> names;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const ParamInfo& info = catalogue[i];
        const Param& p = *info.param;
        SCOPED_TRACE(label(p));
        EXPECT_TRUE(kStrings.contains(str(p)));
        // mark<position>_<word> in the first string, mark<string>_<position>_<word> in the others.
        const QString prefix = QStringLiteral("mark") + (str(p).isEmpty() ? QString() : str(p) + "_") +
                               QString::number(p.position) + "_";
        const QString name = QString::fromLatin1(p.name);
        EXPECT_TRUE(name.startsWith(prefix));
        // What follows the prefix is a single lower-case word without underscores. In
        // "mark2_186_outincomplete" the prefix is "mark2_186_" and the word "outincomplete".
        EXPECT_TRUE(QRegularExpression("^[a-z][a-z0-9]*$").match(name.mid(prefix.size())).hasMatch());
        EXPECT_GE(p.position, 1);
        EXPECT_GE(p.length, 1);
        // The last character is position + length - 1: three characters at 498 just fit, while at
        // 499 they would need position 501.
        EXPECT_LE(p.position + p.length - 1, 500);
        // A default has to fill its stretch exactly; a shorter or longer one would not fit between
        // its neighbours.
        EXPECT_EQ(core::markDefault(p).size(), p.length);
        EXPECT_TRUE(edited.match(QString::fromUtf8(p.editedIn)).hasMatch()) << p.editedIn;
        // The service console reaches single positions 1 to 400 only.
        if (QString::fromUtf8(p.editedIn) == "console") {
            EXPECT_LE(p.position + p.length - 1, 400);
        }
        EXPECT_FALSE(info.meaning.isEmpty());
        EXPECT_FALSE(info.values.isEmpty());
        EXPECT_FALSE(names.contains(name));
        names.insert(name);
        // Compares addresses, so the lookup must return this very entry and not an equal copy.
        EXPECT_EQ(core::findParam(name), &info);
        // Entries ascend by string and then by position. The comparison is strict, so two entries
        // of one string cannot start at the same position.
        if (i > 0) {
            const Param& prev = *catalogue[i - 1].param;
            const int a = kStrings.indexOf(str(prev)), b = kStrings.indexOf(str(p));
            EXPECT_TRUE(a < b || (a == b && prev.position < p.position)) << "after " << prev.name;
        }
    }
    // Only a full name is found; the part before the word is not enough.
    EXPECT_EQ(core::findParam("mark40"), nullptr);
    EXPECT_EQ(core::findParam(""), nullptr);
}

TEST(ParamCatalogue, StretchesOverlapOnlyWhereTheyShare)
{
    const auto& catalogue = core::paramCatalogue();
    int shared = 0;
    for (const ParamInfo& a : catalogue) {
        if (a.shares) {
            ++shared;
            SCOPED_TRACE(label(*a.param));
            const Param& p = *a.param;
            // An entry that shares characters names its host, and must lie wholly inside it and in
            // the same string.
            const Param& host = *a.shares;
            ASSERT_NE(core::findParam(QString::fromLatin1(host.name)), nullptr);
            EXPECT_TRUE(str(p) == str(host) && p.position >= host.position &&
                        p.position + p.length <= host.position + host.length);
            // The defaults of both agree on the characters they share.
            EXPECT_EQ(core::markDefault(p), core::markDefault(host).mid(p.position - host.position, p.length));
        }
        for (const ParamInfo& b : catalogue) {
            if (&a == &b || !overlap(*a.param, *b.param))
                continue;
            // An overlap is allowed only if one of the two names the other as its host, so an
            // accidental one between unrelated entries fails here.
            EXPECT_TRUE(a.shares == b.param || b.shares == a.param) << a.param->name << " overlaps " << b.param->name;
        }
    }
    // Has to be raised along with the catalogue when another sharing entry is added.
    EXPECT_EQ(shared, 7);   // 250, 251, 252 in 237; 271 in 257; 274 in 272; 328 in 325; 366 in 363
}

TEST(ParamCatalogue, DescriptorsAndLookups)
{
    EXPECT_STREQ(param::mark40_login.name, "mark40_login");
    EXPECT_EQ(core::markStringName(param::mark40_login), "_xsysmark");
    EXPECT_EQ(core::markStringName(param::mark2_186_outincomplete), "_xsysmark2");
    EXPECT_EQ(core::markStringName(param::mark9_300_promo2), "_xsysmark9");
    // The exchange import's own names are the same stretches.
    EXPECT_EQ(&param::mark251_imppricedec, &param::mark251_xpridec);
    EXPECT_EQ(&param::mark252_impamtdec, &param::mark252_xamtdec);
    EXPECT_EQ(&param::mark271_pricerule, &param::mark271_xpricesource);

    // A position is found anywhere within a stretch, not just at its start: 17 lies in the one
    // that begins at 16, and 256 is the last character of the 20 from 237. Blanks around the
    // string's suffix are ignored. A free position, or one past 500, gives an empty list.
    struct Case {
        QString string;
        int position;
        QStringList names;
    } cases[] = {
        {"", 40, {"mark40_login"}},
        {"", 251, {"mark237_totalname", "mark251_xpridec"}},
        {"", 256, {"mark237_totalname"}},
        {"", 204, {}},
        {" 2 ", 17, {"mark2_16_erpgldir2"}},
        {"0", 400, {}},
        {"", 501, {}},
    };
    for (const auto& c : cases) {
        QStringList found;
        for (const ParamInfo* info : core::paramsAt(c.string, c.position))
            found << QString::fromLatin1(info->param->name);
        EXPECT_EQ(found, c.names) << c.string.toStdString() << " " << c.position;
    }
}

TEST(ParamCatalogue, ShippedSettingsHoldTheDefaults)
{
    QFile f(core::resourcesDir() + "/sysinit.ovl");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Under "vars" each variable is an object with its type in "t" and its value in "v".
    const QJsonObject vars = QJsonDocument::fromJson(f.readAll()).object().value("vars").toObject();
    for (const QString& s : kStrings) {
        const QString name = "_xsysmark" + s;
        const QString expected = core::defaultMarkString(s);
        ASSERT_EQ(expected.size(), 500);
        EXPECT_EQ(vars.value(name).toObject().value("t").toString(), "C") << name.toStdString();
        // A changed default must also be made in the shipped file. On failure the full expected
        // string is printed, ready to be compared.
        EXPECT_EQ(vars.value(name).toObject().value("v").toString().toStdString(), expected.toStdString())
            << name.toStdString() << " should be\n\"" << expected.toStdString() << "\"";
    }

    // A new site starts with every parameter at its default.
    test::TempSite site;
    for (const ParamInfo& info : core::paramCatalogue())
        EXPECT_EQ(core::mark(*info.param).toStdString(), core::markDefault(*info.param).toStdString()) << info.param->name;
    for (const QString& s : core::parameterStringNames())
        EXPECT_EQ(globals().text(s).size(), 500);
}

TEST(ParamCatalogue, ShippedChoicesOfTheFirstString)
{
    test::TempSite site;
    EXPECT_TRUE(core::markIs(param::mark31_datefmt, "0"));     // Republic of China dates
    EXPECT_TRUE(core::markIs(param::mark40_login, "0"));       // no users yet: no login
    EXPECT_TRUE(core::markIs(param::mark104_auditlog, "1"));   // audit log on
    EXPECT_TRUE(core::markIs(param::mark105_autoreindex, "0"));
    EXPECT_EQ(core::markNumber(param::mark203_amtdec), 0);
    EXPECT_EQ(core::markNumber(param::mark55_listrows), 0);
    EXPECT_EQ(core::mark(param::mark310_importdir).trimmed(), "");
    // The second to tenth strings hold their built-in "0".
    EXPECT_TRUE(core::markIs(param::mark2_186_outincomplete, "0"));
    // This stretch is made of fifteen "0" characters by default, whereas the import folder above
    // is blank.
    EXPECT_EQ(core::mark(param::mark2_1_erpstockdir2), QString(15, '0'));
}

TEST(ParamCatalogue, ReadingStretches)
{
    test::TempSite site;
    // The number is read from the leading digits after any blanks, and reading stops at the first
    // other character: "12a" gives 12, "a12" gives 0 and "00010" gives 10. Each stored text is as
    // long as its stretch, since place() does not pad.
    struct Case {
        const Param* p;
        QString stored;
        int number;
    } cases[] = {
        {&param::mark31_datefmt, " ", 0},            // a blank reads as a blank, and as 0
        {&param::mark31_datefmt, "3", 3},
        {&param::mark55_listrows, "   ", 0},
        {&param::mark55_listrows, "060", 60},
        {&param::mark55_listrows, " 45", 45},
        {&param::mark55_listrows, "12a", 12},
        {&param::mark55_listrows, "a12", 0},
        {&param::mark2_182_maxlines, "15", 15},
        {&param::mark7_258_servicepct, "00010", 10},
        {&param::mark237_totalname, QString(20, ' '), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(label(*c.p) + " \"" + c.stored.toStdString() + "\"");
        place(*c.p, c.stored);
        EXPECT_EQ(core::mark(*c.p), c.stored);
        EXPECT_EQ(core::markNumber(*c.p), c.number);
        EXPECT_TRUE(core::markIs(*c.p, c.stored.toUtf8().constData()));
    }
    // A blank is neither "0" nor "1" to markIs, although markNumber reads it as 0. The two are not
    // interchangeable for a parameter that may be blank.
    place(param::mark40_login, " ");
    EXPECT_FALSE(core::markIs(param::mark40_login, "0"));
    EXPECT_FALSE(core::markIs(param::mark40_login, "1"));
    // Two parameters sharing characters read the same position.
    place(param::mark237_totalname, "ABCDEFGHIJKLM234ZZZZ");
    // The text starts at 237, so its thirteen letters fill 237 to 249 and the digits 2, 3 and 4
    // land on 250, 251 and 252.
    EXPECT_EQ(core::markNumber(param::mark251_xpridec), 3);
    EXPECT_EQ(core::markNumber(param::mark252_xamtdec), 4);
}

TEST(ParamCatalogue, WritingStretches)
{
    test::TempSite site;
    // Short values are filled up with blanks on the right and long ones are cut. Length counts
    // characters, not bytes: the four Chinese characters get four blanks in a stretch of eight.
    struct Case {
        const Param* p;
        QString value;
        QString stored;
    } cases[] = {
        {&param::mark40_login, "1", "1"},
        {&param::mark40_login, "", " "},
        {&param::mark40_login, "12", "1"},
        {&param::mark310_importdir, "/srv/in", "/srv/in        "},
        {&param::mark310_importdir, "/a/very/long/import/folder", "/a/very/long/im"},
        {&param::mark205_zeroname, "外銷貨物", "外銷貨物    "},
        {&param::mark2_80_a4lines, "20", "20"},
        {&param::mark9_300_promo2, "1", "1"},
        {&param::mark5_394_taxbyline, "!", "!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(label(*c.p) + " \"" + c.value.toStdString() + "\"");
        const QString name = core::markStringName(*c.p);
        // Taken before the write so that the text on both sides of the stretch can be compared
        // afterwards.
        const QString before = globals().text(name);
        ASSERT_TRUE(core::setMark(*c.p, c.value));
        const QString after = globals().text(name);
        EXPECT_EQ(after.size(), 500);
        EXPECT_EQ(core::mark(*c.p), c.stored);
        // Nothing outside the stretch moves.
        EXPECT_EQ(after.left(c.p->position - 1), before.left(c.p->position - 1));
        EXPECT_EQ(after.mid(c.p->position - 1 + c.p->length), before.mid(c.p->position - 1 + c.p->length));
    }

    // A string that is too short or too long is made 500 long.
    globals().setText("_xsysmark3", "");
    ASSERT_TRUE(core::setMark(param::mark3_133_pricesource, "2"));
    // The gap is filled with blanks, not with defaults: 132 before position 133, the value itself,
    // and 367 after it make 500.
    EXPECT_EQ(globals().text("_xsysmark3"), QString(132, ' ') + "2" + QString(367, ' '));
    globals().setText("_xsysmark4", QString(600, '0'));
    ASSERT_TRUE(core::setMark(param::mark4_80_poledisplay, "1"));
    EXPECT_EQ(globals().text("_xsysmark4").size(), 500);
    EXPECT_EQ(core::mark(param::mark4_80_poledisplay), "1");

    // A stretch outside the ten strings is refused and changes nothing.
    constexpr Param outside{"", 499, 3, "mark499_outside", "000", "console"};
    // No string has the suffix "1", so this descriptor points nowhere although its position is in
    // range. The one above fails for the other reason, reaching position 501.
    constexpr Param noString{"1", 40, 1, "mark1_40_nostring", "0", "console"};
    const QString first = globals().text("_xsysmark");
    EXPECT_FALSE(core::setMark(outside, "123"));
    EXPECT_FALSE(core::setMark(noString, "1"));
    EXPECT_EQ(globals().text("_xsysmark"), first);
    // The refused write must not have created the variable either.
    EXPECT_FALSE(globals().exists("_xsysmark1"));
}

TEST(ParamCatalogue, ASettingsFileWithoutTheSecondString)
{
    test::TempSite site;
    QFile f(core::settingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    QJsonObject vars = root.value("vars").toObject();
    vars.remove("_xsysmark2");
    root["vars"] = vars;
    // The new text may be shorter than the old, so the file is emptied first; leftover characters
    // at the end would spoil the JSON.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(root).toJson());
    f.close();

    ASSERT_TRUE(core::restoreGlobals(globals()));
    // A string missing from the file comes back with its built-in default, not empty, so every
    // stretch in it can be read as usual.
    EXPECT_EQ(globals().text("_xsysmark2"), core::defaultMarkString("2"));
    for (const ParamInfo& info : core::paramCatalogue()) {
        if (str(*info.param) == "2") {
            EXPECT_EQ(core::mark(*info.param).toStdString(), core::markDefault(*info.param).toStdString())
                << info.param->name;
        }
    }
    EXPECT_TRUE(core::markIs(param::mark2_186_outincomplete, "0"));
    EXPECT_EQ(core::markNumber(param::mark2_182_maxlines), 0);
}
