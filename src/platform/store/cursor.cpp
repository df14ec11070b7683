#include "platform/store/cursor.h"

#include "platform/store/catalogue.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "platform/store/field_value.h"
#include "platform/store/statement.h"
#include "platform/store/transaction.h"
#include "platform/text/big5.h"

#include <QDate>
#include <algorithm>
#include <optional>

namespace tav::store {

namespace {

constexpr int kPage = 64;        // rows read at a time by a cursor read on demand as it moves on
constexpr int kFirstPage = 16;   // rows read where it lands (top, bottom, a sought key)
constexpr int kWindow = 256;     // rows it keeps at most

bool isText(const FieldDef& f) { return f.type == FieldType::Char || f.type == FieldType::Memo; }

int compareValues(const FieldDef& f, const QVariant& a, const QVariant& b, bool big5)
{
    if (isText(f)) {
        const QString sa = a.toString(), sb = b.toString();
        const int c = big5 ? text::big5Compare(sa, sb) : sa.compare(sb);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (f.type == FieldType::Date) {
        const QDate da = a.toDate(), db = b.toDate();
        if (da == db)
            return 0;
        if (!da.isValid())
            return -1;
        if (!db.isValid())
            return 1;
        return da < db ? -1 : 1;
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

// Asks the processor for the characters of the texts among `values` ahead of their use: the
// texts of many rows lie apart in memory, and their reads overlap this way rather than wait
// one after another.
void prefetchTexts(const QVariant* values, size_t count)
{
    for (const QVariant* v = values; v != values + count; ++v)
        if (holds<QString>(*v)) {
            // The characters, and the count of the text's holders just before them.
            const char* chars = reinterpret_cast<const char*>(static_cast<const QString*>(v->constData())->constData());
            __builtin_prefetch(chars);
            __builtin_prefetch(chars - 16, 1);
        }
}

}  // namespace

Cursor::Cursor(CursorDef def) : m_def(std::move(def))
{
    if (m_def.buffering == Buffering::Table)
        m_def.onDemand = false;
}

bool Cursor::fail(const QString& why)
{
    m_error = why;
    return false;
}

int Cursor::fieldIndex(const QString& name) const { return store::fieldIndex(m_def.fields, name); }

QString Cursor::selectList() const
{
    QStringList cols{QStringLiteral("_rid")};
    for (const FieldDef& f : m_def.fields)
        cols << f.name.toLower();
    return cols.join(QStringLiteral(", "));
}

QString Cursor::fromWhere(const QString& extra) const
{
    QString sql = QStringLiteral(" FROM %1.%2").arg(Connection::schemaOf(m_def.database), m_def.table.toLower());
    QStringList conds;
    if (!m_def.filter.isEmpty())
        conds << QLatin1Char('(') + m_def.filter + QLatin1Char(')');
    if (!extra.isEmpty())
        conds << extra;
    if (!conds.isEmpty())
        sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    return sql;
}

QString Cursor::orderBy(bool descending) const
{
    QStringList terms;
    const QString dir = descending ? QStringLiteral(" DESC") : QString();
    for (const KeyPart& p : m_def.order)
        terms << keyTerm(p) + dir;
    terms << QStringLiteral("_rid") + dir;
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

bool Cursor::fetch(const QString& where, const QVariantList& params, const QString& order, int limit, std::vector<Row>& out)
{
    if (!isSqlName(m_def.table))
        return fail(QStringLiteral("資料表名稱不正確: %1").arg(m_def.table));
    QString sql = QStringLiteral("SELECT ") + selectList() + fromWhere(where) + order;
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    Statement q = connection().statement(sql);
    if (!q.bind(m_def.params + params) || !q.exec())
        return fail(q.lastError());
    const size_t n = m_def.fields.size();
    while (q.next()) {
        Row r;
        r.rid = q.value(0).toLongLong();
        r.fetched.reserve(n);
        for (size_t i = 0; i < n; ++i)
            r.fetched.push_back(fetchedValue(m_def.fields[i], q.value(static_cast<int>(i) + 1)));
        out.push_back(std::move(r));
    }
    return q.lastError().isEmpty() || fail(q.lastError());
}

bool Cursor::requery(bool keepKey)
{
    if (m_def.table.isEmpty())
        return true;   // a local cursor has nothing to read again
    if (hasChanges())
        return fail(QStringLiteral("尚有未存檔的變更,請先存檔或放棄"));   // never dropped silently
    const bool had = keepKey && !eof() && !bof();
    Row anchor;
    if (had)
        anchor = m_rows[static_cast<size_t>(m_pos)];
    m_rows.clear();
    ++m_layout;
    m_pos = 0;
    m_error.clear();
    std::vector<Row> rows;
    if (m_def.onDemand) {
        if (had) {
            bool landed = false;
            if (!readAt(anchor, landed))
                return false;
            if (!landed) {
                goBottom();
                return m_error.isEmpty();
            }
            return true;
        }
        goTop();   // an empty selection is no failure
        return m_error.isEmpty();
    }
    if (!fetch(QString(), {}, orderBy(false), 0, rows))
        return false;
    m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    ++m_layout;
    m_hasFirst = m_hasLast = true;
    m_pos = firstVisible();
    if (had) {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].rid == anchor.rid) {
                m_pos = static_cast<int>(i);
                return true;
            }
        const auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& r) { return compareRows(r, anchor) >= 0; });
        m_pos = it == m_rows.end() ? lastVisible() : static_cast<int>(it - m_rows.begin());
        if (m_pos < 0)
            m_pos = static_cast<int>(m_rows.size());
    }
    return true;
}

int Cursor::compareRows(const Row& a, const Row& b) const
{
    for (const KeyPart& p : m_def.order) {
        const int i = fieldIndex(p.field);
        if (i < 0)
            continue;
        const int c = compareValues(m_def.fields[static_cast<size_t>(i)], a.values()[i], b.values()[i], p.big5);
        if (c != 0)
            return c;
    }
    return a.rid < b.rid ? -1 : a.rid > b.rid ? 1 : 0;
}

int Cursor::compareKey(const Row& row, const QVariantList& parts, bool prefix) const
{
    const size_t n = std::min(static_cast<size_t>(parts.size()), m_def.order.size());
    for (size_t k = 0; k < n; ++k) {
        const KeyPart& p = m_def.order[k];
        const int i = fieldIndex(p.field);
        if (i < 0)
            return 1;
        const FieldDef& f = m_def.fields[static_cast<size_t>(i)];
        QVariant want;
        if (!normaliseValue(f, parts[static_cast<qsizetype>(k)], want))
            return 1;
        QVariant have = row.values()[i];
        if (prefix && k + 1 == n && isText(f))
            have = have.toString().left(want.toString().size());
        const int c = compareValues(f, have, want, p.big5);
        if (c != 0)
            return c;
    }
    return 0;
}

// The conditions, each with its values, whose rows follow `row` in the order (or precede it),
// each a plain index range: equal on the first parts and beyond on the next one.
static void chain(const std::vector<KeyPart>& order, const std::vector<FieldDef>& fields, const QVariantList& values,
                  qint64 rid, bool forward, std::vector<std::pair<QString, QVariantList>>& out)
{
    const QString beyond = forward ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    for (int level = static_cast<int>(order.size()); level >= 0; --level) {
        QStringList conds;
        QVariantList params;
        for (int k = 0; k < level; ++k) {
            const int i = fieldIndex(fields, order[static_cast<size_t>(k)].field);
            conds << keyTerm(order[static_cast<size_t>(k)]) + QStringLiteral(" = ?");
            params << boundValue(fields[static_cast<size_t>(i)], values[i]);
        }
        if (level == static_cast<int>(order.size())) {
            conds << QStringLiteral("_rid") + beyond;
            params << rid;
        } else {
            const int i = fieldIndex(fields, order[static_cast<size_t>(level)].field);
            conds << keyTerm(order[static_cast<size_t>(level)]) + beyond;
            params << boundValue(fields[static_cast<size_t>(i)], values[i]);
        }
        out.emplace_back(conds.join(QStringLiteral(" AND ")), params);
    }
}

bool Cursor::fetchAfter(const Row& row, bool forward, std::vector<Row>& out)
{
    for (const KeyPart& p : m_def.order)
        if (fieldIndex(p.field) < 0)
            return fail(QStringLiteral("排序欄位 %1 不存在").arg(p.field));
    std::vector<std::pair<QString, QVariantList>> steps;
    chain(m_def.order, m_def.fields, row.values(), row.rid, forward, steps);
    for (const auto& [where, params] : steps) {
        const int want = kPage - static_cast<int>(out.size());
        if (want <= 0)
            break;
        if (!fetch(where, params, orderBy(!forward), want, out))
            return false;
    }
    return true;
}

bool Cursor::loadPage(bool forward)
{
    if (m_rows.empty())
        return false;
    std::vector<Row> rows;
    if (!fetchAfter(forward ? m_rows.back() : m_rows.front(), forward, rows))
        return false;
    if (forward) {
        m_hasLast = rows.size() < static_cast<size_t>(kPage);
        for (Row& r : rows)
            m_rows.push_back(std::move(r));
    } else {
        m_hasFirst = rows.size() < static_cast<size_t>(kPage);
        for (Row& r : rows)
            m_rows.push_front(std::move(r));
        m_pos += static_cast<int>(rows.size());
    }
    if (!rows.empty())
        ++m_layout;
    trimWindow();
    return !rows.empty();
}

void Cursor::trimWindow()
{
    while (!m_keepHeld && m_rows.size() > static_cast<size_t>(kWindow)) {
        if (m_pos > static_cast<int>(m_rows.size()) / 2 && m_rows.front().state == RowState::Unchanged) {
            m_rows.pop_front();
            --m_pos;
            m_hasFirst = false;
        } else if (m_rows.back().state == RowState::Unchanged && m_pos < static_cast<int>(m_rows.size()) - 1) {
            m_rows.pop_back();
            m_hasLast = false;
        } else {
            break;
        }
        ++m_layout;
    }
}

bool Cursor::readAt(const Row& anchor, bool& landed)
{
    // The same row by its id, else the first row after its key.
    landed = false;
    std::vector<Row> rows;
    if (anchor.rid != 0 && !fetch(QStringLiteral("_rid = ?"), {anchor.rid}, QString(), 1, rows))
        return false;
    if (rows.empty() && !fetchAfter(anchor, true, rows))
        return false;
    if (rows.empty())
        return true;
    m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    ++m_layout;
    m_hasFirst = m_hasLast = false;
    m_pos = 0;
    landed = true;
    return true;
}

bool Cursor::heldShown(int held) const
{
    return held >= 0 && held < heldCount() && m_rows[static_cast<size_t>(held)].state != RowState::Deleted;
}

QVariant Cursor::heldValue(int held, int field) const
{
    if (held < 0 || held >= heldCount() || field < 0 || field >= static_cast<int>(m_def.fields.size()))
        return {};
    return m_rows[static_cast<size_t>(held)].values()[field];
}

int Cursor::heldIndex() const { return eof() || bof() ? -1 : m_pos; }

bool Cursor::goToHeld(int held)
{
    if (held == m_pos && !eof() && !bof())
        return true;
    if (!movable())
        return false;
    if (!heldShown(held))
        return fail(QStringLiteral("記錄號碼超出範圍"));
    m_pos = held;
    return true;
}

bool Cursor::moreToRead() const { return m_def.onDemand && !m_hasLast && !m_rows.empty(); }

bool Cursor::readMore()
{
    if (!moreToRead())
        return false;
    const bool atEnd = eof();
    const bool read = loadPage(true);
    if (atEnd)
        m_pos = static_cast<int>(m_rows.size());   // the end stays the end
    return read;
}

void Cursor::keepHeld(bool keep)
{
    m_keepHeld = keep;
    if (!keep)
        trimWindow();
}

Cursor::Bookmark Cursor::bookmark() const
{
    Bookmark b;
    b.layout = m_layout;
    b.held = eof() || bof() ? -1 : m_pos;
    if (b.held >= 0) {
        b.rid = m_rows[static_cast<size_t>(m_pos)].rid;
        const QVariantList& values = m_rows[static_cast<size_t>(m_pos)].values();
        b.values.assign(values.cbegin(), values.cend());
    }
    return b;
}

bool Cursor::goToBookmark(const Bookmark& b)
{
    if (b.held < 0)
        return false;
    if (b.layout == m_layout && heldShown(b.held))
        return goToHeld(b.held);
    if (!movable())
        return false;
    if (b.rid != 0)
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].rid == b.rid && m_rows[i].state != RowState::Deleted) {
                m_pos = static_cast<int>(i);
                return true;
            }
    Row anchor;
    anchor.rid = b.rid;
    anchor.fetched = QVariantList(b.values.cbegin(), b.values.cend());
    if (m_def.onDemand) {
        bool landed = false;
        if (!readAt(anchor, landed))
            return false;
        return landed || goTop();
    }
    // Gone from the rows held: the first row after its key, else the first row.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].state != RowState::Deleted && compareRows(m_rows[i], anchor) >= 0) {
            m_pos = static_cast<int>(i);
            return true;
        }
    return goTop();
}

