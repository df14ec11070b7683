#pragma once
// The program editor of the customisation programs and the compile after it: the file
// opened in a modal editor that saves it whole, then "S請按確定鈕開始編譯程式!" and the
// compile through the script host; a program that does not compile is reported with the
// line of its first error.

#include <QString>

namespace tav::framework {

// Opens `path` in the editor and waits until it is closed; false when the file could not
// be read or the edit could not be saved (with a message). The editor passes through the
// prompt layer (a prompt of kind Other titled "程式編輯" with the path), so tests answer it.
bool editProgram(const QString& path);

// Compiles `path`; true when it compiles, else shows the first error with its line.
bool compileProgramReported(const QString& path);

// The adjust step: edit, the compile message, compile.
void editAndCompile(const QString& path);

}  // namespace tav::framework
