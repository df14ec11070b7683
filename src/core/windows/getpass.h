#pragma once
// The login window `getpass`: checks a user id and password against `usermark`, loads the
// user's rights rows from `useritem` into `_xur` and records the user in `_xnowuser`.
// Accepted after a successful login, rejected when the user gives up. It reads and writes
// through a data session of its own, closed again after each check.

#include "platform/store/data_session.h"

#include <QDialog>

class QLineEdit;

namespace tav::core::windows {

class getpass : public QDialog {
    Q_OBJECT
public:
    getpass();

    // The log-in button: true when the user is logged in (the window then closes).
    bool check();
    // The give-up button.
    void giveUp();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refuse(const QString& message);
    void rehash(qint64 rid, const QString& stored, const QString& password);

    QLineEdit* m_user;
    QLineEdit* m_password;
    bool m_leaving = false;
    store::DataSession m_session;
};

}  // namespace tav::core::windows
