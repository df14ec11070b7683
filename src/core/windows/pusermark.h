#pragma once
// The print window `pusermark` ("系統權限設定資料列印"): one user's rights printed with the
// layout `rpumark`. The users window opens it modally with the user number, which the
// disabled key box shows. The window works in the users window's data environment, so
// the rights printed are the rows that window holds, changes not yet saved included; opened
// without a users window on that user, it reads the user's stored rows.
//
// A run copies the rights rows into a work table that only this workstation sees, hands
// the user's fields to the report as variables and runs the report through xReport2. The
// password is never handed over, and the rights rows' own password field is not copied:
// neither the layout nor an export program can reach a stored password.

#include "core/window_registry.h"
#include "framework/patterns/print_window.h"

#include <QString>
#include <QVariantMap>

namespace tav::framework {
class fgetkey;
}

namespace tav::core::windows {

class pusermark : public framework::PrintWindow {
    Q_OBJECT
public:
    explicit pusermark(const QString& logno);

    framework::fgetkey* keyBox() const;
    // Whether the window prints from a users window's data environment.
    bool printsFromCaller() const { return m_fromCaller; }

    // The variables the report sees: the user's fields without the password.
    QVariantMap userVariables();

protected:
    bool prepareRun(framework::PrintRun& run, QVariantMap& variables) override;

private:
    bool copyRights(const QString& workTable, QString* error);

    QString m_logno;
    bool m_fromCaller = false;
};

}  // namespace tav::core::windows
