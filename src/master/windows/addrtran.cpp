/*
 * One form serves two jobs on address files, chosen by the kind given at construction: importing a
 * prepared file into the system, or converting a street file into the one the import expects. The
 * kind sets the form name, captions and default path, and run() branches on it again. The
 * conversion writes oaddr.dbf in the site folder, which is also the path the import form offers,
 * so the two can be run one after the other.
 */
#include "master/windows/addrtran.h"

#include "core/globals.h"
#include "core/site.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/rules/entry_rule.h"
#include "master/address_files.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>

namespace tav::master::windows {

addrtran::addrtran(Kind kind, QWidget* parent)
    : stdforms(kind == Import ? QStringLiteral("addrtran") : QStringLiteral("addrtran2"), parent), m_kind(kind)
{
    setWindowTitle(kind == Import ? QStringLiteral("全省地址匯入系統") : QStringLiteral("全省地址轉檔處理"));
    pcondflag = framework::COND_EDIT;
    auto* grid = new QGridLayout(this);
    auto* label = new framework::slabel(this);
    label->setText(QStringLiteral("全省地址資料檔"));
    grid->addWidget(label, 0, 0);
    Text1 = new framework::stextbox(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setText(QDir::toNativeSeparators(core::site().root() + (kind == Import ? QStringLiteral("/oaddr.dbf")
                                                                                : QStringLiteral("/rall1.dbf"))));
    grid->addWidget(Text1, 0, 1);
    Browse = new framework::scmdbtn(this);
    Browse->setText(QStringLiteral("瀏覽"));
    grid->addWidget(Browse, 0, 2);
    Run = new framework::scmdbtn(this);
    Run->setText(kind == Import ? QStringLiteral("匯入資料") : QStringLiteral("地址轉檔"));
    grid->addWidget(Run, 1, 1);
    Exit = new framework::scmdbtn(this);
    Exit->setText(QStringLiteral("離開"));
    grid->addWidget(Exit, 1, 2);
    if (kind == Convert) {
        auto* note = new framework::slabel(this);
        note->setText(QStringLiteral("*此處理可產生全省地址匯入所需的檔案"));
        grid->addWidget(note, 2, 0, 1, 3);
    }
    connect(Browse, &QPushButton::clicked, this, [this] {
        // The dialog starts from the path now in the box.
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("請選擇欲匯入之資料檔"), Text1->text(),
                                                          QStringLiteral("*.dbf"));
        Text1->setText(QDir::toNativeSeparators(path));
    });
    connect(Run, &QPushButton::clicked, this, [this] { run(); });
    connect(Exit, &QPushButton::clicked, this, [this] { release(); });
}

// Does the job of the form's kind on the typed path. A failure shows its message and leaves the
// form open so the path can be corrected; success closes it.
void addrtran::run()
{
    // The box shows native separators, so they are turned back to "/" before the path is used.
    const QString path = QDir::fromNativeSeparators(Text1->text().trimmed());
    if (path.isEmpty())
        return;
    QString error;
    if (m_kind == Import) {
        if (!importAddressFile(path, error)) {
            ui::msgbox(error);
            return;
        }
        ui::msgbox(QStringLiteral("S 匯入資料成功。"));
        // Tells addredit, which cleared this mark before opening the form, that the import
        // succeeded and that it should close as well.
        core::globals().set(QStringLiteral("lnExitmark"), core::Value::number(1));
    } else {
        if (!convertStreetFile(path, core::site().root() + QStringLiteral("/oaddr.dbf"), error)) {
            ui::msgbox(error);
            return;
        }
        ui::msgbox(QStringLiteral("S 地址轉檔處理完成。"));
    }
    release();
}

}  // namespace tav::master::windows
