#pragma once
// A new site with the windows of the masters registered, the address pad's county picker
// stood in for by a list that picks the name a test names (the pickers have windows of their
// own elsewhere; here only the pad's use of one is tried).

#include "core/window_registry.h"
#include "framework/base/focus_controller.h"
#include "framework/base/pick_call.h"
#include "framework/base/stdforms.h"
#include "master/windows/partner_address_windows.h"
#include "platform/store/cursor.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/text/big5.h"
#include "support/temp_site.h"
#include "support/while_modal.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace tav::test {

// The names the stand-in picker chooses, in order ("" cancels).
inline QStringList& scriptedPicks()
{
    static QStringList picks;
    return picks;
}

// Lists the caller's selected cursor and hands back the scripted row as the tree's pick
// answer: name, serial and postal code at their full widths.
class CityPicker : public framework::stdforms {
public:
    explicit CityPicker(const QVariantList& extra) : stdforms(QStringLiteral("stdforms")), m_caller(framework::callerOf(extra)) {}

protected:
    void showEvent(QShowEvent* e) override
    {
        stdforms::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            pkeyvalue = QStringLiteral("NOSHOW");
            const QString wanted = scriptedPicks().isEmpty() ? QString() : scriptedPicks().takeFirst();
            store::Cursor* list = m_caller ? m_caller->session().selected() : nullptr;
            if (list && !wanted.isEmpty()
                && list->locate([&](const store::Cursor& c) { return c.value(QStringLiteral("name")).toString() == wanted; }))
                pkeyvalue = text::big5Pad(list->value(QStringLiteral("name")).toString(), 16)
                            + text::big5Pad(list->value(QStringLiteral("serno")).toString(), 6)
                            + text::big5Pad(list->value(QStringLiteral("areano")).toString(), 5);
            release();
        });
    }

private:
    framework::stdforms* m_caller;
};

struct MasterSite : ::testing::Test {
    TempSite site;
    void SetUp() override
    {
        ASSERT_TRUE(site.openData());
        core::windowRegistry() = core::WindowRegistry();
        master::windows::registerPartnerAddressWindows(core::windowRegistry());
        core::windowRegistry().add(QStringLiteral("seekcity1"), core::WindowMode::Modal, [](const core::WindowArgs& a) {
            auto* w = new CityPicker(a.extra);
            w->open();
            return w;
        });
        scriptedPicks().clear();
    }
    void TearDown() override { core::windowRegistry() = core::WindowRegistry(); }

    static bool exec(const char* sql) { return store::connection().exec(QString::fromUtf8(sql)); }
    static QVariant stored(const char* sql) { return store::connection().scalar(QString::fromUtf8(sql)); }

    template <class W>
    static std::unique_ptr<W> show()
    {
        auto w = std::make_unique<W>();
        w->open();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Focuses the box and types `text` over its value.
    static void type(QWidget* box, const QString& text)
    {
        ASSERT_TRUE(framework::focusController().moveFocusTo(box));
        auto* e = qobject_cast<QLineEdit*>(box);
        if (e) {
            e->selectAll();
            if (text.isEmpty())
                QTest::keyClick(e, Qt::Key_Delete);
        }
        typeInto(box, text);
    }

    // Types `text` at the caret: key by key where the keyboard has the keys, else as input
    // the way an input method commits it.
    static void typeInto(QWidget* box, const QString& text)
    {
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii || !qobject_cast<QLineEdit*>(box)) {
            QTest::keyClicks(box, text);
            return;
        }
        qobject_cast<QLineEdit*>(box)->insert(text);
    }

    // Runs `inside` on the modal window that `open` brings up, then lets it end.
    template <class W>
    static void whileModal(const std::function<void()>& open, const std::function<void(W*)>& inside)
    {
        EXPECT_TRUE(test::whileModal<W>(open, [&](W& w) { inside(&w); })) << "the window did not come up";
    }
};

}  // namespace tav::test
