#pragma once
// The report runner `xReport2` of every print window: the page count, then the printer,
// the platform's preview, the previewer window `kvpreview` or the window's export program.

#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace tav::report {
class RowSource;
}
namespace tav::store {
class Cursor;
class DataSession;
}

namespace tav::core {

inline constexpr int RUN_PRINTER = 1;
inline constexpr int RUN_PREVIEW = 2;
inline constexpr int RUN_FILE = 3;
inline constexpr int RUN_EXPORT = 6;

// The caller of a run: its data session, whose selected cursor holds the report's rows,
// and its variables, which the layouts and the export program see. `nTotpage` among them
// chooses the page count on entry and holds the count afterwards.
struct ReportCaller {
    store::DataSession* session = nullptr;
    QVariantMap variables;

    store::Cursor* cursor() const;
    // `nTotpage` as a number; false when it is not one.
    bool totalPages(double* value) const;
};

// Runs `report` (a layout name without folder or extension) for output `kind`. Pages
// `fromPage` to `toPage` are used by RUN_PRINTER only, 0 in either meaning all pages;
// `exportProgram` (`ex_` and the window's name) by RUN_EXPORT only. Any other kind does
// nothing. The report cursor is at its first row afterwards.
void xReport2(ReportCaller& caller, int kind, const QString& report, int fromPage = 0, int toPage = 0,
              const QString& exportProgram = QString());

// How the pages are counted before the output, by parameter 112 and `nTotpage`.
enum class PageCount { Full, File, None };
PageCount pageCountMode(const ReportCaller& caller);

// The rows of `rows` as a CSV text: a line of field names, then one line per row. Text that
// a spreadsheet would take for a formula is written with a leading apostrophe.
QByteArray csvText(const report::RowSource& rows);
// One CSV line of `values` (without the line end), quoted where needed.
QString csvLine(const QVariantList& values);

// The window argument that carries a caller to the previewer (the window reads the report
// cursor and the variables from it while it is open).
QVariant callerArgument(ReportCaller* caller);
ReportCaller* callerFromArgument(const QVariant& argument);

}  // namespace tav::core

Q_DECLARE_METATYPE(tav::core::ReportCaller*)
