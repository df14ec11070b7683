#pragma once
// The numbered boxes of one return as whole numbers, by field name: what the load and the
// calculation read and write, taken from and given back to the row being entered.

#include <QHash>
#include <QString>

namespace tav::store {
class Cursor;
}

namespace tav::filing {

class ReturnBoxes {
public:
    // A box that was never set holds 0.
    qint64 operator[](const QString& box) const { return m_values.value(box, 0); }
    // Stores a whole number: the value rounded half away from zero by the runtime's rounding.
    void set(const QString& box, double value);
    void setWhole(const QString& box, qint64 value) { m_values.insert(box, value); }
    void add(const QString& box, qint64 value) { m_values[box] += value; }

    // The boxes of the cursor's current row (every numeric field of the return record), and
    // the load's parts of the customs boxes where the row has their private columns.
    static ReturnBoxes fromRow(const store::Cursor& row);
    // Writes every box that differs from the row's value into it; false (the cursor's error)
    // when a value does not fit its field.
    bool writeTo(store::Cursor& row) const;

    const QHash<QString, qint64>& values() const { return m_values; }

private:
    QHash<QString, qint64> m_values;
};

}  // namespace tav::filing
