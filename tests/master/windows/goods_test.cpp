// The goods master on a new site: a new goods item copied from another with its typed code
// kept, the copy refused outside a new record, the source text of a record saved here, the
// masks of the parameters, the search through the goods query.

#include "core/globals.h"
#include "framework/bars/cmdmenu.h"
#include "framework/controls/fgetkey.h"
#include "framework/controls/getkey.h"
#include "framework/panels/getimage.h"
#include "framework/patterns/criteria_window.h"
#include "framework/patterns/query_window.h"
#include "master/windows/goods.h"
#include "records_site.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "../../core/set_mark.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace tav;
using master::windows::Goods;

namespace {

// Gives a test one goods item, G1, with its supplier V1 and a goods window standing on it. G1 has
// non-empty values in copied and uncopied columns alike, so a field the copy carried over can be
// told from one left at its default. Its dts starts as 外部, which makes a rewritten source text
// visible.
class GoodsTest : public test::RecordsSite {
protected:
    void SetUp() override
    {
        RecordsSite::SetUp();
        exec(QStringLiteral(
            "INSERT INTO st.goods (goodno, goodname, spec, kindno, unit, punit1, pquan1, gw, gwunit, listprice, safeqty, "
            "stocks, cost, desc2, supno, gbarcode, sgoodno, quantity, scost, dts) VALUES "
            "('G1', '不鏽鋼螺絲', 'M3x10', '五金', '支', '盒', 100, 0.5, 'G', 12.5, 30, 'A-01', 8.25, '耐鏽', 'V1', "
            "'4710001', 'SG-1', 500, 9, '外部')"));
        exec(QStringLiteral("INSERT INTO st.sup (supno, supname) VALUES ('V1', '大華五金')"));
        // The rows go in before the window is opened, because the tests read G1 and its supplier's
        // name from it without navigating first.
        w = openWindow<Goods>(QStringLiteral("goods"), 6, 3);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use w without
        // a null check.
        ASSERT_TRUE(w);
        w->show();
    }
    // Trims the value, so padding in a field does not disturb the comparisons.
    QString shown(const char* name) const
    {
        return w->controls()->value(QString::fromLatin1(name)).toString().trimmed();
    }
    // Runs `act`, answering the modal window it opens with `answer`.
    template <class W>
    static void answering(const std::function<void()>& act, const std::function<void(W&)>& answer)
    {
        // A modal window holds act() in its own event loop, so the answer has to come from a timer
        // that fires inside that loop. The callback must close the window, or act() does not
        // return. W has to be named at the call, as it cannot be deduced from a lambda.
        bool answered = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* m = qobject_cast<W*>(QApplication::activeModalWidget());
            // Ticks before the window is up, or while a modal window of another type is active,
            // are passed over and the next one, 5 ms later, looks again.
            if (!m || answered)
                return;
            // Set before the callback runs: if the callback spins the event loop, a further tick
            // must not answer a second time.
            answered = true;
            answer(*m);
        });
        timer.start();
        act();
        // Fails when act() came back without a W having opened, in which case the checks inside
        // the callback never ran.
        EXPECT_TRUE(answered);
    }
    Goods* w = nullptr;
};

