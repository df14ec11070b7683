/*
 * Keeps a line as a bit mask of held fields plus a list of just their values in place order, so a
 * field's index is the number of mask bits below its own. Names go through placeOf() to that list
 * or, when unknown there, to a map beside it. pack() writes the mask, the values, then the counted
 * named extras, and both unpacking methods must read in that same sequence. PackedLines unpacks a
 * run of such rows, offering each line the one before it to share texts with.
 */
#include "import/work_line.h"

#include "platform/store/cursor.h"

#include <QHash>
#include <array>

namespace tav::import {

namespace {

// The names stand in the order of WorkField, whose values index this array directly: a name moved
// here alone would attach values to the wrong field.
const std::array<QString, WorkLine::kFields>& fieldNames()
{
    static const std::array<QString, WorkLine::kFields> names{
        QStringLiteral("recpno"), QStringLiteral("line_no"), QStringLiteral("recpfmt"), QStringLiteral("recpdate"),
        QStringLiteral("recphead"), QStringLiteral("recpno3"), QStringLiteral("erecpno"), QStringLiteral("amount"),
        QStringLiteral("tax"), QStringLiteral("idno"), QStringLiteral("taxno"), QStringLiteral("wakerno"),
        QStringLiteral("ttype"), QStringLiteral("mnote"), QStringLiteral("ctmno"), QStringLiteral("billno"),
        QStringLiteral("datatype"), QStringLiteral("recpno2"), QStringLiteral("tamount"), QStringLiteral("totbill"),
        QStringLiteral("tmark"), QStringLiteral("tradeno"), QStringLiteral("rem"), QStringLiteral("recptype"),
        QStringLiteral("logno"), QStringLiteral("smktype"), QStringLiteral("spcrate"), QStringLiteral("taxmark"),
        QStringLiteral("recpnoe"), QStringLiteral("staxno"), QStringLiteral("smoke"), QStringLiteral("rapdate"),
        QStringLiteral("rckdate"), QStringLiteral("rnote")};
    return names;
}

}  // namespace

WorkLine::WorkLine(std::initializer_list<std::pair<QString, QVariant>> fields)
{
    for (const auto& [name, value] : fields)
        (*this)[name] = value;
}

int WorkLine::placeOf(const QString& name)
{
    static const QHash<QString, int> places = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kFields; ++i)
            h.insert(fieldNames()[size_t(i)], i);
        return h;
    }();
    return places.value(name, -1);
}

const QString& WorkLine::nameOf(WorkField f) { return fieldNames()[size_t(f)]; }

const QVariant& WorkLine::blank()
{
    static const QVariant none;
    return none;
}

QVariant& WorkLine::operator[](WorkField f)
{
    const quint64 bit = quint64(1) << int(f);
    // With places 0 and 2 held (mask 101 in binary), setting place 1 counts one lower bit, so the
    // new value goes in at index 1 and the value of place 2 moves to index 2.
    const qsizetype at = qPopulationCount(m_held & (bit - 1));
    if (!(m_held & bit)) {
        if (m_values.isEmpty())
            m_values.reserve(16);   // room for the fields a loaded line carries
        m_values.insert(at, QVariant());
        m_held |= bit;
    }
    // The reference lasts only until another field is added, since an insertion can move the
    // values.
    return m_values[at];
}

QVariant WorkLine::value(const QString& name) const
{
    const int place = placeOf(name);
    return place >= 0 ? value(WorkField(place)) : m_others.value(name);
}

QVariant& WorkLine::operator[](const QString& name)
{
    const int place = placeOf(name);
    return place >= 0 ? (*this)[WorkField(place)] : m_others[name];
}

const QVariant* WorkLine::other(const QString& name) const
{
    const auto found = m_others.constFind(name);
    return found != m_others.constEnd() ? &*found : nullptr;
}

void WorkLine::pack(registers::PackedRows& rows) const
{
    rows.begin();
    rows.put(qlonglong(m_held));
    for (const QVariant& v : m_values)
        rows.put(v);
    rows.put(int(m_others.size()));
    for (auto it = m_others.constBegin(); it != m_others.constEnd(); ++it) {
        rows.putText(it.key());
        rows.put(it.value());
    }
    rows.end();
}

WorkLine WorkLine::unpack(registers::PackedRows::Reader& row, const WorkLine* like)
{
    WorkLine w;
    w.m_held = quint64(row.value().toLongLong());
    const int held = qPopulationCount(w.m_held);
    // Values are paired by index, which means the same field only when both masks agree; otherwise
    // nothing is shared.
    if (like && like->m_held != w.m_held)
        like = nullptr;
    w.m_values.reserve(held);
    for (int i = 0; i < held; ++i)
        w.m_values.append(like ? row.value(like->m_values[i]) : row.value());
    for (int others = row.value().toInt(); others > 0; --others) {
        const QString name = row.text();
        w.m_others.insert(name, row.value());
    }
    return w;
}

void WorkLine::unpackInto(registers::PackedRows::Reader& row, WorkLine& w)
{
    const quint64 held = quint64(row.number());
    // After a change of mask the leftover values may belong to other fields, but the loop below
    // passes every slot to update().
    if (held != w.m_held) {
        w.m_held = held;
        w.m_values.resize(qPopulationCount(held));
    }
    for (QVariant& v : w.m_values)
        row.update(v);
    // The extras are rebuilt from nothing, so none of the previous line's names linger.
    w.m_others.clear();
    for (int others = int(row.number()); others > 0; --others) {
        const QString name = row.text();
        w.m_others.insert(name, row.value());
    }
}

void PackedLines::read(qsizetype first, qsizetype count, QList<WorkLine>& out) const
{
    out.clear();
    out.reserve(count);
    for (qsizetype i = first; i < first + count; ++i) {
        registers::PackedRows::Reader row(m_rows, i);
        // as_const reaches the last line without detaching the list; the first line read has no
        // predecessor to share with.
        out.append(WorkLine::unpack(row, out.isEmpty() ? nullptr : &std::as_const(out).back()));
    }
}

WorkLine lineOfRow(const store::Cursor& cursor)
{
    WorkLine w;
    for (int i = 0; i < int(cursor.fields().size()); ++i)
        w[cursor.fields()[size_t(i)].name] = cursor.value(i);
    return w;
}

QVariantList rowOfLine(const store::Cursor& cursor, const WorkLine& w)
{
    QVariantList row;
    row.reserve(qsizetype(cursor.fields().size()));
    // Values follow the cursor's field order, not the line's, and extras the cursor has no field
    // for are left out.
    for (const store::FieldDef& f : cursor.fields())
        row.append(w.value(f.name));
    return row;
}

}  // namespace tav::import
