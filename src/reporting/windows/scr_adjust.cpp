/*
 * Lets the user pick what to adjust for a window and opens the matching editor: the report layouts
 * in the designer, or the screen or export program in the program editor. The AdjustMember decides
 * which options the form has, and initForm() sets their defaults. On confirmation run() reads the
 * choice, and the path methods turn it into files, using the report folder for layouts and the
 * program folder for programs. Opkey2 and Chkbox2 exist only for members that ask for them, so
 * they are tested before use.
 */
#include "reporting/windows/scr_adjust.h"

#include "core/param_catalogue.h"
#include "core/report_rows.h"
#include "framework/base/program_editor.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "platform/report/layout.h"
#include "platform/script/programs.h"
#include "platform/ui/msgbox.h"
#include "reporting/windows/layout_designer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace tav::reporting::windows {

namespace {

// An option group of `captions`, its buttons numbered from 1, laid out in a column.
QButtonGroup* optionGroup(QWidget* parent, const QString& name, const QStringList& captions, QGridLayout* grid, int column)
{
    auto* group = new QButtonGroup(parent);
    group->setObjectName(name);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], parent);
        b->setObjectName(QStringLiteral("%1_Option%2").arg(name).arg(i + 1));
        // The number is also the grid row, which leaves row 0 to the heading. It is the id that
        // checkedId() later gives back.
        group->addButton(b, i + 1);
        grid->addWidget(b, i + 1, column);
    }
    return group;
}

// The file of a stem in a folder, found without regard to case; the path as written when
// there is none.
QString fileIn(const QString& folder, const QString& stem, const QString& extension, const QString& found)
{
    return found.isEmpty() ? QDir(folder).filePath(stem + extension) : found;
}

}  // namespace

scr_adjust::scr_adjust(const AdjustMember& member) : stdforms(member.name), m_member(member)
{
    setWindowTitle(member.print ? QStringLiteral("調整處理視窗") : QStringLiteral("調整視窗"));
    pcondflag = framework::COND_EDIT;
    psetbackcolor = 0;
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));

    auto* grid = new QGridLayout(this);
    auto* label = new framework::slabel(this, QStringLiteral("調  整  項  目"));
    label->setObjectName(QStringLiteral("Slabel1"));
    grid->addWidget(label, 0, 0);
    const QString screen = QStringLiteral("欄位名稱調整(Screen)");
    // The ids 1, 2 and 3 of the print form are the layout, screen and export choices that run()
    // tests. Without member.print both buttons mean the screen program.
    Opkey1 = optionGroup(this, QStringLiteral("Opkey1"),
                         member.print ? QStringList{QStringLiteral("報表格式調整(Report)"), screen, QStringLiteral("匯出程式調整(Export)")}
                                      : QStringList{screen, screen},
                         grid, 0);
    // Hidden and not left out, so that the export button keeps id 3.
    if (member.print && !member.screenButton)
        Opkey1->button(2)->hide();
    if (member.picker == AdjustMember::Picker::Options)
        Opkey2 = optionGroup(this, QStringLiteral("Opkey2"), member.pickerCaptions, grid, 1);
    if (member.picker == AdjustMember::Picker::Check) {
        Chkbox2 = new framework::chkbox(this);
        Chkbox2->setObjectName(QStringLiteral("Chkbox2"));
        Chkbox2->setText(member.pickerCaptions.value(0));
        grid->addWidget(Chkbox2, 1, 1);
    }
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(QPixmap(framework::picturePath(QStringLiteral("kvwork.gif"))));
    grid->addWidget(picture, 0, 2, 3, 1);
    Scmdbtn1 = framework::pictureButton(this, "Scmdbtn1", "kvsure.bmp");
    Scmdbtn2 = framework::pictureButton(this, "Scmdbtn2", "kvclose2.bmp");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Scmdbtn1);
    buttons->addWidget(Scmdbtn2);
    // Row 12 keeps the buttons below the option columns, which fill the grid from row 1 down.
    grid->addLayout(buttons, 12, 0, 1, 3);
    connect(Scmdbtn1, &QPushButton::clicked, this, &scr_adjust::run);
    connect(Scmdbtn2, &QPushButton::clicked, this, &scr_adjust::release);
}

void scr_adjust::initForm()
{
    // The print frame passes the print window's name; entry windows pass nothing.
    stdforms::initForm();
    Opkey1->button(1)->setChecked(true);
    if (Opkey2)
        Opkey2->button(1)->setChecked(true);
    if (Chkbox2)
        Chkbox2->setChecked(false);
}

// Lists the layout files for the current choice, in the order they are to be opened. The option or
// check box picks one list of the member, and each entry of it gives one path.
QStringList scr_adjust::layoutPaths() const
{
    int choice = 0;
    if (Opkey2)
        choice = std::max(0, Opkey2->checkedId() - 1);
    if (Chkbox2)
        choice = Chkbox2->isChecked() ? 1 : 0;
    const bool preprinted = core::markIs(core::param::mark352_preprinted, "1");
    QStringList paths;
    const QString folder = core::reportFolder();
    // A choice beyond the last list uses the last: choice 2 with two lists takes position 1. The
    // member needs at least one list.
    for (const QString& entry : m_member.layouts.at(std::min<size_t>(choice, m_member.layouts.size() - 1))) {
        const QStringList forms = entry.split(QLatin1Char('|'));
        // An entry "a|b" names two forms: b is used when the preprinted mark is "1", otherwise a.
        // An entry without the bar serves both cases.
        const QString stem = preprinted && forms.size() > 1 ? forms[1] : forms[0];
        paths << fileIn(folder, stem, QStringLiteral(".json"), report::findLayout(folder, stem));
    }
    return paths;
}

QString scr_adjust::screenProgramPath() const
{
    // The program named in pscrprg goes first; when that is blank, the form's own name is the
    // stem.
    const QString stem = pscrprg.trimmed().isEmpty() ? name().trimmed() : pscrprg.trimmed();
    const QString folder = core::programFolder();
    return fileIn(folder, stem, QString::fromLatin1(script::programExtension), script::findProgram(folder, stem));
}

QString scr_adjust::exportProgramPath() const
{
    // pfuture2 must hold the print window's name by now: "abc" leads to the program "ex_abc".
    const QString stem = QStringLiteral("ex_") + pfuture2.toString().trimmed();
    const QString folder = core::programFolder();
    return fileIn(folder, stem, QString::fromLatin1(script::programExtension), script::findProgram(folder, stem));
}

void scr_adjust::editProgram(const QString& path, const QString& missingMessage)
{
    // A program has to exist already, unlike a layout, which the designer can start empty.
    if (!QFileInfo::exists(path)) {
        ui::msgbox(missingMessage.arg(QDir::toNativeSeparators(path)));
        return;
    }
    framework::editAndCompile(path);
}

void scr_adjust::run()
{
    // An entry window goes to the screen program whichever button is checked.
    const int chosen = m_member.print ? Opkey1->checkedId() : 2;
    if (chosen == 1) {
        // One layout after the other, each once the designer of the one before is closed.
        for (const QString& path : layoutPaths())
            designLayout(path);
    } else if (chosen == 2) {
        editProgram(screenProgramPath(), QStringLiteral("S欄位名稱調整檔(%1),不存在"));
    } else if (chosen == 3) {
        editProgram(exportProgramPath(), QStringLiteral("S匯出檔(%1),不存在"));
    }
}

}  // namespace tav::reporting::windows
