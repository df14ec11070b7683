#pragma once
// The program's global variables: named values, names without regard to case.

#include "core/value.h"

#include <QHash>
#include <QStringList>

namespace tav::core {

class Globals {
public:
    bool exists(const QString& name) const;
    // The value of a global; not set when it does not exist.
    Value get(const QString& name) const;
    // Sets a global, declaring it when it does not exist.
    void set(const QString& name, const Value& value);
    // Declares a global without a value, keeping the value of one that exists.
    void declare(const QString& name);
    void remove(const QString& name);
    void clear();
    // Every global in existence, by the name it was declared with, in order of declaration.
    QStringList names() const;

    // Text and number shortcuts (empty text / 0 when not of that type).
    QString text(const QString& name) const { return get(name).toText(); }
    double number(const QString& name) const { return get(name).toNumber(); }
    void setText(const QString& name, const QString& v) { set(name, Value::text(v)); }
    // An array global's element, nullptr when absent or out of range.
    Value* element(const QString& name, int row, int col);

private:
    struct Entry {
        QString name;
        Value value;
    };
    QHash<QString, int> m_index;   // lower-case name -> position in m_entries
    QList<Entry> m_entries;
};

// The one set of globals of this program.
Globals& globals();

}  // namespace tav::core
