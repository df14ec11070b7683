/*
 * Builds a small panel for choosing where output goes and runs the set-up of the program's
 * printer. The panel holds the choice in devset and acts by itself on two buttons, set-up and
 * exit; goprnbtn gets no connection here, so the window that holds the panel has to connect it and
 * read devset.
 */
#include "framework/panels/pchoice_p.h"

#include "core/page_setup.h"
#include "core/param_catalogue.h"
#include "core/printer_choice.h"
#include "framework/base/stdforms.h"
#include "framework/controls/simple_controls.h"
#include "platform/report/output_folder.h"
#include "platform/ui/prompt.h"

#include <QGridLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace tav::framework {

void printerSetUp(QWidget* over)
{
    if (core::markIs(core::param::mark85_pagesetup, "1")) {
        core::setprinter();
        return;
    }
    QPrinter& printer = core::programPrinter();
    const ui::Prompt p{ui::PromptKind::Printer, QChar(), QStringLiteral("印表機設定"), QStringLiteral("印表機設定"), false};
    // The dialog is built inside the callback, so it exists just while the callback runs. The
    // callback captures by reference and must not be kept after this function returns; its result
    // is true when the user accepts.
    ui::ask(p, [&] {
        QPrintDialog dialog(&printer, over);
        report::placeFileBox(dialog, printer);
        return QVariant(dialog.exec() == QDialog::Accepted);
    });
}

pchoice_p::pchoice_p(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::NoFrame);
    Label1 = new QLabel(QStringLiteral("輸出方式"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    devset = new opkey(this);
    devset->setObjectName(QStringLiteral("devset"));
    devset->option(1)->setText(QStringLiteral("印表機"));
    devset->option(2)->setText(QStringLiteral("螢光幕"));
    devset->addOption(QStringLiteral("檔  案"));
    // Options count from 1, so 2 is the screen.
    devset->setValue(2);
    auto button = [this](const char* objectName, const char* caption) {
        auto* b = new scmdbtn(this);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setText(QString::fromUtf8(caption));
        return b;
    };
    goprnbtn = button("goprnbtn", "確 定");
    prnsetbtn = button("prnsetbtn", "設 定");
    exitbtn = button("exitbtn", "結 束");
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Label1, 0, 0);
    // Spans rows 1 to 3, beside the three buttons.
    lay->addWidget(devset, 1, 0, 3, 1);
    lay->addWidget(goprnbtn, 1, 1);
    lay->addWidget(prnsetbtn, 2, 1);
    lay->addWidget(exitbtn, 3, 1);
    // window() is evaluated at the click, so the dialog goes over the top-level widget that holds
    // the panel at that moment.
    connect(prnsetbtn, &QPushButton::clicked, this, [this] { printerSetUp(window()); });
    connect(exitbtn, &QPushButton::clicked, this, [this] {
        if (stdforms* w = stdforms::of(this))
            w->release();
    });
}

}  // namespace tav::framework
