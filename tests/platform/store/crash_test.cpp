// A commit over `tax` and `st` ended by a crash at every write, sync and delete: after each
// crash both databases hold all of the transaction or none of it.

#include "platform/store/database.h"
#include "platform/store/transaction.h"
#include "support/child_process.h"
#include "support/crash_vfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tav::test {
namespace {

using store::connection;

const QStringList kDatabaseFiles{QStringLiteral("tax.db"), QStringLiteral("st.db"), QStringLiteral("ga.db")};

bool openData(const QString& dir)
{
    store::ConnectOptions options;
    options.dataDir = dir;
    options.create = false;
    return connection().open(options);
}

// One save that writes into a table of each database: new rows over several pages, a
// changed row and a removed row.
bool writeTheSave()
{
    for (const char* table : {"main.t1", "st.t2"}) {
        const QString t = QString::fromLatin1(table);
        for (int i = 0; i < 40; ++i)
            if (!connection().exec(QStringLiteral("INSERT INTO %1 (v) VALUES (?)").arg(t),
                                   {QStringLiteral("新增%1-").arg(i) + QString(150, QLatin1Char('x'))}))
                return false;
        if (!connection().exec(QStringLiteral("UPDATE %1 SET v = ? WHERE _rid = 1").arg(t), {QStringLiteral("已修改")})
            || !connection().exec(QStringLiteral("DELETE FROM %1 WHERE _rid = 2").arg(t)))
            return false;
    }
    return true;
}

// The databases before the save: a few rows in each of tax and st; ga made a database too,
// so that the save's commit covers the two files it writes and no other.
void makeTemplate(const QString& dir)
{
    store::ConnectOptions options;
    options.dataDir = dir;
    ASSERT_TRUE(connection().open(options)) << connection().lastError().toStdString();
    for (const char* table : {"main.t1", "st.t2"}) {
        const QString t = QString::fromLatin1(table);
        ASSERT_TRUE(connection().exec(QStringLiteral("CREATE TABLE %1 (_rid INTEGER PRIMARY KEY, v TEXT NOT NULL)").arg(t)));
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO %1 (v) VALUES (?)").arg(t), {QStringLiteral("原有%1").arg(i)}));
    }
    ASSERT_TRUE(connection().exec(QStringLiteral("CREATE TABLE ga.t3 (_rid INTEGER PRIMARY KEY)")));
    connection().close();
}

void copyDatabases(const QString& from, const QString& to)
{
    for (const auto& f : kDatabaseFiles)
        ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f));
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every row of a table as one text.
QString rows(const QString& table)
{
    return connection()
        .scalar(QStringLiteral("SELECT group_concat(_rid || '=' || v, ';') FROM (SELECT _rid, v FROM %1 ORDER BY _rid)").arg(table))
        .toString();
}

struct State {
    QString t1, t2, integrity;
};

// Opens the databases as the program does (a leftover journal is rolled back here) and reads them.
State readBack(const QString& dir)
{
    State s;
    if (!openData(dir)) {
        s.integrity = connection().lastError();
        return s;
    }
    s.t1 = rows(QStringLiteral("main.t1"));
    s.t2 = rows(QStringLiteral("st.t2"));
    s.integrity = connection().scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    connection().close();
    return s;
}

QStringList journals(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files);
}

// The workstation that crashes: arms the crash file layer at operation N of the kinds given
// and runs the save.
TEST(CrashChild, Save)
{
    const auto args = childArgs();
    if (!args)
        return;
    ASSERT_TRUE(installCrashVfs());
    ASSERT_TRUE(openData(args->at(0))) << connection().lastError().toStdString();
    armCrash(args->at(1).toInt(), args->at(2).toUInt());
    {
        store::Transaction save({QStringLiteral("tax"), QStringLiteral("st")});
        ASSERT_TRUE(save.ok()) << save.lastError().toStdString();
        ASSERT_TRUE(writeTheSave()) << connection().lastError().toStdString();
        ASSERT_TRUE(save.commit()) << save.lastError().toStdString();
    }
    const int counted = crashCounted();
    disarmCrash();
    connection().close();
    childSay(QStringLiteral("counted:%1").arg(counted));
}

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_template.isValid());
        makeTemplate(m_template.path());
        before = readBack(m_template.path());
        QTemporaryDir scratch;
        copyDatabases(m_template.path(), scratch.path());
        ASSERT_TRUE(openData(scratch.path()));
        {
            store::Transaction save({QStringLiteral("tax"), QStringLiteral("st")});
            ASSERT_TRUE(writeTheSave());
            ASSERT_TRUE(save.commit());
        }
        connection().close();
        after = readBack(scratch.path());
        ASSERT_EQ(before.integrity, QStringLiteral("ok"));
        ASSERT_NE(before.t1, after.t1);
        ASSERT_NE(before.t2, after.t2);
    }

    struct Run {
        int exitCode = -1;
        QString output;
        QStringList leftOver;   // journals on disk right after the crash
        bool taxWritten = false, stWritten = false;
        State state;
    };

    // Runs the crashing save on a fresh copy of the databases, then reads them back.
    Run crashAt(int n, unsigned kinds)
    {
        Run run;
        QTemporaryDir dir;
        copyDatabases(m_template.path(), dir.path());
        ChildProcess child(QStringLiteral("CrashChild.Save"), {dir.path(), QString::number(n), QString::number(kinds)});
        if (!child.start() || !child.waitForFinished()) {
            ADD_FAILURE() << "the child did not run: " << child.output().toStdString();
            return run;
        }
        run.exitCode = child.exitCode();
        run.output = child.output();
        run.leftOver = journals(dir.path());
        run.taxWritten = fileBytes(dir.filePath(QStringLiteral("tax.db"))) != fileBytes(m_template.filePath(QStringLiteral("tax.db")));
        run.stWritten = fileBytes(dir.filePath(QStringLiteral("st.db"))) != fileBytes(m_template.filePath(QStringLiteral("st.db")));
        run.state = readBack(dir.path());
        // What the reopening leaves is only what SQLite never reads: a journal whose header was
        // never made valid (it begins with zeros) and the super-journal of such journals.
        for (const auto& j : journals(dir.path()).filter(QStringLiteral("-journal")))
            EXPECT_EQ(fileBytes(dir.filePath(j)).left(8).count('\0'), qMin<qsizetype>(8, QFileInfo(dir.filePath(j)).size()))
                << "a live journal outlived the reopening: " << j.toStdString();
        return run;
    }

    // "before", "after" or what else the databases hold.
    QString which(const State& s) const
    {
        if (s.t1 == before.t1 && s.t2 == before.t2)
            return QStringLiteral("before");
        if (s.t1 == after.t1 && s.t2 == after.t2)
            return QStringLiteral("after");
        return QStringLiteral("tax %1, st %2")
            .arg(s.t1 == before.t1 ? "before" : s.t1 == after.t1 ? "after" : "other",
                 s.t2 == before.t2 ? "before" : s.t2 == after.t2 ? "after" : "other");
    }

    QTemporaryDir m_template;
    State before, after;
};

