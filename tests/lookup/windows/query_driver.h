#pragma once
// Drives a query window with a result list: the boxes filled, OK pressed, and when the list
// opens its rows read and one scripted action run on it (a click, OK, cancel, a choice).

#include "core/globals.h"
#include "framework/controls/simple_controls.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/pick_window.h"
#include "framework/patterns/query_window.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace tav::test {

struct Listed {
    bool opened = false;
    QStringList keys;            // the first column of every row, trimmed
    QStringList lastColumn;      // the last column's texts
};

using ListAction = std::function<void(framework::PickWindow&)>;

inline void clickRow(framework::PickWindow& list, int row)
{
    QTableView* grid = list.Showgrid1->Grid1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
}
inline void pressOk(framework::PickWindow& list) { QTest::mouseClick(list.Showgrid1->Command1, Qt::LeftButton); }
inline void pressCancel(framework::PickWindow& list) { QTest::mouseClick(list.Showgrid1->Command2, Qt::LeftButton); }
inline ListAction clickThen(int row, void (*then)(framework::PickWindow&))
{
    return [row, then](framework::PickWindow& l) {
        clickRow(l, row);
        then(l);
    };
}
inline ListAction choose(int row)
{
    return [row](framework::PickWindow& l) { l.Showgrid1->choose(row); };
}

// Fills the boxes of the open window `w`, presses OK and answers what the list showed.
inline Listed confirmQuery(framework::QueryWindow& w, const std::map<QString, QString>& boxes, const ListAction& act)
{
    for (const auto& [name, text] : boxes)
        w.controls()->setValue(name, text);
    Listed listed;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* list = qobject_cast<framework::PickWindow*>(QApplication::activeModalWidget());
        if (!list || listed.opened)
            return;
        listed.opened = true;
        const framework::GridModel* m = list->Showgrid1->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            listed.keys << m->text(r, 0).trimmed();
            listed.lastColumn << m->text(r, m->columnCount() - 1).trimmed();
        }
        act(*list);
        if (list->isVisible())
            list->release();
    });
    timer.start();
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    return listed;
}

// One search of a table of cases: the boxes typed, the list's action, whether the list opened
// with which keys, and what the hand-back variable holds afterwards.
struct QueryCase {
    const char* what;
    std::map<QString, QString> boxes;
    ListAction act;
    bool listed;
    QStringList keys;
    QString handedBack;
};

// Each case in a new window of declaration `d`, from a blank hand-back.
inline void runQueryCases(const framework::QueryDeclaration& d, const std::vector<QueryCase>& cases)
{
    for (const QueryCase& k : cases) {
        SCOPED_TRACE(k.what);
        core::globals().setText(d.handBack, QString());
        framework::QueryWindow w(d);
        w.open();
        w.show();
        const Listed listed = confirmQuery(w, k.boxes, k.act);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(listed.opened, k.listed);
        EXPECT_EQ(listed.keys, k.keys);
        EXPECT_EQ(core::globals().text(d.handBack), k.handedBack);
    }
}

}  // namespace tav::test
