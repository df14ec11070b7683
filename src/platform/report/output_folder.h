#pragma once
// The folder that the file dialogs of the program's outputs (exports, PDF files) open in: the
// start folder the program gives (its site folder) the first time in a run, then the folder of
// the last file or folder chosen or written in that run.

#include <QString>

class QPrintDialog;
class QPrinter;

namespace tav::report {

QString outputFolder();
// The folder of the first dialogs of the run (the site folder); none chosen yet.
void setOutputStartFolder(const QString& folder);
// `path` was chosen or written: a file's folder (a folder itself) is the next dialog's folder.
void noteOutputFolder(const QString& path);
// A print dialog for `printer`: its file box (print to a PDF file) in outputFolder(), unless
// the printer names its file already.
void placeFileBox(QPrintDialog& dialog, const QPrinter& printer);

}  // namespace tav::report
