/*
 * Gives each form a data session of its own, refreshes the controls of a window, and puts a
 * session's selected alias back at the end of a scope.
 */
#include "framework/window_access.h"

#include "framework/stdforms.h"
#include "platform/store/data_session.h"

#include <QHash>
#include <memory>

namespace tav::framework {

namespace {

// Each window's own session, made when first asked for and gone with the window.
QHash<const QObject*, std::shared_ptr<store::DataSession>>& windowSessions()
{
    static QHash<const QObject*, std::shared_ptr<store::DataSession>> sessions;
    return sessions;
}

}  // namespace

store::DataSession& sessionOf(const QWidget* widget)
{
    // Widgets that belong to no form share the main session.
    const stdforms* form = stdforms::of(widget);
    if (!form)
        return store::mainSession();
    auto& sessions = windowSessions();
    auto it = sessions.find(form);
    if (it == sessions.end()) {
        it = sessions.insert(form, std::make_shared<store::DataSession>());
        // The map is keyed by address, so the entry must go with the form: a later form at the
        // same address would otherwise be given the old session.
        QObject::connect(form, &QObject::destroyed, [form] { windowSessions().remove(form); });
    }
    return *it.value();
}

void refreshWindow(const QWidget* widget)
{
    QWidget* top = stdforms::of(widget);
    if (!top)
        top = const_cast<QWidget*>(widget);
    if (!top)
        return;
    // findChildren() does not include the window itself, which is therefore refreshed separately,
    // after its children.
    for (QWidget* w : top->findChildren<QWidget*>())
        if (auto* r = dynamic_cast<Refreshable*>(w))
            r->refreshControl();
    if (auto* r = dynamic_cast<Refreshable*>(top))
        r->refreshControl();
    top->update();
}

KeepSelected::KeepSelected(store::DataSession& session) : m_session(session), m_alias(session.selectedAlias()) {}

KeepSelected::~KeepSelected()
{
    // When nothing was selected at the start, a selection made in the meantime stays.
    if (!m_alias.isEmpty())
        m_session.select(m_alias);
}

}  // namespace tav::framework
