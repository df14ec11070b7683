#include "core/windows/getpass.h"

#include "core/globals.h"
#include "core/password.h"
#include "platform/store/database.h"
#include "platform/store/transaction.h"
#include "platform/text/big5.h"
#include "platform/ui/msgbox.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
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
    QString s = text::big5Left(box->text().trimmed(), 20);
    while (s.endsWith(QChar(' ')))
        s.chop(1);
    return s;
}

QString workstation()
{
    const passwd* pw = ::getpwuid(::getuid());
    const QString user = pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
    return QSysInfo::machineHostName() + QStringLiteral(" # ") + user;
}

QToolButton* picture(QStyle::StandardPixmap icon, const QString& name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    return b;
}

}  // namespace

Getpass::Getpass() : m_user(new QLineEdit), m_password(new QLineEdit)
{
    setObjectName(QStringLiteral("getpass"));
    const QDateTime now = QDateTime::currentDateTime();
    setWindowTitle(QStringLiteral("系統登入處理") + QString(10, QChar(' ')) + QChar('[') +
                   globals().get(QStringLiteral("_xtoday")).toDate().toString(QStringLiteral("yyyyMMdd")) + QChar('-') +
                   now.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("]#") + workstation());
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
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("版權所有"), company);
    form->addRow(QStringLiteral("使用識別碼"), m_user);
    form->addRow(QStringLiteral("使用者密碼"), m_password);

    auto* enter = new QPushButton(QStringLiteral("進入系統"));
    enter->setObjectName(QStringLiteral("enter"));
    enter->setDefault(true);
    auto* stop = new QPushButton(QStringLiteral("放棄登入"));
    stop->setObjectName(QStringLiteral("giveUp"));
    auto* buttons = new QHBoxLayout;
    QToolButton* enterPicture = picture(QStyle::SP_DialogApplyButton, QStringLiteral("enterPicture"), this);
    QToolButton* stopPicture = picture(QStyle::SP_BrowserStop, QStringLiteral("stopPicture"), this);
    buttons->addWidget(enterPicture);
    buttons->addStretch();
    buttons->addWidget(enter);
    buttons->addWidget(stop);
    buttons->addStretch();
    buttons->addWidget(stopPicture);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(enter, &QPushButton::clicked, this, &Getpass::check);
    connect(enterPicture, &QToolButton::clicked, this, &Getpass::check);
    connect(stop, &QPushButton::clicked, this, &Getpass::giveUp);
    connect(stopPicture, &QToolButton::clicked, this, &Getpass::giveUp);
    m_user->setFocus();
}

void Getpass::refuse(const QString& message)
{
    ui::msgbox(message);
    m_user->setFocus();
}

bool Getpass::check()
{
    const QString id = boxText(m_user);
    const QString password = boxText(m_password);
    store::Connection& c = store::connection();

    QSqlQuery user(c.db());
    user.prepare(QStringLiteral("SELECT logno, logid FROM usermark WHERE logno = ?"));
    user.addBindValue(id);
    if (!user.exec() || !user.next()) {
        refuse(QStringLiteral("W密碼不符,請重新輸入"));
        return false;
    }
    const QString logno = user.value(0).toString();
    const QString stored = user.value(1).toString();
    user.finish();
    if (!checkPassword(password, stored)) {
        refuse(QStringLiteral("W密碼不符;請重新輸入"));
        return false;
    }

    QList<std::pair<QString, QString>> rights;
    QSqlQuery items(c.db());
    items.prepare(QStringLiteral("SELECT funno, usright FROM useritem WHERE logno = ? ORDER BY funno"));
    items.addBindValue(logno);
    if (items.exec())
        while (items.next())
            rights.append({items.value(0).toString(), items.value(1).toString()});
    items.finish();
    if (rights.isEmpty()) {
        refuse(QStringLiteral("W使用等級未建立,請洽系統管理員"));
        return false;
    }

    Globals& g = globals();
    g.setText(QStringLiteral("_xnowuser"), logno);
    for (const auto& [funno, usright] : rights) {
        // A function number that names no cell of the rights array is passed over.
        bool padOk = false, functionOk = false;
        const int pad = funno.mid(0, 2).toInt(&padOk);
        const int function = funno.mid(3, 2).toInt(&functionOk);
        if (Value* cell = padOk && functionOk ? g.element(QStringLiteral("_xur"), pad, function) : nullptr)
            *cell = Value::text(usright);
    }
    // An earlier plain password is replaced by its hash; a failure leaves it as it was.
    if (!isHashedPassword(stored)) {
        store::Transaction t({QStringLiteral("tax")}, c);   // usermark
        if (t.ok() && c.exec(QStringLiteral("UPDATE usermark SET logid = ? WHERE logno = ? AND logid = ?"),
                             {hashPassword(password), logno, stored}))
            t.commit();
    }
    m_leaving = true;
    accept();
    return true;
}

void Getpass::giveUp()
{
    m_leaving = true;
    reject();
}

void Getpass::closeEvent(QCloseEvent* event)
{
    if (m_leaving)
        event->accept();
    else
        event->ignore();
}

void Getpass::keyPressEvent(QKeyEvent* event)
{
    // Only the two buttons close the window: Esc does nothing.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

}  // namespace tav::core::windows