int Cursor::firstVisible() const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].state != RowState::Deleted)
            return static_cast<int>(i);
    return static_cast<int>(m_rows.size());
}

int Cursor::lastVisible() const
{
    for (size_t i = m_rows.size(); i-- > 0;)
        if (m_rows[i].state != RowState::Deleted)
            return static_cast<int>(i);
    return -1;
}

bool Cursor::eof() const { return m_pos >= static_cast<int>(m_rows.size()); }
bool Cursor::bof() const { return m_pos < 0; }

bool Cursor::movable()
{
    if (m_def.buffering == Buffering::Row && !eof() && !bof() && m_rows[static_cast<size_t>(m_pos)].state != RowState::Unchanged)
        return fail(QStringLiteral("目前記錄尚未存檔"));
    return true;
}

bool Cursor::goTop()
{
    if (!movable())
        return false;
    if (m_def.onDemand) {
        std::vector<Row> rows;
        if (!fetch(QString(), {}, orderBy(false), kFirstPage, rows))
            return false;
        m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        ++m_layout;
        m_hasFirst = true;
        m_hasLast = m_rows.size() < static_cast<size_t>(kFirstPage);
    }
    m_pos = firstVisible();
    return !eof();
}

bool Cursor::goBottom()
{
    if (!movable())
        return false;
    if (m_def.onDemand) {
        std::vector<Row> rows;
        if (!fetch(QString(), {}, orderBy(true), kFirstPage, rows))
            return false;
        m_rows.assign(std::make_move_iterator(rows.rbegin()), std::make_move_iterator(rows.rend()));
        ++m_layout;
        m_hasLast = true;
        m_hasFirst = m_rows.size() < static_cast<size_t>(kFirstPage);
    }
    m_pos = lastVisible();
    if (m_pos < 0)
        m_pos = static_cast<int>(m_rows.size());
    return !eof();
}

