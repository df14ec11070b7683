#pragma once
// A new site with every window registered and two companies, for the return windows: a
// window opened and shown, boxes typed and left, and the previous-period prompt answered
// while it is up.

#include "app/window_libraries.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/set_mark.h"
#include "core/window_registry.h"
#include "filing/windows/tax_return_window.h"
#include "framework/base/focus_controller.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/stdpage.h"
#include "framework/patterns/criteria_window.h"
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "support/temp_site.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace tav::filing::test {

class TaxReturnWindowSite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        tav::test::setMark(31, QStringLiteral("0"));
        tav::test::setMark(113, QStringLiteral("1"));   // no "go on?" question after a save
        core::Init(2);
        core::windowRegistry() = core::WindowRegistry();
        app::registerEveryWindow(core::windowRegistry());
        exec("INSERT INTO ga.company (titleno, titlename, busitypeno, idno, taxno, president, addresss, areano, tpayno) "
             "VALUES ('C1', '兩月公司', '1', '12345675', '123456789', '王大明', '台北市中正路1號', 'A1', '0'), "
             "('C2', '每月公司', '2', '', '', '', '', '', '')");
    }
    void TearDown() override
    {
        core::windowRegistry().closeAll();
        core::windowRegistry() = core::WindowRegistry();
        QCoreApplication::processEvents();
    }

    static void exec(const char* sql, const QVariantList& params = {})
    {
        ASSERT_TRUE(store::connection().exec(QString::fromUtf8(sql), params)) << store::connection().lastError().toStdString();
    }
    static QVariant stored(const char* sql, const QVariantList& params = {})
    {
        return store::connection().scalar(QString::fromUtf8(sql), params);
    }

    static std::unique_ptr<windows::TaxReturnWindow> show(const windows::TaxReturnKind& kind)
    {
        auto w = std::make_unique<windows::TaxReturnWindow>(kind);
        w->open();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Shows the page that holds `box` and gives it the focus.
    static bool enter(windows::TaxReturnWindow& w, const QString& box)
    {
        QWidget* b = w.box(box);
        if (!b)
            return false;
        if (!w.isActiveWindow()) {   // back from a modal prompt
            w.activateWindow();
            if (!QTest::qWaitForWindowActive(&w))
                return false;
        }
        if (QTabWidget* pages = w.pageFrame())
            for (int i = 0; i < pages->count(); ++i)
                if (pages->widget(i)->isAncestorOf(b))
                    pages->setCurrentIndex(i);
        return framework::focusController().moveFocusTo(b);
    }
    // Enters the box, types `text` over its value and leaves it for the serial box.
    static void typeAndLeave(windows::TaxReturnWindow& w, const QString& box, const QString& text)
    {
        ASSERT_TRUE(enter(w, box)) << box.toStdString();
        auto* e = qobject_cast<QLineEdit*>(w.box(box));
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        if (!text.isEmpty())
            QTest::keyClicks(e, text);
        leave(w, box);
    }
    // Leaves `box` for another box of the header.
    static void leave(windows::TaxReturnWindow& w, const QString& box)
    {
        const QString other = box == QLatin1String("totuse") ? QStringLiteral("brecpmoth") : QStringLiteral("totuse");
        framework::focusController().moveFocusTo(w.box(other));
    }
    static qint64 value(windows::TaxReturnWindow& w, const char* field)
    {
        return qint64(w.header()->value(QString::fromLatin1(field)).toDouble());
    }

    // While the previous-period prompt is up, types the year and month and presses OK.
    static void answerPrompt(const QString& year, const QString& month)
    {
        QTimer::singleShot(0, [year, month] { answerWhenUp(year, month, 200); });
    }

    tav::test::TempSite site;

private:
    static void answerWhenUp(const QString& year, const QString& month, int triesLeft)
    {
        auto* p = qobject_cast<framework::CriteriaWindow*>(QApplication::activeModalWidget());
        if (!p) {
            if (triesLeft > 0)
                QTimer::singleShot(5, [=] { answerWhenUp(year, month, triesLeft - 1); });
            return;
        }
        QTest::keyClicks(p->controls()->entryWidget(QStringLiteral("year")), year);
        QTest::keyClicks(p->controls()->entryWidget(QStringLiteral("month")), month);
        QTest::mouseClick(p->Command1, Qt::LeftButton);
    }
};

}  // namespace tav::filing::test
