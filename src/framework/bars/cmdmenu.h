#pragma once
// The record toolbar `cmdmenu`: the life cycle of one record (New, Search, Edit, Delete,
// Save, Undo, Print, Adjust, Exit) on the window's header cursor and its item views. It
// keeps the window's `pcondflag` in step, switches its own buttons and the navigator's by
// fixed sets, deletes and saves a record with its lines in one transaction.
//
// A window extends a button's click by installing its own (setClick) that runs its steps
// and calls the toolbar's own step (`step(b)`) before or after them, or replaces the click
// by not calling it. Code that runs a button (Save running New or Edit, F3 and F4) goes
// through click(), so a window's own version runs when it has one.

#include "framework/base/stdforms.h"
#include "framework/base/tab_order.h"
#include "framework/rules/record_settings.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;

namespace tav::framework {

class FieldBinding;
class fpointer;

class cmdmenu : public QWidget, public RightsBearer, public ToolbarKeys, public PassedOverWhileEntering {
    Q_OBJECT
public:
    enum Button { New, Search, Edit, Delete, Close, Save, Abort, Print, Show };

    // Placed on `window` under the name that the window's `pcmdmenu` names by default. The
    // record settings are `settings` when given, else those of the window's navigator when
    // it has one already (the two read one set), else a set of its own.
    explicit cmdmenu(stdforms* window, const QString& name = QStringLiteral("cmdmenu1"),
                     std::shared_ptr<RecordSettings> settings = {});

    // The record settings that this toolbar and the window's navigator read.
    RecordSettings& settings() const { return *m_settings; }
    const std::shared_ptr<RecordSettings>& sharedSettings() const { return m_settings; }

    // The bound controls of the header: written into the row buffer before Save runs.
    void setBinding(FieldBinding* binding);

    // Settings of the instance.
    QString pmainfield = QStringLiteral("tradeno");
    bool pdelask = true;

    // Hooks run by Search and Print.
    std::function<void()> seekprg;
    std::function<void()> printprg;
    // Run by Save once the boxes are in the row, before the window's save or the toolbar's:
    // false stops the save (it has said why).
    std::function<bool()> beforeSave;

    // The outcome of the last Delete or Save: "ABORT", "DELETE", "COMMIT" or "REVERT".
    QString lcLog_Savetype;
    // The result code of the last failed save (eleven characters), empty otherwise.
    QString lastSaveCode() const { return m_saveCode; }

    QPushButton* newbtn;
    QPushButton* seabtn;
    QPushButton* editbtn;
    QPushButton* delbtn;
    QPushButton* closebtn;
    QPushButton* savebtn;
    QPushButton* abortbtn;
    QPushButton* prnbtn;
    QPushButton* showbtn;
    QPushButton* button(Button b) const;

    // Button codes ("N1", "I0", ...; the first "ALL" applies the idle set and ends).
    void onoffcmd(const QStringList& codes);
    // Navigator codes for the navigator that the window's `ppointer` names.
    void onoffpor(const QStringList& codes);
    void idleSet() { onoffcmd({QStringLiteral("ALL")}); }
    void editingSet();
    void busySet();

    // The click of a button: the window's own version when it installed one, else step().
    void click(Button b);
    void setClick(Button b, std::function<void()> handler);
    // The toolbar's own step of a button.
    void step(Button b);

    // RightsBearer: hides the buttons whose rights are denied.
    void checkRights() override;
    // ToolbarKeys: F3 and F4.
    void saveByKey() override;
    void undoByKey() override;

private:
    void newStep();
    void searchStep();
    void editStep();
    void deleteStep();
    void saveStep();
    void undoStep();
    void printStep();
    void showStep();
    void closeStep();
    void setState(int condflag, bool newflag);
    void focusKeyBox();
    void auditButton(const QString& button);
    bool bothItemFlags() const { return m_settings->potom && m_settings->pviewdbf; }
    fpointer* navigator() const;
    store::Cursor* header() const;
    void revertAll();

    stdforms* m_window;
    std::shared_ptr<RecordSettings> m_settings;
    QPointer<FieldBinding> m_binding;
    QHash<int, std::function<void()>> m_clicks;
    QString m_saveCode;
};

}  // namespace tav::framework
