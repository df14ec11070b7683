#pragma once
// The window registry: every library of windows registers its windows under their names,
// and the menu, the launcher and the pickers open them by name. A window opened from the
// menu receives its rights cell (menu pad, function within the pad).

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QMdiArea>
#include <QWidget>
#include <functional>


namespace tav::core {

// What a window is opened with: its rights cell and, for windows that take them, further
// arguments (a key, a user number).
struct WindowArgs {
    int pad = 0;
    int function = 0;
    QVariantList extra;
};

enum class WindowMode {
    Modeless,   // placed in the main window's workspace, the call returns at once
    Modal,      // a QDialog, run until it closes
};

// Makes a new instance of a window, or nullptr when it cannot be made (the window has said
// why). A modal window must be a QDialog.
using WindowFactory = std::function<QWidget*(const WindowArgs&)>;

// The rights cell a window is opened with: the menu pad and the function within it when the
// window comes from the menu or the launcher (pad 1 and up), none when another window or the
// program opens it. The one rule of every registration.
QVariantList rightsCell(const WindowArgs& args);

struct Opened {
    bool ok = false;             // the window was made (and, when modal, has run)
    QWidget* window = nullptr;   // a modeless window as placed; nullptr for a modal one
    int result = 0;              // a modal window's QDialog result
};

class WindowRegistry {
public:
    // Registers `name` (matched without regard to case); a second registration replaces
    // the first.
    void add(const QString& name, WindowMode mode, WindowFactory make);
    // Registers a window of the framework's base class (anything with open(QVariantList)):
    // `make(args)` builds it, or answers nullptr when it cannot be made, and the registry
    // then opens it with its rights cell. Without `make` the window is built with no arguments.
    template <class Window, class Make>
    void addForm(const QString& name, WindowMode mode, Make make);
    template <class Window>
    void addForm(const QString& name, WindowMode mode);
    bool has(const QString& name) const;
    QStringList names() const;

    // Where modeless windows are placed; without one they are shown on their own.
    void setWorkspace(QMdiArea* area);
    QMdiArea* workspace() const { return m_workspace; }

    // Opens a new instance of the window. An unregistered name opens nothing.
    Opened open(const QString& name, const WindowArgs& args = {});

    // True while the latest instance opened under `name` is open.
    bool isOpen(const QString& name) const;
    // The instances opened under `name` that are still open.
    int openCount(const QString& name) const;
    // Closes every window opened through the registry (the shut-down).
    void closeAll();

private:
    struct Entry {
        QString name;
        WindowMode mode = WindowMode::Modeless;
        WindowFactory make;
        QList<QPointer<QWidget>> instances;   // in order of opening
    };
    Entry* find(const QString& name);
    const Entry* find(const QString& name) const;

    QHash<QString, Entry> m_entries;   // lower-case name -> entry
    QPointer<QMdiArea> m_workspace;
};

template <class Window, class Make>
void WindowRegistry::addForm(const QString& name, WindowMode mode, Make make)
{
    add(name, mode, [make = std::move(make)](const WindowArgs& args) -> QWidget* {
        Window* w = make(args);
        if (w)
            w->open(rightsCell(args));
        return w;
    });
}

template <class Window>
void WindowRegistry::addForm(const QString& name, WindowMode mode)
{
    addForm<Window>(name, mode, [](const WindowArgs&) { return new Window; });
}

// The registry of this program.
WindowRegistry& windowRegistry();

// True while a window opened under the name before the first dot of `path` is open
// ("outrecp.form1.name" asks for "outrecp").
bool isnullobj(const QString& path);

}  // namespace tav::core
