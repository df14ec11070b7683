#include "platform/store/cursor.h"

#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/field_value.h"
#include "platform/store/spill_file.h"

#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <malloc.h>

namespace tav::store {

namespace {

// The declared type of a result column when the caller gave none.
FieldDef inferField(const QSqlField& f)
{
    FieldDef d;
    d.name = f.name().toLower();
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: d.type = FieldType::Integer; break;
    case QMetaType::Double: d.type = FieldType::Numeric; d.decimals = 10; break;
    case QMetaType::Bool: d.type = FieldType::Logical; break;
    case QMetaType::QDate: d.type = FieldType::Date; break;
    default: d.type = FieldType::Memo; break;
    }
    return d;
}

// Whether the fields can be the columns of a spill file's table: plain names, none twice,
// none its place column.
bool spillable(const std::vector<FieldDef>& fields)
{
    QSet<QString> seen;
    for (const FieldDef& f : fields) {
        const QString name = f.name.toLower();
        if (!isSqlName(name) || name == QLatin1String("_rid") || seen.contains(name))
            return false;
        seen.insert(name);
    }
    return true;
}

}  // namespace

bool Cursor::runQuery(const QString& sql, const QVariantList& params, QueryRows kept)
{
    m_rows.clear();
    if (m_spill) {
        m_spill.reset();
        m_def.buffering = Buffering::Table;
    }
    ++m_layout;
    m_pos = 0;
    m_def.table.clear();
    m_def.onDemand = false;
    m_def.sendUpdates = false;
    QSqlQuery q(connection().db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return fail(connection().failureOf(q.lastError(), sql));
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec())
        return fail(connection().failureOf(q.lastError(), sql));
    const QSqlRecord rec = q.record();
    const int ridColumn = rec.indexOf(QStringLiteral("_rid"));
    std::vector<int> columns;   // result column of each cursor field
    if (m_def.fields.empty()) {
        for (int i = 0; i < rec.count(); ++i)
            if (i != ridColumn) {
                m_def.fields.push_back(inferField(rec.field(i)));
                columns.push_back(i);
            }
    } else {
        for (const FieldDef& f : m_def.fields)
            columns.push_back(rec.indexOf(f.name));
    }
    const bool maySpill = kept == QueryRows::SpilledWhenLong && ridColumn < 0 && spillable(m_def.fields);
    const auto readRow = [&](Row& r) {
        r.rid = ridColumn >= 0 ? q.value(ridColumn).toLongLong() : 0;
        r.fetched.reserve(columns.size());
        for (size_t i = 0; i < columns.size(); ++i)
            r.fetched.push_back(columns[i] < 0 ? blankValue(m_def.fields[i]) : fetchedValue(m_def.fields[i], q.value(columns[i])));
    };
    std::unique_ptr<SpillFile> file;
    bool spillTried = false;
    QString why;
    while (why.isEmpty() && q.next()) {
        Row r;
        readRow(r);
        if (maySpill && !spillTried && m_rows.size() == size_t(kSpillAfter)) {
            // Long: the rows so far and the rest go to a file, read back as they are needed.
            // Without a temporary folder to make it in, they stay in memory as a short one.
            spillTried = true;
            QString unmade;
            file = SpillFile::create(m_def.fields, &unmade);
            for (size_t i = 0; file && i < m_rows.size() && why.isEmpty(); ++i)
                if (!file->append(m_rows[i].fetched))
                    why = file->error();
            if (file)
                m_rows.clear();
        }
        if (!file)
            m_rows.push_back(std::move(r));
        else if (why.isEmpty() && !file->append(r.fetched))
            why = file->error();
    }
    if (why.isEmpty() && q.lastError().isValid())
        why = connection().failureOf(q.lastError(), sql);
    q.finish();
    if (file && why.isEmpty() && !file->finish())
        why = file->error();
    if (!why.isEmpty()) {
        m_rows.clear();
        m_pos = 0;
        return fail(why);
    }
    m_hasFirst = m_hasLast = true;
    if (file) {
        // The sort of the long result and its rows read so far are freed: their memory goes back
        // to the system rather than stay with the process through the print.
        malloc_trim(0);
        m_spill = std::move(file);
        m_def.table = QStringLiteral("rows");
        m_def.onDemand = true;
        m_def.buffering = Buffering::Row;
        m_def.order.clear();
        m_hasFirst = m_hasLast = false;
        return goTop() || m_error.isEmpty();
    }
    m_pos = firstVisible();
    return true;
}

}  // namespace tav::store
