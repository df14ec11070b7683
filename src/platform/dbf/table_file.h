#pragma once
// dBase / FoxPro table files (.dbf) with their memo files (.fpt, or .dbt of dBase III):
// field types C, N, D, L, I and M, text in code page 950.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace tav::dbf {

struct Field {
    QString name;        // at most 10 ASCII characters
    char type = 'C';     // C N D L I M
    int width = 0;       // C 1-254, N 1-20; D, L, I and M take their own widths
    int decimals = 0;    // N only
};

// One record: per field a QString (C, M; trailing blanks removed), double (N), QDate (D,
// null for the empty date), bool (L) or int (I).
struct Record {
    QVariantList values;
    bool deleted = false;
};

struct TableData {
    QList<Field> fields;
    QList<Record> records;
};

// Reads a table file and its memo file: the records that the header counts, whatever lies
// after them (the end-of-file mark, a record cut off or not yet counted by its writer). A
// header that claims more records than the file holds, a memo pointer outside the memo file
// or a field list that does not add up to the record length is refused with the reason (the
// file may be repaired first); so is a number or date that does not read, naming its record
// and field. A blank number is 0, a blank date the empty date.
bool readTable(const QString& path, TableData& out, QString* error = nullptr);

// Writes a Visual FoxPro table (type 0x30, code page mark of 950) and, when a field is of
// type M, its .fpt memo file. The files are written whole beside the old ones and only
// then put in their place. A value that does not fit its field (a number too wide, an
// unknown type) is refused with the reason and nothing is written. C text is cut at its
// width, never in the middle of a double-byte character.
bool writeTable(const QString& path, const TableData& table, QString* error = nullptr);

// The memo file beside a table file: the same name with .fpt or .dbt, of any case;
// empty when there is none.
QString memoFilePath(const QString& tablePath);

}  // namespace tav::dbf
