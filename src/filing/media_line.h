#pragma once
// One fixed-width line of a declaration media file, built field by field. Every field must be
// printable ASCII and exactly its width; the first field that is not stops the line, and the
// line tells which field it was, so that nothing is written from a line that is wrong.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace tav::filing {

class MediaLine {
public:
    explicit MediaLine(int width = 0) { m_bytes.reserve(width); }
    // Appends the field; a field that is not of `width` printable ASCII characters is kept
    // as the line's failure and every later field is ignored.
    MediaLine& add(const char* field, QStringView text, int width);
    // The same for leftPadded(text, width) and zeroFilled(value, width), laid out in place.
    MediaLine& addPadded(const char* field, QStringView text, int width);
    MediaLine& addZeroFilled(const char* field, qint64 value, int width);
    // Empties the line for the next one, keeping its room.
    void clear();

    bool ok() const { return m_badField.isEmpty(); }
    // The bytes of the line, without its line break.
    const QByteArray& bytes() const { return m_bytes; }
    // The failed field in the system's words: "欄位 amount「-5」不是 12 個半形字元".
    QString failure() const;

private:
    // Room for `width` more bytes at the end of the line.
    char* extend(int width);

    QByteArray m_bytes;
    QString m_badField;
    QString m_badText;
    int m_badWidth = 0;
};

// The digits of a whole number filled with zeros on the left to `width` (a longer or negative
// number comes out longer or with its sign, so that the field check refuses it).
QString zeroFilled(qint64 value, int width);

// The first `width` characters of a text, filled with blanks on the right to `width`.
QString leftPadded(const QString& text, int width);

}  // namespace tav::filing
