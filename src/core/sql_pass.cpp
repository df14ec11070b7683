/*
 * Runs SQL with bound parameters over ODBC connections known by integer handles, and turns
 * looked-up fields into Values. sqlConnect gives out a handle and records the Qt connection behind
 * it; sqlrun and the look-ups then take the handle from the global _xconnectionid, while the
 * transaction calls and sqlDisconnect are given theirs. The map of connections and the last error
 * text are shared by the whole program without a lock, and Qt ties a connection to the thread that
 * made it.
 */
#include "core/sql_pass.h"

#include "core/param_catalogue.h"
#include "core/globals.h"
#include "core/odbc_driver.h"
#include "core/params.h"
#include "platform/ui/msgbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace tav::core {

namespace {

// The name is Qt's name for the connection. The flag is set when sqlsettrans starts manual mode
// and cleared by a commit, so after sqlsetcomi another sqlsettrans with mode 2 is needed to begin
// the next transaction.
struct ConnectionState {
    QString name;
    bool inTransaction = false;
};

QHash<int, ConnectionState>& connections()
{
    static QHash<int, ConnectionState> map;
    return map;
}

QString& lastError()
{
    static QString error;
    return error;
}

// Read from the global at every use, so a new connection takes effect at once. Handles start at 1,
// so 0 finds none.
int currentHandle() { return static_cast<int>(globals().number(QStringLiteral("_xconnectionid"))); }

// The open database of a handle; an invalid one when the handle is not open.
QSqlDatabase databaseOf(int handle)
{
    const auto it = connections().constFind(handle);
    if (it == connections().constEnd())
        return QSqlDatabase();
    // The false keeps Qt from opening a closed connection merely because it was asked for.
    QSqlDatabase db = QSqlDatabase::database(it->name, false);
    return db.isOpen() ? db : QSqlDatabase();
}

// Table and field names are written by programmers into the code; anything else in
// their place is refused rather than put into a statement.
bool isName(const QString& s)
{
    // One qualifier is allowed: "dbo.cust" passes, "a.b.c" and "cust name" do not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(s).hasMatch();
}

bool isFieldList(const QString& s)
{
    if (s.trimmed() == QLatin1String("*"))
        return true;
    // Splitting an empty string gives one empty part, which is no name, so an empty list is
    // refused, as is "a,,b"; "a, b" passes because the parts are trimmed.
    const QStringList parts = s.split(QLatin1Char(','));
    for (const QString& p : parts)
        if (!isName(p.trimmed()))
            return false;
    return !parts.isEmpty();
}

// Watches for the Tab key that breaks off a look-up's retries.
class TabWatcher : public QObject {
public:
    // Installed on the application, so the key is seen whichever widget has the focus. An
    // application object must exist.
    TabWatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~TabWatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool pressed = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab) {
            pressed = true;
            // The key is swallowed, or it would also move the focus.
            return true;
        }
        return false;
    }
};

// The column's type decides, so a null number reads as 0 and a null date as an empty date, and
// callers can go on calculating or comparing without a null test.
Value emptyOf(const QSqlField& field)
{
    switch (field.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        return Value::number(0);
    case QMetaType::QDate: case QMetaType::QDateTime:
        return Value::date(QDate());
    case QMetaType::Bool:
        return Value::logical(false);
    default:
        return Value::text(QStringLiteral(" "));
    }
}

