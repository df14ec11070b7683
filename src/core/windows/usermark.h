#pragma once
// The users window `usermark` ("系統權限設定"): the users of the system, their passwords
// and, per user, one rights row per menu function with ten rights. New starts a user with
// every right of every template row; Edit rebuilds the rows when the template changed,
// carrying the rights by function name; Save stores the password as its salted hash (an
// earlier plain password is replaced by its hash) and the rights strings, user and rights
// rows in one transaction. No stored password is ever shown.

#include "framework/stdforms.h"

class QLineEdit;
class QPlainTextEdit;

namespace tav::framework {
class cmdmenu;
class fgetkey;
class fpointer;
class xbrowse;
}

namespace tav::core::windows {

class Usermark : public framework::stdforms {
    Q_OBJECT
public:
    Usermark();

    framework::cmdmenu* toolbar() const { return m_toolbar; }
    framework::fpointer* navigator() const { return m_navigator; }
    framework::fgetkey* keyBox() const { return m_key; }
    framework::xbrowse* rightsGrid() const { return m_grid; }
    QLineEdit* passwordBox() const { return m_password; }
    QLineEdit* box(const QString& field) const;

    // A rights check box of the grid as the user ticks it: the "可用" rule included.
    // False outside COND_NEW and COND_EDIT.
    bool setRight(int row, int right, bool on);

    void refreshForm() override;

private:
    void newUser();
    void editUser();
    void saveUser();
    void printUser();
    void fillFromTemplate(const std::function<bool(const QString& funname, QVariantList& rights)>& stored);
    void copyBoxesToRow();

    framework::cmdmenu* m_toolbar;
    framework::fpointer* m_navigator;
    framework::fgetkey* m_key;
    framework::xbrowse* m_grid;
    QLineEdit* m_password;
    QPlainTextEdit* m_rem;
    std::vector<std::pair<QString, QLineEdit*>> m_boxes;   // field, box
};

}  // namespace tav::core::windows
