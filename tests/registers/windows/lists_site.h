#pragma once
// A site for the register lists: every window registered, the parameters of a new office
// (ROC dates), register entries written through the store, and the printed report read
// back from a PDF with pdftotext.

#include "../../core/set_mark.h"
#include "core/report_site.h"
#include "framework/base/report_handoff.h"
#include "master/windows/records_site.h"
#include "platform/store/cursor.h"
#include "support/boxes.h"

#include <QFile>

namespace tav::test {

// What one click of a print button handed to the report runner: the layout, the variables
// and the report cursor's rows, each as its fields by name.
struct HandedReport {
    int runs = 0;
    QString report;
    QVariantMap variables;
    QList<QVariantMap> rows;
};

// Clicks `button` (a print frame's print button, the printer writing a PDF file) with the boxes `expected` answered and
// gathers what reached the report runner.
template <class Button>
HandedReport handedReport(Button* button, const QStringList& expected = {})
{
    HandedReport r;
    Boxes boxes;
    for (const QString& text : expected)
        boxes.expect(text);
    framework::HandoffObserver seam([&](const framework::ReportCall& call, const core::ReportCaller& caller) {
        ++r.runs;
        r.report = call.report;
        r.variables = caller.variables;
        store::Cursor* c = caller.cursor();
        for (bool more = c && c->goTop(); more && !c->eof(); more = c->skip()) {
            QVariantMap row;
            for (const store::FieldDef& f : c->def().fields)
                row.insert(f.name, c->value(f.name));
            r.rows << row;
        }
        if (c)
            c->goTop();
    });
    button->click();
    return r;
}

class ListsSite : public RecordsSite {
protected:
    void SetUp() override
    {
        RecordsSite::SetUp();
        setMark(31, QStringLiteral("0"));
        pdf("printed.pdf");   // the printer writes a file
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
