#pragma once
// SQL pass-through: the one server connection of `_xconnectionid` (ODBC through the
// driver of `odbc_driver.h`), look-ups on it, statements, transactions.

#include "core/value.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tav::core {

using OdbcAttributes = QList<QPair<QString, QString>>;

// "KEY=value;..." with the driver's name, and every value that holds a separator, a
// brace or another special character, enclosed in braces ("}" doubled), so that no value
// can end its attribute or add another. (Plain values stay plain: not every driver reads
// braces around a value.)
QString odbcConnectionString(const OdbcAttributes& attributes);

// Opens an ODBC connection with these attributes, their string handed to the driver
// manager as it is: its handle (positive), or a negative number when it cannot be opened
// (the reason in sqlLastError()).
int sqlConnect(const OdbcAttributes& attributes);
// Opens a connection to `server` and `database` through the driver "SQL Server" with the
// current user's login and password. Shows no message.
int getcnt(const QString& server, const QString& database);
void sqlDisconnect(int handle);
// The reason of the last failed connection or sqlrun; empty after a sqlrun that succeeded.
QString sqlLastError();
// The open connection of a handle (that of `_xconnectionid` for the pass-through); an
// invalid one when the handle is not open. For readers that take their rows as they come.
QSqlDatabase sqlConnection(int handle);

// Rows a statement returned.
struct SqlRows {
    QStringList columns;
    QList<QVariantList> rows;
};

// Whether sqlrun tells a failed run itself, or leaves the message to a caller that has its own.
enum class SqlFailure { Told, Quiet };

// Runs one statement on `_xconnectionid`; each "?" of it is bound to the next of
// `params`. Rows go to `result` when given. False after "W通道無法建立,請重新進入" (with
// SqlFailure::Quiet, without it).
bool sqlrun(const QString& statement, const QVariantList& params = {}, SqlRows* result = nullptr,
            SqlFailure failure = SqlFailure::Told);

// The result field of the first row of `table` whose key field equals the value, selecting
// `selectedFields` ("a,b" or "*"). The value reaches the server as a parameter. A null
// value, a look-up given up after the tries of parameter 101 or by Tab, gives one blank;
// no row or a null field gives the field type's empty value (character: one blank).
Value getsqlname(const QVariant& value, const QString& table, const QString& keyField,
                 const QString& selectedFields, const QString& resultField);
Value get2sqlname(const QVariant& value1, const QVariant& value2, const QString& table, const QString& keyField1,
                  const QString& keyField2, const QString& selectedFields, const QString& resultField);
Value get3sqlname(const QVariant& value1, const QVariant& value2, const QVariant& value3, const QString& table,
                  const QString& keyField1, const QString& keyField2, const QString& keyField3,
                  const QString& selectedFields, const QString& resultField);

// Sets the transaction mode of a connection (1 automatic, 2 manual) / commits, with up to
// parameter 81 attempts (0: 20). 1 on success, else the last attempt's result.
int sqlsettrans(int handle, int mode);
int sqlsetcomi(int handle);

// The text trimmed, its lines joined without their line breaks.
QString getmemotrim(const QString& text);

}  // namespace tav::core
