/*
 * Asks how and where an export is to be written and hands the answer back through the caller's
 * cusoptions, which the dialog holds by reference. The constructor fills the widgets from it, and
 * formatStep then settles the target code and the suggested file name. After that, produce checks
 * the typed values and writes back scope and path, while cancel empties the path, which callers
 * read as no export. askExportOptions goes through ui::ask, and an answer that comes back typed is
 * played into the same widgets by typeAnswer, so it meets the same checks.
 */
#include "reporting/windows/frmoptions.h"

#include "platform/report/file_exports.h"
#include "platform/report/output_folder.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tav::reporting::windows {

namespace {

const QString kTitle = QStringLiteral("轉檔處理視窗");
const QString kFolderTitle = QStringLiteral("選擇存放資料夾");

}  // namespace

// Codes other than "XLS" come back unchanged, so "PDF" suggests output.PDF while "XLS" suggests
// output.xlsx.
QString exportExtension(const QString& target)
{
    return target == QLatin1String("XLS") ? QStringLiteral("xlsx") : target;
}

// The match is case-sensitive and removes each occurrence: "D:/out/a.JPG" gives "D:/out/a", but
// "a.jpg" stays as it is. The overwrite question in produce and the picture export of the preview
// both use this function, so they work from the same stem.
QString pictureStem(const QString& outputFile) { return QString(outputFile).remove(QStringLiteral(".JPG")); }

// The order must match the items added to Combo1, because the constructor turns a code into an
// entry, and formatStep an entry into a code, by position alone.
QStringList exportFormatCodes()
{
    return {QStringLiteral("XLS"), QStringLiteral("HTML"), QStringLiteral("PDF"), QStringLiteral("DOC"),
            QString::fromLatin1(report::documentFileCode), QStringLiteral("XML"), QStringLiteral("TXT"),
            QStringLiteral("TIF"), QStringLiteral("JPG")};
}