bool Cursor::skip(int n)
{
    if (!movable())
        return false;
    if (n == 0)
        return !eof() && !bof();
    const int dir = n > 0 ? 1 : -1;
    if (m_rows.empty() && m_def.onDemand && dir < 0)
        return goBottom() && (n == -1 || skip(n + 1));
    for (int moved = 0; moved != n; moved += dir) {
        int idx = m_pos + dir;
        while (true) {
            while (idx >= 0 && idx < static_cast<int>(m_rows.size()) && m_rows[static_cast<size_t>(idx)].state == RowState::Deleted)
                idx += dir;
            if (idx >= 0 && idx < static_cast<int>(m_rows.size()))
                break;
            const bool more = m_def.onDemand && (dir > 0 ? !m_hasLast : !m_hasFirst);
            if (!more)
                break;
            const int posBefore = m_pos;
            if (!loadPage(dir > 0))
                break;
            idx += m_pos - posBefore;   // rows put before or dropped before the current one
        }
        if (idx < 0) {
            m_pos = -1;
            return false;
        }
        if (idx >= static_cast<int>(m_rows.size())) {
            m_pos = static_cast<int>(m_rows.size());
            return false;
        }
        m_pos = idx;
    }
    return true;
}

int Cursor::rowCount() const
{
    int pending = 0, visible = 0;
    for (const Row& r : m_rows) {
        if (r.state != RowState::Deleted)
            ++visible;
        if (r.appended)
            ++pending;
    }
    if (!m_def.onDemand)
        return visible;
    const QVariant n = connection().scalar(QStringLiteral("SELECT count(*)") + fromWhere(QString()), m_def.params);
    return n.toInt() + pending;
}

