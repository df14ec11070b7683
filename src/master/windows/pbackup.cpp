/*
 * Builds one window in two roles, backup or restore, chosen by the kind given to the constructor,
 * which picks the name, title and captions for the same controls. initForm fills boxes that are
 * still blank with default folders, and browse replaces one of them; both go through showFolder,
 * which fits the box to the path. confirm hands the two box texts to copyFolder as source and
 * target, and a finished restore closes the window and ends the program.
 */
#include "master/windows/pbackup.h"

#include "core/program_end.h"
#include "core/site.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/getkey.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace tav::master::windows {

namespace {

const QString kFolderPrompt = QStringLiteral("請選擇一磁碟目錄");

// The width a box needs to show `text` whole, as a line edit measures its contents.
int wholeWidth(const QLineEdit* box, const QString& text)
{
    // An advance of 200 pixels without text margins gives 200 + 4 + 1 = 205 for the contents; the
    // style then adds its own frame, so the result suits whatever style is active.
    QStyleOptionFrame o;
    o.initFrom(box);
    o.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, box);
    const QMargins m = box->textMargins();
    const int contents = box->fontMetrics().horizontalAdvance(text) + 2 * 2 + m.left() + m.right() + 1;   // its margins and cursor
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &o, QSize(contents, box->height()), box).width();
}

}  // namespace

pbackup::pbackup(FolderCopyKind kind)
    : stdforms(kind == FolderCopyKind::Backup ? QStringLiteral("pbackup") : QStringLiteral("preduce")), m_kind(kind)
{
    const bool backup = kind == FolderCopyKind::Backup;
    setWindowTitle(backup ? QStringLiteral("資料庫備份") : QStringLiteral("資料庫還原"));
    pcondflag = framework::COND_EDIT;
    endProgram = [] { core::endProgram(); };

    auto* grid = new QGridLayout(this);
    Getkey1 = new framework::getkey(this, QStringLiteral("Getkey1"));
    Getkey1->Label1->setText(backup ? QStringLiteral("資料庫來源") : QStringLiteral("資料存放目錄"));
    Getkey2 = new framework::getkey(this, QStringLiteral("Getkey2"));
    Getkey2->Label1->setText(backup ? QStringLiteral("資料存放目錄") : QStringLiteral("資料還原目錄"));
    Scmdbtn3 = new framework::scmdbtn(this);
    Scmdbtn3->setObjectName(QStringLiteral("Scmdbtn3"));
    Scmdbtn3->setText(QStringLiteral("瀏覽"));
    Scmdbtn4 = new framework::scmdbtn(this);
    Scmdbtn4->setObjectName(QStringLiteral("Scmdbtn4"));
    Scmdbtn4->setText(QStringLiteral("瀏覽"));
    grid->addWidget(Getkey1, 0, 0);
    grid->addWidget(Scmdbtn3, 0, 1);
    grid->addWidget(Getkey2, 1, 0);
    grid->addWidget(Scmdbtn4, 1, 1);
    int row = 2;
    // The notes take rows 2 to 4 and the names Slabel1 to Slabel3. The counter is left at 5, the
    // row where the buttons go, so another note moves them down by itself.
    for (const char* note : {"注意", "1.執行本功能,系統必需於專用狀況下", "2.請確認無其他使用者，以免造成資料的流失"}) {
        auto* l = new framework::slabel(this, QString::fromUtf8(note));
        l->setObjectName(QStringLiteral("Slabel%1").arg(row - 1));
        grid->addWidget(l, row++, 0, 1, 2);
    }
    Scmdbtn1 = framework::pictureButton(this, "Scmdbtn1", "kvsure.bmp");
    Scmdbtn2 = framework::pictureButton(this, "Scmdbtn2", "kvclose2.bmp");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Scmdbtn1);
    buttons->addWidget(Scmdbtn2);
    grid->addLayout(buttons, row, 0, 1, 2);

    connect(Scmdbtn1, &QPushButton::clicked, this, &pbackup::confirm);
    connect(Scmdbtn2, &QPushButton::clicked, this, &pbackup::release);
    connect(Scmdbtn3, &QPushButton::clicked, this, [this] { browse(Getkey1); });
    connect(Scmdbtn4, &QPushButton::clicked, this, [this] { browse(Getkey2); });
}

void pbackup::initForm()
{
    stdforms::initForm();
    const bool backup = m_kind == FolderCopyKind::Backup;
    // A box that already holds a folder keeps it. The defaults mirror each other: a backup goes
    // from DATA to BAK, a restore from BAK to DATA.
    if (Getkey1->value().trimmed().isEmpty())
        showFolder(Getkey1, defaultFolderText(backup ? QStringLiteral("DATA") : QStringLiteral("BAK")));
    if (Getkey2->value().trimmed().isEmpty())
        showFolder(Getkey2, defaultFolderText(backup ? QStringLiteral("BAK") : QStringLiteral("DATA")));
}

// The box shows the folder whole: it (and the window with it) grows to the path's width, as
// far as the screen allows, and shows the path from its start.
void pbackup::showFolder(framework::getkey* box, const QString& folder)
{
    box->setValue(folder);
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // The box may take the available screen width less what the rest of the window uses: with 1920
    // available, a window of 600 and a box of 300, that is 1620. Without a screen there is no
    // limit, and a negative rest counts as 0 below.
    const int room = s ? s->availableGeometry().width() - (width() - box->Text1->width()) : QWIDGETSIZE_MAX;
    box->Text1->setMinimumWidth(std::min(wholeWidth(box->Text1, box->Text1->text()), std::max(room, 0)));
    box->Text1->setCursorPosition(0);
    if (isVisible())
        adjustSize();
}

void pbackup::browse(framework::getkey* box)
{
    const QString folder =
        ui::ask(ui::Prompt{ui::PromptKind::Folder, QChar(), kFolderPrompt, kFolderPrompt, QString()}, [this] {
            // The dialog is passed as a callable, so it opens only if the prompt layer runs it. It
            // starts at the site's root, whatever folder the box shows.
            return QVariant(QFileDialog::getExistingDirectory(this, kFolderPrompt, core::site().root()));
        }).toString();
    showFolder(box, folder);
}

void pbackup::confirm()
{
    if (ui::msgbox(QStringLiteral("Y請確定其他人員已離開系統，以免造成資料的流失")) != ui::IDYES)
        return;
    const FolderCopyOutcome outcome = copyFolder({m_kind, Getkey1->value(), Getkey2->value(), {}});
    // The restored tables are not those the program holds: it ends, this window first.
    if (outcome == FolderCopyOutcome::Done && m_kind == FolderCopyKind::Restore) {
        release();
        endProgram();
    }
}

}  // namespace tav::master::windows