// Null is tested first because a null variant still carries a type and would convert to a plain
// value. A timestamp keeps just its date; what is neither listed nor convertible to a number
// becomes text.
Value valueOf(const QVariant& v, const QSqlField& field)
{
    if (v.isNull())
        return emptyOf(field);
    switch (v.metaType().id()) {
    case QMetaType::QDate: return Value::date(v.toDate());
    case QMetaType::QDateTime: return Value::date(v.toDateTime().date());
    case QMetaType::Bool: return Value::logical(v.toBool());
    case QMetaType::QString: case QMetaType::QByteArray: return Value::text(v.toString());
    default: break;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? Value::number(d) : Value::text(v.toString());
}

// A refused name, a null key or a look-up given up gives a text blank whatever the field's type; a
// row that is not found gives the empty value of that type. Callers can therefore get text for a
// numeric field.
Value sqlLookup(const QList<QPair<QString, QVariant>>& keys, const QString& table, const QString& selected,
                const QString& resultField)
{
    const Value blank = Value::text(QStringLiteral(" "));
    for (const auto& k : keys)
        if (k.second.isNull())
            return blank;
    // Names are put into the statement as text and must pass the checks; values are bound. Two
    // keys give "SELECT name FROM cust WHERE a = ? AND b = ?".
    bool names = isName(table) && isFieldList(selected) && isName(resultField);
    QStringList conditions;
    QVariantList params;
    for (const auto& k : keys) {
        names = names && isName(k.first);
        conditions << k.first + QStringLiteral(" = ?");
        params << k.second;
    }
    if (!names)
        return blank;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selected, table, conditions.join(QStringLiteral(" AND ")));

    const int limit = markNumber(param::mark101_sqlretry);
    TabWatcher tab;
    int failed = 0;
    for (;;) {
        // With a limit of 3 there are three tries and three messages, then the blank. A limit of 0
        // or less goes on until a try succeeds or Tab is pressed.
        if (limit > 0 && failed >= limit)
            return blank;
        // Fetched again for every try, so a connection opened meanwhile is used.
        QSqlDatabase db = databaseOf(currentHandle());
        // The number shown to the user: 3 no open connection or a failed run, 2 a statement that
        // returns no rows, 1 a row without the result field.
        int reason = 3;   // the run did not succeed
        if (db.isValid()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            bool ok = q.prepare(sql);
            for (const QVariant& p : params)
                q.addBindValue(p);
            ok = ok && q.exec();
            if (ok && !q.isSelect()) {
                reason = 2;
            } else if (ok) {
                // Taken before the first row is fetched, so the field's type is known even when
                // there is no row.
                const QSqlRecord rec = q.record();
                const int col = rec.indexOf(resultField);
                if (!q.next())
                    return col >= 0 ? emptyOf(rec.field(col)) : Value::text(QStringLiteral(" "));
                if (col >= 0)
                    return valueOf(q.value(col), rec.field(col));
                reason = 1;
            }
        }
        ui::msgbox(QStringLiteral("C遠端存取中.........#%1").arg(reason));
        ++failed;
        // A short pause that keeps the window painted and sees the Tab key.
        QElapsedTimer t;
        t.start();
        // The body runs at least once, so events are handled after every failed try; the wait ends
        // after about 50 ms or at Tab. Other handlers of the program can run in here.
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        } while (!tab.pressed && t.elapsed() < 50);
        if (tab.pressed)
            return blank;
    }
}

// An unset parameter reads as 0 and means 20. A negative one is kept and leads to a single
// attempt.
int attemptLimit()
{
    const int n = markNumber(param::mark81_commitretry);
    return n == 0 ? 20 : n;
}

// Attempts `attempt` until it gives 1 or the limit of parameter 81 is reached.
int withAttempts(const std::function<int()>& attempt, const QString& waitText, const QString& message)
{
    const int limit = attemptLimit();
    int result = 0;
    // With a limit of 3, the waiting message appears twice, numbered 2 and 3 for the attempt about
    // to start; the third failure shows the final message instead and returns its result.
    for (int n = 1;; ++n) {
        result = attempt();
        if (result == 1)
            return 1;
        if (n + 1 > limit) {
            ui::msgbox(message);
            return result;
        }
        ui::msgbox(QStringLiteral("C") + waitText + QStringLiteral("%1").arg(n + 1, 5));
    }
}

}  // namespace

QString odbcConnectionString(const OdbcAttributes& attributes)
{
    // Characters that could end a value, start another attribute or be read as quoting.
    static const QRegularExpression special(QStringLiteral("[;{}=\\[\\](),?*!@]|^\\s|\\s$"));
    QStringList parts;
    for (const auto& a : attributes) {
        QString v = a.second;
        // The driver's name is enclosed even when plain, as in DRIVER={SQL Server}. A value a;b}
        // becomes {a;b}}}: the inner brace is doubled, then the outer pair added.
        if (a.first.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0 || v.contains(special)) {
            v.replace(QLatin1String("}"), QLatin1String("}}"));
            v = QLatin1Char('{') + v + QLatin1Char('}');
        }
        parts << a.first + QLatin1Char('=') + v;
    }
    return parts.join(QLatin1Char(';'));
}

int sqlConnect(const OdbcAttributes& attributes)
{
    static int next = 0;
    // Every attribute is checked before a connection is made. A NUL would end the string early for
    // the driver manager.
    for (const auto& a : attributes) {
        // An attribute name is the program's own; a value may not hold a NUL.
        if (!isName(a.first) || a.second.contains(QChar(0))) {
            lastError() = QStringLiteral("連線參數錯誤");
            return -1;
        }
    }
    // The counter just grows, so the handle of a closed connection is not given out again and a
    // stale one finds nothing.
    const int handle = ++next;
    const QString name = QStringLiteral("tav_sql_%1").arg(handle);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(new OdbcDriver, name);
        db.setDatabaseName(odbcConnectionString(attributes));
        if (!db.open()) {
            lastError() = db.lastError().text();
            // Qt requires that no QSqlDatabase object still refers to a connection when it is
            // removed, so this one is let go first.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return -1;
        }
    }
    // Entered once the connection is open, so a failed attempt leaves no entry behind.
    connections().insert(handle, {name, false});
    return handle;
}

