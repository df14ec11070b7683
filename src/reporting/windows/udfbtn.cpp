/*
 * Turns a click into a run of the customisation program named after the button; a program that is
 * absent, unreadable or failing ends in the same warning.
 */
#include "reporting/windows/udfbtn.h"

#include "core/report_rows.h"
#include "framework/base/customisation.h"
#include "framework/base/stdforms.h"
#include "platform/ui/msgbox.h"

#include <QFile>

namespace tav::reporting::windows {

udfbtn::udfbtn(QWidget* parent) : QPushButton(QStringLiteral("Command1"), parent)
{
    // Keeps Enter in a dialog from clicking the button merely because it has the focus.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &udfbtn::runProgram);
}

bool udfbtn::runProgram()
{
    const QString name = objectName().trimmed() + QStringLiteral("_click");
    const QString file = core::findProgramOnPath(name);
    QFile in(file);
    if (!file.isEmpty() && in.open(QIODevice::ReadOnly)) {
        // When no window is found, the program gets the button itself.
        QObject* window = framework::stdforms::of(this);
        if (framework::runCustomisation(window ? window : this, QString::fromUtf8(in.readAll()), file).ok)
            return true;
    }
    ui::msgbox(QStringLiteral("W程式檔") + name + QStringLiteral("未建立,請先建立!"));
    return false;
}

}  // namespace tav::reporting::windows
