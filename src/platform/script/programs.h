#pragma once
// Customisation programs: JavaScript files in the program folder under the system's stems
// (`Scr_goods.js`, `ex_pgoods.js`), names matched without regard to case.

#include <QString>

namespace tav::script {

// The program-file extension.
inline constexpr const char* programExtension = ".js";

// The path of the program `stem` (without extension) in `folder`, or empty when there is
// none. A stem that names a folder or leaves `folder` is never found.
QString findProgram(const QString& folder, const QString& stem);

struct CompileResult {
    bool ok = false;
    int line = 0;        // line of the first error, 1-based; 0 when unknown
    QString message;     // the first error
};

// Checks a program text without running any of it, in an engine of its own.
CompileResult compileProgram(const QString& source);
// The same for a file; a file that cannot be read is an error at line 0.
CompileResult compileProgramFile(const QString& path);

}  // namespace tav::script
