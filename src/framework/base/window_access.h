#pragma once
// What the controls of this library reach in the window that holds them: its data session
// (the cursors by alias) and the refresh of its form.

#include <QString>

class QWidget;

namespace tav::store {
class DataSession;
}

namespace tav::framework {

class stdforms;

// The data session of the window that holds `widget` (the main session outside a window).
store::DataSession& sessionOf(const QWidget* widget);

// A control that shows the current rows of its window's cursors and reads them again when
// the window's form is refreshed.
class Refreshable {
public:
    virtual ~Refreshable() = default;
    virtual void refreshControl() = 0;
};

// The control's refreshControl() runs on every refresh of the form of the window it
// stands in (found when it is shown or moved to another parent).
void followRefresh(QWidget* control, Refreshable* target);

// Refreshes the form of the window that holds `widget` (nothing outside a window).
void refreshWindow(const QWidget* widget);

// Remembers the selected cursor of a session and selects it again when it ends, so that
// an operation leaves the selection as it found it.
class KeepSelected {
public:
    explicit KeepSelected(store::DataSession& session);
    ~KeepSelected();
    KeepSelected(const KeepSelected&) = delete;
    KeepSelected& operator=(const KeepSelected&) = delete;

private:
    store::DataSession& m_session;
    QString m_alias;
};

}  // namespace tav::framework
