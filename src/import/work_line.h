#pragma once
// A line of the work list `tranout_sv`: the values of the list's fields by their places
// (read and written by place where a whole list is walked), and by name for the window and
// a merge's saved lines. A field not set is blank (an empty value); a name outside the
// list's fields (a saved line's zero-rate details) is kept beside them.

#include "registers/packed_rows.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <initializer_list>
#include <utility>

namespace tav::store {
class Cursor;
}

namespace tav::import {

// The work list's fields, in the order a loaded line is given them (the file's fields, then
// the clerk's and the customer's, then the entry's serial), the others after them: each
// field a line is given is put at the end of those it holds.
enum class WorkField : int {
    Recpno, LineNo, Recpfmt, Recpdate, Recphead, Recpno3, Erecpno, Amount, Tax, Idno, Taxno, Wakerno, Ttype, Mnote,
    Ctmno, Billno, Datatype, Recpno2, Tamount, Totbill, Tmark, Tradeno, Rem, Recptype, Logno, Smktype, Spcrate,
    Taxmark, Recpnoe, Staxno, Smoke, Rapdate, Rckdate, Rnote
};

class WorkLine {
public:
    static constexpr int kFields = int(WorkField::Rnote) + 1;

    WorkLine() = default;
    WorkLine(std::initializer_list<std::pair<QString, QVariant>> fields);

    // The place of a field's name; -1 for a name outside the work list's fields.
    static int placeOf(const QString& name);
    static const QString& nameOf(WorkField f);

    // A field's value (empty where the line has none) and the value to set (given to the line
    // when it has none).
    const QVariant& value(WorkField f) const
    {
        const quint64 bit = quint64(1) << int(f);
        return m_held & bit ? m_values[qPopulationCount(m_held & (bit - 1))] : blank();
    }
    QVariant& operator[](WorkField f);
    // A field's text without its blanks at either end.
    QString text(WorkField f) const { return value(f).toString().trimmed(); }

    // By name: the value (empty where the line has none) and the value to set.
    QVariant value(const QString& name) const;
    QVariant& operator[](const QString& name);
    // The value held under a name outside the work list's fields; nullptr where there is none.
    const QVariant* other(const QString& name) const;

    bool operator==(const WorkLine& o) const { return m_held == o.m_held && m_values == o.m_values && m_others == o.m_others; }

    // The line packed as one row, and read back from one: every value as it was held (a text
    // the same as `like`'s at its place shared with it).
    void pack(registers::PackedRows& rows) const;
    static WorkLine unpack(registers::PackedRows::Reader& row, const WorkLine* like = nullptr);
    // The packed line read into `w`, whose values are kept where the line's are the same (a
    // long run of lines shares most of its values).
    static void unpackInto(registers::PackedRows::Reader& row, WorkLine& w);
    // The fields a packed line holds, in place order, without making the line: `field(f)` for
    // each, with `row` at its value, which `field` reads or skips (the names outside the work
    // list's fields are not visited).
    template <typename F>
    static void eachPackedField(registers::PackedRows::Reader& row, F field)
    {
        for (quint64 held = quint64(row.value().toLongLong()); held != 0; held &= held - 1)
            field(WorkField(qCountTrailingZeroBits(held)));
    }

private:
    static const QVariant& blank();
    // The fields the line holds, one bit by place, and their values in place order: a line
    // carries few of the fields, and a list of many lines stays small.
    quint64 m_held = 0;
    QList<QVariant> m_values;
    QMap<QString, QVariant> m_others;
};

// Work lines packed (packed_rows.h), so that a long list stays small between its load and
// its save.
class PackedLines {
public:
    void append(const WorkLine& w) { w.pack(m_rows); }
    qsizetype size() const { return m_rows.size(); }
    // `count` lines from the place `first` on, into `out`.
    void read(qsizetype first, qsizetype count, QList<WorkLine>& out) const;
    // The packed row of the line at `place`, to read its fields (WorkLine::eachPackedField()).
    registers::PackedRows::Reader row(qsizetype place) const { return registers::PackedRows::Reader(m_rows, place); }

private:
    registers::PackedRows m_rows;
};

// The line of a cursor's current row, every field of the cursor by name.
WorkLine lineOfRow(const store::Cursor& cursor);
// A row of the cursor's fields from a line by name (the fields it lacks blank).
QVariantList rowOfLine(const store::Cursor& cursor, const WorkLine& w);

}  // namespace tav::import

Q_DECLARE_TYPEINFO(tav::import::WorkLine, Q_RELOCATABLE_TYPE);
