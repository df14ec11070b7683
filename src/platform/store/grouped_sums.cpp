#include "platform/store/grouped_sums.h"

#include "platform/store/database.h"
#include "platform/store/statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace tav::store {

namespace {

// One sum as SQL's SUM keeps it: the whole sum and beside it the real one of every value
// added, which stands once a value was not whole; nothing added at all is NULL.
struct Sum {
    qint64 whole = 0;
    double real = 0;
    bool isReal = false, any = false;

    // False on a whole sum that leaves 64 bits, which SQL's SUM refuses too.
    bool add(sqlite3_stmt* st, int column)
    {
        const int type = sqlite3_column_type(st, column);
        if (type == SQLITE_NULL)
            return true;
        any = true;
        real += sqlite3_column_double(st, column);
        if (type != SQLITE_INTEGER) {
            isReal = true;
            return true;
        }
        return isReal || !__builtin_add_overflow(whole, qint64(sqlite3_column_int64(st, column)), &whole);
    }
    QVariant value() const
    {
        if (!any)
            return QVariant(QMetaType::fromType<QString>());
        return isReal ? QVariant(real) : QVariant(whole);
    }
};

// A row's key columns in one string: for each, a mark (0 NULL, 1 a value), the length of its
// text and its bytes; ordered column by column as SQL orders them.
void appendKey(std::string& key, sqlite3_stmt* st, int column)
{
    if (sqlite3_column_type(st, column) == SQLITE_NULL) {
        key.push_back('\0');
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    const quint32 size = quint32(sqlite3_column_bytes(st, column));
    key.push_back('\1');
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(text, size);
}

// The key's columns read back: null texts for NULL, texts otherwise.
QVariantList keyValues(const std::string& key, int keys)
{
    QVariantList values;
    size_t at = 0;
    for (int k = 0; k < keys; ++k) {
        if (key[at++] == '\0') {
            values.append(QVariant(QMetaType::fromType<QString>()));
            continue;
        }
        quint32 size = 0;
        std::memcpy(&size, key.data() + at, sizeof size);
        at += sizeof size;
        values.append(QString::fromUtf8(key.data() + at, qsizetype(size)));
        at += size;
    }
    return values;
}

// Whether key `a` comes before key `b` in the order of SQL's GROUP BY.
bool before(const std::string& a, const std::string& b, int keys)
{
    size_t i = 0, j = 0;
    for (int k = 0; k < keys; ++k) {
        const bool nullA = a[i++] == '\0', nullB = b[j++] == '\0';
        if (nullA || nullB) {
            if (nullA != nullB)
                return nullA;
            continue;
        }
        quint32 sa = 0, sb = 0;
        std::memcpy(&sa, a.data() + i, sizeof sa);
        std::memcpy(&sb, b.data() + j, sizeof sb);
        i += sizeof sa, j += sizeof sb;
        const int c = std::memcmp(a.data() + i, b.data() + j, std::min(sa, sb));
        if (c != 0 || sa != sb)
            return c != 0 ? c < 0 : sa < sb;
        i += sa, j += sb;
    }
    return false;
}

}  // namespace

bool GroupedSums::run(Connection& c, const QString& sql, const QVariantList& params, int keys)
{
    m_groups.clear();
    Statement q = c.statement(sql);
    if (!q.isValid() || !q.bind(params) || !q.exec()) {
        c.setError(q.lastError());
        return false;
    }
    sqlite3_stmt* st = q.m_stmt;
    const int columns = sqlite3_column_count(st);
    std::unordered_map<std::string, std::vector<Sum>> sums;
    std::string key;
    while (q.next()) {
        key.clear();
        for (int k = 0; k < keys; ++k)
            appendKey(key, st, k);
        auto found = sums.find(key);
        if (found == sums.end())
            found = sums.emplace(key, std::vector<Sum>(size_t(std::max(columns - keys, 0)))).first;
        for (int column = keys; column < columns; ++column)
            if (!found->second[size_t(column - keys)].add(st, column)) {
                c.setError(QStringLiteral("integer overflow"));
                return false;
            }
    }
    if (q.errorCode() != 0) {
        c.setError(q.lastError());
        return false;
    }
    std::vector<const std::pair<const std::string, std::vector<Sum>>*> ordered;
    ordered.reserve(sums.size());
    for (const auto& group : sums)
        ordered.push_back(&group);
    std::sort(ordered.begin(), ordered.end(), [keys](auto* a, auto* b) { return before(a->first, b->first, keys); });
    for (const auto* group : ordered) {
        GroupRow row;
        row.m_values = keyValues(group->first, keys);
        for (const Sum& s : group->second)
            row.m_values.append(s.value());
        m_groups.push_back(std::move(row));
    }
    return true;
}

}  // namespace tav::store
