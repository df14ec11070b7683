#pragma once
// The users window `usermark` ("系統權限設定"): the users of the system, their passwords
// and, per user, one rights row per menu function with ten rights. A record window of the
// framework: its boxes are bound to the user row; its own rules are these. New starts a
// user with every right of every template row; Edit rebuilds the rows when the template
// changed, carrying the rights by function name; Save refuses a blank user number, stores
// the password as its salted hash (an earlier plain password is replaced by its hash) and
// the rights strings, user and rights rows in one transaction. The password box is bound
// to nothing: no stored password is ever shown. With the login on, a save or a delete that
// would leave no user able to open both this window and the system-parameter window is
// refused, the record as it was.

#include "framework/patterns/record_pattern.h"

class QLineEdit;

namespace tav::framework {
class fgetkey;
}

namespace tav::core::windows {

class usermark : public framework::RecordWindow {
    Q_OBJECT
public:
    usermark();

    framework::fgetkey* keyBox() const;
    framework::xbrowse* rightsGrid() const { return grid(); }
    QLineEdit* passwordBox() const { return m_password; }
    // The text box of a field of the user row (the password box for `logid`).
    QLineEdit* box(const QString& field) const;

    // A rights check box of the grid as the user ticks it: the "可用" rule included.
    // False outside COND_NEW and COND_EDIT.
    bool setRight(int row, int right, bool on);

private:
    void newUser();
    void editUser();
    void saveUser();
    void printUser();
    void deleteUser();
    // False, after telling the user, when the login is on and no user with a non-blank id
    // would hold both administration rights once this user is saved (or deleted).
    bool leavesAnAdministrator(bool deleting);
    void fillFromTemplate(const std::function<bool(const QString& funname, QVariantList& rights)>& stored);
    QString logno() const;

    QLineEdit* m_password;
};

}  // namespace tav::core::windows
