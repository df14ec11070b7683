/*
 * Splits CSV text into records in one pass over its characters, which are either inside a quoted
 * field or outside one. Two lambdas share the running field and record: one closes a field, the
 * other closes a record and starts the next with the current line number.
 */
#include "schema/csv_reader.h"

namespace tav::schema {

bool parseCsv(const QString& text, std::vector<CsvRecord>& records, int& errorLine)
{
    records.clear();
    CsvRecord record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    int line = 1;
    int quoteLine = 0;
    record.line = 1;

    auto endField = [&] {
        record.fields << field;
        field.clear();
        fieldStarted = false;
    };
    auto endRecord = [&] {
        // `fieldStarted` tells a line holding only "" (one empty field, kept) from a blank line
        // (dropped).
        const bool blank = record.fields.isEmpty() && field.isEmpty() && !fieldStarted;
        if (!blank) {
            endField();
            records.push_back(record);
        }
        record = CsvRecord();
        record.line = line;
    };

    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens quoting only while the field is still empty; after other text it is kept
        // as a plain character.
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (c == QLatin1Char(',')) {
            endField();
            fieldStarted = true;   // a comma opens the next field, even an empty last one
        } else if (c == QLatin1Char('\r')) {
            // part of a CRLF line end
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRecord();
        } else {
            field += c;
        }
    }
    if (quoted) {
        errorLine = quoteLine;
        return false;
    }
    // Closes a last line that has no line break; after a final line break nothing is pending and
    // no record is added.
    endRecord();
    return true;
}

}  // namespace tav::schema
