#include "platform/store/bind_kept.h"

#include "platform/store/field_value.h"
#include "platform/store/statement.h"
#include "platform/text/utf8.h"

#include <QDate>
#include <algorithm>
#include <cstring>

namespace tav::store {

namespace {

// How a kept value goes to SQL, told to `to`: null(), whole(), real(), text() of a QString,
// ascii() of bytes, or other() with the bound value of any other form (false: not taken).
template <typename To>
bool sendKept(To& to, const FieldDef& f, const QVariant& v)
{
    if (boundNull(f, v)) {
        to.null();
        return true;
    }
    // A value of the field's own type straight from where it is held.
    switch (f.type) {
    case FieldType::Char:
    case FieldType::Memo:
        if (holds<QString>(v)) {
            to.text(*static_cast<const QString*>(v.constData()));
            return true;
        }
        break;
    case FieldType::Numeric:
        if (holds<double>(v)) {
            to.real(*static_cast<const double*>(v.constData()));
            return true;
        }
        break;
    case FieldType::Integer:
        if (holds<int>(v)) {
            to.whole(*static_cast<const int*>(v.constData()));
            return true;
        }
        break;
    case FieldType::Logical:
        if (holds<bool>(v)) {
            to.whole(*static_cast<const bool*>(v.constData()) ? 1 : 0);
            return true;
        }
        break;
    case FieldType::Date:
        if (holds<QDate>(v)) {
            char text[10];
            to.ascii(text, storedDate(*static_cast<const QDate*>(v.constData()), text) ? 10 : 0);
            return true;
        }
        break;
    }
    switch (f.type) {
    case FieldType::Numeric: to.real(v.toDouble()); return true;
    case FieldType::Integer: to.whole(v.toInt()); return true;
    case FieldType::Logical: to.whole(v.toBool() ? 1 : 0); return true;
    case FieldType::Date: {
        char text[10];
        to.ascii(text, storedDate(v.toDate(), text) ? 10 : 0);
        return true;
    }
    default: break;
    }
    return to.other(boundValue(f, v));
}

struct ToStatement {
    Statement& q;
    int place;
    void null() { q.bindNull(place); }
    void whole(qint64 v) { q.bindInt(place, v); }
    void real(double v) { q.bindDouble(place, v); }
    void text(const QString& s) { q.bindText(place, s); }
    void ascii(const char* text, int size) { q.bindAscii(place, text, size); }
    bool other(const QVariant& v)
    {
        q.bindValue(place, v);
        return true;
    }
};

// An encoded value: its kind, then a whole number or a real (8 bytes), or a text (its size in
// 4 bytes, then its UTF-8 bytes); nothing more for NULL.
enum Kind : char { Null = 'N', Whole = 'I', Real = 'R', Text = 'T' };

struct ToBytes {
    char* at;
    void null() { *at++ = Null; }
    void whole(qint64 v) { put(Whole, &v, sizeof v); }
    void real(double v) { put(Real, &v, sizeof v); }
    void text(const QString& s)
    {
        *at = Text;
        const auto size = qint32(text::toUtf8(s, at + 1 + sizeof(qint32)));
        std::memcpy(at + 1, &size, sizeof size);
        at += 1 + sizeof size + size;
    }
    void ascii(const char* text, int size)
    {
        const auto n = qint32(size);
        put(Text, &n, sizeof n);
        std::memcpy(at, text, size_t(size));
        at += size;
    }
    bool other(const QVariant&) { return false; }
    void put(Kind kind, const void* v, size_t size)
    {
        *at = kind;
        std::memcpy(at + 1, v, size);
        at += 1 + size;
    }
};

// The value at `at`, which moves past it.
template <typename T>
T taken(const char*& at)
{
    T v;
    std::memcpy(&v, at, sizeof v);
    at += sizeof v;
    return v;
}

// The most bytes a value can take encoded: a text three a UTF-16 unit, a date ten.
size_t mostBytes(const QVariant& v)
{
    const size_t head = 1 + sizeof(qint32);
    return holds<QString>(v) ? head + 3 * size_t(static_cast<const QString*>(v.constData())->size()) : head + 10;
}

// Blocks grow from a few rows' room to this, so that a handful of rows takes little.
constexpr size_t kFirstBlock = 4 * 1024;
constexpr size_t kLargestBlock = 256 * 1024;

}  // namespace

void bindKept(Statement& q, int place, const FieldDef& f, const QVariant& v)
{
    ToStatement to{q, place};
    sendKept(to, f, v);
}

const char* EncodedRows::add(const std::vector<FieldDef>& fields, const std::vector<int>& places, const QVariant* values)
{
    size_t most = 0;
    for (int i : places)
        most += mostBytes(values[i]);
    char* start = room(most);
    ToBytes to{start};
    for (int i : places)
        if (!sendKept(to, fields[size_t(i)], values[i]))
            return nullptr;   // the room is left to the next row
    m_used += size_t(to.at - start);
    return start;
}

void EncodedRows::bind(Statement& q, const char* row, size_t count)
{
    for (int place = 0; place < int(count); ++place) {
        switch (*row++) {
        case Null: q.bindNull(place); break;
        case Whole: q.bindInt(place, taken<qint64>(row)); break;
        case Real: q.bindDouble(place, taken<double>(row)); break;
        default: {
            const auto size = taken<qint32>(row);
            q.bindHeldText(place, row, size);
            row += size;
            break;
        }
        }
    }
}

char* EncodedRows::room(size_t size)
{
    if (m_blocks.empty() || m_used + size > m_size) {
        m_size = std::max(size, std::clamp(2 * m_size, kFirstBlock, kLargestBlock));
        m_blocks.push_back(std::make_shared_for_overwrite<char[]>(m_size));
        m_used = 0;
    }
    return m_blocks.back().get() + m_used;
}

void EncodedRows::clear()
{
    m_blocks.clear();
    m_used = m_size = 0;
}

}  // namespace tav::store
