/*
 * Drives the settings file through start, save and damage, and compares the globals that come
 * back. A typical test makes a temporary site, changes the globals or the JSON on disk, calls
 * `restoreGlobals` and then looks at the globals and the files left in the site. The globals are
 * shared by the whole process, so the site comes first to give them a known state. `writeSettings`
 * keeps the file it replaces as `.bak`, and the recovery tests depend on which version that backup
 * holds. The last tests cover preparing a site folder and finding files in it.
 */
#include "core/atomic_file.h"
#include "core/global_catalogue.h"
#include "core/globals.h"
#include "core/params.h"
#include "core/settings_file.h"
#include "core/site.h"
#include "core/tempfile.h"
#include "support/boxes.h"
#include "support/files.h"
#include "support/temp_site.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tav;
using core::globals;
using core::Value;

namespace {

using test::readFile;
using test::writeFile;

// Rewrites the site's settings file with `edit` applied to its variables.
void editSettings(const std::function<void(QJsonObject&)>& edit)
{
    // The edited object is put back into the root, so the format and version entries survive. The
    // file is written directly, not through `writeSettings`, so the backup keeps its earlier
    // content. The globals notice nothing until `restoreGlobals` is called.
    const QString path = core::settingsPath();
    QJsonObject root = QJsonDocument::fromJson(readFile(path)).object();
    QJsonObject vars = root.value("vars").toObject();
    edit(vars);
    root["vars"] = vars;
    writeFile(path, QJsonDocument(root).toJson());
}

// Gives a variable the form it has in the file: "t" for its type, here C for text, and "v" for its
// value.
QJsonObject textValue(const QString& v) { return QJsonObject{{"t", "C"}, {"v", v}}; }

// Answers bare file names, not paths; callers join them to the site's root before reading or
// removing a file.
QStringList damagedFiles(const QString& root)
{
    return QDir(root).entryList({"sysinit.ovl.damaged-*"}, QDir::Files);
}

}  // namespace

// Making the site is already the first start, so the globals are examined without another restore.
// The version the settings were last kept under and the running version agree on a new site.
TEST(Settings, ANewSiteStartsWithTheShippedSettings)
{
    test::TempSite site;
    auto& g = globals();
    EXPECT_EQ(g.text("_xoldverno"), QString::fromLatin1(core::kProgramVersion));
    EXPECT_EQ(g.text("_xverno"), QString::fromLatin1(core::kProgramVersion));
    for (const QString& s : core::parameterStringNames())
        EXPECT_EQ(g.text(s).size(), 500) << s.toStdString();
    EXPECT_EQ(g.text("_xprgver"), "DBF");
    EXPECT_EQ(g.get("_xtoday").toDate(), QDate::currentDate());
    EXPECT_TRUE(core::tempPath().startsWith(site.root()));
    EXPECT_TRUE(core::tempPath().endsWith('/'));
}

TEST(Settings, MissingSecondStringAndEmptyFirstString)
{
    test::TempSite site;
    // Three different kinds of nothing: the second string is absent, the first is empty and the
    // third holds only blanks. The second and third become 400 zeros and 100 blanks, while the
    // first is merely padded with blanks. Position 31 of the first string therefore reads as a
    // blank and not as "0".
    editSettings([](QJsonObject& vars) {
        vars.remove("_xsysmark2");
        vars["_xsysmark"] = textValue("");
        vars["_xsysmark3"] = textValue("   ");
    });
    ASSERT_TRUE(core::restoreGlobals(globals()));
    const QString zeroFilled = QString(400, '0') + QString(100, ' ');
    EXPECT_EQ(globals().text("_xsysmark2"), zeroFilled);
    EXPECT_EQ(globals().text("_xsysmark3"), zeroFilled);
    EXPECT_EQ(globals().text("_xsysmark"), QString(500, ' '));
    EXPECT_EQ(core::getmark(31, 1), " ");
}

TEST(Settings, ParameterStringsAreCutOrPaddedTo500)
{
    test::TempSite site;
    // One string is 100 characters too long and one is 498 too short. The long one loses its end,
    // the short one gains blanks on the right, so positions counted from the start keep their
    // meaning.
    editSettings([](QJsonObject& vars) {
        vars["_xsysmark"] = textValue(QString(600, '1'));
        vars["_xsysmark0"] = textValue("12");
    });
    ASSERT_TRUE(core::restoreGlobals(globals()));
    EXPECT_EQ(globals().text("_xsysmark"), QString(500, '1'));
    EXPECT_EQ(globals().text("_xsysmark0"), "12" + QString(498, ' '));
}

