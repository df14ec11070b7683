// Tab through every window of the program, opened through the registry on a seeded site, a
// record window in a new record: Tab reaches every box that its entry rule lets take the
// focus, grids included (through their cells and out again), and a window's own boxes only.

#include "framework/bars/cmdmenu.h"
#include "framework/base/focus_controller.h"
#include "framework/base/stdforms.h"
#include "support/every_window.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// The boxes of `w` that take input now: shown and enabled, let in by their entry rule, an
// option group by its chosen option.
QList<QWidget*> boxesOf(framework::stdforms& w)
{
    QList<QWidget*> out;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (framework::stdforms::of(c) != &w || !c->isVisible() || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus)
            || c->focusProxy() || !framework::focusController().mayEnter(c))
            continue;
        const bool box = qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractSpinBox*>(c)
                         || qobject_cast<QCheckBox*>(c) || qobject_cast<QPlainTextEdit*>(c)
                         || (qobject_cast<QAbstractItemView*>(c) && !qobject_cast<QAbstractItemView*>(c->parentWidget()));
        auto* option = qobject_cast<QRadioButton*>(c);
        const bool chosen = option && (!option->group() || option->group()->checkedButton() == option);
        // A cell's box of an open grid is the grid's.
        const bool inAGrid = qobject_cast<QAbstractItemView*>(c->parentWidget() ? c->parentWidget()->parentWidget() : nullptr);
        if ((box || chosen) && !inAGrid)
            out << c;
    }
    return out;
}

}  // namespace

TEST(TabWalk, TabReachesEveryBoxOfEveryWindow)
{
    test::EveryWindowSite site;
    int walked = 0;
    for (const QString& name : site.names()) {
        // The sales invoice's New opens its number window first (its own keyboard test walks
        // it); the older import opens over the import window, not on its own.
        if (name.compare(QLatin1String("outrecp"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("tranout_old"), Qt::CaseInsensitive) == 0)
            continue;
        SCOPED_TRACE(name.toStdString());
        site.visit(name, [&](QWidget& window) {
            auto* w = qobject_cast<framework::stdforms*>(&window);
            if (!w)
                return;
            w->window()->activateWindow();
            if (!QTest::qWaitForWindowActive(w->window()))
                return;
            if (auto* toolbar = qobject_cast<framework::cmdmenu*>(w->resolve(w->pcmdmenu)))
                if (toolbar->newbtn->isVisible() && toolbar->newbtn->isEnabled())
                    toolbar->click(framework::cmdmenu::New);
            const QList<QWidget*> boxes = boxesOf(*w);
            if (boxes.isEmpty())
                return;
            ++walked;
            boxes.first()->setFocus(Qt::TabFocusReason);
            if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == boxes.first(); }, 2000)) {
                ADD_FAILURE() << "the first box does not take the focus";
                return;
            }
            QSet<QWidget*> reached;
            for (int i = 0; i < 400 && reached.size() < boxes.size(); ++i) {
                QWidget* f = QApplication::focusWidget();
                if (!f || framework::stdforms::of(f) != w)
                    break;   // a message or a picker took the keys: the walk ends there
                for (QWidget* b : boxes)
                    if (f == b || b->isAncestorOf(f))
                        reached.insert(b);
                QTest::keyClick(f, Qt::Key_Tab);
            }
            for (QWidget* b : boxes)
                EXPECT_TRUE(reached.contains(b)) << "Tab never reaches " << b->parentWidget()->objectName().toStdString()
                                                 << "." << b->objectName().toStdString();
            if (auto* toolbar = qobject_cast<framework::cmdmenu*>(w->resolve(w->pcmdmenu)))
                if (toolbar->abortbtn->isEnabled())
                    toolbar->click(framework::cmdmenu::Abort);
        });
    }
    EXPECT_GE(walked, 100);
}
