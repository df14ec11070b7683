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

void WorkFields::read(const WorkLine& w, std::vector<const QVariant*>& out) const
{
    out.assign(m_sorted.size(), &missing());
    auto field = w.constBegin();
    for (const auto& [name, place] : m_sorted) {
        while (field != w.constEnd() && field.key() < name)
            ++field;
        if (field == w.constEnd())
            break;
        if (field.key() == name)
            out[size_t(place)] = &field.value();
    }
}

}  // namespace tav::import
