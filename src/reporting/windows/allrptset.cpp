/*
 * Shows a warning text with a confirm and a close button, and on confirm resets the layout files
 * of the report folder one after another, reporting progress and then the failures.
 */
#include "reporting/windows/allrptset.h"

#include "core/page_setup.h"
#include "core/report_rows.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/simple_controls.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace tav::reporting::windows {

allrptset::allrptset() : stdforms(QStringLiteral("allrptset"))
{
    setWindowTitle(QStringLiteral("報表整批重置處理"));
    pxytype = 5;
    auto* label = new QLabel(QStringLiteral("系統需在專用模式下方可使用本功能，請確認無使用者使用"), this);
    label->setObjectName(QStringLiteral("Slabel1"));
    Scmdbtn1 = framework::pictureButton(this, "Scmdbtn1", "kvsure.bmp");
    Scmdbtn2 = framework::pictureButton(this, "Scmdbtn2", "kvclose2.bmp");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    row->addWidget(Scmdbtn1);
    row->addWidget(Scmdbtn2);
    layout->addLayout(row);
    connect(Scmdbtn1, &QPushButton::clicked, this, &allrptset::reset);
    connect(Scmdbtn2, &QPushButton::clicked, this, &allrptset::release);
}

void allrptset::reset()
{
    const QDir folder(core::reportFolder());
    // Sorted by name without regard to case, so progress and the list of failures follow a steady
    // order. The entries are bare file names, hence filePath below.
    const QStringList files = folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList failed;
    int n = 0;
    for (const QString& f : files) {
        ui::msgbox(QStringLiteral("C整理報表中...請稍候!") + QStringLiteral("%1").arg(++n, 10));
        // A failure is only noted and the loop goes on, so one layout that cannot be reset does
        // not hold up the rest.
        if (!core::resetLayoutPrinter(folder.filePath(f)))
            failed << f;
    }
    if (!failed.isEmpty())
        ui::msgbox(QStringLiteral("W以下報表無法重置:") + failed.join(QLatin1Char(',')));
    // Shown after the warning too, and also when the folder holds no layouts.
    ui::msgbox(QStringLiteral("S重置已完成"));
}

}  // namespace tav::reporting::windows
