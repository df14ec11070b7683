#include "framework/base/damage_warning.h"

#include "framework/base/stdforms.h"
#include "platform/store/damage.h"
#include "platform/store/database.h"

#include <QApplication>
#include <QPointer>
#include <atomic>

namespace tav::framework {

namespace {

std::atomic<bool> g_lookPosted{false};
QPointer<stdforms> g_atWork;

stdforms* windowAtWork()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        if (stdforms* w = stdforms::of(modal))
            return w;
    return g_atWork && g_atWork->isVisible() ? g_atWork.data() : nullptr;
}

// Which databases the damage was in is asked of the connection outside SQLite, once the
// event that met it is done.
void look()
{
    g_lookPosted = false;
    const QStringList damaged = store::connection().damagedDatabases();
    if (damaged.isEmpty())
        return;
    if (stdforms* w = windowAtWork())
        w->warnOfDamage(damageWarning(damaged));
}

// Heard inside SQLite, on any thread: only a look is posted to the program's own thread.
void postLook()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_lookPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(app, &look, Qt::QueuedConnection);
}

}  // namespace

void watchDamage()
{
    static const bool watching = [] {
        store::setDamageListener(&postLook);
        return true;
    }();
    (void)watching;
}

void noteWindowAtWork(stdforms* window) { g_atWork = window; }

QString damageWarning(const QStringList& databases)
{
    QStringList parts;
    for (const QString& d : databases)
        parts << store::connection().damageText(d);
    return QStringLiteral("W") + parts.join(QLatin1Char(',')) + QStringLiteral(",請先執行資料庫維護");
}

}  // namespace tav::framework
