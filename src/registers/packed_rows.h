#pragma once
// Rows of values packed one after the other in memory, for the long runs of lines that a
// bring-in or an import holds between reading them and saving them: a text as Latin-1 or
// UTF-16 with its length, a whole number in as few bytes as it needs, a date as its day
// number, so that a row takes little more room than its texts. Rows are added in turn and read
// back by their place as the values they were given: no value, a text (a null text stays
// null), an int, a qlonglong, a double, a date or a logical; any other value as its text.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <span>
#include <vector>

namespace tav::registers {

class PackedRows {
public:
    // A row of `values`.
    void append(std::span<const QVariant> values);
    // A row packed value by value: begin, each value in turn, end.
    void begin();
    void put(const QVariant& v);
    void putText(const QString& s);
    void putNumber(double d);
    void putDate(const QDate& d);
    void end();

    qsizetype size() const { return qsizetype(m_places.size()); }

    // Reads one row's values in turn, each as it was packed.
    class Reader {
    public:
        Reader(const PackedRows& rows, qsizetype row);
        qsizetype count() const { return m_count; }
        QVariant value();
        // The same, as `like` itself when that holds the same text (made anew only when not).
        QVariant value(const QVariant& like);
        // The next value into `v`, left as it is when `v` holds the same value already.
        void update(QVariant& v);
        // A value packed as text, number (of any numeric type) or date.
        QString text();
        // A text, as `previous` itself when it is the same text (made anew only when it is not):
        // the texts of long runs of lines repeat.
        const QString& text(QString& previous);
        double number();
        QDate date();
        // What the next value is.
        bool nextIsText() const;
        bool nextIsNumber() const;
        bool nextIsDate() const;
        void skip();

    private:
        quint64 varint();
        qint64 integer() { return unzigzagged(varint()); }
        static qint64 unzigzagged(quint64 v) { return qint64(v >> 1) ^ -qint64(v & 1); }
        qsizetype length(quint8 head);
        // Past the next value when it is a short Latin-1 text equal to `s`.
        bool sameText(const QString& s);
        const quint8* m_at;
        qsizetype m_count;
    };

    // The values of row `row`, or its first `count` when it has more.
    void read(qsizetype row, QVariantList& out, qsizetype count = -1) const;

private:
    // The rows in blocks of kBlock bytes (a longer row in a block of its own); a row's place is
    // its block and its offset there.
    static constexpr qsizetype kBlock = qsizetype(1) << 20;
    // Room for `n` more bytes of the row being packed.
    char* room(qsizetype n)
    {
        if (m_used + n > qsizetype(m_row.size()))
            m_row.resize(std::max<size_t>(2 * m_row.size(), size_t(m_used + n)));
        char* at = m_row.data() + m_used;
        m_used += n;
        return at;
    }
    void putByte(quint8 b) { *room(1) = char(b); }
    void putVarint(quint64 v);
    void putKindAndLength(quint8 kind, qsizetype length);
    std::vector<QByteArray> m_blocks;
    std::vector<quint64> m_places;
    std::vector<char> m_row = std::vector<char>(256);   // the row being packed, its room kept from row to row
    qsizetype m_used = 0;
    qsizetype m_values = 0;
};

}  // namespace tav::registers
