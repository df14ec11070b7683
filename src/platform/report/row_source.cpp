/*
 * Keeps rows in memory at exactly the field count, so value() can check both indexes against plain
 * bounds.
 */
#include "platform/report/row_source.h"

namespace tav::report {

void TableRows::append(QVector<QVariant> row)
{
    row.resize(m_fields.size());
    m_rows.append(std::move(row));
}

QVariant TableRows::value(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return {};
    return m_rows.at(row).at(field);
}

}  // namespace tav::report
