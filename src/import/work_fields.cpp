/*
 * Picks a fixed set of names out of one line after another: read() first tries the key layout
 * remembered from the line before, and otherwise merges the sorted names with the line's ascending
 * keys and remembers that layout for the next call.
 */
#include "import/work_fields.h"

#include <algorithm>

namespace tav::import {

WorkFields::WorkFields(const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i)
        m_sorted.emplace_back(names[i], i);
    std::sort(m_sorted.begin(), m_sorted.end());
}

const QVariant& WorkFields::missing()
{
    static const QVariant blank;
    return blank;
}

bool WorkFields::readAsLast(const WorkLine& w, std::vector<const QVariant*>& out) const
{
    if (size_t(w.size()) != m_last.size())
        return false;
    size_t k = 0;
    for (auto field = w.constBegin(); field != w.constEnd(); ++field, ++k) {
        const QString& key = m_last[k].first;
        // Address and length are compared, not characters: an equal name stored elsewhere merely
        // sends the line to the full merge in read().
        if (field.key().constData() != key.constData() || field.key().size() != key.size())
            return false;
        if (m_last[k].second >= 0)
            out[size_t(m_last[k].second)] = &field.value();
    }
    return true;
}

void WorkFields::read(const WorkLine& w, std::vector<const QVariant*>& out)
{
    out.assign(m_sorted.size(), &missing());
    if (readAsLast(w, out))
        return;
    // A failed attempt may already have placed some values, so every slot goes back to missing()
    // first.
    out.assign(m_sorted.size(), &missing());
    m_last.clear();
    auto chosen = m_sorted.cbegin();
    for (auto field = w.constBegin(); field != w.constEnd(); ++field) {
        while (chosen != m_sorted.cend() && chosen->first < field.key())
            ++chosen;
        const int place = chosen != m_sorted.cend() && chosen->first == field.key() ? chosen->second : -1;
        if (place >= 0)
            out[size_t(place)] = &field.value();
        m_last.emplace_back(field.key(), place);
    }
}

}  // namespace tav::import
