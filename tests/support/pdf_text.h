#pragma once
// Reading back a PDF a test printed, through the poppler tools run as child processes.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tav::test {

// Runs an outside program; its standard output, or fails the test.
QByteArray runTool(const QString& program, const QStringList& args);
// The text of a PDF by pdftotext with `args` before the file.
QString pdfText(const QString& path, const QStringList& args = {});
// The page count pdfinfo gives for the PDF.
int pdfPages(const QString& path);

}  // namespace tav::test
