/*
 * Lets the user type or pick one file path and passes it to importSales together with callbacks
 * for its questions and messages. The window does no checking of its own: importFile hands over
 * the path as it stands in the box, and the import decides when to call askInchoice. The window
 * stays open afterwards, whatever the result.
 */
#include "import/windows/outputi.h"

#include "framework/controls/simple_controls.h"
#include "import/stock_exchange.h"
#include "import/windows/exchange_buttons.h"
#include "import/windows/inchoice.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tav::import::windows {

Outputi::Outputi() : stdforms(QStringLiteral("outputi"))
{
    shareSession(store::mainSession());
    setWindowTitle(QStringLiteral("銷貨資料匯入系統"));
    pcondflag = framework::COND_EDIT;
    // Starts at the temporary folder with a trailing separator, so a file name can be typed
    // straight after it.
    pathBox = new QLineEdit(QDir::tempPath() + QLatin1Char('/'), this);
    browseButton = new framework::scmdbtn(this);
    browseButton->setText(QStringLiteral("瀏覽"));
    auto* path = new QHBoxLayout;
    path->addWidget(pathBox, 1);
    path->addWidget(browseButton);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("匯入檔案路徑及名稱"), path);
    confirmButton = confirmButtonOf(this);
    closeButton = closeButtonOf(this);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(rightAlignedRow({confirmButton, closeButton}));
    connect(browseButton, &QPushButton::clicked, this, &Outputi::browse);
    connect(confirmButton, &QPushButton::clicked, this, &Outputi::importFile);
    connect(closeButton, &QPushButton::clicked, this, &stdforms::release);
}

void Outputi::browse()
{
    const QString chosen =
        ui::ask({ui::PromptKind::OpenFile, QChar(), QStringLiteral("請選擇欲匯入之資料檔"), QString(), QString()}, [this] {
            return QVariant(QFileDialog::getOpenFileName(this, QStringLiteral("請選擇欲匯入之資料檔"), pathBox->text(), QStringLiteral("DBF (*.dbf *.DBF)")));
        }).toString();
    // A cancelled file dialog returns an empty string, which then replaces the path in the box.
    pathBox->setText(chosen);
}

void Outputi::importFile()
{
    ExchangeChoices choices;
    choices.inchoice = [] { return askInchoice(Inchoice::Kind::SameNumbers); };
    choices.overpri = [] { return askInchoice(Inchoice::Kind::Repricing); };
    // The returned ExchangeResult is dropped; what the user learns comes through the message
    // callback.
    importSales(pathBox->text(), choices, [](const QString& text) { ui::msgbox(text); });
}

}  // namespace tav::import::windows
