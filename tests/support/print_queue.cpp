/*
 * Runs a private cupsd for a test and tracks the PDFs its jobs produce. start() writes the
 * configuration, launches the scheduler, polls until it answers and then adds the queue; only
 * after that can jobs be printed and counted. Queries go through client(), which runs a CUPS
 * command-line program against the private socket and returns the text it prints. waitForJobs()
 * polls jobFiles() and stores the finished files in m_files, which the destructor deletes along
 * with the others it can still find.
 */
#include "support/print_queue.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QThread>

#include <pwd.h>
#include <sys/stat.h>

namespace tav::test {

namespace {

bool writeText(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

// The folder where cups-pdf puts the files of `user`: "PDF" in the user's home.
QString outputFolder(const QString& user)
{
    const passwd* entry = getpwnam(QFile::encodeName(user).constData());
    return entry ? QDir(QFile::decodeName(entry->pw_dir)).filePath(QStringLiteral("PDF")) : QString();
}

}  // namespace

PrintQueue::~PrintQueue()
{
    // Every file its jobs wrote goes, the ones never handed back too.
    QStringList written = m_files;
    if (m_cupsd.state() != QProcess::NotRunning) {
        // Asked before the scheduler is stopped, since lpstat needs it to list the jobs. A file
        // already in m_files may come up twice; its second removal just fails.
        written << jobFiles().values();
        m_cupsd.terminate();   // SIGTERM to the scheduler's own process id
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    for (const QString& file : std::as_const(written))
        QFile::remove(file);
}

// An empty result means failure only. A program that succeeds without printing anything still
// returns the one added space, so callers can test isEmpty() instead of a separate status.
QByteArray PrintQueue::client(const QString& program, const QStringList& args, QString* why) const
{
    QProcess p;
    p.start(program, QStringList{QStringLiteral("-h"), server()} + args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (why)
            *why = program + QStringLiteral(" failed: ") + QString::fromUtf8(p.readAllStandardError());
        return QByteArray();
    }
    return p.readAllStandardOutput() + ' ';   // never empty once it ran well
}

// The last 4000 bytes, or nothing when the log cannot be opened, so it can be added to an error
// message at any stage.
QString PrintQueue::logTail() const
{
    QFile log(m_dir.filePath(QStringLiteral("logs/error_log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(4000)) : QString();
}

bool PrintQueue::start(QString* why)
{
    const auto fail = [&](const QString& reason) {
        if (why)
            *why = reason + QStringLiteral("\n") + logTail();
        return false;
    };
    if (!m_dir.isValid())
        return fail(QStringLiteral("no temporary folder for the print system"));
    // Set before any job can run, since jobFiles() drops files modified before this time.
    m_started = QDateTime::currentDateTime().addSecs(-1);   // file times are coarse
    const QString root = m_dir.path();
    for (const char* folder : {"conf", "spool", "cache", "state", "logs", "tmp"})
        QDir().mkpath(m_dir.filePath(QString::fromLatin1(folder)));
    // The filters run as the scheduler's own user: they pass through the folders and write
    // their temporary files in its temporary folder.
    for (const char* folder : {"", "/conf", "/spool", "/cache", "/state", "/logs"})
        ::chmod(QFile::encodeName(root + QString::fromLatin1(folder)).constData(), 0755);
    ::chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777);
    const QString conf = m_dir.filePath(QStringLiteral("conf/cupsd.conf"));
    const QString files = m_dir.filePath(QStringLiteral("conf/cups-files.conf"));
    const bool written =
        writeText(conf, QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                            .arg(server()))
        && writeText(files, QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                           "TempDir %1/tmp\nAccessLog %1/logs/access_log\nErrorLog %1/logs/error_log\n"
                                           "PageLog %1/logs/page_log\nPrintcap %1/state/printcap\n"
                                           "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                                .arg(root));
    if (!written)
        return fail(QStringLiteral("the print system's configuration could not be written"));
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.setStandardOutputFile(m_dir.filePath(QStringLiteral("logs/cupsd.out")));
    // With -f cupsd stays in the foreground, so the process held by m_cupsd is the scheduler
    // itself and the destructor's terminate() reaches it.
    m_cupsd.start(QStringLiteral("cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), conf, QStringLiteral("-s"), files});
    if (!m_cupsd.waitForStarted(30000))
        return fail(QStringLiteral("cupsd could not be started: ") + m_cupsd.errorString());
    // Ready once the scheduler answers on its socket.
    const QDeadlineTimer ready(30000);
    for (;;) {
        if (m_cupsd.state() == QProcess::NotRunning)
            return fail(QStringLiteral("cupsd ended at once (exit code %1)").arg(m_cupsd.exitCode()));
        if (client(QStringLiteral("lpstat"), {QStringLiteral("-r")}, nullptr).contains("scheduler is running"))
            break;
        // Looked at only after a query has failed, so an answer that comes late in the last pass
        // still counts.
        if (ready.hasExpired())
            return fail(QStringLiteral("cupsd did not answer on ") + server());
        QThread::msleep(100);
    }
    QString reason;
    // -E after -p enables the queue and lets it accept jobs. lpadmin may well print nothing on
    // success, which arrives here as a lone space and not as the empty failure result.
    if (client(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), QString::fromLatin1(queueName), QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")},
               &reason)
            .isEmpty())
        return fail(reason);
    return true;
}

// Counts the lines that start with the queue's name and a job number, such as "tavpdf-7 ann 1024".
// With no jobs the output is the lone space from client(), which counts as 0, while a failed
// lpstat gives empty output and so -1.
int PrintQueue::jobsTaken() const
{
    static const QRegularExpression line(QStringLiteral("^%1-\\d+\\s").arg(QString::fromLatin1(queueName)),
                                         QRegularExpression::MultilineOption);
    QString why;
    const QByteArray all = client(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"),
                                                            QString::fromLatin1(queueName)},
                                  &why);
    return all.isEmpty() ? -1 : int(QString::fromUtf8(all).count(line));
}

// Takes number and user from each completed line, so "tavpdf-12 ann" leads to ann's PDF folder and
// a file matching *-job_12.pdf or job_12-*.pdf. A completed job whose file is not there yet is
// left out, so the map can be smaller than the list of completed jobs. Its integer keys put job 9
// before job 10.
QMap<int, QString> PrintQueue::jobFiles(QString* completed) const
{
    static const QRegularExpression line(QStringLiteral("^%1-(\\d+)\\s+(\\S+)").arg(QString::fromLatin1(queueName)),
                                         QRegularExpression::MultilineOption);
    QString why;
    const QString done = QString::fromUtf8(client(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                                           QStringLiteral("-o"), QString::fromLatin1(queueName)},
                                                  &why));
    // After a failed lpstat this is the reason alone, as the output is then empty.
    if (completed)
        *completed = done + why;
    QMap<int, QString> found;
    for (auto m = line.globalMatch(done); m.hasNext();) {
        const auto job = m.next();
        const QDir folder(outputFolder(job.captured(2)));
        // Named with the job's number after or before its title; one of an earlier run is
        // passed over.
        const QString n = job.captured(1);
        for (const QFileInfo& f : folder.entryInfoList({QStringLiteral("*-job_%1.pdf").arg(n), QStringLiteral("job_%1-*.pdf").arg(n)},
                                                       QDir::Files))
            if (f.lastModified() >= m_started)
                found.insert(n.toInt(), f.filePath());
    }
    return found;
}

// Polls about every 200 ms until enough files exist. The number is a total since start(), not
// since the last call: after waiting for 2 jobs, one more print needs a wait for 3. Each client
// call may itself take up to 30 seconds, so the wait can run past timeoutMs.
bool PrintQueue::waitForJobs(int jobs, QString* why, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QString reason;
    for (;;) {
        const QString state = QString::fromUtf8(client(QStringLiteral("lpstat"), {QStringLiteral("-p"), QString::fromLatin1(queueName)}, &reason));
        if (state.contains(QStringLiteral("disabled"))) {
            if (why)
                *why = QStringLiteral("the queue stopped: ") + state + QStringLiteral("\n") + logTail();
            return false;
        }
        QString completed;
        const QMap<int, QString> found = jobFiles(&completed);
        // More files than asked for are accepted, and m_files is replaced whole; a failed wait
        // leaves what an earlier one stored.
        if (found.size() >= jobs) {
            m_files = found.values();
            return true;
        }
        if (deadline.hasExpired()) {
            if (why)
                *why = QStringLiteral("%1 of %2 jobs written; completed: %3\n").arg(found.size()).arg(jobs).arg(completed) + logTail();
            return false;
        }
        QThread::msleep(200);
    }
}

}  // namespace tav::test
