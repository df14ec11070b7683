#include "core/window_registry.h"

#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <utility>

namespace tav::core {

namespace {

// Where a new window of the workspace opens: at its top left, each one a title bar's height
// down and to the right of the windows already open, as long as it stays whole inside the
// workspace (never against its right or bottom edge, where the workspace's own placement
// would put it beside the windows already open). A window wider or taller than the
// workspace opens at the top left, its title bar and first boxes in sight (the rest
// scrolls into view).
QPoint cascadePlace(const QMdiArea& area, const QMdiSubWindow& sub)
{
    const QSize room = area.viewport()->size();
    const int step = sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &sub);
    int n = 0;
    for (const QMdiSubWindow* other : area.subWindowList())
        n += other != &sub && other->isVisible() ? 1 : 0;
    for (; n > 0; --n)
        if (n * step + sub.width() <= room.width() && n * step + sub.height() <= room.height())
            break;
    return {n * step, n * step};
}

}  // namespace

QVariantList rightsCell(const WindowArgs& args)
{
    return args.pad > 0 ? QVariantList{args.pad, args.function} : QVariantList{};
}

void WindowRegistry::add(const QString& name, WindowMode mode, WindowFactory make)
{
    Entry& e = m_entries[name.toLower()];
    e.name = name;
    e.mode = mode;
    e.make = std::move(make);
}

WindowRegistry::Entry* WindowRegistry::find(const QString& name)
{
    auto it = m_entries.find(name.trimmed().toLower());
    return it == m_entries.end() ? nullptr : &it.value();
}

const WindowRegistry::Entry* WindowRegistry::find(const QString& name) const
{
    auto it = m_entries.constFind(name.trimmed().toLower());
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

bool WindowRegistry::has(const QString& name) const { return find(name) != nullptr; }

QStringList WindowRegistry::names() const
{
    QStringList n;
    for (const Entry& e : m_entries)
        n << e.name;
    n.sort();
    return n;
}

void WindowRegistry::setWorkspace(QMdiArea* area) { m_workspace = area; }

Opened WindowRegistry::open(const QString& name, const WindowArgs& args)
{
    Opened r;
    Entry* e = find(name);
    if (!e || !e->make)
        return r;
    QWidget* w = e->make(args);
    if (!w)
        return r;
    e->instances.removeAll(nullptr);
    e->instances.append(w);
    r.ok = true;
    if (e->mode == WindowMode::Modal) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (!dialog) {
            delete w;
            r.ok = false;
            return r;
        }
        // Over the window it was opened from (or the main window), never behind it.
        if (!dialog->parentWidget())
            dialog->setParent(ui::dialogParent(), dialog->windowFlags());
        dialog->setWindowModality(Qt::ApplicationModal);
        r.result = dialog->exec();
        delete dialog;
        return r;
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (m_workspace) {
        QMdiSubWindow* sub = m_workspace->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        sub->move(cascadePlace(*m_workspace, *sub));
        m_workspace->setActiveSubWindow(sub);
    } else {
        w->show();
    }
    r.window = w;
    return r;
}

bool WindowRegistry::isOpen(const QString& name) const
{
    const Entry* e = find(name);
    return e && !e->instances.isEmpty() && !e->instances.last().isNull();
}

int WindowRegistry::openCount(const QString& name) const
{
    const Entry* e = find(name);
    if (!e)
        return 0;
    int n = 0;
    for (const auto& w : e->instances)
        n += w.isNull() ? 0 : 1;
    return n;
}

void WindowRegistry::closeAll()
{
    for (Entry& e : m_entries) {
        for (const QPointer<QWidget>& w : e.instances) {
            if (!w)
                continue;
            if (auto* dialog = qobject_cast<QDialog*>(w.data()); dialog && dialog->isModal()) {
                dialog->reject();
                continue;   // the modal run that owns it deletes it
            }
            QWidget* holder = w->parentWidget() && qobject_cast<QMdiSubWindow*>(w->parentWidget())
                                  ? w->parentWidget()
                                  : w.data();
            holder->close();
            delete holder;
        }
        e.instances.clear();
    }
}

WindowRegistry& windowRegistry()
{
    static WindowRegistry r;
    return r;
}

bool isnullobj(const QString& path)
{
    return windowRegistry().isOpen(path.section(QChar('.'), 0, 0));
}

}  // namespace tav::core
