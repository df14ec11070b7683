// The export options dialog: the file name by format, the page option, produce and cancel.

#include "reporting/windows/frmoptions.h"

#include "support/boxes.h"
#include "support/temp_site.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST(Frmoptions, FileNameFollowsTheFormat)
{
    test::TempSite site;
    struct Case {
        const char* target;
        int entry;
        const char* file;
    };
    const Case cases[] = {{"XLS", 0, "output.XLS"}, {"DOC", 3, "output.DOC"}, {"PDF", 2, "output.PDF"},
                          {"HTML", 1, "output.HTML"}, {"TXT", 6, "output.TXT"}, {"TVR", 4, "output.TVR"},
                          {"JPG", 8, "output.JPG"}};
    for (const Case& c : cases) {
        reporting::windows::cusoptions options;
        options.cTarget = S(c.target);
        reporting::windows::frmoptions dialog(options, S("提示"));
        EXPECT_EQ(dialog.Combo1->currentIndex(), c.entry);
        EXPECT_FALSE(dialog.Combo1->isEnabled());
        EXPECT_EQ(dialog.Text2->text(), S(c.file));
        EXPECT_EQ(dialog.Label4->text(), S("提示"));
        EXPECT_TRUE(dialog.Option1->isChecked());
        EXPECT_FALSE(dialog.Text1->isEnabled());
        dialog.Command1->click();
        EXPECT_EQ(options.cOutputFile, S(c.file));
        EXPECT_TRUE(options.cPagescope.isEmpty());
        EXPECT_EQ(options.cTarget, S(c.target));
    }
}

TEST(Frmoptions, PageRangeAndCancel)
{
    test::TempSite site;
    reporting::windows::cusoptions options;
    options.cTarget = S("PDF");
    options.cOutputFile = S("/tmp/report/old.txt");
    {
        reporting::windows::frmoptions dialog(options, QString());
        dialog.show();
        EXPECT_EQ(dialog.Text2->text(), S("old.PDF"));   // the stem, without folder and extension
        dialog.Option2->click();
        EXPECT_TRUE(dialog.Text1->isEnabled());
        dialog.Text1->setText(S("  5-  9"));
        dialog.Text2->setText(S("/tmp/x.pdf"));
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(options.cPagescope, S("  5-  9"));
        EXPECT_EQ(options.cOutputFile, S("/tmp/x.pdf"));
    }
    {
        reporting::windows::frmoptions dialog(options, QString());
        dialog.show();
        EXPECT_TRUE(dialog.Option2->isChecked());   // a scope handed in chooses the range
        EXPECT_EQ(dialog.Text1->displayText(), S("  5-  9"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(options.cOutputFile.isEmpty());
    }
}

TEST(Frmoptions, AskedThroughThePromptLayer)
{
    test::TempSite site;
    reporting::windows::cusoptions options;
    options.cTarget = S("XLS");
    {
        test::Boxes boxes;
        boxes.expect(S("提示文字"), QVariantMap{{S("cOutputFile"), S("a.XLS")}, {S("cPagescope"), S("1-2")}});
        reporting::windows::askExportOptions(options, S("提示文字"));
    }
    EXPECT_EQ(options.cOutputFile, S("a.XLS"));
    EXPECT_EQ(options.cPagescope, S("1-2"));
    test::Boxes boxes;
    boxes.expect(S("提示文字"), QString());
    reporting::windows::askExportOptions(options, S("提示文字"));
    EXPECT_TRUE(options.cOutputFile.isEmpty());
}
