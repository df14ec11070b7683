/*
 * Implements a tagged value: a factory sets the type and the members that go with it, and the
 * readers check the type first, so reading as another type gives a default and never a conversion.
 * Array elements lie in one vector that copies of a value share until a writable element is asked
 * for.
 */
#include "core/value.h"

namespace tav::core {

Value Value::text(const QString& v)
{
    Value r;
    r.m_type = Type::Text;
    r.m_text = v;
    return r;
}

Value Value::number(double v)
{
    Value r;
    r.m_type = Type::Number;
    r.m_number = v;
    return r;
}

Value Value::date(const QDate& v)
{
    Value r;
    r.m_type = Type::Date;
    r.m_date = v;
    return r;
}

Value Value::logical(bool v)
{
    Value r;
    r.m_type = Type::Logical;
    r.m_logical = v;
    return r;
}

Value Value::array(int rows, int cols)
{
    Value r;
    r.m_type = Type::Array;
    r.m_rows = rows;
    r.m_cols = cols;
    // The sizes are widened before the multiplication, so the product is not computed in int.
    r.m_elements = std::make_shared<std::vector<Value>>(std::size_t(rows) * std::size_t(cols));
    return r;
}

QString Value::toText() const { return m_type == Type::Text ? m_text : QString(); }
double Value::toNumber() const { return m_type == Type::Number ? m_number : 0.0; }
QDate Value::toDate() const { return m_type == Type::Date ? m_date : QDate(); }
bool Value::toLogical() const { return m_type == Type::Logical && m_logical; }

const Value* Value::at(int row, int col) const
{
    if (m_type != Type::Array || row < 1 || col < 1 || row > m_rows || col > m_cols)
        return nullptr;
    // Elements are stored row by row: with 3 columns, row 2 column 1 is at index 1 * 3 + 0 = 3.
    return &(*m_elements)[std::size_t(row - 1) * std::size_t(m_cols) + std::size_t(col - 1)];
}

Value* Value::at(int row, int col)
{
    if (m_type != Type::Array || row < 1 || col < 1 || row > m_rows || col > m_cols)
        return nullptr;
    // A shared vector is copied before a writable pointer leaves, otherwise a write would show in
    // the other values. Asking is enough to cause the copy, even if nothing is written.
    if (m_elements.use_count() > 1)
        m_elements = std::make_shared<std::vector<Value>>(*m_elements);
    return &(*m_elements)[std::size_t(row - 1) * std::size_t(m_cols) + std::size_t(col - 1)];
}

const std::vector<Value>& Value::elements() const
{
    static const std::vector<Value> none;
    return m_elements ? *m_elements : none;
}

bool Value::operator==(const Value& o) const
{
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case Type::NotSet: return true;
    case Type::Text: return m_text == o.m_text;
    case Type::Number: return m_number == o.m_number;
    case Type::Date: return m_date == o.m_date;
    case Type::Logical: return m_logical == o.m_logical;
    case Type::Array: return m_rows == o.m_rows && m_cols == o.m_cols && elements() == o.elements();
    }
    return false;
}

}  // namespace tav::core