int Cursor::recno() const
{
    if (eof())
        return rowCount() + 1;
    if (bof())
        return 0;
    if (!m_def.onDemand) {
        int n = 0;
        for (int i = 0; i <= m_pos; ++i)
            if (m_rows[static_cast<size_t>(i)].state != RowState::Deleted)
                ++n;
        return n;
    }
    const Row& row = m_rows[static_cast<size_t>(m_pos)];
    if (row.appended)
        return rowCount();
    std::vector<std::pair<QString, QVariantList>> steps;
    chain(m_def.order, m_def.fields, row.values(), row.rid, false, steps);
    int before = 0;
    for (const auto& [where, params] : steps) {
        QVariantList all = m_def.params;
        all.append(params);
        before += connection().scalar(QStringLiteral("SELECT count(*)") + fromWhere(where), all).toInt();
    }
    return before + 1;
}

bool Cursor::goTo(int recno)
{
    if (!movable())
        return false;
    if (recno < 1)
        return fail(QStringLiteral("記錄號碼超出範圍"));
    if (m_def.onDemand) {
        std::vector<Row> rows;
        const QString order = orderBy(false) + QStringLiteral(" LIMIT 1 OFFSET %1").arg(recno - 1);
        if (!fetch(QString(), {}, order, 0, rows))
            return false;
        if (rows.empty())
            return fail(QStringLiteral("記錄號碼超出範圍"));
        m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        ++m_layout;
        m_hasFirst = recno == 1;
        m_hasLast = false;
        m_pos = 0;
        return true;
    }
    int n = 0;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].state != RowState::Deleted && ++n == recno) {
            m_pos = static_cast<int>(i);
            return true;
        }
    return fail(QStringLiteral("記錄號碼超出範圍"));
}

