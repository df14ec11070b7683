/*
 * Runs the login dialog, from the typed id and password to the globals that describe the user. The
 * method check looks up the user, compares the password and collects the rights, and only then
 * writes the globals, so a refused attempt leaves them as they were. A stored password that is not
 * yet hashed is then replaced through rehash, and the dialog is accepted. The queries and the
 * rewrite share m_session, which is closed whenever check returns. Both check and giveUp set
 * m_leaving before they end the dialog, because closeEvent ignores a close without it.
 */
#include "core/windows/getpass.h"
#include "platform/text/trim.h"

#include "core/globals.h"
#include "core/password.h"
#include "platform/store/cursor.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QSysInfo>
#include <QToolButton>

#include <pwd.h>
#include <unistd.h>

namespace tav::core::windows {

namespace {

// A typed text as the check takes it: without blanks on either side, cut to 20 positions.
QString boxText(const QLineEdit* box)
{
    // The cut can leave a blank at the end, for instance when position 20 falls between two words,
    // so the right side is trimmed again.
    return text::rightTrimmed(text::big5Left(box->text().trimmed(), 20));
}

QString workstation()
{
    // getpwuid gives null for a user id without an account entry; the environment variable then
    // supplies the name.
    const passwd* pw = ::getpwuid(::getuid());
    const QString user = pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
    return QSysInfo::machineHostName() + QStringLiteral(" # ") + user;
}

// A picture without a caption that does what the button `meaning` does.
QToolButton* picture(QStyle::StandardPixmap icon, const QString& name, const QString& meaning, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(meaning);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    return b;
}

}  // namespace

// The boxes are made without a parent and come to belong to the dialog when their layouts are
// installed on it.
getpass::getpass() : m_user(new QLineEdit), m_password(new QLineEdit)
{
    setObjectName(QStringLiteral("getpass"));
    const QDateTime now = QDateTime::currentDateTime();
    // The date shown is the program's own `_xtoday`, while the time is read from the system clock.
    setWindowTitle(QStringLiteral("系統登入處理") + QString(10, QChar(' ')) + QChar('[') +
                   globals().get(QStringLiteral("_xtoday")).toDate().toString(QStringLiteral("yyyyMMdd")) + QChar('-') +
                   now.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("]#") + workstation());
    // CustomizeWindowHint drops the default title bar buttons, so only the title is asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* company = new QLineEdit;
    company->setObjectName(QStringLiteral("company"));
    QString title = globals().text(QStringLiteral("_xtitle"));
    company->setText(title.remove(QChar(' ')));
    company->setReadOnly(true);
    m_user->setObjectName(QStringLiteral("logno"));
    m_password->setObjectName(QStringLiteral("logid"));
    m_password->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk.
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("版權所有"), company);
    form->addRow(QStringLiteral("使用識別碼"), m_user);
    form->addRow(QStringLiteral("使用者密碼"), m_password);

    auto* enter = new QPushButton(QStringLiteral("進入系統"));
    enter->setObjectName(QStringLiteral("enter"));
    // As the default button it is also triggered by Enter in one of the boxes.
    enter->setDefault(true);
    auto* stop = new QPushButton(QStringLiteral("放棄登入"));
    stop->setObjectName(QStringLiteral("giveUp"));
    auto* buttons = new QHBoxLayout;
    QToolButton* enterPicture = picture(QStyle::SP_DialogApplyButton, QStringLiteral("enterPicture"), enter->text(), this);
    QToolButton* stopPicture = picture(QStyle::SP_BrowserStop, QStringLiteral("stopPicture"), stop->text(), this);
    buttons->addWidget(enterPicture);
    buttons->addStretch();
    buttons->addWidget(enter);
    buttons->addWidget(stop);
    buttons->addStretch();
    buttons->addWidget(stopPicture);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(enter, &QPushButton::clicked, this, &getpass::check);
    connect(enterPicture, &QToolButton::clicked, this, &getpass::check);
    connect(stop, &QPushButton::clicked, this, &getpass::giveUp);
    connect(stopPicture, &QToolButton::clicked, this, &getpass::giveUp);
    m_user->setFocus();
}

void getpass::refuse(const QString& message)
{
    // The focus goes back to the id after the message; what was typed stays in both boxes.
    ui::msgbox(message);
    m_user->setFocus();
}

