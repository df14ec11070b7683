#pragma once
// A site for the register lists: every window registered, the parameters of a new office
// (ROC dates), register entries written through the store, and the printed report read
// back from a PDF with pdftotext.

#include "../../core/set_mark.h"
#include "core/report_site.h"
#include "master/windows/records_site.h"

#include <QFile>

namespace tav::test {

class ListsSite : public RecordsSite {
protected:
    void SetUp() override
    {
        RecordsSite::SetUp();
        setMark(31, QStringLiteral("0"));
    }
    // The program printer writes the next report to `name` in the site folder.
    QString pdf(const char* name) { return printToPdfFile(site.path(QString::fromLatin1(name))); }
    // The text of a printed PDF, full-width forms folded; empty when nothing was printed.
    static QString printed(const QString& path)
    {
        return QFile::exists(path) ? pdfText(path).normalized(QString::NormalizationForm_KC) : QString();
    }
    // Invoice number `n` of track AB.
    static QString numberAB(int n) { return QStringLiteral("AB%1").arg(n, 8, 10, QLatin1Char('0')); }
    // An output register entry `billno` of company `titleno` and declaration month `monthno`.
    static void outputEntry(const char* billno, const char* titleno, const char* monthno)
    {
        exec(QStringLiteral("INSERT INTO trecp (billno, titleno, monthno, datadate) VALUES (?, ?, ?, '2026-02-10')"),
             {QString::fromUtf8(billno), QString::fromUtf8(titleno), QString::fromUtf8(monthno)});
    }
    // An output register line of invoice `recpno` (track and eight digits).
    static void outputLine(const char* billno, int line, const QString& number, const char* recpfmt, const char* taxno,
                           double amount, double tax, const char* idno = "")
    {
        exec(QStringLiteral("INSERT INTO trecitem (billno, line_no, recpno, recphead, recpno3, recpfmt, taxno, amount, tax, idno, "
                            "recpdate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2026-02-05')"),
             {QString::fromUtf8(billno), line, number, number.left(2), number.mid(2), QString::fromUtf8(recpfmt),
              QString::fromUtf8(taxno), amount, tax, QString::fromUtf8(idno)});
    }
};

}  // namespace tav::test
