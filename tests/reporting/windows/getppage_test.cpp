// The page-range dialog: its answers by keys and buttons, and the prompt layer around it.

#include "reporting/windows/getppage.h"

#include "support/boxes.h"
#include "support/temp_site.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST(Getppage, AnswersByKeysAndButtons)
{
    test::TempSite site;
    struct Case {
        const char* name;
        // The actions get a new dialog for each case, so no case sees the choice or the text left
        // by another.
        std::function<void(reporting::windows::getppage&)> act;
        const char* answer;
    };
    // The answer is a string in one of three forms: "ALL", a range such as "1-100", or "NOPRT" for
    // a cancel by key or button.
    const Case cases[] = {
        {"Enter at once", [](auto& d) { QTest::keyClick(&d, Qt::Key_Return); }, "ALL"},
        {"range then Enter",
         [](auto& d) {
             d.Option2->click();
             QTest::keyClick(&d, Qt::Key_Return);
         },
         "1-100"},
        {"range reset to 1-100",
         [](auto& d) {
             d.Option2->click();
             d.Text1->setText(S("00007-00009"));
             // Going back to the first option throws the typed range away. Choosing the range
             // again shows the default, padded to five places on either side of the dash, and the
             // answer drops the outer blanks.
             d.Option1->click();
             EXPECT_FALSE(d.Text1->isEnabled());
             d.Option2->click();
             EXPECT_EQ(d.Text1->displayText(), S("    1-100  "));
             d.Command1->click();
         },
         "1-100"},
        {"blanks beside the dash kept",
         [](auto& d) {
             d.Option2->click();
             // The answer trims the outer blanks only: "    5-   20" becomes "5-   20", with the
             // three blanks after the dash still there.
             d.Text1->setText(S("    5-   20"));
             d.Command1->click();
         },
         "5-   20"},
        {"Esc", [](auto& d) { QTest::keyClick(&d, Qt::Key_Escape); }, "NOPRT"},
        {"cancel button", [](auto& d) { d.Command2->click(); }, "NOPRT"},
    };
    for (const Case& c : cases) {
        reporting::windows::getppage dialog;
        dialog.open();
        dialog.show();
        EXPECT_TRUE(dialog.Option1->isChecked());
        EXPECT_FALSE(dialog.Text1->isEnabled());
        EXPECT_EQ(dialog.windowTitle(), S("列印頁數選擇視窗"));
        c.act(dialog);
        // The answer is read after the dialog has closed, so it must survive the closing.
        EXPECT_EQ(dialog.answer(), S(c.answer)) << c.name;
        EXPECT_FALSE(dialog.isVisible()) << c.name;
    }
}

TEST(Getppage, AskedThroughThePromptLayer)
{
    test::TempSite site;
    test::Boxes boxes;
    boxes.expect(S("請輸入頁數範圍"), S("2-3"));
    // The prompt layer's answer comes back as given, without the padding of the dialog's own
    // field.
    EXPECT_EQ(reporting::windows::askPageScope(), S("2-3"));
}
