// A bound C(40) box, empty and filled, entered by Tab and by a mouse click at its right
// edge: the value shows without its trailing blanks, typing goes where the caret is, and
// the row stores exactly the text the box shows (no blanks the user never typed).

#include "framework/bars/cmdmenu.h"
#include "framework/base/focus_controller.h"
#include "framework/forms/control_table.h"
#include "framework/patterns/record_pattern.h"
#include "platform/ui/msgbox.h"
#include "probe_record.h"
#include "support/boxes.h"

#include <QLineEdit>
#include <QTest>

using namespace tav;
using namespace tav::framework;

namespace {

const RecordDecl kNames{
    .name = "probename",
    .caption = "名稱",
    .header = "probe_v",
    .mainkey = "code",
    .controls = {{.kind = ControlKind::stextbox, .name = "before", .field = "code"},
                 {.kind = ControlKind::getkey, .name = "getkey1", .label = "名稱", .field = "name"}},
};

struct FixedWidthTest : test::ProbeSite {};

TEST_F(FixedWidthTest, AC40BoxStoresExactlyWhatWasTyped)
{
    enum class Entry { Tab, ClickAtRightEdge };
    struct Case {
        const char* stored;
        Entry entry;
        const char* typed;
        const char* result;
    } cases[] = {
        {"", Entry::Tab, "North 5", "North 5"},
        {"", Entry::ClickAtRightEdge, "North 5", "North 5"},
        // Tab selects a filled box's text (the toolkit's entry), so typing replaces it.
        {"台北市", Entry::Tab, "North 5", "North 5"},
        // The click lands after the text, not after the 34 blanks of the field's width.
        {"台北市", Entry::ClickAtRightEdge, " North 5", "台北市 North 5"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.result) + (k.entry == Entry::Tab ? " by Tab" : " by a click"));
        exec("DELETE FROM probe");
        exec("INSERT INTO probe (code, name) VALUES ('A001', ?)", {QString::fromUtf8(k.stored)});
        RecordWindow w(kNames);
        w.open();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto* box = qobject_cast<QLineEdit*>(w.controls()->entryWidget("getkey1"));
        EXPECT_EQ(box->text(), QString::fromUtf8(k.stored)) << "no blanks of the field's width shown";
        w.toolbar()->click(cmdmenu::Edit);
        if (k.entry == Entry::Tab) {
            QWidget* before = w.controls()->entryWidget("before");
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
        } else {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
        }
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, QString::fromUtf8(k.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(k.result));
        {
            test::Boxes boxes;
            boxes.expect("存檔完畢!是否繼續", ui::IDNO);
            w.toolbar()->click(cmdmenu::Save);
        }
        EXPECT_EQ(scalar("SELECT name FROM probe WHERE code = 'A001'").toString(), QString::fromUtf8(k.result));
    }
}

}  // namespace
