/*
 * Runs a report over the caller's selected cursor, either laying out pages for the printer, a
 * preview or the previewer window, or handing the rows to an export program. The page total is
 * both input and output: its value on entry can choose how pages are counted, and a count made
 * here is written back under one exact key for the layouts to read. Errors are shown in a message
 * box and end the run, so the caller gets no result to test. The CSV functions serve the raw-data
 * export and also work on their own.
 */
#include "core/xreport.h"
#include "platform/store/field_value.h"

#include "core/xreport_export.h"
#include "core/list_output.h"
#include "core/param_catalogue.h"
#include "core/printer_choice.h"
#include "core/report_rows.h"
#include "core/tempfile.h"
#include "core/window_registry.h"
#include "platform/report/page_outputs.h"
#include "platform/script/programs.h"
#include "platform/store/data_session.h"
#include "platform/ui/msgbox.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QSaveFile>

namespace tav::core {

namespace {

const QString kTotPage = QStringLiteral("nTotpage");

// The key under which the caller holds `name`, matched without regard to case.
QString variableKey(const QVariantMap& variables, const QString& name)
{
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    // Without a match the plain name comes back, so a lookup under it finds nothing.
    return name;
}

void setTotalPages(ReportCaller& caller, int pages) { caller.variables[kTotPage] = double(pages); }

void showError(const QString& error)
{
    if (!error.isEmpty())
        ui::msgbox(QStringLiteral("W") + error);
}

// The count and the output of kinds 1, 2 and 3. The count lays the pages out without keeping
// any; the output lays them out again as it draws them. A layout that prints no page total
// prints the same pages whatever the count: on the printer it is counted as it prints.
void runOutput(ReportCaller& caller, store::Cursor& cursor, int kind, const QString& report, int fromPage, int toPage)
{
    ui::msgbox(QStringLiteral("C報表資料整理中,請稍後!...."));
    // The mode must be read before the total is set to 0 below: a caller's -1 or 7 would otherwise
    // be lost and read as a full count.
    const PageCount mode = pageCountMode(caller);
    const CursorReport laidOut(report, cursor);   // the cursor at its first row, before and after
    if (!laidOut.error().isEmpty())
        return showError(laidOut.error());
    QString error;
    // Only a printer run with both ends given gets a real range: 2 to 5 prints those pages, 0 to 5
    // prints all.
    const report::PageRange range = kind != RUN_PRINTER || fromPage == 0 || toPage == 0 ? report::PageRange{}
                                                                                         : report::PageRange{fromPage, toPage};
    if (mode != PageCount::None)
        setTotalPages(caller, 0);
    // The full run counts as the engine counts; the file run counts the pages laid out with no
    // total; without a count the engine counts for itself.
    report::LaidOutPages pages = laidOut.pages(caller.variables, mode == PageCount::File ? 0 : -1);
    // Counting during the print needs the whole report, as a part would give too small a total,
    // and a layout that does not read the total, as its first page is drawn before the total is
    // known.
    const bool countAsPrinted =
        mode != PageCount::None && kind == RUN_PRINTER && range.all() && !report::readsPageTotal(laidOut.layout());
    if (mode != PageCount::None && !countAsPrinted) {
        int pageTotal = 0;
        if (!pages.count(pageTotal, &error))
            return showError(error);
        setTotalPages(caller, pageTotal);
        // The variables held 0 while the pages were counted; they are handed over again with the
        // real total before anything is drawn.
        pages.relayWith(caller.variables, pageTotal);
    }
    cursor.goTop();

    if (kind == RUN_FILE) {
        WindowArgs args;
        // The argument carries a bare pointer, so the caller must live as long as the window uses
        // it.
        args.extra = {report, callerArgument(&caller)};
        windowRegistry().open(QStringLiteral("kvpreview"), args);
        return;
    }
    if (kind == RUN_PREVIEW)
        return report::previewDocument(pages);
    if (!report::printDocument(pages, programPrinter(), range, &error))
        return showError(error);
    // The number is known only after printing. A failed print has returned above and leaves the
    // total at 0.
    if (countAsPrinted)
        setTotalPages(caller, pages.pagesLaidOut());
}

// The two fall-backs of an export whose program is missing.
void exportFallback(ReportCaller& caller, store::Cursor& cursor, const QString& name)
{
    const QString file = name + QLatin1String(script::programExtension);
    // Yes writes the raw rows and opens them; any other answer leads to the second question,
    // whether to make a program from the template.
    if (ui::msgbox(QStringLiteral("Y匯出格式檔未製作,檔名:") + file + QStringLiteral("  !以原始資料匯出EXCEL")) == ui::IDYES) {
        const QString csv = tempfile(QStringLiteral("F")) + QStringLiteral(".csv");
        QDir().mkpath(QFileInfo(csv).absolutePath());
        const CursorRows rows(cursor);
        if (!rows.error().isEmpty())
            return showError(rows.error());
        const QByteArray text = csvText(rows);
        // Rows are read while the text is built, so a read error is asked for afterwards, and
        // before a file is written.
        if (!rows.readError().isEmpty())
            return showError(rows.readError());
        QSaveFile out(csv);
        // The byte order mark lets a spreadsheet recognise the text as UTF-8. QSaveFile puts the
        // file in place only at commit, so a failed write leaves no half file.
        const QByteArray bom("\xEF\xBB\xBF");
        if (!out.open(QIODevice::WriteOnly) || out.write(bom + text) < 0 || !out.commit())
            return showError(QStringLiteral("檔案無法寫入:") + csv);
        excelopen(csv, 1);
        return;
    }
    if (ui::msgbox(QStringLiteral("Y自動產生匯出格式檔:") + file) != ui::IDYES)
        return;
    QString error;
    if (!copyExportTemplate(name, &error))
        return showError(error);
    ui::msgbox(QStringLiteral("S自生匯出格式檔:") + QStringLiteral("prg/") + name + QStringLiteral(".*")
               + QStringLiteral(" 已完成,修改格式請至調整功能修改"));
}

// The value is first made text by its type, then quoted if it holds a comma, a quote or a line
// break. So a"b becomes "a""b", and the text =1,2 becomes "'=1,2". An invalid date gives an empty
// field.
QString csvField(const QVariant& value)
{
    QString text;
    switch (value.typeId()) {
    case QMetaType::QDate:
        text = value.toDate().isValid() ? value.toDate().toString(QStringLiteral("yyyy-MM-dd")) : QString();
        break;
    case QMetaType::Bool:
        text = value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
        text = QString::number(value.toDouble(), 'g', 15);
        break;
    default:
        text = value.toString();
        // A text that a spreadsheet would run as a formula is kept as text.
        if (!store::isNumberValue(value) && !text.isEmpty()
            && QStringLiteral("=+-@\t\r").contains(text.at(0)))
            text.prepend(QLatin1Char('\''));
    }
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')))
        text = QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    return text;
}

}  // namespace

store::Cursor* ReportCaller::cursor() const { return session ? session->selected() : nullptr; }

// `value` may be null when only the test is wanted; it is left untouched when the result is false.
bool ReportCaller::totalPages(double* value) const
{
    const QVariant v = variables.value(variableKey(variables, kTotPage));
    if (!store::isNumberValue(v))
        return false;
    if (value)
        *value = v.toDouble();
    return true;
}

// The parameter goes first: 1 is Full and 2 is File. Otherwise the caller's number decides: 0 or
// -2 is Full, -1 is File, and another number such as 7 is None, which keeps it as the total.
// Something that is no number leaves n at 0, hence Full.
PageCount pageCountMode(const ReportCaller& caller)
{
    const QString mark = core::mark(param::mark112_pagecount);
    if (mark == QLatin1String("1"))
        return PageCount::Full;
    if (mark == QLatin1String("2"))
        return PageCount::File;
    double n = 0;
    caller.totalPages(&n);
    if (n == 0 || n == -2)
        return PageCount::Full;
    if (n == -1)
        return PageCount::File;
    return PageCount::None;
}

void xReport2(ReportCaller& caller, int kind, const QString& report, int fromPage, int toPage, const QString& exportProgram)
{
    // The layouts name it `nTotpage`; the caller may have spelt it otherwise.
    const QString key = variableKey(caller.variables, kTotPage);
    // Taking the value out removes the other spelling, so NTOTPAGE = -1 becomes nTotpage = -1 and
    // one key remains.
    if (key != kTotPage)
        caller.variables.insert(kTotPage, caller.variables.take(key));
    if (!caller.totalPages(nullptr))
        setTotalPages(caller, 0);
    if (kind != RUN_PRINTER && kind != RUN_PREVIEW && kind != RUN_FILE && kind != RUN_EXPORT)
        return;
    store::Cursor* cursor = caller.cursor();
    if (!cursor)
        return showError(QStringLiteral("沒有選定報表資料"));
    if (kind != RUN_EXPORT)
        return runOutput(caller, *cursor, kind, report, fromPage, toPage);

    const QString name = exportProgram.trimmed();
    const QString program = findProgramOnPath(name);
    if (program.isEmpty())
        return exportFallback(caller, *cursor, name);
    QString error;
    if (!runExportProgram(program, *cursor, caller.variables, &error))
        showError(error);
    // The program may stop at any row, also when it fails, so the cursor is set back in both
    // cases.
    cursor->goTop();
}

QString csvLine(const QVariantList& values)
{
    QStringList fields;
    for (const QVariant& v : values)
        fields << csvField(v);
    return fields.join(QLatin1Char(','));
}

// Without rows the text is the line of names alone. Every line, the last included, ends with CR
// LF.
QByteArray csvText(const report::RowSource& rows)
{
    QVariantList names;
    for (const QString& f : rows.fieldNames())
        names << f;
    QString text = csvLine(names) + QStringLiteral("\r\n");
    const int fields = int(names.size());
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList values;
        for (int f = 0; f < fields; ++f)
            values << rows.value(r, f);
        text += csvLine(values) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QVariant callerArgument(ReportCaller* caller) { return QVariant::fromValue(caller); }

// An argument that holds no caller gives nullptr, which the receiver must test for.
ReportCaller* callerFromArgument(const QVariant& argument)
{
    return argument.canConvert<ReportCaller*>() ? argument.value<ReportCaller*>() : nullptr;
}

}  // namespace tav::core
