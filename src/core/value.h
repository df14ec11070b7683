#pragma once
// A value of a global variable: not set, text, number, date, logical or an array of values.

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace tav::core {

class Value {
public:
    enum class Type { NotSet, Text, Number, Date, Logical, Array };

    Value() = default;   // not set
    static Value text(const QString& v);
    static Value number(double v);
    static Value date(const QDate& v);
    static Value logical(bool v);
    // An array of rows by cols elements, every element not set.
    static Value array(int rows, int cols);

    Type type() const { return m_type; }
    bool isSet() const { return m_type != Type::NotSet; }
    bool isText() const { return m_type == Type::Text; }
    bool isNumber() const { return m_type == Type::Number; }

    QString toText() const;       // text as held; other types give empty text
    double toNumber() const;      // number as held; other types give 0
    QDate toDate() const;
    bool toLogical() const;       // logical as held; not set reads as false

    // Arrays: 1-based row and column; out of range gives nullptr.
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    const Value* at(int row, int col) const;
    Value* at(int row, int col);
    const std::vector<Value>& elements() const;

    bool operator==(const Value& o) const;

private:
    Type m_type = Type::NotSet;
    QString m_text;
    double m_number = 0;
    QDate m_date;
    bool m_logical = false;
    int m_rows = 0, m_cols = 0;
    std::shared_ptr<std::vector<Value>> m_elements;   // copied on write
};

}  // namespace tav::core
