/*
 * Each call finds a control's window afresh through stdforms::of(), so a control may be built
 * before it stands in one. For refreshes, an event filter on the control waits until it is shown
 * or reparented, then ties the window's refreshed() signal to the control's refreshControl().
 * KeepSelected works apart from this, by scope, on the session it is given.
 */
#include "framework/base/window_access.h"

#include "framework/base/stdforms.h"
#include "platform/store/data_session.h"

#include <QEvent>
#include <QPointer>

namespace tav::framework {

namespace {

constexpr const char* kFollowing = "tavFollowsRefresh";

// Connects a control to its window's refresh once the control stands in the window.
class RefreshFollower : public QObject {
public:
    RefreshFollower(QWidget* control, Refreshable* target) : QObject(control), m_target(target) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::ParentChange)
            follow(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void follow(QWidget* control)
    {
        stdforms* form = stdforms::of(control);
        // Showing again in the same window must not connect twice, or one refresh would run
        // refreshControl() twice.
        if (!form || m_form == form)
            return;
        if (m_form)
            disconnect(m_form, nullptr, this, nullptr);
        m_form = form;
        connect(form, &stdforms::refreshed, this, [this] { m_target->refreshControl(); });
    }
    // Not owned: the target has to live as long as the control, which owns this follower.
    Refreshable* m_target;
    QPointer<stdforms> m_form;
};

}  // namespace

store::DataSession& sessionOf(const QWidget* widget)
{
    stdforms* form = stdforms::of(widget);
    return form ? form->session() : store::mainSession();
}

void refreshWindow(const QWidget* widget)
{
    if (stdforms* form = stdforms::of(widget))
        form->refreshForm();
}

void followRefresh(QWidget* control, Refreshable* target)
{
    // The property marks a followed control; a second call does nothing, even with another target.
    if (!control || control->property(kFollowing).toBool())
        return;
    control->setProperty(kFollowing, true);
    auto* follower = new RefreshFollower(control, target);
    control->installEventFilter(follower);
}

KeepSelected::KeepSelected(store::DataSession& session) : m_session(session), m_alias(session.selectedAlias()) {}

KeepSelected::~KeepSelected()
{
    // With nothing selected at the start there is no alias to return to, so the current selection
    // stays.
    if (!m_alias.isEmpty())
        m_session.select(m_alias);
}

}  // namespace tav::framework