bool Cursor::locate(const std::function<bool(const Cursor&)>& test)
{
    if (!goTop())
        return false;
    do {
        if (test(*this))
            return true;
    } while (skip(1));
    return false;
}

void Cursor::setOrder(const std::vector<KeyPart>& key)
{
    m_def.order = key;
    if (m_def.onDemand) {
        if (!eof() && !bof()) {
            Row current = m_rows[static_cast<size_t>(m_pos)];
            m_rows.clear();
            m_rows.push_back(std::move(current));
            ++m_layout;
            m_pos = 0;
        }
        m_hasFirst = m_hasLast = false;
        return;
    }
    const Row* currentRow = eof() || bof() ? nullptr : &m_rows[static_cast<size_t>(m_pos)];
    std::vector<std::pair<Row, bool>> rows;
    for (size_t i = 0; i < m_rows.size(); ++i)
        rows.emplace_back(std::move(m_rows[i]), &m_rows[i] == currentRow);
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return compareRows(a.first, b.first) < 0; });
    m_rows.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].second)
            m_pos = static_cast<int>(i);
        m_rows.push_back(std::move(rows[i].first));
        ++m_layout;
    }
}

bool Cursor::seek(const std::vector<KeyPart>& key, const QVariantList& parts)
{
    if (!movable())
        return false;
    setOrder(key);
    if (parts.isEmpty() || static_cast<size_t>(parts.size()) > key.size())
        return fail(QStringLiteral("搜尋鍵值不正確"));
    if (m_def.onDemand) {
        QStringList conds;
        QVariantList params;
        for (qsizetype k = 0; k < parts.size(); ++k) {
            const KeyPart& p = key[static_cast<size_t>(k)];
            const int i = fieldIndex(p.field);
            if (i < 0)
                return fail(QStringLiteral("排序欄位 %1 不存在").arg(p.field));
            const FieldDef& f = m_def.fields[static_cast<size_t>(i)];
            QVariant v;
            if (!normaliseValue(f, parts[k], v, &m_error))
                return false;
            const bool last = k + 1 == parts.size();
            conds << keyTerm(p) + (last && isText(f) ? QStringLiteral(" >= ?") : QStringLiteral(" = ?"));
            params << boundValue(f, v);
        }
        std::vector<Row> rows;
        if (!fetch(conds.join(QStringLiteral(" AND ")), params, orderBy(false), kFirstPage, rows))
            return false;
        m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
        ++m_layout;
        m_hasFirst = false;
        m_hasLast = false;   // the rows after the sought ones (outside the seek's range) follow
        m_pos = 0;
    } else {
        m_pos = static_cast<int>(m_rows.size());
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].state != RowState::Deleted && compareKey(m_rows[i], parts, false) >= 0) {
                m_pos = static_cast<int>(i);
                break;
            }
    }
    if (!eof() && compareKey(m_rows[static_cast<size_t>(m_pos)], parts, true) == 0)
        return true;
    m_pos = static_cast<int>(m_rows.size());
    return false;
}

QVariant Cursor::value(int field) const
{
    if (field < 0 || field >= static_cast<int>(m_def.fields.size()))
        return {};
    if (eof() || bof())
        return blankValue(m_def.fields[static_cast<size_t>(field)]);
    return m_rows[static_cast<size_t>(m_pos)].values()[field];
}

QVariant Cursor::value(const QString& field) const { return value(fieldIndex(field)); }

QVariant Cursor::oldValue(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || eof() || bof())
        return {};
    const Row& r = m_rows[static_cast<size_t>(m_pos)];
    return r.appended ? blankValue(m_def.fields[static_cast<size_t>(i)]) : r.fetched[i];
}

qint64 Cursor::rid() const { return eof() || bof() ? 0 : m_rows[static_cast<size_t>(m_pos)].rid; }

RowState Cursor::rowState() const
{
    return eof() || bof() ? RowState::Unchanged : m_rows[static_cast<size_t>(m_pos)].state;
}

bool Cursor::fieldChanged(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || eof() || bof())
        return false;
    const Row& r = m_rows[static_cast<size_t>(m_pos)];
    const FieldDef& f = m_def.fields[static_cast<size_t>(i)];
    return !r.current.isEmpty() && !sameValue(f, r.current[i], r.appended ? blankValue(f) : r.fetched[i]);
}

bool Cursor::replace(const QString& field, const QVariant& value)
{
    const int i = fieldIndex(field);
    if (i < 0)
        return fail(QStringLiteral("欄位 %1 不存在").arg(field));
    return replace(i, value);
}