TEST(Settings, WindowColourOfZeroOrTextBecomesTheDefault)
{
    // A number of zero and a value of type text both end as the default colour. Each case has a
    // site of its own, so the second does not start from what the first left behind.
    for (const QJsonValue& kept : {QJsonValue(QJsonObject{{"t", "N"}, {"v", 0}}), QJsonValue(textValue("藍色"))}) {
        test::TempSite site;
        editSettings([&](QJsonObject& vars) { vars["_xformrgb"] = kept; });
        ASSERT_TRUE(core::restoreGlobals(globals()));
        EXPECT_EQ(globals().number("_xformrgb"), 14215660);
    }
    test::TempSite site;
    // A number other than zero is kept, even a small one.
    editSettings([&](QJsonObject& vars) { vars["_xformrgb"] = QJsonObject{{"t", "N"}, {"v", 255}}; });
    ASSERT_TRUE(core::restoreGlobals(globals()));
    EXPECT_EQ(globals().number("_xformrgb"), 255);
}

TEST(Settings, FolderListOfBlanksElevenAndTwelveCharacters)
{
    struct Case {
        QString kept;
        QString afterStart;
    } cases[] = {
        {"   ", "rpt,prg,udf;jpg;frm;lib"},        // blank: the 23-character default, which stays
        {"rpt,prg,udf", "data,jpg,prg,rpt,frm,upt,lib"},   // 11 characters: replaced
        {"rpt,prg,udf;", "rpt,prg,udf;"},                   // 12 characters: kept
    };
    // The two steps are checked apart. `restoreGlobals` fills in a blank list, and
    // `applyProgramFolderList` then replaces a list of 11 characters but leaves one of 12 or more.
    // The filled-in default has 23 characters, so the second step does not touch it.
    for (const auto& c : cases) {
        test::TempSite site;
        editSettings([&](QJsonObject& vars) { vars["_xsyspath"] = textValue(c.kept); });
        ASSERT_TRUE(core::restoreGlobals(globals()));
        if (c.kept.trimmed().isEmpty()) {
            EXPECT_EQ(globals().text("_xsyspath"), "rpt,prg,udf;jpg;frm;lib");
        }
        core::applyProgramFolderList(globals());
        EXPECT_EQ(globals().text("_xsyspath"), c.afterStart) << c.kept.toStdString();
    }
}

TEST(Settings, TwoStartsGetDifferentRunIdentifiers)
{
    test::TempSite site;
    // The identifier of the first start is read before the save and restore, which stand for
    // closing the program and starting it again. The new one has to differ although the old one
    // was in the globals when they were written.
    const QString first = globals().text("_xsysrunid");
    ASSERT_TRUE(core::writeSettings(globals()));
    ASSERT_TRUE(core::restoreGlobals(globals()));
    const QString second = globals().text("_xsysrunid");
    EXPECT_NE(first, second);
    EXPECT_EQ(second.size(), 10);
    EXPECT_TRUE(second.startsWith('_'));
}

TEST(Settings, WhatIsKeptSurvivesAndWhatIsNotIsRenewed)
{
    test::TempSite site;
    auto& g = globals();
    // These values part ways in the next save and restore. The user, title and connection number
    // come back, the password comes back empty, and the date becomes today's. The array element
    // returns to unset and `lcworking` is gone altogether.
    g.setText("_xnowuser", "ADMIN");
    g.setText("_xtitle", "台灣範例股份有限公司");
    g.setText("_xnowpwd", "secret-password");
    g.set("_xtoday", Value::date(QDate(2020, 1, 2)));
    g.set("_xconnectionid", Value::number(17));
    *g.element("_xur", 6, 9) = Value::text("1111111111");
    g.setText("lcworking", "dropped");
    ASSERT_TRUE(core::writeSettings(g));
    // Looks at the bytes on disk, since an empty password after the restore would not show whether
    // it had been written.
    EXPECT_FALSE(readFile(core::settingsPath()).contains("secret-password"));

    ASSERT_TRUE(core::restoreGlobals(g));
    EXPECT_EQ(g.text("_xnowuser"), "ADMIN");
    EXPECT_EQ(g.text("_xtitle"), "台灣範例股份有限公司");
    EXPECT_EQ(g.number("_xconnectionid"), 17);
    EXPECT_EQ(g.text("_xnowpwd"), "");
    EXPECT_EQ(g.get("_xtoday").toDate(), QDate::currentDate());
    EXPECT_FALSE(g.element("_xur", 6, 9)->isSet());
    EXPECT_FALSE(g.exists("lcworking"));
    // Variable names are found without regard to case.
    EXPECT_TRUE(g.exists("_XNOWUSER"));
}