// The globals _xnowuser and _xnowpwd must be set before the call.
int getcnt(const QString& server, const QString& database)
{
    const Globals& g = globals();
    return sqlConnect({{QStringLiteral("DRIVER"), QStringLiteral("SQL Server")},
                       {QStringLiteral("SERVER"), server},
                       {QStringLiteral("UID"), g.text(QStringLiteral("_xnowuser")).trimmed()},
                       {QStringLiteral("PWD"), g.text(QStringLiteral("_xnowpwd")).trimmed()},
                       {QStringLiteral("DATABASE"), database}});
}

// An unknown or already closed handle is ignored. Nothing here commits, so a caller that wants its
// open transaction kept calls sqlsetcomi first.
void sqlDisconnect(int handle)
{
    const auto it = connections().find(handle);
    if (it == connections().end())
        return;
    // Copied out because erasing the entry invalidates the iterator.
    const QString name = it->name;
    connections().erase(it);
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString sqlLastError() { return lastError(); }

QSqlDatabase sqlConnection(int handle) { return databaseOf(handle); }

// On success `result` is replaced, with no columns or rows for a statement that returns none; on
// failure it is left as it was. The whole result is held in memory.
bool sqlrun(const QString& statement, const QVariantList& params, SqlRows* result, SqlFailure failure)
{
    QSqlDatabase db = databaseOf(currentHandle());
    bool ok = db.isValid();
    if (ok) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Preparing comes before binding, since it clears values bound earlier.
        ok = q.prepare(statement);
        for (const QVariant& p : params)
            q.addBindValue(p);
        ok = ok && q.exec();
        lastError() = ok ? QString() : q.lastError().text();
        if (ok && result) {
            *result = SqlRows();
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                result->columns << rec.fieldName(i);
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < rec.count(); ++i)
                    row << q.value(i);
                result->rows << row;
            }
        }
    }
    if (!ok) {
        if (failure == SqlFailure::Told)
            ui::msgbox(QStringLiteral("W通道無法建立,請重新進入"));
        return false;
    }
    return true;
}

Value getsqlname(const QVariant& value, const QString& table, const QString& keyField, const QString& selectedFields,
                 const QString& resultField)
{
    return sqlLookup({{keyField, value}}, table, selectedFields, resultField);
}

Value get2sqlname(const QVariant& value1, const QVariant& value2, const QString& table, const QString& keyField1,
                  const QString& keyField2, const QString& selectedFields, const QString& resultField)
{
    return sqlLookup({{keyField1, value1}, {keyField2, value2}}, table, selectedFields, resultField);
}

Value get3sqlname(const QVariant& value1, const QVariant& value2, const QVariant& value3, const QString& table,
                  const QString& keyField1, const QString& keyField2, const QString& keyField3,
                  const QString& selectedFields, const QString& resultField)
{
    return sqlLookup({{keyField1, value1}, {keyField2, value2}, {keyField3, value3}}, table, selectedFields,
                     resultField);
}

// A closed handle or another mode counts as a failed attempt, so it too runs through the attempts
// before the last message.
int sqlsettrans(int handle, int mode)
{
    return withAttempts(
        [&] {
            QSqlDatabase db = databaseOf(handle);
            if (!db.isValid() || (mode != 1 && mode != 2))
                return -1;
            // The handle was found just above, so this refers to its entry and does not insert
            // one.
            ConnectionState& state = connections()[handle];
            // Asking for manual mode twice succeeds and leaves the running transaction as it is.
            if (mode == 2) {
                // Manual: statements wait for the commit from now on.
                if (!state.inTransaction && !db.transaction())
                    return -1;
                state.inTransaction = true;
                return 1;
            }
            // Automatic: as ODBC does when it is switched on, an open transaction is committed.
            if (state.inTransaction && !db.commit())
                return -1;
            // Cleared after the commit has succeeded, so a failed one is tried again by the next
            // attempt.
            state.inTransaction = false;
            return 1;
        },
        QStringLiteral("通道品質不良,請檢查通道<trans error>.....#"),
        QStringLiteral("W通道連結不成功(Set Trans. Error),請重存"));
}

// Without an open transaction there is nothing to commit and the first attempt gives 1.
int sqlsetcomi(int handle)
{
    return withAttempts(
        [&] {
            QSqlDatabase db = databaseOf(handle);
            if (!db.isValid())
                return -1;
            ConnectionState& state = connections()[handle];
            if (state.inTransaction && !db.commit())
                return -1;
            state.inTransaction = false;
            return 1;
        },
        QStringLiteral("通道品質不良,請檢查通道<commimt error>...#"),
        QStringLiteral("W存檔通道連結不成功(Set Commit. Error),請重存"));
}

// Nothing takes the place of a line break: "ab\r\ncd" becomes "abcd".
QString getmemotrim(const QString& text)
{
    QString s = text.trimmed();
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

}  // namespace tav::core
