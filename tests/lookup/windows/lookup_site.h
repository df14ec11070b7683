#pragma once
// A built site with every window of lookup registered by name, and the means to open one from
// a calling window and drive it while it runs modally.

#include "core/window_registry.h"
#include "framework/base/pick_call.h"
#include "framework/base/stdforms.h"
#include "framework/controls/simple_controls.h"
#include "framework/framework_site.h"
#include "framework/grids/showgrid.h"
#include "lookup/windows/register_windows.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

namespace tav::test {

class LookupSite : public FrameworkSite {
protected:
    void SetUp() override
    {
        FrameworkSite::SetUp();
        core::windowRegistry() = core::WindowRegistry();
        lookup::windows::registerWindows(core::windowRegistry());
    }
    void TearDown() override
    {
        core::windowRegistry() = core::WindowRegistry();
        FrameworkSite::TearDown();
    }

    // Opens `name` from `caller` as a key box does, with (value, 5, 20), runs `drive` on the
    // window while it is open (cancelling it afterwards if it is still open) and answers
    // what it handed back.
    template <class W>
    static framework::PickAnswer pickFrom(framework::stdforms& caller, const QString& name, const QVariant& value,
                                          const std::function<void(W&)>& drive)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!w) {
                ADD_FAILURE() << name.toStdString() << " is not open";
                return;
            }
            seen = true;
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            drive(*w);
            if (w->isVisible())
                w->release();
        });
        framework::PickAnswer answer = framework::callPicker(&caller, name, value, 5, 20, false);
        EXPECT_TRUE(seen) << name.toStdString();
        EXPECT_TRUE(answer.opened) << name.toStdString();
        return answer;
    }

    // The grid's cells, and the mouse and the keyboard on them.
    static QPoint cellCentre(QTableView* grid, int row, int column)
    {
        grid->scrollTo(grid->model()->index(row, column));
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    static void clickCell(QTableView* grid, int row, int column)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
    }
    static void doubleClickCell(QTableView* grid, int row, int column)
    {
        clickCell(grid, row, column);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
    }
    static void enterOnCell(QTableView* grid, int row, int column)
    {
        grid->setCurrentIndex(grid->model()->index(row, column));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
    }
    static QStringList columnTexts(framework::showgrid* g, int column)
    {
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            out << g->model()->text(r, column);
        return out;
    }
};

}  // namespace tav::test