// The typed name and barcode differ from G1's, so the copy shows which fields it overwrites: the
// name turns into G1's, while barcode 999 stays instead of becoming 4710001.
TEST_F(GoodsTest, ANewItemCopiedKeepsItsTypedCodeAndGetsTheSourceText)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("貨品基本資料管理系統"));
    EXPECT_EQ(shown("supname"), QStringLiteral("大華五金"));
    {
        // The window is still browsing G1 here, so the button must answer with this box and open
        // no prompt.
        test::Boxes boxes;
        boxes.expect(QStringLiteral("新增才可使用本功能"));
        w->copyButton()->click();
    }
    w->toolbar()->click(framework::cmdmenu::New);
    w->controls()->control<framework::fgetkey>(QStringLiteral("goodno"))->setValue(QStringLiteral("G2"));
    w->controls()->setValue(QStringLiteral("goodname"), QStringLiteral("打字的名稱"));
    w->controls()->setValue(QStringLiteral("gbarcode"), QStringLiteral("999"));
    answering<framework::CriteriaWindow>([&] { w->copyButton()->click(); }, [](framework::CriteriaWindow& prompt) {
        EXPECT_EQ(prompt.windowTitle(), QStringLiteral("貨品基本拷貝資料輸入"));
        prompt.controls()->setValue(QStringLiteral("goodno"), QStringLiteral("G1"));
        prompt.confirm();
    });
    EXPECT_EQ(shown("goodno"), QStringLiteral("G2"));
    EXPECT_EQ(shown("goodname"), QStringLiteral("不鏽鋼螺絲"));   // the copy replaces what was typed
    EXPECT_EQ(shown("spec"), QStringLiteral("M3x10"));
    EXPECT_EQ(shown("stocks"), QStringLiteral("A-01"));
    EXPECT_EQ(shown("gbarcode"), QStringLiteral("999"));        // not a copied field: as typed
    // G1 has supplier V1, so an empty field here shows the supplier was left out of the copy.
    EXPECT_EQ(shown("supno"), QString());                       // nor the supplier
    {
        test::Boxes boxes;
        // IDNO declines to go on with another new record after the save.
        boxes.expect(QStringLiteral("存檔完畢!是否繼續"), ui::IDNO);
        w->toolbar()->click(framework::cmdmenu::Save);
    }
    // The column name is put into the SQL text because a bound value cannot stand for a column;
    // the callers pass literals.
    const auto stored = [](const char* field) {
        return scalar(QStringLiteral("SELECT %1 FROM st.goods WHERE goodno = 'G2'").arg(QString::fromLatin1(field))).toString();
    };
    EXPECT_EQ(stored("goodname"), QStringLiteral("不鏽鋼螺絲"));
    EXPECT_EQ(stored("kindno"), QStringLiteral("五金"));
    EXPECT_EQ(stored("desc2"), QStringLiteral("耐鏽"));
    EXPECT_DOUBLE_EQ(stored("pquan1").toDouble(), 100);
    EXPECT_DOUBLE_EQ(stored("cost").toDouble(), 8.25);
    // G1 holds 500 here and 9 in scost, so a copied value would show. An empty result also
    // converts to 0 and would pass.
    EXPECT_DOUBLE_EQ(stored("quantity").toDouble(), 0);   // stock on hand is not copied
    EXPECT_DOUBLE_EQ(stored("scost").toDouble(), 0);      // nor the standard cost
    EXPECT_EQ(stored("gbarcode"), QStringLiteral("999"));
    // The save stamps the new record with this source text, while G1, which was merely read as the
    // source of the copy, keeps 外部.
    EXPECT_EQ(stored("dts"), QStringLiteral("ST-進銷存貨"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT dts FROM st.goods WHERE goodno = 'G1'")).toString(), QStringLiteral("外部"));
}

// Both ways out of the prompt without a code, cancelling and confirming it empty, must leave the
// typed name alone. The new record is then dropped by Abort, with no box scripted for it.
TEST_F(GoodsTest, ACancelledOrEmptyCopyCopiesNothing)
{
    w->toolbar()->click(framework::cmdmenu::New);
    w->controls()->setValue(QStringLiteral("goodname"), QStringLiteral("打字的名稱"));
    answering<framework::CriteriaWindow>([&] { w->copyButton()->click(); },
                                         [](framework::CriteriaWindow& prompt) { prompt.cancel(); });
    EXPECT_EQ(shown("goodname"), QStringLiteral("打字的名稱"));
    answering<framework::CriteriaWindow>([&] { w->copyButton()->click(); },
                                         [](framework::CriteriaWindow& prompt) { prompt.confirm(); });
    EXPECT_EQ(shown("goodname"), QStringLiteral("打字的名稱"));
    test::Boxes boxes;
    w->toolbar()->click(framework::cmdmenu::Abort);
}

// V9 has no row in st.sup. The save accepts the code all the same and the name beside it goes
// empty instead of keeping 大華五金. The dts check shows that editing an existing record does not
// restamp its source text.
TEST_F(GoodsTest, AMainSupplierNoSupplierHasIsSavedWithoutAName)
{
    w->toolbar()->click(framework::cmdmenu::Edit);
    w->controls()->control<framework::fgetkey>(QStringLiteral("supno"))->setValue(QStringLiteral("V9"));
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("存檔完畢"), ui::IDNO);
        w->toolbar()->click(framework::cmdmenu::Save);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT supno FROM st.goods WHERE goodno = 'G1'")).toString(), QStringLiteral("V9"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT dts FROM st.goods WHERE goodno = 'G1'")).toString(), QStringLiteral("外部"));
    EXPECT_EQ(shown("supname"), QString());
}

TEST_F(GoodsTest, TheMasksFollowTheDecimalsOfQuantitiesAndPrices)
{
    // The marks are set before a second window is opened, since the one from SetUp was built under
    // the earlier settings. The 3 appears as three places after the point in the quantity masks,
    // and the 0 as price masks of fourteen nines with no point.
    test::setMark(201, QStringLiteral("3"));
    test::setMark(202, QStringLiteral("0"));
    auto* other = openWindow<Goods>(QStringLiteral("goods"), 6, 3);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->controls()->declOf(QStringLiteral("quantity"))->mask, QStringLiteral("999999999.999"));
    EXPECT_EQ(other->controls()->declOf(QStringLiteral("safeqty"))->mask, QStringLiteral("999999999.999"));
    EXPECT_EQ(other->controls()->declOf(QStringLiteral("cost"))->mask, QString(14, QLatin1Char('9')));
    EXPECT_EQ(other->controls()->declOf(QStringLiteral("listprice"))->mask, QString(14, QLatin1Char('9')));
}

