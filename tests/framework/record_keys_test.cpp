// The record's own key box in the record windows, opened through the registry on a seeded
// site: New and Edit put the focus in the box that the window's `pgetkey` names (in the next
// box when that one takes no input then), also the New that a save answered "continue" runs;
// a master record of the record toolbar whose own key is blank is refused at its save, the
// message naming the box.

#include "framework/bars/cmdmenu.h"
#include "framework/base/focus_controller.h"
#include "framework/base/tab_order.h"
#include "framework/controls/fgetkey.h"
#include "framework/patterns/record_pattern.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/every_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tav;
using framework::cmdmenu;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

bool focusIn(const QWidget* w)
{
    const QWidget* f = QApplication::focusWidget();
    return f && w && (f == w || w->isAncestorOf(f));
}

QString focusName()
{
    const QWidget* f = QApplication::focusWidget();
    QString path;
    for (const QWidget* w = f; w && !qobject_cast<const framework::stdforms*>(w); w = w->parentWidget())
        path.prepend(w->objectName() + QLatin1Char('/'));
    return f ? path : QStringLiteral("nothing");
}

// Where the focus belongs after New or Edit: the key box's text box when it takes input,
// else the next box.
QWidget* expectedFocus(framework::stdforms& w)
{
    QWidget* key = w.resolve(w.pgetkey);
    if (!key)
        return nullptr;
    QWidget* box = key->focusProxy() ? key->focusProxy() : key;
    if (box->isEnabled() && framework::focusController().mayEnter(box))
        return box;
    return framework::nextTabStop(box, true);
}

void press(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// The record windows whose toolbar shows New without a window of its own before it.
const char* const kRecordWindows[] = {"inprecp", "obrecp", "ipbrecp", "elsrecp", "trecp",   "recphead", "recpseq",
                                      "usermark", "ctm",   "goods",   "sup",     "helpkv", "company",  "business",
                                      "busi401"};

}  // namespace

TEST(RecordKeys, NewAndEditFocusTheKeyBoxThatPgetkeyNames)
{
    test::EveryWindowSite site;
    for (const char* name : kRecordWindows) {
        SCOPED_TRACE(name);
        const bool opened = site.visit(QString::fromLatin1(name), [&](QWidget& window) {
            auto* w = qobject_cast<framework::RecordWindow*>(&window);
            ASSERT_NE(w, nullptr);
            ASSERT_NE(qobject_cast<framework::fgetkey*>(w->resolve(w->pgetkey)), nullptr)
                << "pgetkey names no key box: " << w->pgetkey.toStdString();
            w->window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
            press(w->toolbar()->newbtn);
            ASSERT_EQ(w->pcondflag, framework::COND_NEW);
            EXPECT_TRUE(focusIn(expectedFocus(*w))) << "after New the focus is on " << focusName().toStdString();
            press(w->toolbar()->abortbtn);
            if (w->toolbar()->editbtn->isVisible() && w->toolbar()->editbtn->isEnabled()) {
                press(w->toolbar()->editbtn);
                if (w->pcondflag == framework::COND_EDIT) {
                    EXPECT_TRUE(focusIn(expectedFocus(*w))) << "after Edit the focus is on " << focusName().toStdString();
                    press(w->toolbar()->abortbtn);
                }
            }
        });
        EXPECT_TRUE(opened);
    }
}

// After a save the "continue" answer runs New: the next code typed goes into the key box,
// not into the box the save was started from.
TEST(RecordKeys, ASaveAnsweredContinueStartsTheNextRecordInTheKeyBox)
{
    test::EveryWindowSite site;
    site.visit(S("goods"), [&](QWidget& window) {
        auto* w = qobject_cast<framework::RecordWindow*>(&window);
        ASSERT_NE(w, nullptr);
        w->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
        press(w->toolbar()->newbtn);
        QTest::keyClicks(QApplication::focusWidget(), S("G7"));
        ASSERT_TRUE(framework::focusController().moveFocusTo(w->controls()->entryWidget(S("pquan1"))));
        // The real box, answered Yes by the user.
        test::Boxes boxes;
        boxes.expect(S("存檔完畢!是否繼續"), ui::Answerer::showIt());
        QTimer yes;
        yes.setInterval(10);
        QObject::connect(&yes, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        yes.start();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        yes.stop();
        w->window()->activateWindow();   // as the window manager gives the window back
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->window()));
        QCoreApplication::processEvents();
        EXPECT_EQ(w->pcondflag, framework::COND_NEW);
        EXPECT_TRUE(focusIn(w->controls()->entryWidget(S("goodno")))) << "the focus is on " << focusName().toStdString();
        QTest::keyClicks(QApplication::focusWidget(), S("G8"));
        EXPECT_EQ(w->controls()->value(S("goodno")).toString().trimmed(), S("G8"));
        EXPECT_EQ(w->controls()->value(S("pquan1")).toString().trimmed().toDouble(), 0);
        press(w->toolbar()->abortbtn);
    });
    EXPECT_EQ(store::connection().scalar(S("SELECT count(*) FROM st.goods WHERE goodno = 'G7'")).toInt(), 1);
}

TEST(RecordKeys, AMastersBlankOwnKeyIsRefusedAtSaveNamingTheBox)
{
    const struct {
        const char* window;
        const char* table;
        const char* key;
        const char* message;
    } cases[] = {
        {"goods", "st.goods", "goodno", "W貨品代號沒有輸入"},
        {"ctm", "st.ctm", "ctmno", "W客戶代號沒有輸入"},
        {"sup", "st.sup", "supno", "W廠商代號沒有輸入"},
        {"company", "ga.company", "titleno", "W公司代號沒有輸入"},
    };
    test::EveryWindowSite site;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const int before = store::connection().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(c.table))).toInt();
        site.visit(QString::fromLatin1(c.window), [&](QWidget& window) {
            auto* w = qobject_cast<framework::RecordWindow*>(&window);
            ASSERT_NE(w, nullptr);
            press(w->toolbar()->newbtn);
            {
                test::Boxes boxes;
                boxes.expect(S(c.message).mid(1));
                press(w->toolbar()->savebtn);
                ASSERT_EQ(boxes.shown().value(0), S(c.message));
            }
            EXPECT_EQ(w->pcondflag, framework::COND_NEW) << "still entering the record";
            EXPECT_TRUE(focusIn(w->resolve(w->pgetkey))) << "the focus is on " << focusName().toStdString();
            press(w->toolbar()->abortbtn);
        });
        EXPECT_EQ(store::connection().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(c.table))).toInt(), before)
            << "nothing written";
        EXPECT_EQ(store::connection()
                      .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE trim(%2) = ''").arg(QLatin1String(c.table), QLatin1String(c.key)))
                      .toInt(),
                  0);
    }
}