bool Cursor::replace(int field, const QVariant& value)
{
    if (eof() || bof())
        return fail(QStringLiteral("沒有目前記錄"));
    if (field < 0 || field >= static_cast<int>(m_def.fields.size()))
        return fail(QStringLiteral("欄位不存在"));
    QVariant v;
    if (!normaliseValue(m_def.fields[static_cast<size_t>(field)], value, v, &m_error))
        return false;
    Row& r = m_rows[static_cast<size_t>(m_pos)];
    if (r.state == RowState::Deleted)
        return fail(QStringLiteral("記錄已刪除"));
    if (r.current.isEmpty())
        r.current = r.fetched;
    r.current[field] = v;
    r.encoded = nullptr;
    if (r.appended)
        return m_def.buffering != Buffering::None || writeNow();
    bool changed = false;
    for (qsizetype k = 0; k < r.current.size() && !changed; ++k)
        changed = !sameValue(m_def.fields[static_cast<size_t>(k)], r.current.at(k), r.fetched.at(k));
    r.state = changed ? RowState::Changed : RowState::Unchanged;
    return m_def.buffering != Buffering::None || writeNow();
}

bool Cursor::append()
{
    return appendRow({});
}

bool Cursor::newRow(const QVariantList& values, Row& r)
{
    // An appended row holds only its current values: there is nothing fetched to match. The
    // list given is shared, not copied, and a value not in its field's form put in it there.
    prefetchTexts(values.constData(), size_t(values.size()));
    const qsizetype n = static_cast<qsizetype>(m_def.fields.size());
    r.current = values;
    if (r.current.size() > n)
        r.current.resize(n);
    // Most rows come in their fields' forms: tested type after type, and only a row with a
    // value to change goes field by field (so that the first field refused is the one told).
    const qsizetype given = r.current.size();
    const QVariant* in = r.current.constData();
    const bool kept = std::all_of(byType().begin(), byType().end(), [&](int k) {
        return k >= given || isKept(m_def.fields[static_cast<size_t>(k)], in[k]);
    });
    for (qsizetype k = 0; !kept && k < r.current.size(); ++k) {
        const FieldDef& f = m_def.fields[static_cast<size_t>(k)];
        if (isKept(f, r.current.at(k)))
            continue;
        QVariant v;
        if (!normaliseValue(f, r.current.at(k), v, &m_error))
            return false;
        r.current[k] = std::move(v);
    }
    while (r.current.size() < n)
        r.current.push_back(blankValue(m_def.fields[static_cast<size_t>(r.current.size())]));
    if (m_def.buffering == Buffering::Table && m_def.sendUpdates && !m_def.table.isEmpty()) {
        // Rows written later, many at once: encoded now, while their values were just read, and
        // their write binds from these bytes.
        prepareWrites();
        r.encoded = m_encoded.add(m_def.fields, m_insertFields, r.current.constData());
    }
    r.state = RowState::Appended;
    r.appended = true;
    return true;
}

bool Cursor::rewriteRows(const std::vector<QVariantList>& rows)
{
    if (m_def.buffering != Buffering::Table)
        return fail(QStringLiteral("此資料需表格緩衝才能插入或刪除行"));
    std::vector<Row> fresh(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        if (!newRow(rows[i], fresh[i]))
            return false;
    std::deque<Row> kept;
    for (Row& r : m_rows)
        if (!r.appended) {
            r.state = RowState::Deleted;
            kept.push_back(std::move(r));
        }
    for (Row& r : fresh)
        kept.push_back(std::move(r));
    m_rows = std::move(kept);
    ++m_layout;
    m_pos = static_cast<int>(m_rows.size());
    return true;
}

bool Cursor::appendRow(const QVariantList& values)
{
    if (!movable())
        return false;
    Row r;
    if (!newRow(values, r))
        return false;
    if (m_def.onDemand && m_def.buffering == Buffering::None) {
        // Written at once: the window is just the new row, re-read around it on the next move.
        m_rows.clear();
        m_hasFirst = m_hasLast = false;
    }
    m_rows.push_back(std::move(r));
    ++m_layout;
    m_pos = static_cast<int>(m_rows.size()) - 1;
    return m_def.buffering != Buffering::None || writeNow();
}

bool Cursor::remove()
{
    if (eof() || bof())
        return fail(QStringLiteral("沒有目前記錄"));
    Row& r = m_rows[static_cast<size_t>(m_pos)];
    if (r.appended && m_def.buffering != Buffering::None) {
        // Appended and deleted again before a write: nothing will be sent.
        m_rows.erase(m_rows.begin() + m_pos);
        ++m_layout;
        return true;
    }
    r.state = RowState::Deleted;
    return m_def.buffering != Buffering::None || writeNow();
}

bool Cursor::writeNow()
{
    if (update(true))
        return true;
    const QString why = m_error;
    revert(true);
    m_error = why;
    return false;
}

bool Cursor::hasChanges() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.state != RowState::Unchanged; });
}

