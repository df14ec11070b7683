// The company-title window: the nine globals shown at their widths, OK storing every box
// padded to its width in the settings file, "放  棄" changing nothing.

#include "core/globals.h"
#include "core/settings_file.h"
#include "core/window_registry.h"
#include "core/windows/register_windows.h"
#include "core/windows/setmark_box.h"
#include "core/windows/settitle.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;
using core::globals;
using core::windows::settitle;

namespace {

// Empties the globals and reads them back from the settings file, so the checks after it see
// stored values and not what is left in memory.
void restart()
{
    globals().clear();
    ASSERT_TRUE(core::restoreGlobals(globals()));
}

// TempSite does not register the windows, so that is done here before opening. The result is null
// when the window is of another type, which the callers check.
settitle* openSettitle()
{
    core::windows::registerWindows(core::windowRegistry());
    const core::Opened o = core::windowRegistry().open("settitle", {10, 7});
    EXPECT_TRUE(o.ok);
    return qobject_cast<settitle*>(o.window);
}

// Fills three globals, one longer than its box, edits a fourth and leaves the rest, then checks
// after a restart that each of the nine is stored at full width.
TEST(Settitle, OkStoresEveryBoxPaddedToItsWidthAndALongTitleCut)
{
    test::TempSite site;
    // Five more than the 60 the box holds, so the title is already cut when it is shown and is
    // stored cut.
    globals().setText("_xtitle", QString(65, QChar('T')));
    globals().setText("_xtel", "02-1234");
    globals().setText("_xetitle", "Tavonel Trading Co.");
    settitle* w = openSettitle();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "公司抬頭設定");
    EXPECT_EQ(w->box("_xtitle")->text(), QString(60, QChar('T')));
    EXPECT_EQ(w->box("_xtel")->text(), "02-1234") << "shown without the blanks that pad it";
    w->box("_xaddress")->setText("台北市中正區");
    {
        test::Boxes boxes;
        boxes.expect("更新完成");
        QTest::mouseClick(w->okButton, Qt::LeftButton);
    }
    restart();
    // Widths are counted in positions, and an ideograph takes two. The six characters of the
    // address use 12 of 70, which leaves 58 blanks.
    struct Expected {
        const char* global;
        QString value;
    } expected[] = {
        {"_xtitle", QString(60, QChar('T'))},
        {"_xaddress", QStringLiteral("台北市中正區") + QString(70 - 12, QChar(' '))},
        {"_xtel", QString("02-1234").leftJustified(30)},
        {"_xfax", QString(30, QChar(' '))},
        {"_xmail", QString(70, QChar(' '))},
        {"_xip", QString(70, QChar(' '))},
        {"_xetitle", QString("Tavonel Trading Co.").leftJustified(70)},
        {"_xeaddress1", QString(70, QChar(' '))},
        {"_xeaddress2", QString(70, QChar(' '))},
    };
    for (const auto& e : expected)
        EXPECT_EQ(globals().text(e.global), e.value) << e.global;
}

// The width limits typing too and not just text that is set: of 35 digits typed, the last five are
// refused.
TEST(Settitle, TheBoxesTakeNoMoreThanTheirWidthWhileTyping)
{
    test::TempSite site;
    settitle* w = openSettitle();
    ASSERT_NE(w, nullptr);
    core::windows::WidthBox* tel = w->box("_xtel");
    tel->clear();
    w->show();
    tel->setFocus();
    QTest::keyClicks(tel, QString(35, QChar('9')));
    EXPECT_EQ(tel->text(), QString(30, QChar('9')));
    w->release();
}

// An address kept padded to its 70 positions: a click at the box's right edge types after
// the text, so the stored address starts with the text and not with the blanks.
TEST(Settitle, AClickAtTheRightEdgeTypesAfterTheTextNotAfterItsPadding)
{
    test::TempSite site;
    // Three ideographs take six positions, so 67 characters, 3 of text and 64 blanks, fill exactly
    // the 70 of the box.
    globals().setText("_xaddress", QStringLiteral("台北市").leftJustified(70 - 3));
    settitle* w = openSettitle();
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    core::windows::WidthBox* box = w->box("_xaddress");
    EXPECT_EQ(box->text(), "台北市");
    // The click lands three pixels inside the right edge, beyond the text. If the padding were in
    // the box, the cursor would go behind it and the typing would be lost among the blanks.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
    QTest::keyClicks(box, "1F");
    {
        test::Boxes boxes;
        boxes.expect("更新完成");
        QTest::mouseClick(w->okButton, Qt::LeftButton);
    }
    restart();
    // Three ideographs and two letters use 6 + 2 = 8 positions, so 62 blanks follow.
    EXPECT_EQ(globals().text("_xaddress"), QStringLiteral("台北市1F") + QString(70 - 8, QChar(' ')));
}

TEST(Settitle, GivingUpChangesNeitherTheGlobalsNorTheSettingsFile)
{
    test::TempSite site;
    QFile f(core::settingsPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Kept as bytes, so the comparison at the end would notice any rewriting of the file.
    const QByteArray before = f.readAll();
    f.close();
    const QString title = globals().text("_xtitle");
    settitle* w = openSettitle();
    ASSERT_NE(w, nullptr);
    w->box("_xtitle")->setText("Changed");
    {
        // No answer is queued, as giving up is expected to close without a question.
        test::Boxes boxes;
        QTest::mouseClick(w->quitButton, Qt::LeftButton);
    }
    EXPECT_EQ(globals().text("_xtitle"), title);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

}  // namespace
