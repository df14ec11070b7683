// The BIG5 collation module in the real sqlite3 shell: an administrator who loads it can
// write to tables whose indexes are BIG5-collated, and the rows land where the program's own
// comparison puts them.

#include "platform/store/database.h"
#include "platform/text/big5.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct ShellResult {
    int exitCode = -1;
    QStringList lines;   // standard output and error together
    QString text() const { return lines.join(u'\n'); }
};

// Runs the sqlite3 shell on `db` with `script` on its standard input.
ShellResult runShell(const QString& shell, const QString& db, const QString& script)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(shell, {QStringLiteral("-batch"), QStringLiteral("-bail"), db});
    ShellResult r;
    if (!p.waitForStarted(10000))
        return r;
    p.write(script.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.lines = QString::fromUtf8(p.readAll()).split(u'\n', Qt::SkipEmptyParts);
    return r;
}

QString loadLine() { return QStringLiteral(".load '%1'\n").arg(QStringLiteral(TAV_BIG5_EXTENSION)); }

// A database opened by the program itself, with its own collation registered.
class ProgramDb {
public:
    explicit ProgramDb(const QString& file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                != SQLITE_OK
            || !tav::store::registerBig5Collation(m_db)) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~ProgramDb() { sqlite3_close(m_db); }
    ProgramDb(const ProgramDb&) = delete;
    ProgramDb& operator=(const ProgramDb&) = delete;

    bool ok() const { return m_db != nullptr; }

    // Runs one statement with `params` bound in order; the first column of every row.
    QStringList query(const char* sql, const QStringList& params = {})
    {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(m_db);
            return out;
        }
        for (int i = 0; i < params.size(); ++i) {
            const QByteArray v = params[i].toUtf8();
            sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (rc != SQLITE_DONE)
            ADD_FAILURE() << sqlite3_errmsg(m_db);
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* m_db = nullptr;
};

class SqliteExtension : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (m_shell.isEmpty())
            GTEST_SKIP() << "the sqlite3 shell is not installed";
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("st.db"));
        // A customer table as the program writes it: Chinese names under a BIG5 index.
        ProgramDb db(m_file);
        ASSERT_TRUE(db.ok());
        db.query("CREATE TABLE cust(code TEXT NOT NULL, name TEXT COLLATE BIG5)");
        db.query("CREATE UNIQUE INDEX cust_code ON cust(code)");
        db.query("CREATE INDEX cust_name ON cust(name COLLATE BIG5)");
        const QStringList rows[] = {{"C01", "陳"}, {"C02", "林"}, {"C03", "王"}};
        for (const auto& row : rows)
            db.query("INSERT INTO cust(code, name) VALUES (?, ?)", row);
    }

    ShellResult shell(const QString& script) { return runShell(m_shell, m_file, script); }

    QString m_shell;
    QTemporaryDir m_dir;
    QString m_file;
};

TEST_F(SqliteExtension, ShellWithoutTheModuleCannotWriteAndChangesNothing)
{
    const ShellResult r = shell(QStringLiteral("INSERT INTO cust(code, name) VALUES ('C04', '張');\n"));
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.text().contains(QStringLiteral("no such collation sequence: BIG5"))) << r.text().toStdString();

    ProgramDb db(m_file);
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db.query("SELECT count(*) FROM cust"), QStringList{QStringLiteral("3")});
}

TEST_F(SqliteExtension, ShellWritesRowsWhereTheProgramExpectsThem)
{
    const ShellResult r = shell(loadLine()
                                + QStringLiteral("INSERT INTO cust(code, name) VALUES ('C04', '張'), ('C05', '李');\n"
                                                 "PRAGMA integrity_check;\n"
                                                 "SELECT name FROM cust INDEXED BY cust_name ORDER BY name;\n"));
    ASSERT_EQ(r.exitCode, 0) << r.text().toStdString();
    const QStringList order = {QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("林"), QStringLiteral("張"),
                               QStringLiteral("陳")};
    EXPECT_EQ(r.lines, QStringList{QStringLiteral("ok")} + order);

    // The program reads the shell's rows through the same index in the same order, and finds
    // them by name.
    ProgramDb db(m_file);
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db.query("PRAGMA integrity_check"), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(db.query("SELECT name FROM cust INDEXED BY cust_name ORDER BY name"), order);
    EXPECT_EQ(db.query("SELECT code FROM cust INDEXED BY cust_name WHERE name = ?", {QStringLiteral("張")}),
              QStringList{QStringLiteral("C04")});
}

TEST_F(SqliteExtension, ShellOrdersAndComparesLikeTheProgram)
{
    // ASCII, full-width forms, characters outside CP950 (in and beyond the BMP) and digits,
    // whose BIG5 order differs from both code point and plain byte order.
    QStringList texts = {QStringLiteral("陳"), QStringLiteral("A10"), QStringLiteral("𠀀"), QStringLiteral("Ａ"),
                         QStringLiteral("堃"), QStringLiteral("b"), QStringLiteral("王大"), QStringLiteral("一"),
                         QStringLiteral("A2"), QStringLiteral("王"), QStringLiteral("A"), QStringLiteral("１")};
    QString script = loadLine() + QStringLiteral("CREATE TEMP TABLE t(x TEXT COLLATE BIG5);\n");
    for (const QString& t : texts)
        script += QStringLiteral("INSERT INTO t VALUES ('%1');\n").arg(t);
    script += QStringLiteral("SELECT x FROM t ORDER BY x;\n");

    // Pairs whose equality the blank filling and the outside-CP950 rule decide.
    struct Pair { QString a, b; };
    const Pair pairs[] = {
        {QStringLiteral("王"), QStringLiteral("王  ")},   // trailing blanks never decide
        {QStringLiteral("A"), QStringLiteral("a")},
        {QStringLiteral("堃"), QStringLiteral("𠀀")},     // both outside CP950, still different
        {QStringLiteral("王大"), QStringLiteral("王 大")},
    };
    for (const Pair& p : pairs)
        script += QStringLiteral("SELECT ('%1' COLLATE BIG5) = '%2';\n").arg(p.a, p.b);

    const ShellResult r = shell(script);
    ASSERT_EQ(r.exitCode, 0) << r.text().toStdString();

    std::sort(texts.begin(), texts.end(),
              [](const QString& a, const QString& b) { return tav::text::big5Compare(a, b) < 0; });
    QStringList expected = texts;
    for (const Pair& p : pairs)
        expected << (tav::text::big5Compare(p.a, p.b) == 0 ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_EQ(r.lines, expected);
    EXPECT_EQ(r.lines.mid(texts.size()), (QStringList{"1", "0", "0", "0"}));
}

}  // namespace