TEST_F(GoodsTest, TheSearchGoesToTheGoodsHandedBackElseTheFirst)
{
    // G0 sorts before G1, so falling back to the first record can be told from staying on the
    // record the window opened with. After the cancel the window must leave G5 for G0.
    exec(QStringLiteral("INSERT INTO st.goods (goodno, goodname) VALUES ('G0', '墊片'), ('G5', '彈簧')"));
    answering<framework::QueryWindow>([&] { w->searchGoods(); }, [](framework::QueryWindow& q) {
        q.controls()->setValue(QStringLiteral("goodno"), QStringLiteral("G5"));
        q.confirm();
    });
    EXPECT_EQ(shown("goodname"), QStringLiteral("彈簧"));
    answering<framework::QueryWindow>([&] { w->searchGoods(); }, [](framework::QueryWindow& q) { q.cancel(); });
    EXPECT_EQ(shown("goodno"), QStringLiteral("G0"));
}

TEST_F(GoodsTest, APictureChosenElsewhereIsCopiedIntoTheSitesPictureFolder)
{
    // This path is 38 characters below the site folder, over the 30 named in the refusal further
    // down, whereas jpg/螺絲_1.jpg takes 12.
    const QString outside = site.path(QStringLiteral("photos/a/long/way/from/the/site/螺絲.jpg"));
    // QImage::save does not create folders, so the path has to exist first. The later long-named
    // picture relies on the photos folder made here too.
    QDir().mkpath(QFileInfo(outside).absolutePath());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(outside, "JPG"));
    ASSERT_TRUE(QDir().mkpath(site.path(QStringLiteral("jpg"))));
    // Occupies the plain name in the picture folder, which forces the picked file to be stored
    // with the suffix _1.
    QFile::copy(outside, site.path(QStringLiteral("jpg/螺絲.jpg")));   // another picture of that name is kept
    const qint64 before = QFileInfo(site.path(QStringLiteral("jpg/螺絲.jpg"))).size();

    w->toolbar()->click(framework::cmdmenu::Edit);
    {
        test::Boxes boxes;
        // The second argument is the file handed back as the choice when the picture dialog is
        // asked for.
        boxes.expect(QStringLiteral("請選一張圖形檔"), outside);
        w->picture()->pick();
    }
    EXPECT_EQ(w->picture()->Getkey1->value().trimmed(), QStringLiteral("jpg/螺絲_1.jpg"));
    EXPECT_TRUE(QFileInfo::exists(site.path(QStringLiteral("jpg/螺絲_1.jpg"))));
    EXPECT_EQ(QFileInfo(site.path(QStringLiteral("jpg/螺絲.jpg"))).size(), before);
    // The picked file is copied, not moved, so the source must still be there.
    EXPECT_TRUE(QFileInfo::exists(outside));
    {
        test::Boxes boxes;
        boxes.expect(QStringLiteral("存檔完畢"), ui::IDNO);
        w->toolbar()->click(framework::cmdmenu::Save);
    }
    // The path is stored relative to the site folder.
    EXPECT_EQ(scalar(QStringLiteral("SELECT photopath FROM st.goods WHERE goodno = 'G1'")).toString(), QStringLiteral("jpg/螺絲_1.jpg"));

    // A name that does not fit the field even in the picture folder: refused, nothing copied.
    const QString longName = site.path(QStringLiteral("photos/a-picture-name-far-too-long-for-it.jpg"));
    ASSERT_TRUE(picture.save(longName, "JPG"));
    w->toolbar()->click(framework::cmdmenu::Edit);
    {
        test::Boxes boxes;
        // Two boxes are scripted for one pick: the file choice, then the refusal. With jpg/ in
        // front the name comes to 42 characters, past the limit of 30.
        boxes.expect(QStringLiteral("請選一張圖形檔"), longName);
        boxes.expect(QStringLiteral("照片檔名超過30個字元"));
        w->picture()->pick();
    }
    EXPECT_FALSE(QFileInfo::exists(site.path(QStringLiteral("jpg/a-picture-name-far-too-long-for-it.jpg"))));
    // The refused pick leaves the earlier picture in the field, so the record does not lose it.
    EXPECT_EQ(w->picture()->Getkey1->value().trimmed(), QStringLiteral("jpg/螺絲_1.jpg"));
    test::Boxes boxes;
    w->toolbar()->click(framework::cmdmenu::Abort);
}

}  // namespace
