#pragma once
// The record navigator `fpointer`: first, previous, next and last row of the window's
// header cursor, with the item views reloaded for the row landed on, and a browse button
// whose action each window gives. A window over a view re-queries it before every move,
// so rows that other workstations saved or removed take part; the key carries the
// current row across the re-query.

#include "framework/base/tab_order.h"
#include "framework/rules/record_settings.h"

#include <QFrame>
#include <functional>
#include <memory>

namespace tav::store {
class Cursor;
class DataSession;
}

class QPushButton;

namespace tav::framework {

class stdforms;

class fpointer : public QFrame, public PassedOverWhileEntering {
    Q_OBJECT
public:
    // Placed on `window`; the window's `ppointer` names it ("fpointer1" by default). The
    // record settings are `settings` when given, else those of the window's record toolbar
    // when it has one already (the two read one set), else a set of its own.
    explicit fpointer(stdforms* window, const QString& name = QStringLiteral("fpointer1"),
                      std::shared_ptr<RecordSettings> settings = {});

    // The record settings that this navigator and the window's record toolbar read.
    RecordSettings& settings() const { return *m_settings; }
    const std::shared_ptr<RecordSettings>& sharedSettings() const { return m_settings; }

    QString pmainkey = QStringLiteral("ctmno");

    QPushButton* topbtn;
    QPushButton* backbtn;
    QPushButton* nextbtn;
    QPushButton* endbtn;
    QPushButton* browbtn;

    // 1: on the first row (first and previous off), 2: on the last (next and last off),
    // 3: all four on; other modes change nothing. The browse button is never touched.
    void onoffbtn(int mode);
    // One navigator code: "T"/"1" first, "B"/"2" previous, "N"/"3" next, "E"/"4" last; the
    // second character "0" disables, anything else enables (and enables the browse button).
    void applyCode(const QString& code);
    // Every control of the navigator at once, the browse button included.
    void setControlsEnabled(bool enabled);

    // The moves; each ends by refreshing the window's form.
    void first();
    void previous();
    void next();
    void last();
    // The window's browse action (the class has none).
    void setBrowseAction(std::function<void()> action);

    // The browse pattern of every window: `gather` fills the temporary cursor of the given
    // alias in the window's session with the rows to browse, typed by their fields so that
    // names sort in Big5 order (lookup::browseRows gathers each browse's rows so); the alias
    // is named in `cTfilebrs`, `handBack` set to `blank`, and `browseWindow` opened by name
    // from this window, in whose session it reads the cursor. Then the header stands on the
    // key handed back, on its first row when no row has it: over a view (re-queried first)
    // only when a key came back, over a table (or with `everyKey`, a window that keeps a
    // table's rule over its view) always, so that a cancelled browse goes to the first row.
    using BrowseRows = std::function<store::Cursor*(store::DataSession& session, const QString& alias)>;
    void browse(const QString& browseWindow, const QString& handBack, const QString& blank, const BrowseRows& gather,
                bool everyKey = false);
    // Stands the header on the row whose key is `key` (trailing blanks aside), on its first
    // row when none has it: re-queried first over a view, the item views reloaded, the
    // header selected and the form refreshed. What a browse and a search land with.
    void goToKey(const QString& key);

    // Reloads the item views (when `potom`) and sets each to its first row.
    void reloadItems();

private:
    // Re-queries a header view by the remembered key; false when no row is left at or after it.
    bool reposition();
    void endMove();
    stdforms* m_window;
    std::shared_ptr<RecordSettings> m_settings;
};

}  // namespace tav::framework
