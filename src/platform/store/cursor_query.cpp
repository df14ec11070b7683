#include "platform/store/cursor.h"

#include "platform/store/database.h"
#include "platform/store/field_value.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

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

}  // namespace

bool Cursor::runQuery(const QString& sql, const QVariantList& params)
{
    m_rows.clear();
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
    while (q.next()) {
        Row r;
        r.rid = ridColumn >= 0 ? q.value(ridColumn).toLongLong() : 0;
        r.fetched.reserve(columns.size());
        for (size_t i = 0; i < columns.size(); ++i)
            r.fetched.push_back(columns[i] < 0 ? blankValue(m_def.fields[i]) : fetchedValue(m_def.fields[i], q.value(columns[i])));
        m_rows.push_back(std::move(r));
    }
    const QString why = q.lastError().isValid() ? connection().failureOf(q.lastError(), sql) : QString();
    q.finish();
    m_hasFirst = m_hasLast = true;
    m_pos = firstVisible();
    return why.isEmpty() || fail(why);
}

}  // namespace tav::store
