/*
 * Keeps the values in a list in order of declaration and finds them through a hash from lower-case
 * name to list position. The two must change together: a new name is appended to both, and a
 * removal rebuilds the hash.
 */
#include "core/globals.h"

namespace tav::core {

bool Globals::exists(const QString& name) const { return m_index.contains(name.toLower()); }

Value Globals::get(const QString& name) const
{
    auto it = m_index.constFind(name.toLower());
    return it == m_index.constEnd() ? Value() : m_entries[*it].value;
}

void Globals::set(const QString& name, const Value& value)
{
    const QString key = name.toLower();
    auto it = m_index.constFind(key);
    if (it != m_index.constEnd()) {
        // Only the value changes; the entry keeps its place and the spelling it was first declared
        // with.
        m_entries[*it].value = value;
        return;
    }
    m_index.insert(key, int(m_entries.size()));
    m_entries.append({name, value});
}

void Globals::declare(const QString& name)
{
    if (!exists(name))
        set(name, Value());
}

void Globals::remove(const QString& name)
{
    auto it = m_index.constFind(name.toLower());
    if (it == m_index.constEnd())
        return;
    m_entries.removeAt(*it);
    // Entries behind the removed one have moved down by one position, so their stored positions no
    // longer hold and the whole index is made again.
    m_index.clear();
    for (int i = 0; i < m_entries.size(); ++i)
        m_index.insert(m_entries[i].name.toLower(), i);
}

void Globals::clear()
{
    m_index.clear();
    m_entries.clear();
}

QStringList Globals::names() const
{
    QStringList out;
    for (const auto& e : m_entries)
        out << e.name;
    return out;
}

Value* Globals::element(const QString& name, int row, int col)
{
    auto it = m_index.constFind(name.toLower());
    return it == m_index.constEnd() ? nullptr : m_entries[*it].value.at(row, col);
}

Globals& globals()
{
    static Globals g;
    return g;
}

}  // namespace tav::core
