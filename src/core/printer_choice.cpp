/*
 * Keeps one QPrinter for the whole run and lets the user change it through one of two dialogs,
 * picked by parameter 60. The page set-up dialog edits that printer directly, while the chooser
 * works on a temporary one and hands back just a name.
 */
#include "core/printer_choice.h"

#include "core/param_catalogue.h"
#include "core/params.h"
#include "platform/ui/prompt.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace tav::core {

QPrinter& programPrinter()
{
    // Built on the first call rather than at load time, because a QPrinter needs the application
    // object to exist.
    static QPrinter printer;
    return printer;
}

QString getPrn()
{
    QPrinter& printer = programPrinter();
    if (markIs(param::mark60_printer, "0")) {
        // Answered with true/false (accepted or not); the dialog sets the printer itself.
        const ui::Prompt p{ui::PromptKind::Printer, QChar(), QStringLiteral("版面設定"),
                           QStringLiteral("版面設定"), false};
        ui::ask(p, [&] {
            QPageSetupDialog dialog(&printer);
            return QVariant(dialog.exec() == QDialog::Accepted);
        });
        return printer.printerName();
    }
    // Answered with the chosen printer's name, empty when cancelled.
    const ui::Prompt p{ui::PromptKind::Printer, QChar(), QStringLiteral("列印"),
                       QStringLiteral("選擇印表機"), QString()};
    const QString chosen = ui::ask(p, [&] {
        // A separate printer takes the dialog's changes, so nothing but an accepted name reaches
        // the program's printer.
        QPrinter candidate;
        candidate.setPrinterName(printer.printerName());
        QPrintDialog dialog(&candidate);
        return QVariant(dialog.exec() == QDialog::Accepted ? candidate.printerName() : QString());
    }).toString();
    if (!chosen.isEmpty())
        printer.setPrinterName(chosen);
    return printer.printerName();
}

}  // namespace tav::core
