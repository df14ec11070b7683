/*
 * Feeds a cursor's rows to the report engine and finds layouts and programs by name. CursorRows
 * settles in its constructor how rows are read: by pages for a spilled cursor, in place for one
 * that holds its rows, from a copy for one read on demand. CursorReport loads the layout before it
 * touches the cursor, and renderReport asks for pages only once both have succeeded. Lookups try
 * the site's own folder before the search path, so a site's file wins over one of the same name
 * elsewhere.
 */
#include "core/report_rows.h"

#include "core/search_path.h"
#include "core/site.h"
#include "platform/report/paginator.h"
#include "platform/script/programs.h"
#include "platform/store/cursor.h"
#include "platform/store/failure_cause.h"

namespace tav::core {

namespace {

// A name with a separator, or "..", could point outside the folder it is looked up in; such names
// and blank ones are refused.
bool isBareName(const QString& name)
{
    const QString n = name.trimmed();
    return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) && n != QLatin1String("..");
}

}  // namespace

CursorRows::CursorRows(store::Cursor& cursor)
{
    const int fieldCount = int(cursor.fields().size());
    for (const store::FieldDef& f : cursor.fields())
        m_fields << f.name;
    if (cursor.spilled()) {
        m_spilled = &cursor;
        m_spilledRows = cursor.rowCount();
        cursor.goTop();
        if (!cursor.lastError().isEmpty())
            m_error = cursor.lastError();
        return;
    }
    if (!cursor.def().onDemand) {
        // False at the end of the cursor just means there are no rows, which is a valid empty
        // report; false anywhere else is a failed move.
        if (!cursor.goTop() && !cursor.eof()) {
            m_error = cursor.lastError().isEmpty() ? QStringLiteral("報表資料無法讀取") : cursor.lastError();
            return;
        }
        m_held = &cursor;
        // Report rows are numbered over the shown places alone. With places 0, 1 and 2 held and
        // place 1 not shown, m_places is {0, 2} and report row 1 reads place 2.
        m_places.reserve(size_t(cursor.heldCount()));
        for (int held = 0; held < cursor.heldCount(); ++held)
            if (cursor.heldShown(held))
                m_places.push_back(held);
        return;
    }
    for (bool more = cursor.goTop(); more && !cursor.eof(); more = cursor.skip()) {
        std::vector<QVariant> row;
        row.reserve(size_t(fieldCount));
        for (int i = 0; i < fieldCount; ++i)
            row.push_back(cursor.value(i));
        m_rows.push_back(std::move(row));
    }
    // The loop also stops when a skip fails, and the end-of-cursor test tells the two apart. A
    // partial copy is dropped so that it cannot pass for the complete report.
    if (!cursor.eof()) {
        m_error = cursor.lastError().isEmpty() ? QStringLiteral("報表資料無法讀取") : cursor.lastError();
        m_rows.clear();
    }
    cursor.goTop();
}

int CursorRows::rowCount() const
{
    if (m_spilled)
        return m_spilledRows;
    return int(m_held ? m_places.size() : m_rows.size());
}

QVariant CursorRows::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= m_fields.size())
        return {};
    if (m_spilled) {
        // A failed page gives an empty value, the same as a row out of range; readError() is what
        // tells a caller that data is missing.
        if (!readPage(row))
            return {};
        return m_page[size_t(row - m_pageFirst)].value(field);
    }
    return m_held ? m_held->heldValue(m_places[size_t(row)], field) : m_rows[size_t(row)][size_t(field)];
}

bool CursorRows::readPage(int row) const
{
    if (m_pageFirst >= 0 && row >= m_pageFirst && row < m_pageFirst + int(m_page.size()))
        return true;
    // The first failure is final: it empties the page, so every later call ends here with the
    // first cause kept and no new read.
    if (!m_readError.isEmpty())
        return false;
    // The page that holds the row, from a place the report's passes come back to.
    const int first = row - row % kPageRows;
    // Row 2500 has first = 2500 - 452 = 2048 and lies at index 452 of its page. The last page may
    // be short, so the row must also fall within what was actually read.
    if (!m_spilled->readPlaces(first, kPageRows, m_page) || first + int(m_page.size()) <= row) {
        m_readError = store::withCause(QStringLiteral("報表資料無法讀取"), m_spilled->lastError());
        m_page.clear();
        m_pageFirst = -1;
        return false;
    }
    m_pageFirst = first;
    return true;
}

QString reportFolder() { return site().path(QStringLiteral("rpt")); }

QString programFolder() { return site().path(QStringLiteral("prg")); }

QString findReportLayout(const QString& report)
{
    if (!isBareName(report))
        return QString();
    const QString inSite = report::findLayout(reportFolder(), report.trimmed());
    if (!inSite.isEmpty())
        return inSite;
    for (const QString& folder : searchPath()) {
        const QString f = report::findLayout(folder, report.trimmed());
        if (!f.isEmpty())
            return f;
    }
    return QString();
}

QString findProgramOnPath(const QString& stem)
{
    const QString inSite = script::findProgram(programFolder(), stem);
    if (!inSite.isEmpty())
        return inSite;
    for (const QString& folder : searchPath()) {
        const QString f = script::findProgram(folder, stem);
        if (!f.isEmpty())
            return f;
    }
    return QString();
}

bool loadReportLayout(const QString& report, report::Layout& layout, QString* error)
{
    const QString file = findReportLayout(report);
    if (file.isEmpty()) {
        if (error)
            *error = QStringLiteral("報表格式檔不存在:") + report.trimmed();
        return false;
    }
    return report::loadLayout(file, layout, error);
}

report::RenderOptions reportOptions(const QVariantMap& variables, int pageTotal)
{
    report::RenderOptions options;
    options.variables = variables;
    options.pageTotal = pageTotal;
    options.siteFolder = site().root();
    return options;
}

bool renderLayout(const report::Layout& layout, const report::RowSource& rows, const QVariantMap& variables,
                  int pageTotal, report::Document& document, QString* error)
{
    return report::paginate(layout, rows, reportOptions(variables, pageTotal), document, error);
}

CursorReport::CursorReport(const QString& report, store::Cursor& cursor)
{
    if (!loadReportLayout(report, m_layout, &m_error))
        return;
    m_rows = std::make_unique<CursorRows>(cursor);
    m_error = m_rows->error();
}

// m_rows is null after a failed layout load, so error() must be found empty before this is called.
report::LaidOutPages CursorReport::pages(const QVariantMap& variables, int pageTotal) const
{
    return report::LaidOutPages(m_layout, *m_rows, reportOptions(variables, pageTotal));
}

bool renderReport(const QString& report, store::Cursor& cursor, const QVariantMap& variables, int pageTotal,
                  report::Document& document, QString* error)
{
    const CursorReport r(report, cursor);
    if (!r.error().isEmpty()) {
        if (error)
            *error = r.error();
        return false;
    }
    report::LaidOutPages pages = r.pages(variables, pageTotal);
    return report::collectPages(pages, {}, document, error);
}

}  // namespace tav::core
