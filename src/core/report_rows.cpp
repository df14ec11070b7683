#include "core/report_rows.h"

#include "core/search_path.h"
#include "core/site.h"
#include "platform/report/paginator.h"
#include "platform/script/programs.h"
#include "platform/store/cursor.h"

namespace tav::core {

namespace {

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
    for (bool more = cursor.goTop(); more && !cursor.eof(); more = cursor.skip()) {
        std::vector<QVariant> row;
        row.reserve(size_t(fieldCount));
        for (int i = 0; i < fieldCount; ++i)
            row.push_back(cursor.value(i));
        m_rows.push_back(std::move(row));
    }
    if (!cursor.eof()) {
        m_error = cursor.lastError().isEmpty() ? QStringLiteral("報表資料無法讀取") : cursor.lastError();
        m_rows.clear();
    }
    cursor.goTop();
}

QVariant CursorRows::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= m_fields.size())
        return {};
    return m_rows[size_t(row)][size_t(field)];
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

bool renderLayout(const report::Layout& layout, const report::RowSource& rows, const QVariantMap& variables,
                  int pageTotal, report::Document& document, QString* error)
{
    report::RenderOptions options;
    options.variables = variables;
    options.pageTotal = pageTotal;
    options.siteFolder = site().root();
    return report::paginate(layout, rows, options, document, error);
}

bool renderReport(const QString& report, store::Cursor& cursor, const QVariantMap& variables, int pageTotal,
                  report::Document& document, QString* error)
{
    report::Layout layout;
    if (!loadReportLayout(report, layout, error))
        return false;
    const CursorRows rows(cursor);
    if (!rows.error().isEmpty()) {
        if (error)
            *error = rows.error();
        return false;
    }
    return renderLayout(layout, rows, variables, pageTotal, document, error);
}

}  // namespace tav::core
