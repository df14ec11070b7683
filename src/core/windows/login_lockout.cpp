/*
 * Finds out whether any user holds both rights needed to administer the system, and refuses the
 * login switch if none does. The two cells come from the menu's own definition through funnoOf(),
 * so they follow a change of the menu. someoneAdministers() runs the query on the open connection
 * or on a short-lived one of its own, and loginMayBeTurnedOn() adds the message.
 */
#include "core/windows/login_lockout.h"

#include "core/site.h"
#include "core/windows/menu_items.h"
#include "platform/store/database.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace tav::core::windows {

namespace {

// The rights cell of a window's menu bar as `useritem.funno` writes it ("10-05").
QString funnoOf(const QString& window)
{
    for (const MenuBarDef& def : menuBars())
        if (def.action == BarAction::Window && def.target == window)
            return QStringLiteral("%1-%2").arg(def.pad, 2, 10, QLatin1Char('0')).arg(def.function, 2, 10, QLatin1Char('0'));
    return QString();
}

bool administratorIn(QSqlDatabase& db, const QString& besides)
{
    const QStringList cells = administrationCells();
    QSqlQuery q(db);
    // Counting distinct cells makes sure that one user holds both: two rows for the same cell
    // count as 1 and do not pass. One such user is enough, hence the limit.
    q.prepare(QStringLiteral("SELECT i.logno FROM useritem i JOIN usermark m ON m.logno = i.logno "
                             "WHERE trim(m.logno) <> '' AND trim(m.logno) <> ? AND i.funno IN (?, ?) "
                             "AND substr(i.usright, 1, 1) <> '0' "
                             "GROUP BY i.logno HAVING COUNT(DISTINCT i.funno) = 2 LIMIT 1"));
    const QString other = besides.trimmed();
    q.addBindValue(other.isNull() ? QStringLiteral("") : other);   // a null text would bind as NULL
    q.addBindValue(cells.value(0));
    q.addBindValue(cells.value(1));
    // A query that fails counts as "nobody found", so the login stays off when in doubt.
    const bool found = q.exec() && q.next();
    q.finish();
    return found;
}

}  // namespace

QStringList administrationCells() { return {funnoOf(QStringLiteral("usermark")), funnoOf(QStringLiteral("setmark"))}; }

bool someoneAdministers(const QString& besides)
{
    store::Connection& c = store::connection();
    if (c.isOpen())
        return administratorIn(c.db(), besides);
    // Read-only, on its own for the one look-up: nothing else of the site is opened.
    const QString name = QStringLiteral("loginLockout_") + QUuid::createUuid().toString(QUuid::Id128);
    bool found = false;
    {
        // The inner block destroys db before removeDatabase() is called, since Qt requires that no
        // object still uses a connection being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(site().dataDir()).filePath(QStringLiteral("tax.db")));
        // Read-only opening also keeps SQLite from creating an empty file when there is none.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            found = administratorIn(db, besides);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

bool loginMayBeTurnedOn()
{
    if (someoneAdministers())
        return true;
    ui::msgbox(QStringLiteral("W沒有任何使用者可同時進入系統密碼設定及系統參數設定,啟動密碼後將無人能進入;"
                              "請先在系統密碼設定給予使用者這兩項權限"));
    return false;
}

}  // namespace tav::core::windows
