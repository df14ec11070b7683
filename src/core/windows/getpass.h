#pragma once
// The login window `getpass`: checks a user id and password against `usermark`, loads the
// user's rights rows from `useritem` into `_xur` and records the user in `_xnowuser`.
// Accepted after a successful login, rejected when the user gives up.

#include <QDialog>

class QLineEdit;

namespace tav::core::windows {

class Getpass : public QDialog {
    Q_OBJECT
public:
    Getpass();

    // The log-in button: true when the user is logged in (the window then closes).
    bool check();
    // The give-up button.
    void giveUp();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refuse(const QString& message);

    QLineEdit* m_user;
    QLineEdit* m_password;
    bool m_leaving = false;
};

}  // namespace tav::core::windows