frmoptions::frmoptions(cusoptions& options, const QString& hint) : stdforms(QStringLiteral("frmoptions")), oOptions(options)
{
    setWindowTitle(kTitle);
    pxytype = 5;

    auto* label2 = new QLabel(QStringLiteral("檔案格式:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("Excel"), QStringLiteral("HTML"), QStringLiteral("PDF"), QStringLiteral("Word"),
                      QStringLiteral("Tavonel報表檔"), QStringLiteral("XML File"), QStringLiteral("TXT"),
                      QStringLiteral("TIF"), QStringLiteral("JPG")});
    Combo1->setEnabled(false);

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("Optiongroup1"));
    Option1 = new QRadioButton(QStringLiteral("全部"), group);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("頁次:"), group);
    Option2->setObjectName(QStringLiteral("Option2"));
    auto* buttons = new QButtonGroup(group);
    buttons->addButton(Option1, 1);
    buttons->addButton(Option2, 2);
    auto* label1 = new QLabel(QStringLiteral("請輸入頁次範圍,且以一分開(如 5-9)"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // A 0 in the mask is an optional digit, and the blank after the semicolon fills the unused
    // places, so "5-9" is held as "5  -9  ".
    Text1->setInputMask(QStringLiteral("000-000; "));
    Text1->setEnabled(false);
    auto* groupLayout = new QGridLayout(group);
    groupLayout->addWidget(Option1, 0, 0);
    groupLayout->addWidget(Option2, 1, 0);
    groupLayout->addWidget(Text1, 1, 1);
    groupLayout->addWidget(label1, 2, 0, 1, 2);

    auto* label5 = new QLabel(QStringLiteral("存放資料夾:"), this);
    label5->setObjectName(QStringLiteral("Label5"));
    Text3 = new QLineEdit(QDir::toNativeSeparators(report::outputFolder()), this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Command3 = new QPushButton(QStringLiteral("..."), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setToolTip(kFolderTitle);
    Command3->setAutoDefault(false);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Text3, 1);
    folderRow->addWidget(Command3);

    auto* label3 = new QLabel(QStringLiteral("檔案名稱:"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Label4 = new QLabel(hint, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);

    Command1 = new QPushButton(QStringLiteral("產生檔案"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setShortcut(QKeySequence(QStringLiteral("Alt+G")));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取   消"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setShortcut(QKeySequence(QStringLiteral("Alt+C")));
    Command2->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label2, 0, 0);
    layout->addWidget(Combo1, 0, 1);
    layout->addWidget(group, 1, 0, 1, 2);
    layout->addWidget(label5, 2, 0);
    layout->addLayout(folderRow, 2, 1);
    layout->addWidget(label3, 3, 0);
    layout->addWidget(Text2, 3, 1);
    layout->addWidget(Label4, 4, 0, 1, 2);
    auto* row = new QHBoxLayout;
    row->addWidget(Command1);
    row->addWidget(Command2);
    layout->addLayout(row, 5, 0, 1, 2);

    // setChecked raises idToggled too, so the opening code below and typeAnswer switch the range
    // field just as a user does. The button going off is skipped by the test of on, so the order
    // of the two signals does not matter.
    connect(buttons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            Text1->setEnabled(id == 2);
    });
    connect(Command3, &QPushButton::clicked, this, &frmoptions::chooseFolder);
    connect(Command1, &QPushButton::clicked, this, &frmoptions::produce);
    connect(Command2, &QPushButton::clicked, this, &frmoptions::cancel);

    // Opening: the format shown, the hint, the file name, the page option.
    Combo1->setCurrentIndex(std::max(0, int(exportFormatCodes().indexOf(oOptions.cTarget))));
    // The name has to be in Text2 before formatStep runs, because formatStep reads it there and
    // replaces its extension. A target missing from the list was raised from index -1 to entry 0
    // above, so formatStep turns it into "XLS".
    Text2->setText(oOptions.cOutputFile);
    formatStep();
    if (oOptions.cPagescope.isEmpty()) {
        Option1->setChecked(true);
    } else {
        Option2->setChecked(true);
        Text1->setText(oOptions.cPagescope);
    }
}

void frmoptions::formatStep()
{
    const int entry = Combo1->currentIndex();
    // Entries 0 to 5 write their code back. Entries 6 to 8 (TXT, TIF, JPG) leave cTarget as the
    // caller set it, which is already the code that selected the entry.
    if (entry >= 0 && entry <= 5)
        oOptions.cTarget = exportFormatCodes().at(entry);
    // completeBaseName drops the folder and the last extension: with target XLS,
    // "D:/x/sales.v2.xls" becomes "sales.v2.xlsx" and "output" becomes "output.xlsx".
    Text2->setText(QFileInfo(Text2->text()).completeBaseName() + QLatin1Char('.') + exportExtension(oOptions.cTarget));
}

void frmoptions::chooseFolder()
{
    const QString folder =
        ui::ask(ui::Prompt{ui::PromptKind::Folder, QChar(), kFolderTitle, kFolderTitle, QString()}, [this] {
            return QVariant(QFileDialog::getExistingDirectory(this, kFolderTitle, Text3->text()));
        }).toString();
    // An empty result means that no folder was picked, and it leaves both the field and the
    // remembered folder as they were.
    if (folder.isEmpty())
        return;
    Text3->setText(QDir::toNativeSeparators(folder));
    report::noteOutputFolder(folder);
}

// The checks go from name to folder to overwriting, and oOptions is not written until they have
// passed. A missing folder or a declined overwrite returns without release(), so the dialog stays
// open with the typed values; an empty name counts as a cancel.
void frmoptions::produce()
{
    const QString name = Text2->text().trimmed();
    if (name.isEmpty())
        return cancel();
    // An absolute name overrides the folder in Text3, and a name such as "sub/a.PDF" goes below
    // it. That is why the folder to check is taken from the finished path and not from Text3.
    QString path = QDir(Text3->text().trimmed()).absoluteFilePath(name);
    const QString extension = exportExtension(oOptions.cTarget);
    // For spreadsheets, "book.xls" loses its last 4 characters and becomes "book.xlsx", "book" and
    // "book.v2" get ".xlsx" added, and "book.XLSX" stays. Names for other targets are kept as
    // typed.
    if (extension == QLatin1String("xlsx") && QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) != 0)
        path = (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0 ? path.chopped(4) : path)
               + QLatin1Char('.') + extension;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        ui::msgbox(QStringLiteral("W存放資料夾不存在:") + folder);
        return;
    }
    // Page pictures are not saved under the typed name: "a.JPG" leads to a1.JPG, a2.JPG and so on,
    // so the first picture stands for the whole set in the overwrite question.
    const QString written = oOptions.cTarget == QLatin1String("JPG") ? pictureStem(path) + QStringLiteral("1.JPG") : path;
    if (QFileInfo::exists(written) && ui::msgbox(QStringLiteral("Y檔案已存在,是否覆蓋?") + written) != ui::IDYES)
        return;
    report::noteOutputFolder(folder);
    // displayText keeps the blanks and the dash of the mask, so the scope can read "5  -9  ". An
    // empty scope therefore comes from Option1 and not from an unfilled range.
    oOptions.cPagescope = Option1->isChecked() ? QString() : Text1->displayText();
    oOptions.cOutputFile = path;
    m_released = true;
    release();
}

void frmoptions::cancel()
{
    // The empty path is what marks a cancel; cTarget and cPagescope keep their values, so a caller
    // has to test cOutputFile first.
    oOptions.cOutputFile.clear();
    m_released = true;
    release();
}

// Esc arrives here without a click on Command2. Without the detour through cancel, the suggested
// name would stay in cOutputFile and the caller would take it as a go-ahead.
void frmoptions::reject() { cancel(); }

void frmoptions::typeAnswer(const QVariant& answer)
{
    // An answer that is not a map is taken as the file name alone. Its missing scope then reads as
    // empty and selects the whole report, while the folder stays, since cFolder is applied when
    // the key is present.
    const QVariantMap map = answer.typeId() == QMetaType::QVariantMap
                                ? answer.toMap()
                                : QVariantMap{{QStringLiteral("cOutputFile"), answer.toString()}};
    if (map.contains(QStringLiteral("cFolder")))
        Text3->setText(map.value(QStringLiteral("cFolder")).toString());
    Text2->setText(map.value(QStringLiteral("cOutputFile")).toString());
    const QString scope = map.value(QStringLiteral("cPagescope")).toString();
    (scope.isEmpty() ? Option1 : Option2)->setChecked(true);
    Text1->setText(scope);
    // click() runs produce before it returns, so m_released already tells whether the answer was
    // accepted. If it was refused, the click on Command2 clears the path, so that the suggested
    // name is not mistaken for an answer.
    Command1->click();
    if (!m_released)
        Command2->click();
}

void askExportOptions(cusoptions& options, const QString& hint)
{
    frmoptions dialog(options, hint);
    const ui::Prompt prompt{ui::PromptKind::Other, QChar(), kTitle, hint, QString()};
    // The callback returns an invalid QVariant because the shown dialog has by then written its
    // answer into options. A valid value therefore did not come from the shown dialog and still
    // has to be typed in.
    const QVariant typed = ui::ask(prompt, [&dialog] {
        dialog.open();
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.exec();
        return QVariant();
    });
    if (typed.isValid())
        dialog.typeAnswer(typed);
}

}  // namespace tav::reporting::windows
