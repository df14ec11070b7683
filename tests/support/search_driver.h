#pragma once
// Presses Search on a record window and answers the real windows it opens by name: the
// query window by OK (Cancel when `row` is negative), then its result list by a click on
// `row` and OK; `boxes` are typed into the query first. Answers which of the two were seen, in order.

#include "framework/bars/cmdmenu.h"
#include "framework/controls/simple_controls.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/pick_window.h"
#include "framework/patterns/query_window.h"
#include "framework/patterns/record_pattern.h"

#include <QApplication>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <map>

namespace tav::test {

inline QStringList searchAndChoose(framework::RecordWindow& w, int row, const std::map<QString, QString>& boxes = {})
{
    QStringList seen;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* list = qobject_cast<framework::PickWindow*>(top); list && !seen.contains(QStringLiteral("list"))) {
            seen << QStringLiteral("list");
            // As the user chooses: a click on the row's first cell, then OK.
            QTableView* grid = list->Showgrid1->Grid1;
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
            QTest::mouseClick(list->Showgrid1->Command1, Qt::LeftButton);
            if (list->isVisible())
                list->release();
        } else if (auto* query = qobject_cast<framework::QueryWindow*>(top); query && !seen.contains(QStringLiteral("query"))) {
            seen << QStringLiteral("query");
            for (const auto& [name, text] : boxes)
                query->controls()->setValue(name, text);
            // Pressed outside this handler: the list it opens runs its own loop, in which this
            // timer must fire again.
            QTimer::singleShot(0, query, [query, row] { QTest::mouseClick(row < 0 ? query->Command2 : query->Command1, Qt::LeftButton); });
        }
    });
    timer.start();
    w.toolbar()->click(framework::cmdmenu::Search);
    return seen;
}

}  // namespace tav::test
