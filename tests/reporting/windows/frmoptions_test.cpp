// The export options dialog: the file name by format, the page option, produce and cancel.

#include "reporting/windows/frmoptions.h"

#include "platform/ui/msgbox.h"
#include "support/boxes.h"
#include "support/files.h"
#include "support/temp_site.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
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
    QTemporaryDir folder;
    // The entry is the format's fixed place in the combo box, not its place in this table. The
    // extension repeats the target's name except for XLS, which becomes "output.xlsx".
    const Case cases[] = {{"XLS", 0, "output.xlsx"}, {"DOC", 3, "output.DOC"}, {"PDF", 2, "output.PDF"},
                          {"HTML", 1, "output.HTML"}, {"TXT", 6, "output.TXT"}, {"TVR", 4, "output.TVR"},
                          {"JPG", 8, "output.JPG"}};
    for (const Case& c : cases) {
        // The dialog writes its answer into this object, so the object is declared first and
        // outlives the dialog.
        reporting::windows::cusoptions options;
        options.cTarget = S(c.target);
        reporting::windows::frmoptions dialog(options, S("提示"));
        EXPECT_EQ(dialog.Combo1->currentIndex(), c.entry);
        // The caller has settled the format through cTarget, and the combo box merely shows it.
        EXPECT_FALSE(dialog.Combo1->isEnabled());
        EXPECT_EQ(dialog.Text2->text(), S(c.file));
        EXPECT_EQ(dialog.Label4->text(), S("提示"));
        EXPECT_TRUE(dialog.Option1->isChecked());
        EXPECT_FALSE(dialog.Text1->isEnabled());
        // The dialog composes a path but writes no file, so the shared folder stays empty and no
        // case meets the overwrite question.
        dialog.Text3->setText(folder.path());
        dialog.Command1->click();
        EXPECT_EQ(options.cOutputFile, QDir(folder.path()).filePath(S(c.file)));
        // With the first option chosen the scope is handed back empty, not as a range that covers
        // the document.
        EXPECT_TRUE(options.cPagescope.isEmpty());
        EXPECT_EQ(options.cTarget, S(c.target));
    }
}

TEST(Frmoptions, PageRangeAndCancel)
{
    test::TempSite site;
    QTemporaryDir folder;
    const QString typed = QDir(folder.path()).filePath(S("x.pdf"));
    reporting::windows::cusoptions options;
    options.cTarget = S("PDF");
    // The old path gives just its stem: "/tmp/report/old.txt" becomes "old", and the PDF format
    // adds its own extension.
    options.cOutputFile = S("/tmp/report/old.txt");
    {
        reporting::windows::frmoptions dialog(options, QString());
        dialog.show();
        EXPECT_EQ(dialog.Text2->text(), S("old.PDF"));   // the stem, without folder and extension
        dialog.Option2->click();
        EXPECT_TRUE(dialog.Text1->isEnabled());
        // The blanks belong to the fixed-width entry and must come back unchanged in cPagescope.
        dialog.Text1->setText(S("  5-  9"));
        dialog.Text2->setText(typed);   // a whole path stands above the folder
        // Return accepts the dialog like its button. The typed "x.pdf" keeps its lower-case
        // extension, since it already names a PDF file.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(options.cPagescope, S("  5-  9"));
        EXPECT_EQ(options.cOutputFile, typed);
    }
    {
        // The same options are used again, so the scope and the output path of the first round are
        // still in them when this dialog opens.
        reporting::windows::frmoptions dialog(options, QString());
        dialog.show();
        EXPECT_TRUE(dialog.Option2->isChecked());   // a scope handed in chooses the range
        EXPECT_EQ(dialog.Text1->displayText(), S("  5-  9"));
        // Escape has to clear the path left by the first round. An empty cOutputFile is how the
        // caller recognises a cancel.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(options.cOutputFile.isEmpty());
    }
}