bool getpass::check()
{
    const QString id = boxText(m_user);
    const QString password = boxText(m_password);
    // The guard runs on every return, refusals included. The cursors come from this session, so
    // what is needed from them is copied into local variables.
    const auto closeAll = qScopeGuard([this] { m_session.closeAll(); });
    // A blank id is never a user, whatever a row of `usermark` holds.
    if (id.isEmpty()) {
        refuse(QStringLiteral("W密碼不符,請重新輸入"));
        return false;
    }

    // The id is bound as a parameter, so a quote typed in it remains part of the value. A query
    // that yields no cursor is refused just like an unknown id.
    const store::Cursor* user = m_session.query(QStringLiteral("SELECT _rid, logno, logid FROM usermark WHERE logno = ?"),
                                                {id}, QStringLiteral("usermark"));
    if (!user || user->eof()) {
        refuse(QStringLiteral("W密碼不符,請重新輸入"));
        return false;
    }
    const qint64 rid = user->rid();
    // From here on the id as stored in the row is used, not the typed one, both for the rights
    // query and for `_xnowuser`.
    const QString logno = user->value(QStringLiteral("logno")).toString();
    const QString stored = user->value(QStringLiteral("logid")).toString();
    if (!checkPassword(password, stored)) {
        refuse(QStringLiteral("W密碼不符;請重新輸入"));
        return false;
    }

    // The rights are gathered in a list first, because a user without any is refused and must not
    // have become the current user by then.
    QList<std::pair<QString, QString>> rights;
    if (store::Cursor* items = m_session.query(
            QStringLiteral("SELECT funno, usright FROM useritem WHERE logno = ? ORDER BY funno"), {logno},
            QStringLiteral("useritem")))
        for (bool more = items->goTop(); more; more = items->skip(1))
            rights.append({items->value(QStringLiteral("funno")).toString(), items->value(QStringLiteral("usright")).toString()});
    if (rights.isEmpty()) {
        refuse(QStringLiteral("W使用等級未建立,請洽系統管理員"));
        return false;
    }

    Globals& g = globals();
    g.setText(QStringLiteral("_xnowuser"), logno);
    for (const auto& [funno, usright] : rights) {
        // A function number that names no cell of the rights array is passed over.
        bool padOk = false, functionOk = false;
        // Characters 0-1 are the pad and 3-4 the function, with the one between them skipped:
        // "03-12" gives pad 3, function 12. A text of only "03" has no function part, so its
        // conversion fails.
        const int pad = funno.mid(0, 2).toInt(&padOk);
        const int function = funno.mid(3, 2).toInt(&functionOk);
        if (Value* cell = padOk && functionOk ? g.element(QStringLiteral("_xur"), pad, function) : nullptr)
            *cell = Value::text(usright);
    }
    // This needs the session still open and the typed password at hand, so it happens before the
    // return. It reports nothing back, and the login goes on whatever its outcome.
    if (!isHashedPassword(stored))
        rehash(rid, stored, password);
    m_leaving = true;
    accept();
    return true;
}

// An earlier plain password is replaced by its hash, in the row as it was read: a password
// changed since then is left alone, and a failure leaves it as it was.
void getpass::rehash(qint64 rid, const QString& stored, const QString& password)
{
    // The row is found again by its id in an updatable table, as the login check itself worked on
    // a query result. The chain stops at the first step that fails, so update is reached only
    // after the stored text has matched and the new one has been set.
    store::Cursor* users = m_session.openTable(QStringLiteral("usermark"), QStringLiteral("users"), store::Buffering::Row);
    if (users && users->locate([rid](const store::Cursor& c) { return c.rid() == rid; }) &&
        users->value(QStringLiteral("logid")).toString() == stored &&
        users->replace(QStringLiteral("logid"), hashPassword(password)))
        users->update();
}

void getpass::giveUp()
{
    m_leaving = true;
    reject();
}

void getpass::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window up when the close comes from elsewhere, such as the
    // window manager.
    if (m_leaving)
        event->accept();
    else
        event->ignore();
}

void getpass::keyPressEvent(QKeyEvent* event)
{
    // Only the two buttons close the window: Esc does nothing.
    if (event->key() == Qt::Key_Escape)
        return;
    // Other keys must reach QDialog, which turns Enter into a click on the default button.
    QDialog::keyPressEvent(event);
}

}  // namespace tav::core::windows