const std::vector<int>& Cursor::byType()
{
    if (m_byType.size() != m_def.fields.size()) {   // a query's cursor takes its fields at its run
        m_byType.resize(m_def.fields.size());
        for (size_t i = 0; i < m_byType.size(); ++i)
            m_byType[i] = static_cast<int>(i);
        // Texts (C and M) first, then the other types each together.
        const auto group = [&](int i) {
            const FieldDef& f = m_def.fields[static_cast<size_t>(i)];
            return isText(f) ? 0 : int(f.type);
        };
        std::stable_sort(m_byType.begin(), m_byType.end(), [&](int a, int b) { return group(a) < group(b); });
    }
    return m_byType;
}

void Cursor::prepareWrites()
{
    if (!m_insertSql.isEmpty())
        return;
    for (const FieldDef& f : m_def.fields) {
        m_updatable.push_back(updatesField(m_def.updatableFields, f.name));
        m_isKey.push_back(m_def.keyFields.contains(f.name, Qt::CaseInsensitive));
    }
    // The insert's columns type after type, bound in that order.
    QStringList cols, marks;
    for (int i : byType())
        if (m_updatable[static_cast<size_t>(i)]) {
            m_insertFields.push_back(i);
            cols << m_def.fields[static_cast<size_t>(i)].name.toLower();
            marks << QStringLiteral("?");
        }
    m_insertSql = QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                      .arg(Connection::schemaOf(m_def.database), m_def.table.toLower(), cols.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", ")));
}

bool Cursor::writeRow(Row& row, bool force, Statement& insert)
{
    Connection& c = connection();
    prepareWrites();
    // Read only: a shared list is never copied here.
    const QVariantList& current = row.current;
    const QVariantList& fetched = row.fetched;
    auto matchOn = [&](QStringList& conds, QVariantList& params, size_t i) {
        const FieldDef& f = m_def.fields[i];
        const QString col = f.name.toLower();
        const QVariant v = boundValue(f, fetched[qsizetype(i)]);
        if (f.nullable && v.isNull()) {
            conds << col + QStringLiteral(" IS NULL");
        } else {
            conds << col + QStringLiteral(" = ?");
            params << v;
        }
    };
    Statement changeStatement;
    Statement* q = &insert;
    if (row.appended) {
        if (!insert.isValid())
            insert = c.statement(m_insertSql);
        if (row.encoded) {
            EncodedRows::bind(insert, row.encoded, m_insertFields.size());
        } else {
            const QVariant* values = current.constData();
            for (size_t place = 0; place < m_insertFields.size(); ++place) {
                const int i = m_insertFields[place];
                bindKept(insert, int(place), m_def.fields[static_cast<size_t>(i)], values[i]);
            }
        }
    } else {
        QString sql;
        const QString target = Connection::schemaOf(m_def.database) + QLatin1Char('.') + m_def.table.toLower();
        QStringList sets, conds{QStringLiteral("_rid = ?")};
        QVariantList setParams, condParams{row.rid};
        for (size_t i = 0; i < m_def.fields.size(); ++i) {
            const bool changed = !current.isEmpty() && !sameValue(m_def.fields[i], current[qsizetype(i)], fetched[qsizetype(i)]);
            if (m_isKey[i] || (changed && !force))
                matchOn(conds, condParams, i);
            if (changed && m_updatable[i] && row.state != RowState::Deleted) {
                sets << m_def.fields[i].name.toLower() + QStringLiteral(" = ?");
                setParams << boundValue(m_def.fields[i], current[qsizetype(i)]);
            }
        }
        if (row.state == RowState::Deleted) {
            sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(target, conds.join(QStringLiteral(" AND ")));
        } else {
            if (sets.isEmpty())
                return true;   // only fields that are not written changed
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(target, sets.join(QStringLiteral(", ")), conds.join(QStringLiteral(" AND ")));
        }
        changeStatement = c.statement(sql);
        q = &changeStatement;
        q->bind(setParams + condParams);
    }
    const bool ok = q->exec();
    const QString why = ok ? QString() : q->lastError();
    const int affected = ok ? q->changes() : 0;
    const qint64 newRid = ok && row.appended ? q->lastInsertId() : 0;
    if (!ok)
        return fail(QStringLiteral("資料寫入失敗: %1").arg(why));
    if (affected != 1)
        return fail(force ? QStringLiteral("資料已被其他使用者刪除或變更鍵值") : QStringLiteral("資料已被其他使用者修改,更新衝突"));
    if (row.appended)
        row.rid = newRid;
    return true;
}

