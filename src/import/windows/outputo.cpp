/*
 * Takes a date range and a folder, shows the two file names that follow from the end date, and
 * passes the export to exportSales. The names are display only: the export takes nothing from the
 * two boxes, and recomputeNames refreshes them on focus changes and again on confirm. eventFilter
 * sees those focus changes because the constructor installs it on the end date, the folder and the
 * name boxes.
 */
#include "import/windows/outputo.h"

#include "core/init.h"
#include "framework/controls/simple_controls.h"
#include "framework/controls/slabel.h"
#include "framework/controls/stextbox.h"
#include "framework/panels/pchoice_x.h"
#include "import/stock_exchange.h"
#include "import/windows/exchange_buttons.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav::import::windows {

Outputo::Outputo() : stdforms(QStringLiteral("outputo"))
{
    shareSession(store::mainSession());
    setWindowTitle(QStringLiteral("銷貨資料匯出系統"));
    pcondflag = framework::COND_EDIT;
    range = new framework::pchoice_x(this);
    range->Slabel1->setText(QStringLiteral("銷貨期間 從"));
    for (framework::stextbox* box : {range->xbeginno, range->xendno}) {
        box->pdispselect = QStringLiteral("outp");
        box->pdispkey = QStringLiteral("tradedate");
    }
    range->xbeginno->pdispvalue = 1;
    range->xendno->pdispvalue = 2;
    folderBox = new QLineEdit(QDir::tempPath() + QLatin1Char('/'), this);
    headersName = new QLineEdit(this);
    linesName = new QLineEdit(this);
    for (QLineEdit* name : {headersName, linesName}) {
        // Typing is blocked, yet a read-only box still takes the focus, which eventFilter relies
        // on.
        name->setReadOnly(true);
        name->installEventFilter(this);
    }
    folderBox->installEventFilter(this);
    range->xendno->installEventFilter(this);

    auto* form = new QFormLayout;
    form->addRow(range);
    form->addRow(QStringLiteral("匯出路徑"), folderBox);
    auto* names = new QHBoxLayout;
    names->addWidget(headersName);
    names->addWidget(linesName);
    form->addRow(QStringLiteral("匯出檔名"), names);
    confirmButton = confirmButtonOf(this);
    closeButton = closeButtonOf(this);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(rightAlignedRow({confirmButton, closeButton}));
    connect(confirmButton, &QPushButton::clicked, this, &Outputo::exportFiles);
    connect(closeButton, &QPushButton::clicked, this, &stdforms::release);
}

bool Outputo::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the end date refreshes the names at once; the entering cases also cover a date that
    // was set without that box losing the focus.
    const bool leaving = event->type() == QEvent::FocusOut && (watched == range->xendno || watched == folderBox);
    const bool entering = event->type() == QEvent::FocusIn && (watched == folderBox || watched == headersName || watched == linesName);
    if (leaving || entering)
        recomputeNames();
    return stdforms::eventFilter(watched, event);
}

void Outputo::recomputeNames()
{
    const QStringList names = exchangeFileNames(core::textDate(range->xendno->text()));
    headersName->setText(names.value(0));
    linesName->setText(names.value(1));
}

void Outputo::exportFiles()
{
    // A click need not move the focus, so the names may be behind the typed date until this call.
    recomputeNames();
    const QString folder = exchangeFolder(folderBox->text());
    QString message;
    exportSales(folder, core::textDate(range->xbeginno->text()), core::textDate(range->xendno->text()), message);
    ui::msgbox(message);
    // An empty path means the folder box was blank, so the focus goes back there once the message
    // is closed.
    if (folder.isEmpty())
        folderBox->setFocus();
}

}  // namespace tav::import::windows
