#pragma once
// Every registered window opened through the registry as the menu, the launcher or its
// calling window opens it, on a built site whose every table holds two rows. For tests that
// walk all windows (their sizes, their buttons and partner windows, the controls each holds):
//
//     test::EveryWindowSite site;
//     for (const QString& name : site.names())
//         site.visit(name, [&](QWidget& w) { ... });   // w is open (a modal one runs meanwhile)

#include "core/report_site.h"
#include "core/window_registry.h"
#include "core/windows/main_window.h"

#include <QVariant>
#include <functional>
#include <map>
#include <memory>

namespace tav::test {

// How each registered window is opened: a window of the menu with its rights cell (pad,
// function), one that another window opens with the arguments it passes. `previewCaller`
// is the report the previewer is opened on.
std::map<QString, core::WindowArgs> windowOpenings(const QVariant& previewCaller);

// Writes two rows into every table of tax, st and ga: row n (1 and 2) holds in each field a
// value of the field's type that sorts as n (texts "1" and "2", dates 2026-11-01 and
// 2026-11-02, numbers 1 and 2, logical false). Row 2 is stored first, so that a list in key
// order differs from one in stored order. Tables a test fills itself it empties first.
void fillTwoRows();

// Every window registered as the program registers them and a main window of `size` up (without
// its menu) with the registry's workspace, while this lives; then every window closed.
class ProgramMainWindow {
public:
    explicit ProgramMainWindow(const QSize& size);
    ~ProgramMainWindow();
    core::WindowRegistry& registry() const;
    core::windows::MainWindow& main() { return *m_main; }

private:
    std::unique_ptr<core::windows::MainWindow> m_main;
};

// A built site with two rows in every table (none with `twoRows` false) and the report that
// the previewer shows, every window registered as the program registers them, the main window
// up (800 x 523) with its menu and the registry's workspace, and message boxes answered by their defaults.
class EveryWindowSite {
public:
    explicit EveryWindowSite(bool twoRows = true);
    ~EveryWindowSite();

    core::WindowRegistry& registry() const;
    core::windows::MainWindow& main() { return *m_main; }
    // The registered names, in the registry's order.
    QStringList names() const;
    // The arguments the window is opened with; a name missing from windowOpenings() fails
    // the test and is opened with none.
    core::WindowArgs openingOf(const QString& name) const;

    // Opens `name` as it is opened in the program and runs `visit` on it while it is open: a
    // modal window while it runs (then it is closed), a modeless one after it is placed (then
    // it is released). False when no window came up.
    bool visit(const QString& name, const std::function<void(QWidget&)>& visit);

private:
    ReportSite m_report;
    std::unique_ptr<core::windows::MainWindow> m_main;
    std::map<QString, core::WindowArgs> m_openings;
};

}  // namespace tav::test
