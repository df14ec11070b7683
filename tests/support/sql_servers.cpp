/*
 * Starts private PostgreSQL and MariaDB servers as child processes, records their ports, pids and
 * errors in a JSON state file, and gives tests databases on them over ODBC. The first need of a
 * server goes through run(), which takes over the state file named by the environment or starts
 * servers and names their file there for child processes. ServerDatabase then makes and drops its
 * database over an administrative connection that is kept by name and shared within the process.
 * The ODBC files must be written before a connection is tried, so both starting and joining a run
 * write them.
 */
#include "support/sql_servers.h"

#include "core/globals.h"
#include "core/odbc_driver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <optional>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tav::test {

namespace {

constexpr const char* kStateVariable = "TAV_SQL_SERVERS";

// ----- the servers' user and their processes -----

// Who the servers run as: the tests' own user, or "nobody" when that is root.
struct ServerUser {
    // While this is false, uid and gid stay 0, which is root's number, so they are read only when
    // it is true.
    bool switchUser = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

ServerUser serverUser()
{
    ServerUser u;
    if (::geteuid() != 0)
        return u;
    if (const passwd* pw = ::getpwnam("nobody")) {
        u.switchUser = true;
        u.uid = pw->pw_uid;
        u.gid = pw->pw_gid;
    }
    return u;
}

// Starts `program` with `args` as the servers' user, in a session of its own, its output
// appended to `log` and no other descriptor of ours open: its pid, or -1. With a
// `deathSignal`, the program gets that signal when this process ends, however it ends.
pid_t spawn(const QString& program, const QStringList& args, const QString& log, int deathSignal)
{
    // The user lookup and all the strings are made before the fork: in the child, memory
    // allocation or a name lookup could hang on a lock that another thread held at that moment.
    const ServerUser user = serverUser();
    QList<QByteArray> words{QFile::encodeName(program)};
    for (const QString& a : args)
        words << QFile::encodeName(a);
    std::vector<char*> argv;
    // The pointers lead into the byte arrays of `words`, which must stay unchanged until execv;
    // the null pointer added after them ends the list.
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const QByteArray logName = QFile::encodeName(log);
    // Taken before the fork for the child to compare with getppid: if the parent ended before
    // prctl took effect, no signal would come, so the child leaves by itself.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // The child: only calls that are safe between fork and exec.
    ::setsid();
    const int in = ::open("/dev/null", O_RDONLY);
    // The log is opened before the change of user, so it needs only the starter's rights to the
    // folder. Exit code 126 means that the preparation failed, 127 that the program could not be
    // run.
    const int out = ::open(logName.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
        ::_exit(126);
    ::close_range(3, ~0U, 0);
    // Groups go first and the user last, because after setuid the process no longer has the right
    // to change its groups.
    if (user.switchUser && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
        ::_exit(126);
    // Set after the change of user, which would clear it.
    if (deathSignal != 0 && (::prctl(PR_SET_PDEATHSIG, deathSignal) != 0 || ::getppid() != parent))
        ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Whether a process has ended (a zombie that nobody reaps has ended too).
bool ended(pid_t pid)
{
    int status = 0;
    // Reaps the process when it is our own child. For a server started by another process waitpid
    // fails, and the checks below decide; there an error other than ESRCH, such as a refused
    // permission, means that it still lives.
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid)
        return true;
    if (::kill(pid, 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The program's name stands in parentheses and may hold some itself, so the last one counts.
    // In "812 (postgres) Z 1" it is at index 13, and the state letter is at 15.
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

bool waitEnded(pid_t pid, int timeoutMs)
{
    // The process is looked at again after each sleep before the deadline is, so one that ends
    // during the last sleep still counts as ended.
    QDeadlineTimer deadline(timeoutMs);
    while (!ended(pid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A pid of 0 means that no server was started, and kill would take 0 or a negative number for a
// whole process group. The server gets 30 seconds to end by `signal`, then SIGKILL and 5 more
// seconds; the wait lets the caller remove its folder afterwards.
void stopProcess(qint64 pid, int signal)
{
    if (pid <= 0 || ended(pid_t(pid)))
        return;
    ::kill(pid_t(pid), signal);
    if (!waitEnded(pid_t(pid), 30000)) {
        ::kill(pid_t(pid), SIGKILL);
        waitEnded(pid_t(pid), 5000);
    }
}

// The last 600 bytes at most, enough for the reason in an error text; empty when the log cannot be
// read.
QString tail(const QString& log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray all = f.readAll();
    return QString::fromUtf8(all.right(600)).trimmed();
}

// A port of 127.0.0.1 free at this moment (held while `held` lives, so that two differ).
int freePort(std::vector<int>& held)
{
    // The address keeps port 0, so bind lets the system choose a port and getsockname tells which.
    // The socket stays open in `held`, and the caller closes it; 0 is returned on failure.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        return 0;
    held.push_back(fd);
    return ntohs(a.sin_port);
}

// ----- programs and drivers of the machine -----

QString odbcLibrary(const char* file)
{
    // The drivers lie one folder down, under the name of the machine's architecture, as in
    // /usr/lib/x86_64-linux-gnu/odbc. The first match wins, and an empty string means that the
    // driver is not installed.
    for (const QString& dir : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString p = QStringLiteral("/usr/lib/%1/odbc/%2").arg(dir, QLatin1String(file));
        if (QFile::exists(p))
            return p;
    }
    return QString();
}

// A program of the newest PostgreSQL installed.
QString postgresProgram(const char* name)
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, since as text "9" would come before "16". A folder whose name is no
    // number counts as 0 and goes last; a version without the program gives way to the next older
    // one.
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : versions) {
        const QString p = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(v, QLatin1String(name));
        if (QFile::exists(p))
            return p;
    }
    return QString();
}

QString mariadbProgram(const char* name)
{
    // Only these two folders are searched, not PATH, which often lacks /usr/sbin for an ordinary
    // user.
    return QStandardPaths::findExecutable(QLatin1String(name), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}

// ----- the state of a run -----

struct ServerState {
    // Port and pid stay 0 for a server that was never started; an empty `error` is what marks a
    // server as usable.
    int port = 0;
    qint64 pid = 0;
    QString error;   // why the server did not start
};

struct RunState {
    QString folder;
    ServerState postgres, mariadb;
    // Whatever is not PostgreSQL gets the MariaDB state, so callers deal with SqliteOdbc before
    // they ask.
    const ServerState& of(SqlBackend b) const { return b == SqlBackend::PostgreSQL ? postgres : mariadb; }
};

QJsonObject toJson(const ServerState& s)
{
    return {{"port", s.port}, {"pid", s.pid}, {"error", s.error}};
}

ServerState serverFromJson(const QJsonObject& o)
{
    // JSON numbers are doubles, which hold a pid exactly. Missing keys give 0 and an empty error.
    return {o.value("port").toInt(), qint64(o.value("pid").toDouble()), o.value("error").toString()};
}

bool writeState(const QString& file, const RunState& s)
{
    // QSaveFile writes beside the target and renames at commit, so another process reading the
    // state never meets half a file.
    QSaveFile f(file);
    const QJsonObject o{{"folder", s.folder}, {"postgres", toJson(s.postgres)}, {"mariadb", toJson(s.mariadb)}};
    return f.open(QIODevice::WriteOnly) && f.write(QJsonDocument(o).toJson()) > 0 && f.commit();
}

RunState readState(const QString& file)
{
    RunState s;
    QFile f(file);
    const QJsonObject o = f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    // A missing, unreadable or malformed file becomes an error of both servers, which the tests
    // then report. The pids stay 0, so stopping such a state signals nothing.
    if (o.isEmpty()) {
        s.postgres.error = s.mariadb.error = QStringLiteral("no state of the servers in ") + file;
        return s;
    }
    s.folder = o.value("folder").toString();
    s.postgres = serverFromJson(o.value("postgres").toObject());
    s.mariadb = serverFromJson(o.value("mariadb").toObject());
    return s;
}

// ----- ODBC: the drivers and data sources of this process -----

// Writes this process's odbcinst.ini (every driver found) and odbc.ini (a data source per
// server) and points the driver manager at them, before any connection.
void useOdbcIni(const RunState& s)
{
    // Static, so that the files last as long as the process and a second call writes over the same
    // two instead of making another folder.
    static QTemporaryDir dir;
    QByteArray drivers;
    const auto driver = [&](SqlBackend b, const char* file) {
        const QString library = odbcLibrary(file);
        // A driver that is not found gets no section, and only connections that name it fail.
        if (!library.isEmpty())
            drivers += "[" + odbcDriverName(b).toUtf8() + "]\nDriver=" + QFile::encodeName(library) + "\n";
    };
    driver(SqlBackend::SqliteOdbc, "libsqlite3odbc.so");
    driver(SqlBackend::PostgreSQL, "psqlodbcw.so");
    driver(SqlBackend::MariaDB, "libmaodbc.so");
    const QByteArray sources = "[TavPG]\nDriver=" + odbcDriverName(SqlBackend::PostgreSQL).toUtf8() +
                               "\nServername=127.0.0.1\nPort=" + QByteArray::number(s.postgres.port) +
                               "\nDatabase=postgres\nUsername=tav\n"
                               "[TavMy]\nDriver=" + odbcDriverName(SqlBackend::MariaDB).toUtf8() +
                               "\nServer=127.0.0.1\nPort=" + QByteArray::number(s.mariadb.port) + "\nUID=root\n";
    for (const auto& [name, text] : {std::pair{"odbcinst.ini", drivers}, std::pair{"odbc.ini", sources}}) {
        QFile f(dir.filePath(QLatin1String(name)));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
    // ODBCSYSINI names the folder that holds odbcinst.ini, ODBCINI the odbc.ini file itself.
    qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
    qputenv("ODBCINI", QFile::encodeName(dir.filePath(QStringLiteral("odbc.ini"))));
}

// The attributes of a connection to a database of a server (its default one when empty).
core::OdbcAttributes serverAttributes(SqlBackend b, int port, const QString& database)
{
    const QString p = QString::number(port);
    if (b == SqlBackend::PostgreSQL)
        return {{"DRIVER", odbcDriverName(b)}, {"Servername", "127.0.0.1"}, {"Port", p},
                {"Database", database.isEmpty() ? QStringLiteral("postgres") : database}, {"UID", "tav"}};
    // MariaDB accepts a connection with no database chosen, so the attribute is left out when
    // empty; a PostgreSQL session belongs to one database, hence "postgres" above. Neither needs a
    // password: PostgreSQL is set up with "trust" and MariaDB runs without grant tables.
    core::OdbcAttributes a{{"DRIVER", odbcDriverName(b)}, {"SERVER", "127.0.0.1"}, {"PORT", p}, {"UID", "root"}};
    if (!database.isEmpty())
        a.append({"DATABASE", database});
    return a;
}

// This process's connection to a server's default database, for making and dropping the
// tests' databases; invalid with the reason when the server cannot be reached.
QSqlDatabase adminConnection(SqlBackend b, int port, QString* why)
{
    const QString name = QStringLiteral("tav_test_admin_") + backendName(b);
    // Looks the connection up by name without opening it, so there is one for each backend, made
    // at the first call.
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isValid()) {
        db = QSqlDatabase::addDatabase(new core::OdbcDriver, name);
        db.setDatabaseName(core::odbcConnectionString(serverAttributes(b, port, QString())));
    }
    // A failed open leaves the connection registered, and the next call tries it again;
    // awaitServer polls in this way.
    if (!db.isOpen() && !db.open()) {
        if (why)
            *why = db.lastError().text();
        return QSqlDatabase();
    }
    return db;
}

// Waits until a starting server takes connections; its reason when it ends or never does.
QString awaitServer(SqlBackend b, const ServerState& s, const QString& log)
{
    QDeadlineTimer deadline(60000);
    QString why;
    while (!adminConnection(b, s.port, &why).isValid()) {
        // Asked after each failed try, so a server that stopped at once is reported with the end
        // of its log instead of after the full 60 seconds.
        if (ended(pid_t(s.pid)))
            return backendName(b) + QStringLiteral(" ended: ") + tail(log);
        if (deadline.hasExpired())
            return backendName(b) + QStringLiteral(" takes no connection: ") + why;
        QThread::msleep(50);
    }
    // Ends the session used for polling; the connection stays registered, and adminConnection
    // opens it again when a database is to be made or dropped.
    QSqlDatabase::database(QStringLiteral("tav_test_admin_") + backendName(b), false).close();
    return QString();
}

// Makes both servers' data folders at once, then starts both; with `withUs`, they end
// when this process ends.
void startServers(RunState& s, const QString& folder, bool withUs)
{
    const QString pgData = folder + QStringLiteral("/pg"), myData = folder + QStringLiteral("/my");
    const QString pgLog = folder + QStringLiteral("/pg.log"), myLog = folder + QStringLiteral("/my.log");
    const QString initdb = postgresProgram("initdb"), postgres = postgresProgram("postgres");
    const QString installDb = mariadbProgram("mariadb-install-db"), mariadbd = mariadbProgram("mariadbd");
    if (initdb.isEmpty() || postgres.isEmpty())
        s.postgres.error = QStringLiteral("PostgreSQL (initdb, postgres) is not installed");
    if (installDb.isEmpty() || mariadbd.isEmpty())
        s.mariadb.error = QStringLiteral("MariaDB (mariadb-install-db, mariadbd) is not installed");

    // Both installers are started before either is waited for, so the wait is about the longer of
    // the two, not their sum. The data only has to last for the run, so syncing to disk is turned
    // off here and reduced for the servers below.
    const pid_t pgInit = s.postgres.error.isEmpty()
                             ? spawn(initdb, {"-D", pgData, "-U", "tav", "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"}, pgLog,
                                     withUs ? SIGKILL : 0)
                             : -1;
    const pid_t myInit = s.mariadb.error.isEmpty()
                             ? spawn(installDb, {"--no-defaults", "--datadir=" + myData, "--skip-test-db", "--innodb-use-native-aio=0",
                                                "--innodb-buffer-pool-size=64M"},
                                     myLog, withUs ? SIGKILL : 0)
                             : -1;
    // Blocks until the installer ends. Only a normal exit with 0 counts, so a child that left
    // spawn with 126 or 127 is a failure too.
    const auto initialised = [](pid_t pid) {
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    if (pgInit > 0 && !initialised(pgInit))
        s.postgres.error = QStringLiteral("initdb failed: ") + tail(pgLog);
    if (myInit > 0 && !initialised(myInit))
        s.mariadb.error = QStringLiteral("mariadb-install-db failed: ") + tail(myLog);

    // Both ports are chosen while both sockets are open, which keeps them different; the sockets
    // are closed before the servers start, since these must bind the same ports.
    std::vector<int> held;
    s.postgres.port = freePort(held);
    s.mariadb.port = freePort(held);
    for (int fd : held)
        ::close(fd);
    // Needed before awaitServer, whose connections find the driver by its name in these files.
    useOdbcIni(s);
    if (s.postgres.error.isEmpty())
        s.postgres.pid = spawn(postgres, {"-D", pgData, "-p", QString::number(s.postgres.port), "-c", "listen_addresses=127.0.0.1",
                                          "-c", "unix_socket_directories=", "-c", "fsync=off", "-c", "synchronous_commit=off",
                                          "-c", "full_page_writes=off", "-c", "max_connections=300"},
                               pgLog, withUs ? SIGINT : 0);
    // The binary collation compares text by code, as the C locale given to initdb does, so both
    // servers tell "a" from "A" and sort alike.
    if (s.mariadb.error.isEmpty())
        s.mariadb.pid = spawn(mariadbd, {"--no-defaults", "--datadir=" + myData, "--port=" + QString::number(s.mariadb.port),
                                         "--bind-address=127.0.0.1", "--socket=" + folder + "/my.sock",
                                         "--pid-file=" + folder + "/my.pid", "--skip-grant-tables", "--skip-name-resolve",
                                         "--character-set-server=utf8mb4", "--collation-server=utf8mb4_bin",
                                         "--innodb-flush-log-at-trx-commit=0", "--innodb-use-native-aio=0",
                                         "--innodb-buffer-pool-size=64M", "--max-connections=500"},
                              myLog, withUs ? SIGTERM : 0);
    // Both servers are already starting when the first wait begins. The result replaces `error`,
    // and an empty one means that the server takes connections.
    if (s.postgres.pid > 0)
        s.postgres.error = awaitServer(SqlBackend::PostgreSQL, s.postgres, pgLog);
    if (s.mariadb.pid > 0)
        s.mariadb.error = awaitServer(SqlBackend::MariaDB, s.mariadb, myLog);
}

// ----- the servers of this process's run -----

struct Run {
    RunState state;
    QString stateFile;
    bool own = false;   // started by this process, which stops them
};

// The folders of the runs of test programs that were killed before they stopped theirs:
// their servers ended with them; their folders go now.
void removeDeadRuns()
{
    const QDir temp(QDir::tempPath());
    for (const QString& name : temp.entryList({QStringLiteral("tav-sql-*.json")}, QDir::Files)) {
        bool number = false;
        // Takes the pid out of the name: 8 characters stand before it and 5 after it, so
        // "tav-sql-4711.json" has 17 and the middle 4 give 4711. A name without a number there is
        // passed over, and so is a pid that still exists.
        const pid_t pid = pid_t(name.mid(8, name.size() - 13).toInt(&number));
        if (!number || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        const QString folder = readState(temp.filePath(name)).folder;
        // Only a folder with the prefix of a run is removed; an empty or different path in the
        // state file is left alone.
        if (folder.startsWith(temp.filePath(QStringLiteral("tav-sql-"))))
            QDir(folder).removeRecursively();
        QFile::remove(temp.filePath(name));
    }
}

std::optional<Run>& theRun()
{
    // Kept apart from run() so that the teardown can see whether there is a run without starting
    // one.
    static std::optional<Run> r;
    return r;
}

// The run of this process: its parent's or ctest's when TAV_SQL_SERVERS names one, else
// one started now, whose state the process's children then find.
Run& run()
{
    std::optional<Run>& r = theRun();
    if (r)
        return *r;
    r.emplace();
    if (qEnvironmentVariableIsSet(kStateVariable)) {
        r->stateFile = qEnvironmentVariable(kStateVariable);
    } else {
        removeDeadRuns();
        r->stateFile = QDir(QDir::tempPath()).filePath(QStringLiteral("tav-sql-%1.json").arg(::getpid()));
        // A false result needs no handling here: readState below then finds no file and gives both
        // servers an error. The variable is set in either case, so children do not start servers
        // of their own.
        r->own = startSqlServers(r->stateFile, true, nullptr);
        qputenv(kStateVariable, QFile::encodeName(r->stateFile));
    }
    r->state = readState(r->stateFile);
    // A process that joins a run has no ODBC files yet, as each process writes its own; for
    // servers started here this repeats the same contents.
    useOdbcIni(r->state);
    return *r;
}

// Stops the servers that this test program started, when its tests end.
class ServersOfThisProgram : public ::testing::Environment {
public:
    void TearDown() override
    {
        // Servers found through the environment are left running for their owner. Clearing `own`
        // keeps a second teardown from stopping them again.
        if (std::optional<Run>& r = theRun(); r && r->own) {
            stopSqlServers(r->stateFile);
            r->own = false;
        }
    }
};

// Registered while static objects are initialised, before main runs the tests; GoogleTest then
// owns the object and deletes it.
[[maybe_unused]] const ::testing::Environment* const kServersEnvironment =
    ::testing::AddGlobalTestEnvironment(new ServersOfThisProgram);

// "tav_" and ten small letters, such as tav_qhzkwmbyra. It can stand unquoted in SQL, and
// PostgreSQL, which turns unquoted names into small letters, keeps it as it is.
QString randomName()
{
    QString s = QStringLiteral("tav_");
    for (int i = 0; i < 10; ++i)
        s += QChar(u'a' + QRandomGenerator::system()->bounded(26));
    return s;
}

// Statements of a script, split at the semicolons outside quotes and dollar quotes.
QStringList splitStatements(const QString& script)
{
    QStringList out;
    QString current;
    bool quoted = false, dollar = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        // A doubled quote inside a text switches twice and so changes nothing. Each kind of
        // quoting hides the other: the script "SELECT 'a;b'; SELECT 1" gives two statements, and a
        // function body between $$ stays whole with its semicolons.
        if (!dollar && c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('$') && i + 1 < script.size() && script.at(i + 1) == QLatin1Char('$'))
            dollar = !dollar;
        if (c == QLatin1Char(';') && !quoted && !dollar) {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    // The last piece needs no semicolon; blank pieces are dropped, so a script ending in ";"
    // yields no empty statement.
    out.erase(std::remove_if(out.begin(), out.end(), [](const QString& s) { return s.trimmed().isEmpty(); }), out.end());
    return out;
}

}  // namespace

std::vector<SqlBackend> sqlBackends() { return {SqlBackend::SqliteOdbc, SqlBackend::PostgreSQL, SqlBackend::MariaDB}; }

std::vector<SqlBackend> realServers() { return {SqlBackend::PostgreSQL, SqlBackend::MariaDB}; }

QString backendName(SqlBackend backend)
{
    switch (backend) {
    case SqlBackend::SqliteOdbc: return QStringLiteral("SqliteOdbc");
    case SqlBackend::PostgreSQL: return QStringLiteral("PostgreSQL");
    case SqlBackend::MariaDB: return QStringLiteral("MariaDB");
    }
    return QString();
}

QString odbcDriverName(SqlBackend backend)
{
    switch (backend) {
    case SqlBackend::SqliteOdbc: return QStringLiteral("TavSQLite3");
    case SqlBackend::PostgreSQL: return QStringLiteral("TavPostgreSQL");
    case SqlBackend::MariaDB: return QStringLiteral("TavMariaDB");
    }
    return QString();
}

// Meant for the two real servers: odbc.ini has no source for SQLite, and any backend but
// PostgreSQL gets "TavMy".
QString dataSourceName(SqlBackend backend)
{
    return backend == SqlBackend::PostgreSQL ? QStringLiteral("TavPG") : QStringLiteral("TavMy");
}

bool startSqlServers(const QString& stateFile, bool withThisProcess, QString* why)
{
    QTemporaryDir dir(QDir(QDir::tempPath()).filePath(QStringLiteral("tav-sql-XXXXXX")));
    if (!dir.isValid()) {
        if (why)
            *why = QStringLiteral("no temporary folder: ") + dir.errorString();
        return false;
    }
    // The folder must outlive this object and perhaps this process; stopSqlServers removes it by
    // the path in the state.
    dir.setAutoRemove(false);
    RunState s;
    s.folder = dir.path();
    const ServerUser user = serverUser();
    // The new folder is open to its owner alone, so the servers' user must own it before anything
    // is started. A failure here or in a server is recorded in the state and does not make the
    // result false.
    if (user.switchUser && ::chown(QFile::encodeName(s.folder).constData(), user.uid, user.gid) != 0)
        s.postgres.error = s.mariadb.error = QStringLiteral("the servers' folder cannot be given to nobody");
    else
        startServers(s, s.folder, withThisProcess);
    if (!writeState(stateFile, s)) {
        if (why)
            *why = QStringLiteral("the state cannot be written to ") + stateFile;
        stopSqlServers(stateFile);
        return false;
    }
    return true;
}

void stopSqlServers(const QString& stateFile)
{
    // The state is read first, since it holds the pids and the folder. Both servers are stopped
    // before their data is removed.
    const RunState s = readState(stateFile);
    stopProcess(s.postgres.pid, SIGINT);   // PostgreSQL's fast shutdown
    stopProcess(s.mariadb.pid, SIGTERM);
    if (!s.folder.isEmpty())
        QDir(s.folder).removeRecursively();
    QFile::remove(stateFile);
}

ServerDatabase::ServerDatabase(SqlBackend backend) : m_backend(backend)
{
    // Called for SQLite as well, because run() writes the ODBC files through which its driver is
    // found.
    const RunState& s = run().state;
    if (backend == SqlBackend::SqliteOdbc) {
        // Only the path is set: no database is made on a server, and m_error stays empty, so
        // ready() is true.
        m_name = m_dir.filePath(QStringLiteral("server.db"));
        return;
    }
    const ServerState& server = s.of(backend);
    if (!server.error.isEmpty()) {
        m_error = server.error;
        return;
    }
    QSqlDatabase admin = adminConnection(backend, server.port, &m_error);
    if (!admin.isValid())
        return;
    m_name = randomName();
    QSqlQuery q(admin);
    if (!q.exec(QStringLiteral("CREATE DATABASE ") + m_name)) {
        m_error = q.lastError().text();
        // An empty name tells the destructor that there is nothing to drop.
        m_name.clear();
    }
}

ServerDatabase::~ServerDatabase()
{
    if (m_backend == SqlBackend::SqliteOdbc || m_name.isEmpty())
        return;
    // A connection opened by connect() may still be in use, and PostgreSQL refuses to drop a
    // database with sessions in it; FORCE ends them first. A failure here is not reported.
    QSqlDatabase admin = adminConnection(m_backend, run().state.of(m_backend).port, nullptr);
    if (admin.isValid())
        QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE ") + m_name +
                              (m_backend == SqlBackend::PostgreSQL ? QStringLiteral(" WITH (FORCE)") : QString()));
}

bool ServerDatabase::ready(QString* why) const
{
    // Written on success too, so a text left in `why` by an earlier call is cleared.
    if (why)
        *why = m_error;
    return m_error.isEmpty();
}

core::OdbcAttributes ServerDatabase::attributes() const
{
    if (m_backend == SqlBackend::SqliteOdbc)
        return {{QStringLiteral("DRIVER"), odbcDriverName(m_backend)}, {QStringLiteral("Database"), m_name}};
    return serverAttributes(m_backend, run().state.of(m_backend).port, m_name);
}

int ServerDatabase::connect(QString* why) const
{
    // A database that was not made gives -1 with its stored reason, and no connection is tried.
    if (!ready(why))
        return -1;
    const int handle = core::sqlConnect(attributes());
    if (handle < 0) {
        if (why)
            *why = core::sqlLastError();
        return handle;
    }
    core::globals().set(QStringLiteral("_xconnectionid"), core::Value::number(handle));
    return handle;
}

bool runStatements(int handle, const QString& statements, QString* why)
{
    // Stops at the first statement that fails and puts its text before the server's message; those
    // already run are not undone here. `why` is left as it was when all succeed.
    for (const QString& statement : splitStatements(statements)) {
        QSqlQuery q(core::sqlConnection(handle));
        if (!q.exec(statement)) {
            if (why)
                *why = statement + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
    }
    return true;
}

}  // namespace tav::test