TEST(Settings, EveryTypeRoundTrips)
{
    test::TempSite site;
    // Encodes and decodes in memory between two separate sets of globals, so nothing can survive
    // merely by being left in place. An empty date and an unset value are included because each
    // must come back as itself, and the array leaves some elements unset.
    core::Globals g;
    g.set("c", Value::text("中文 text"));
    g.set("n", Value::number(-1234.5678));
    g.set("d", Value::date(QDate(2024, 2, 29)));
    g.set("e", Value::date(QDate()));
    g.set("l", Value::logical(true));
    g.set("u", Value());
    Value a = Value::array(2, 3);
    *a.at(1, 2) = Value::text("x");
    *a.at(2, 3) = Value::number(5);
    g.set("a", a);
    core::Globals back;
    ASSERT_TRUE(core::decodeSettings(core::encodeSettings(g), back));
    for (const QString& n : g.names())
        EXPECT_TRUE(back.get(n) == g.get(n)) << n.toStdString();
}

TEST(Settings, ADamagedFileIsSetAsideAndTheBackupRead)
{
    test::TempSite site;
    globals().setText("_xtitle", "第一版");
    ASSERT_TRUE(core::writeSettings(globals()));   // the backup will hold this
    // The second save moves the first version into the backup. The two titles differ, so the title
    // read later tells which file it came from.
    globals().setText("_xtitle", "第二版公司");
    ASSERT_TRUE(core::writeSettings(globals()));
    const QByteArray good = readFile(core::settingsPath());
    const qsizetype inChinese = good.indexOf("第二版") + 1;   // inside the first character's bytes

    // The cuts leave an empty file, a single byte, a third of the file, a text broken inside a
    // multi-byte character and a file lacking just its end. `inChinese` is one byte past the start
    // of a three-byte character, so the cut is invalid UTF-8 as well as unfinished JSON.
    for (qsizetype cut : {qsizetype(0), qsizetype(1), good.size() / 3, inChinese, good.size() - 2}) {
        SCOPED_TRACE(cut);
        writeFile(core::settingsPath(), good.left(cut));
        {
            test::Boxes boxes;
            boxes.expect("sysinit.ovl.bak", 1);
            ASSERT_TRUE(core::restoreGlobals(globals()));
        }
        EXPECT_EQ(globals().text("_xtitle"), "第一版");
        EXPECT_EQ(damagedFiles(site.root()).size(), 1u);
        // The set-aside file is removed so that the next cut again finds exactly one.
        for (const QString& f : damagedFiles(site.root()))
            QFile::remove(site.path(f));
        EXPECT_EQ(readFile(core::settingsPath()), readFile(core::settingsPath() + ".bak"));   // put back whole
        // The restore has put the first version in place, so the whole second version is written
        // back before the next round.
        writeFile(core::settingsPath(), good);
    }
}

TEST(Settings, ADamagedFileIsKeptWhenItsSetAsideNameIsTaken)
{
    test::TempSite site;
    ASSERT_TRUE(core::writeSettings(globals()));
    // Earlier damage holds the names of this second and the next ones.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    // Names are taken for this second and the two after it, so the restore still meets a taken
    // name if the clock moves on slightly in between.
    for (int s = 0; s < 3; ++s) {
        const QString name =
            core::settingsPath() + ".damaged-" + now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        writeFile(name, "earlier damage " + QByteArray::number(s));
        taken << QFileInfo(name).fileName();
    }
    const QByteArray damaged = "{\"format\": \"tavonel-settings\", \"version\": 1, \"vars\": {\"_xtitle\": 7";
    writeFile(core::settingsPath(), damaged);
    {
        test::Boxes boxes;
        boxes.expect("原檔已另存為", 1);
        ASSERT_TRUE(core::restoreGlobals(globals()));
    }
    const QStringList files = damagedFiles(site.root());
    // Three earlier files and one new one: the damaged file found a free name and overwrote none
    // of the others.
    ASSERT_EQ(files.size(), 4);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(readFile(site.path(taken[s])), "earlier damage " + QByteArray::number(s));
    QStringList kept;
    for (const QString& f : files)
        if (!taken.contains(f))
            kept << f;
    ASSERT_EQ(kept.size(), 1);
    // The new file holds the damaged bytes unchanged, so what was in it can still be examined by
    // hand.
    EXPECT_EQ(readFile(site.path(kept[0])), damaged);
    EXPECT_EQ(readFile(core::settingsPath()), readFile(core::settingsPath() + ".bak"));
}

