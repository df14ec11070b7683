#pragma once
// The code-table toolbar `cmdmenu2`: a short code table edited as a whole in one item
// grid. Edit, Save, Undo, Search, Print, Adjust and Exit; no New or Delete. Save drops the
// rows whose `pdelkey` field is blank, refuses two rows with one key (the write-back finds
// each row by its key), and writes every change of the view in one transaction as a
// forced write; a failure rolls back and reverts the whole view.

#include "framework/base/stdforms.h"
#include "framework/base/tab_order.h"

#include <QWidget>

class QPushButton;

namespace tav::framework {

class cmdmenu2 : public QWidget, public RightsBearer, public ToolbarKeys, public PassedOverWhileEntering {
    Q_OBJECT
    Q_PROPERTY(QString ptablename MEMBER ptablename)
    Q_PROPERTY(QString pdelkey MEMBER pdelkey)
    Q_PROPERTY(bool pviewdbf MEMBER pviewdbf)
public:
    explicit cmdmenu2(stdforms* window, const QString& name = QStringLiteral("cmdmenu1"));

    QString ptablename = QStringLiteral("sales_v");
    // The field whose blank value, over its whole width, marks a row to drop before saving.
    QString pdelkey = QStringLiteral("salesno");
    bool pviewdbf = true;
    // Rows may share a code: each is written to its own stored row (by its row id), so a
    // repeated code is stored as typed instead of being refused.
    bool psharedkeys = false;

    // "ABORT" as Save starts, "COMMIT" after a commit, "REVERT" after a rollback.
    QString lcLog_Savetype;

    QPushButton* savebtn;
    QPushButton* abortbtn;
    QPushButton* prnbtn;
    QPushButton* closebtn;
    QPushButton* editbtn;
    QPushButton* seabtn;
    QPushButton* showbtn;

    void edit();
    // False when nothing was written (refused before the transaction, or rolled back).
    bool save();
    void undo();
    void search();
    void print();
    void adjust();
    void exit();

    void checkRights() override;
    void saveByKey() override;
    void undoByKey() override;

private:
    void setIdle();
    void setEditing();
    void backToIdle();
    bool duplicateKey(QString* key) const;
    stdforms* m_window;
};

}  // namespace tav::framework
