#pragma once
// The rows of a statement summed by group in one pass, without the sort that SQL's GROUP BY
// makes of every row: the statement's first `keys` columns name a row's group, its other
// columns are the numbers to add up. Each sum follows SQL's SUM: whole while every value
// added is whole, real once one is not, NULLs passed over. For the few groups of a long read
// (a period's register lines by format and tax type).

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace tav::store {

class Connection;

// One group's row, as SQL's GROUP BY gives it: its key columns (text, or a null text for
// NULL) and then its sums (qint64, or double when a real was added).
class GroupRow {
public:
    QVariant value(int column) const { return column >= 0 && column < m_values.size() ? m_values[column] : QVariant(); }

private:
    friend class GroupedSums;
    QVariantList m_values;
};

class GroupedSums {
public:
    // Runs `sql` with `params` on `c` and sums its rows by their first `keys` columns; false
    // when it fails at its start or part-way (the connection's lastError() says why), with
    // no groups kept.
    bool run(Connection& c, const QString& sql, const QVariantList& params, int keys);
    // The groups in the order of their keys (NULL first, then texts by their bytes), as SQL
    // orders a GROUP BY of them.
    const std::vector<GroupRow>& groups() const { return m_groups; }

private:
    std::vector<GroupRow> m_groups;
};

}  // namespace tav::store