TEST(Settings, AValueOfTheWrongTypeIsDamage)
{
    test::TempSite site;
    ASSERT_TRUE(core::writeSettings(globals()));
    // The file is still valid JSON here; a number simply stands where a parameter string belongs.
    // One such value is enough to set the whole file aside, and the message names the variable.
    editSettings([](QJsonObject& vars) { vars["_xsysmark"] = QJsonObject{{"t", "N"}, {"v", 12}}; });
    test::Boxes boxes;
    boxes.expect("_xsysmark", 1);
    ASSERT_TRUE(core::restoreGlobals(globals()));
    EXPECT_EQ(damagedFiles(site.root()).size(), 1u);
    EXPECT_EQ(globals().text("_xsysmark").size(), 500);
}

TEST(Settings, WithoutABackupTheShippedDefaultsAreRead)
{
    test::TempSite site;
    writeFile(core::settingsPath(), "{\"format\": \"tavonel-settings\", \"version\": 1, \"vars\": {\"_xtitle\": {\"t\": \"C\"");
    // With the backup gone, the shipped defaults are the last source to fall back on. The damaged
    // file is still set aside and not thrown away.
    QFile::remove(core::settingsPath() + ".bak");
    test::Boxes boxes;
    boxes.expect("預設", 1);
    ASSERT_TRUE(core::restoreGlobals(globals()));
    EXPECT_EQ(globals().text("_xoldverno"), QString::fromLatin1(core::kProgramVersion));
    EXPECT_EQ(damagedFiles(site.root()).size(), 1u);
}

TEST(Settings, AWriterKilledBeforeItsRenameLeavesTheOldFileIntact)
{
    test::TempSite site;
    globals().setText("_xtitle", "舊的公司名稱");
    ASSERT_TRUE(core::writeSettings(globals()));
    const QByteArray before = readFile(core::settingsPath());

    // The child works on its own copy of the globals and the hook, so the parent's title and later
    // saves are unaffected. Only the files are shared between the two.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The hook ends the child after the new content is prepared but before it takes the old
        // file's place. `_exit` runs no destructors, so the child does not remove the site the
        // parent still uses.
        core::setBeforeRenameHook([] { _exit(9); });
        globals().setText("_xtitle", "新的公司名稱");
        core::writeSettings(globals());
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 9 proves that the child reached the hook. A status of 0 would mean the save ran to
    // its end, and the comparison below would prove nothing.
    EXPECT_EQ(WEXITSTATUS(status), 9);
    EXPECT_EQ(readFile(core::settingsPath()), before);
    ASSERT_TRUE(core::restoreGlobals(globals()));
    EXPECT_EQ(globals().text("_xtitle"), "舊的公司名稱");
}

TEST(Site, ANonEmptyFolderWithoutSettingsIsRefused)
{
    // The argument `false` leaves the folder without settings, so `prepareSite` meets it with
    // nothing in it but a foreign file. Refusal must also leave no settings file behind.
    test::TempSite site(false);
    writeFile(site.path("notes.txt"), "mine");
    const auto prepared = core::prepareSite(site.root());
    EXPECT_FALSE(prepared.ok);
    EXPECT_TRUE(prepared.message.contains("sysinit.ovl"));
    EXPECT_FALSE(QFile::exists(site.path("sysinit.ovl")));
}

TEST(Site, FileNamesAreMatchedWithoutRegardToCase)
{
    test::TempSite site;
    QDir(site.root()).mkpath("Upt/Forms");
    writeFile(site.path("Upt/Forms/OUTRECP.JSON"), "x");
    // Backslashes are taken as separators, and each part is matched to the name on disk. For a
    // file that does not exist, the existing folder still gets its real spelling and the rest
    // stays as asked: "UPT/new.json" becomes "Upt/new.json".
    EXPECT_EQ(core::site().path("upt\\forms\\outrecp.json"), site.path("Upt/Forms/OUTRECP.JSON"));
    EXPECT_EQ(core::site().path("UPT/new.json"), site.path("Upt/new.json"));
}
