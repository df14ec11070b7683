#pragma once
// A printer queue for the tests behind a print system of their own: cupsd started in the
// foreground with its own configuration, spool, state, logs and socket in a temporary folder,
// with one queue on the cups-pdf backend (the virtual PDF printer of printer-driver-cups-pdf),
// and stopped by its process id when the queue goes, however the test ends. cups-pdf writes
// each job's PDF into the PDF folder of the home of the job's user (its shipped setting),
// named with the job's number; the queue hands back those files and removes them at the end.

#include <QDateTime>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tav::test {

class PrintQueue {
public:
    static constexpr const char* queueName = "tavpdf";

    PrintQueue() = default;
    ~PrintQueue();
    PrintQueue(const PrintQueue&) = delete;
    PrintQueue& operator=(const PrintQueue&) = delete;

    // Starts cupsd and adds the queue; false with the reason (and the scheduler's log) in
    // `why` when either fails.
    bool start(QString* why);
    // The scheduler's address for its clients (the CUPS_SERVER of a process that prints).
    QString server() const { return m_dir.filePath(QStringLiteral("cups.sock")); }
    // Waits until `jobs` jobs have been completed and each has its file; false with `why`
    // when the queue stops, a job ends otherwise or the time runs out.
    bool waitForJobs(int jobs, QString* why, int timeoutMs = 120000);
    // The files of the completed jobs, in the order of their numbers.
    QStringList files() const { return m_files; }
    // How many jobs the queue has taken, whatever became of them; -1 when it cannot tell.
    int jobsTaken() const;

private:
    // Runs a client program against the scheduler; its output, or empty with `why`.
    QByteArray client(const QString& program, const QStringList& args, QString* why) const;
    QString logTail() const;
    // The files of the completed jobs by their numbers; `completed` what the queue said.
    QMap<int, QString> jobFiles(QString* completed = nullptr) const;

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QDateTime m_started;
    QStringList m_files;
};

}  // namespace tav::test
