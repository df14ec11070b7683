/*
 * Runs command-line tools to completion and hands back their output; the PDF readers build on
 * pdftotext and pdfinfo. A tool that fails records a test failure but does not stop the test, so
 * callers still get whatever was printed.
 */
#include "support/pdf_text.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tav::test {

QByteArray runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    const bool finished = process.waitForFinished(120000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QString pdfText(const QString& path, const QStringList& args)
{
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), args + QStringList{path, QStringLiteral("-")}));
}

int pdfPages(const QString& path)
{
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {path}));
    // Without a Pages line the capture is empty and the count is 0.
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
}

}  // namespace tav::test
