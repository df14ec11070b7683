/*
 * Turns a selected report cursor into printed pages, a preview, rows for a list writer or a text
 * file. xReport() checks the kind, fetches the cursor and hands it to drawReport(), writeList() or
 * textFile(). These show their own errors in message boxes, so the caller gets no result back. The
 * page-range question is the one state kept between calls.
 */
#include "core/xreport_older.h"

#include "core/list_output.h"
#include "core/param_catalogue.h"
#include "core/printer_choice.h"
#include "core/report_rows.h"
#include "core/tempfile.h"
#include "core/xreport.h"
#include "platform/report/file_exports.h"
#include "platform/report/page_outputs.h"
#include "platform/store/cursor.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QFileInfo>

namespace tav::core {

namespace {

// Held inside a function so that it exists on first use, even if setPageRangeQuestion() runs
// during static initialisation. Until it is set it is empty and tests false.
PageRangeQuestion& pageRangeQuestion()
{
    static PageRangeQuestion question;
    return question;
}

// Compares names without regard to case; the first match wins, and an invalid QVariant comes back
// when none matches.
QVariant totalPagesVariable(const ReportCaller& caller)
{
    for (auto it = caller.variables.cbegin(); it != caller.variables.cend(); ++it)
        if (it.key().compare(QLatin1String("nTotpage"), Qt::CaseInsensitive) == 0)
            return it.value();
    return QVariant();
}

void showError(const QString& error) { ui::msgbox(QStringLiteral("W") + error); }

// The report over the cursor from its first row to the printer (the range asked first when
// parameter 78 says so) or to the platform's preview, its pages laid out as they are drawn.
void drawReport(ReportCaller& caller, store::Cursor& cursor, const QString& report, bool preview)
{
    report::PageRange range;
    // The stored question is tested before it is called, since calling an empty std::function
    // throws. When a test fails, the range stays as default-built.
    if (!preview && markIs(param::mark78_pagerange, "1") && pageRangeQuestion())
        range = pageRangeQuestion()(totalPagesVariable(caller));
    const CursorReport laidOut(report, cursor);
    if (!laidOut.error().isEmpty())
        return showError(laidOut.error());
    report::LaidOutPages pages = laidOut.pages(caller.variables, -1);
    QString error;
    if (preview)
        report::previewDocument(pages);
    else if (!report::printDocument(pages, programPrinter(), range, &error))
        showError(error);
}

void textFile(ReportCaller& caller, store::Cursor& cursor, const QString& report)
{
    const QString file = tempfile(QStringLiteral("F")) + QStringLiteral(".txt");
    ui::msgbox(QStringLiteral("C檔案名稱:") + file);
    report::Document document;
    QString error;
    if (!renderReport(report, cursor, caller.variables, -1, document, &error))
        return showError(error);
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!report::writeText(document, file, {}, &error)) {
        ui::msgbox(QStringLiteral("W") + error);
        return;
    }
    ui::msgbox(QStringLiteral("S檔案名稱:") + file + QStringLiteral("  轉檔完成"));
}

void writeList(store::Cursor& cursor, ListWriter* list)
{
    // recno() is turned into an index from 0: record 5 starts at index 4. At the end of the cursor
    // the start is the row count, past the last row.
    const int from = cursor.eof() ? cursor.rowCount() : std::max(0, cursor.recno() - 1);
    const CursorRows rows(cursor);
    if (!rows.error().isEmpty()) {
        ui::msgbox(QStringLiteral("W") + rows.error());
        return;
    }
    ListWriter none;   // no columns: the writer writes nothing
    (list ? *list : none).eprint(rows, from);
}

}  // namespace

void setPageRangeQuestion(PageRangeQuestion question) { pageRangeQuestion() = std::move(question); }

void xReport(ReportCaller& caller, int kind, const QString& report, int listType, ListWriter* list)
{
    if (kind < 1 || kind > 3)
        return;
    store::Cursor* cursor = caller.cursor();
    if (!cursor) {
        ui::msgbox(QStringLiteral("W沒有選定報表資料"));
        return;
    }
    if (kind == 1 || kind == 2)
        return drawReport(caller, *cursor, report, kind == 2);
    // Only 0 is replaced; a parameter value of 2, say, matches neither branch below and ends
    // without a message.
    if (listType == 0) {
        listType = markNumber(param::mark58_exporttype);
        if (listType == 0)
            listType = 3;
    }
    if (listType == 1)
        writeList(*cursor, list);
    else if (listType == 3)
        textFile(caller, *cursor, report);
}

}  // namespace tav::core
