/*
 * Keeps the one-row second-screen table by reading the whole file into memory, changing its
 * records and writing the file back. serveSecondScreen comes first: it creates the table when
 * needed and decides whether the display program has to be started. writeSecondScreen then puts an
 * order line's values into a table that must already exist. Both rely on the column order set up
 * here.
 */
#include "touch/second_screen.h"

#include "platform/dbf/table_file.h"

#include <QDir>
#include <QFileInfo>

namespace tav::touch {

namespace {

// Positions in Record::values, in the order of fields(). A column added or moved must change here,
// in fields() and in blankRecord alike.
enum Column { DATADATE, LINE1, LINE2, LINE3, ITEMCOUNT, TAMOUNT, CASHPAY, RETCASH, AUTOEXIT };

QList<dbf::Field> fields()
{
    return {{QStringLiteral("DATADATE"), 'D', 8, 0},  {QStringLiteral("scr_line1"), 'C', 100, 0},
            {QStringLiteral("scr_line2"), 'C', 100, 0}, {QStringLiteral("scr_line3"), 'C', 100, 0},
            {QStringLiteral("ItemCount"), 'I', 4, 0}, {QStringLiteral("Tamount"), 'N', 14, 4},
            {QStringLiteral("Cashpay"), 'N', 14, 4},  {QStringLiteral("Retcash"), 'N', 14, 4},
            {QStringLiteral("Autoexit"), 'I', 4, 0}};
}

dbf::Record blankRecord(int autoexit)
{
    dbf::Record r;
    r.values = {QDate(), QString(), QString(), QString(), 0, 0.0, 0.0, 0.0, autoexit};
    return r;
}

// The table's rows, blanked: lines empty, counts and money 0.
void blankLines(dbf::Record& r)
{
    for (int c : {LINE1, LINE2, LINE3})
        r.values[c] = QString();
    r.values[ITEMCOUNT] = 0;
    for (int c : {TAMOUNT, CASHPAY, RETCASH})
        r.values[c] = 0.0;
}

bool readScreen(const QString& path, dbf::TableData& data)
{
    // A table with another number of columns is refused, since the code below addresses values by
    // fixed position.
    return QFileInfo::exists(path) && dbf::readTable(path, data) && data.fields.size() == fields().size();
}

}  // namespace

QString secondScreenFile() { return QDir::current().filePath(QStringLiteral("Scr2_data.DBF")); }

bool serveSecondScreen(const QString& path)
{
    dbf::TableData data;
    if (!QFileInfo::exists(path)) {
        data.fields = fields();
        data.records = {blankRecord(-1)};
        if (!dbf::writeTable(path, data))
            return false;
    } else if (!readScreen(path, data)) {
        return false;
    }
    // The -1 of a table just created passes this test, so a first call goes on to the second write
    // and answers true.
    if (data.records.isEmpty() || data.records.first().values[AUTOEXIT].toInt() >= 0)
        return false;
    for (dbf::Record& r : data.records) {
        blankLines(r);
        // No longer negative, so the next call answers false until something sets it below 0
        // again.
        r.values[AUTOEXIT] = 1;
    }
    return dbf::writeTable(path, data);
}

bool writeSecondScreen(const QString& path, const SecondScreenLines& lines)
{
    dbf::TableData data;
    if (!readScreen(path, data))
        return false;
    // Cashpay and Retcash stay at the 0 that blankLines gives them, and Autoexit is kept as read.
    for (dbf::Record& r : data.records) {
        blankLines(r);
        r.values[LINE1] = lines.line1;
        r.values[LINE2] = lines.line2;
        r.values[LINE3] = lines.line3;
        r.values[ITEMCOUNT] = lines.itemCount;
        r.values[TAMOUNT] = lines.amount;
    }
    return dbf::writeTable(path, data);
}

}  // namespace tav::touch
