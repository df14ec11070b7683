/*
 * Turns four mail fields into an argument list for xdg-email and starts that program detached. The
 * button's click runs send(), which trims the fields, calls sendMail and reports the outcome;
 * sendMail itself shows no message but returns the reason for a failure through its error pointer.
 */
#include "framework/controls/msmail.h"

#include "framework/base/stdforms.h"
#include "framework/controls/bar_button.h"
#include "framework/controls/simple_controls.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

namespace tav::framework {

namespace {

void failureBox(const QString& text)
{
    ui::ask(ui::Prompt{ui::PromptKind::Message, QLatin1Char('W'), QStringLiteral("訊息視窗"), text, 1}, [&] {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("訊息視窗"), text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
        return QVariant(1);
    });
}

}  // namespace

// The error pointer must not be null: it is written without a test, though only on failure. True
// means that the client was started, not that the mail has gone out.
bool sendMail(const MailMessage& m, QString* error)
{
    // Blank parts add no option: subject "A" and recipient "x" alone give --utf8 --subject A -- x.
    QStringList args{QStringLiteral("--utf8")};
    if (!m.subject.isEmpty())
        args << QStringLiteral("--subject") << m.subject;
    if (!m.text.isEmpty())
        args << QStringLiteral("--body") << m.text;
    if (!m.attachment.isEmpty()) {
        const QFileInfo file(m.attachment);
        // Tested before the prompt, so a bad path ends the call with no client started.
        if (!file.isFile() || !file.isReadable()) {
            *error = QStringLiteral("附件檔案 %1 不存在或無法讀取").arg(m.attachment);
            return false;
        }
        // An absolute path does not depend on the client's working directory.
        args << QStringLiteral("--attach") << file.absoluteFilePath();
    }
    if (!m.to.isEmpty())
        args << QStringLiteral("--") << m.to;   // an address is never read as an option
    const ui::Prompt p{ui::PromptKind::Other, QChar(), QStringLiteral("傳郵件"),
                       QStringLiteral("傳郵件 ") + args.join(QLatin1Char(' ')), true};
    const bool started = ui::ask(p, [&] {
        const QString client = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
        return QVariant(!client.isEmpty() && QProcess::startDetached(client, args));
    }).toBool();
    if (!started) {
        *error = QStringLiteral("找不到郵件程式 xdg-email 或無法啟動,郵件未傳送");
        return false;
    }
    return true;
}

msmail::msmail(QWidget* parent, const QString& name) : QFrame(parent)
{
    setObjectName(name);
    setFrameStyle(QFrame::NoFrame);
    SCMDBTN1 = new scmdbtn(this);
    dressBarButton(SCMDBTN1, {"SCMDBTN1", "傳郵件", "", "", "kvemail.ico", 0}, false);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(SCMDBTN1);
    connect(SCMDBTN1, &QPushButton::clicked, this, &msmail::send);
}

void msmail::send()
{
    QString why;
    if (!sendMail({pmailaddr.trimmed(), pmaisub.trimmed(), pmailtext, pmailattach.trimmed()}, &why)) {
        failureBox(why);
        // The button may sit outside a stdforms window; then only the message tells of the
        // failure.
        if (stdforms* w = stdforms::of(this))
            w->pkeyvalue = false;
        return;
    }
    ui::msgbox(QStringLiteral("S傳送完成!"));
}

}  // namespace tav::framework