TEST(Frmoptions, AskedThroughThePromptLayer)
{
    test::TempSite site;
    QTemporaryDir folder;
    reporting::windows::cusoptions options;
    options.cTarget = S("XLS");
    {
        test::Boxes boxes;
        // The prepared answer names the option fields it fills, and the folder is given apart from
        // the file name. The two are joined afterwards into the full path.
        boxes.expect(S("提示文字"), QVariantMap{{S("cOutputFile"), S("a.XLS")}, {S("cPagescope"), S("  1-  2")},
                                                 {S("cFolder"), folder.path()}});
        reporting::windows::askExportOptions(options, S("提示文字"));
    }
    // The spreadsheet file carries the name of the format it is written in.
    EXPECT_EQ(options.cOutputFile, QDir(folder.path()).filePath(S("a.xlsx")));
    EXPECT_EQ(options.cPagescope, S("  1-  2"));
    test::Boxes boxes;
    // An empty answer stands for a cancelled dialog. It must wipe the path that the first call
    // left in the same options.
    boxes.expect(S("提示文字"), QString());
    reporting::windows::askExportOptions(options, S("提示文字"));
    EXPECT_TRUE(options.cOutputFile.isEmpty());
}

TEST(Frmoptions, FolderChosenRememberedAndOverwriteAsked)
{
    test::TempSite site;
    QTemporaryDir first, second;
    reporting::windows::cusoptions options;
    options.cTarget = S("PDF");
    {
        reporting::windows::frmoptions dialog(options, QString());
        EXPECT_EQ(dialog.Text2->text(), S("output.PDF"));   // the default name kept
        test::Boxes boxes;
        boxes.expect(S("選擇存放資料夾"), first.path());
        // The folder chooser's answer lands in Text3. The folder is remembered for the next export
        // once Command1 accepts the dialog.
        dialog.Command3->click();
        EXPECT_EQ(dialog.Text3->text(), first.path());
        dialog.Command1->click();
    }
    EXPECT_EQ(options.cOutputFile, QDir(first.path()).filePath(S("output.PDF")));

    // The next export starts in the folder used last; a file there is not overwritten
    // without a yes, and the dialog stays for another name.
    test::writeFile(QDir(first.path()).filePath(S("output.PDF")), "old");
    // Fresh options carry no path, so the folder shown by the next dialog can come only from what
    // was remembered.
    options = reporting::windows::cusoptions();
    options.cTarget = S("PDF");
    reporting::windows::frmoptions dialog(options, QString());
    dialog.show();
    EXPECT_EQ(dialog.Text3->text(), first.path());
    {
        test::Boxes boxes;
        boxes.expect(S("檔案已存在,是否覆蓋?") + QDir(first.path()).filePath(S("output.PDF")), ui::IDNO);
        dialog.Command1->click();
    }
    EXPECT_TRUE(dialog.isVisible());
    // After the refusal the options hold the bare stem, not a path, so a caller cannot take the
    // declined file for an accepted one.
    EXPECT_EQ(options.cOutputFile, S("output"));
    {
        test::Boxes boxes;   // a folder that is not there is refused by name
        // This subfolder is never created. The refusal must come before any overwrite question, as
        // no other box is expected here.
        dialog.Text3->setText(QDir(second.path()).filePath(S("missing")));
        boxes.expect(S("存放資料夾不存在:") + QDir(second.path()).filePath(S("missing")));
        dialog.Command1->click();
    }
    EXPECT_TRUE(dialog.isVisible());
    {
        test::Boxes boxes;
        dialog.Text3->setText(first.path());
        // The same file brings the same question again, and this time a yes lets the dialog finish
        // with the full path.
        boxes.expect(S("檔案已存在,是否覆蓋?"), ui::IDYES);
        dialog.Command1->click();
    }
    EXPECT_EQ(options.cOutputFile, QDir(first.path()).filePath(S("output.PDF")));

    // Pictures: the question is about the first page's picture.
    test::writeFile(QDir(second.path()).filePath(S("pic1.JPG")), "old");
    reporting::windows::cusoptions pictures;
    pictures.cTarget = S("JPG");
    test::Boxes boxes;
    boxes.expect(S("轉檔提示"), QVariantMap{{S("cOutputFile"), S("pic.JPG")}, {S("cFolder"), second.path()}});
    // The page number goes between stem and extension, so "pic.JPG" is checked as "pic1.JPG". A
    // check for the typed name itself would find nothing in the folder.
    boxes.expect(S("檔案已存在,是否覆蓋?") + QDir(second.path()).filePath(S("pic1.JPG")), ui::IDNO);
    reporting::windows::askExportOptions(pictures, S("轉檔提示"));
    EXPECT_TRUE(pictures.cOutputFile.isEmpty());   // a declined answer of a test ends as a cancel
}
