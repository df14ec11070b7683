#pragma once
// The service console `kvtool`: a plain window for the people who install and service the
// system, run at start-up instead of the program while the marker file sysinit.exe lies in
// the site. It sets single positions of the ten parameter strings, global variables by
// name and the temporary folder, runs command lines, switches on the page-range prompt
// and tests a connection to an SQL server. Every change is written to the settings file at
// once; the changes take effect at the next start.
//
// The choice box takes one key (blanks dropped, letters in capitals); Enter runs it. Every
// value the console reads is asked through ui::ask (kind Input) over the console, so a test
// answers them like any box.

#include "core/sql_pass.h"

#include <QDialog>
#include <QVariant>
#include <optional>

class QLabel;
class QLineEdit;

namespace tav::core::windows {

class kvtool : public QDialog {
    Q_OBJECT
public:
    kvtool();

    // Runs the key (as typed in the choice box). False when the console ends with it.
    bool choose(const QString& key);
    QLineEdit* choiceBox() const { return m_choice; }

    // For command lines: a global's value, and setting an existing global (false when
    // there is no such global or it may not be set here).
    Q_INVOKABLE QVariant getvar(const QString& name) const;
    Q_INVOKABLE bool setvar(const QString& name, const QVariant& value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showMenu();
    void setPosition(const QString& string);
    bool setVariable();
    void runCommands();
    void setTempPath();
    bool testConnection();
    void setPageRange();
    // Writes the settings file and shows `done`, or the failure. A change that turns the
    // login on is put back (with the message) while it would lock everyone out.
    void save(const QString& done);
    // The login position as last written (or read at the start).
    void rememberLogin();

    QLineEdit* m_choice;
    QLabel* m_clock;
    bool m_commandChanged = false;
    QString m_loginMark;
    bool m_loginWasOn = false;
};

// The ODBC attributes of the console's connection test, each value trimmed; the connection
// text is made from them with every value quoted as it needs (odbcConnectionString).
OdbcAttributes consoleConnection(const QString& server, const QString& database, const QString& user,
                                 const QString& password);

}  // namespace tav::core::windows
