/*
 * Starts `xdg-email` as a detached process once the desktop is known to have a mail handler. The
 * argument list is built first, so the prompt layer is shown what would be started, and both the
 * check and the start run inside the callback given to it.
 */
#include "core/kvmail.h"

#include "platform/ui/prompt.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tav::core {

namespace {

// Whether the desktop names a mail client: xdg-email itself and a handler of mailto:.
bool mailClientThere(QString* program)
{
    *program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program->isEmpty() || mime.isEmpty())
        return false;
    QProcess query;
    query.start(mime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    // A query that hangs is given up after five seconds. It is killed and waited for, so that the
    // QProcess is not destroyed while its process still runs.
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // Exit code 0 is not enough: empty output means that no handler is named.
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

QStringList mailArguments(const QString& address, const QString& subject, const QString& text, const QString& attachment)
{
    QStringList args{QStringLiteral("--utf8")};
    if (!subject.trimmed().isEmpty())
        args << QStringLiteral("--subject") << subject;
    if (!text.trimmed().isEmpty())
        args << QStringLiteral("--body") << text;
    // Made absolute, so that the path does not depend on the folder in which the helper resolves
    // it.
    if (!attachment.trimmed().isEmpty())
        args << QStringLiteral("--attach") << QFileInfo(attachment.trimmed()).absoluteFilePath();
    if (!address.trimmed().isEmpty())
        args << QStringLiteral("mailto:") + address.trimmed();
    return args;
}

bool kvmail(const QString& address, const QString& subject, const QString& text, const QString& attachment)
{
    const QStringList args = mailArguments(address, subject, text, attachment);
    const ui::Prompt prompt{ui::PromptKind::Other, QChar(), QStringLiteral("電子郵件"),
                            QStringLiteral("xdg-email ") + args.join(QLatin1Char(' ')), false};
    return ui::ask(prompt, [&args] {
               QString program;
               // The check runs first because it fills `program`, which the start needs. True
               // means that the process was started, not that a mail was sent.
               return QVariant(mailClientThere(&program) && QProcess::startDetached(program, args));
           }).toBool();
}

}  // namespace tav::core