bool Cursor::update(bool force)
{
    m_error.clear();
    std::vector<size_t> todo;
    todo.reserve(m_def.buffering == Buffering::Table ? m_rows.size() : 1);
    if (m_def.buffering == Buffering::Table) {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].state != RowState::Unchanged)
                todo.push_back(i);
    } else if (!eof() && !bof() && m_rows[static_cast<size_t>(m_pos)].state != RowState::Unchanged) {
        todo.push_back(static_cast<size_t>(m_pos));
    }
    const bool sends = m_def.sendUpdates && !m_def.table.isEmpty();
    if (sends && !todo.empty()) {
        if (!isSqlName(m_def.table))
            return fail(QStringLiteral("資料表名稱不正確: %1").arg(m_def.table));
        // One statement is atomic by itself; several go inside a savepoint (or a transaction
        // of their own) so that a failure undoes every row of this write.
        const bool single = todo.size() == 1 && connection().transactionDepth() > 0;
        std::optional<Transaction> tx;
        if (!single) {
            tx.emplace(QStringList{m_def.database});
            if (!tx->ok())
                return fail(failureKindOf(tx->lastError()) == FailureKind::Damaged
                                ? tx->lastError()
                                : QStringLiteral("資料庫忙碌中,請稍後再試: %1").arg(tx->lastError()));
        }
        std::vector<qint64> rids;
        rids.reserve(todo.size());
        for (size_t i : todo)
            rids.push_back(m_rows[i].rid);
        for (size_t k = 0; k < todo.size(); ++k) {
            if (k + 1 < todo.size()) {
                const Row& next = m_rows[todo[k + 1]];
                if (!next.encoded)
                    prefetchTexts(next.values().constData(), static_cast<size_t>(next.values().size()));
            }
            if (!writeRow(m_rows[todo[k]], force, m_insert.statement)) {
                for (size_t j = 0; j < todo.size(); ++j)
                    m_rows[todo[j]].rid = rids[j];
                return false;   // the transaction or savepoint rolls back as it ends
            }
        }
        if (tx && !tx->commit()) {
            for (size_t k = 0; k < todo.size(); ++k)
                m_rows[todo[k]].rid = rids[k];
            return fail(QStringLiteral("資料寫入失敗: %1").arg(tx->lastError()));
        }
    }
    // Written (or kept locally): the buffer now holds the values as stored.
    for (size_t k = todo.size(); k-- > 0;) {
        Row& r = m_rows[todo[k]];
        if (r.state == RowState::Deleted) {
            const int at = static_cast<int>(todo[k]);
            m_rows.erase(m_rows.begin() + at);
            ++m_layout;
            if (m_pos > at)
                --m_pos;
            continue;
        }
        if (!r.current.isEmpty())
            r.fetched = std::move(r.current);
        r.current.clear();
        r.state = RowState::Unchanged;
        r.appended = false;
        r.encoded = nullptr;
    }
    dropEncodedIfUnused();
    if (m_def.onDemand && !todo.empty()) {
        // The written row may now sort elsewhere: the window is re-read around it as it moves.
        if (!eof() && !bof() && m_rows.size() > 1) {
            Row current = std::move(m_rows[static_cast<size_t>(m_pos)]);
            m_rows.clear();
            m_rows.push_back(std::move(current));
            ++m_layout;
            m_pos = 0;
        }
        m_hasFirst = m_hasLast = false;
    }
    return true;
}

void Cursor::revert(bool currentOnly)
{
    for (size_t i = m_rows.size(); i-- > 0;) {
        if (currentOnly && static_cast<int>(i) != m_pos)
            continue;
        Row& r = m_rows[i];
        if (r.appended) {
            m_rows.erase(m_rows.begin() + static_cast<qsizetype>(i));
            ++m_layout;
            if (m_pos > static_cast<int>(i))
                --m_pos;
            continue;
        }
        r.current.clear();
        r.state = RowState::Unchanged;
    }
    if (m_pos >= static_cast<int>(m_rows.size()) && !m_rows.empty())
        m_pos = std::max(lastVisible(), 0);
    dropEncodedIfUnused();
}

void Cursor::dropEncodedIfUnused()
{
    if (m_encoded.isEmpty() || std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.encoded; }))
        return;
    // The insert's bindings may still point into the bytes let go.
    if (m_insert.statement.isValid())
        m_insert.statement.clearBindings();
    m_encoded.clear();
}

}  // namespace tav::store