TEST_F(CrashTest, EveryPointOfTheCommitLeavesAllOrNothing)
{
    bool committedSeen = false, halfWrittenRolledBack = false, superJournalSeen = false, crashAfterCommit = false;
    int n = 1;
    for (; n <= 2000; ++n) {
        const Run run = crashAt(n, CrashOnAny);
        const QString state = which(run.state);
        SCOPED_TRACE(QStringLiteral("crash at %1: %2").arg(n).arg(run.output.section(QLatin1String("crash at"), 1, 1).trimmed()).toStdString());
        EXPECT_EQ(run.state.integrity, QStringLiteral("ok"));
        ASSERT_TRUE(state == QLatin1String("before") || state == QLatin1String("after")) << state.toStdString();
        if (run.exitCode == 0) {
            EXPECT_EQ(state, QStringLiteral("after"));
            EXPECT_TRUE(run.output.contains(QStringLiteral("counted:%1").arg(n - 1))) << run.output.toStdString();
            break;
        }
        ASSERT_EQ(run.exitCode, kCrashExitCode) << run.output.toStdString();
        if (committedSeen) {
            EXPECT_EQ(state, QStringLiteral("after")) << "a commit once durable stays so";
        }
        committedSeen = committedSeen || state == QLatin1String("after");
        crashAfterCommit = crashAfterCommit || state == QLatin1String("after");
        superJournalSeen = superJournalSeen || !run.leftOver.filter(QStringLiteral("-mj")).isEmpty();
        if (state == QLatin1String("before") && run.taxWritten != run.stWritten)
            halfWrittenRolledBack = true;
    }
    EXPECT_LE(n, 2000) << "the save never completed";
    EXPECT_GT(n, 10) << "too few operations for a commit over two databases";
    EXPECT_TRUE(superJournalSeen) << "the commit did not go through a super-journal";
    EXPECT_TRUE(halfWrittenRolledBack) << "no crash fell between the writes of the two database files";
    EXPECT_TRUE(crashAfterCommit) << "no crash fell after the commit point";
}

// The crash can be placed by kind: the first delete of the commit is that of the
// super-journal, its commit point; the first sync comes before any database file is written.
TEST_F(CrashTest, CrashByKind)
{
    struct Case {
        unsigned kinds;
        int n;
        const char* operation;
        const char* state;
    };
    for (const Case& c : {Case{CrashOnDelete, 1, "xDelete", "before"}, Case{CrashOnDelete, 2, "xDelete", "after"},
                          Case{CrashOnSync, 1, "xSync", "before"}, Case{CrashOnWrite, 1, "xWrite", "before"}}) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.n));
        const Run run = crashAt(c.n, c.kinds);
        EXPECT_EQ(run.exitCode, kCrashExitCode);
        EXPECT_TRUE(run.output.contains(QStringLiteral("crash at operation %1: %2").arg(c.n).arg(QLatin1String(c.operation))))
            << run.output.toStdString();
        EXPECT_EQ(which(run.state), QString::fromLatin1(c.state));
        EXPECT_EQ(run.state.integrity, QStringLiteral("ok"));
    }
    EXPECT_FALSE(crashAt(1, CrashOnDelete).leftOver.filter(QStringLiteral("-mj")).isEmpty())
        << "a crash before the first delete leaves the super-journal";
}

}  // namespace
}  // namespace tav::test
