#pragma once
// The customisation layer as the framework uses it: adjust programs and shortcut actions,
// run with the window reachable as `ooKey`.

#include <QString>

class QObject;

namespace tav::framework {

struct CustomisationResult {
    bool ok = true;
    QString error;   // the engine's message when not ok
};

// Runs `source` (a program or one command) with `window` exposed as `ooKey`, each control the
// window's paths name reachable from it by those names (`ooKey.fgetkey1.Text1`).
CustomisationResult runCustomisation(QObject* window, const QString& source, const QString& fileName);

// The adjust program file of stem `stem` in the site's program folder, or empty.
QString adjustProgramFile(const QString& stem);

}  // namespace tav::framework
