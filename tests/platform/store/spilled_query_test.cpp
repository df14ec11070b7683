// A long query result kept in a file: the same rows and values as held in memory, read by
// every move, by place and by count; a short one or one with row ids stays in memory; the
// file goes with the last copy of its cursor and with a second run of the query; its rows
// cannot be changed; where no file can be made the rows are held in memory as a short one's;
// a file that meets a full disk fails the query with that cause and leaves nothing behind.
#include "platform/store/cursor.h"
#include "platform/store/database.h"
#include "platform/store/failure_cause.h"
#include "support/child_process.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace tav::store;

namespace {

class SpilledQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        ConnectOptions o;
        o.dataDir = data.path();
        ASSERT_TRUE(connection().open(o)) << connection().lastError().toStdString();
        ASSERT_TRUE(connection().exec(QStringLiteral(
            "CREATE TABLE t (recpno CHAR(10), name CHAR(20), amount NUMERIC(12,2), day DATE, n INTEGER, done BOOLEAN, note TEXT)")));
        ASSERT_TRUE(connection().exec(QStringLiteral(
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 5000) "
            "INSERT INTO t SELECT printf('AB%08d', i), CASE WHEN i % 3 = 0 THEN '王小明' || i ELSE '' END, i * 1.25, "
            "CASE WHEN i % 4 = 0 THEN '' ELSE printf('2026-%02d-%02d', i % 12 + 1, i % 28 + 1) END, i, i % 2, "
            "CASE WHEN i % 5 = 0 THEN NULL ELSE 'n' || i END FROM s")));
    }
    void TearDown() override
    {
        connection().close();
        qputenv("TMPDIR", m_oldTmp);
    }
    static std::vector<FieldDef> fields()
    {
        return {{"recpno", FieldType::Char, 10}, {"name", FieldType::Char, 20, 0, false, true},
                {"amount", FieldType::Numeric, 12, 2},  {"day", FieldType::Date},
                {"n", FieldType::Integer},               {"done", FieldType::Logical},
                {"note", FieldType::Memo, 0, 0, true}};
    }
    static Cursor query(int rows, QueryRows kept, const QString& columns = QStringLiteral("recpno, name, amount, day, n, done, note"))
    {
        CursorDef def;
        def.alias = QStringLiteral("q");
        def.fields = fields();
        Cursor c(def);
        EXPECT_TRUE(c.runQuery(QStringLiteral("SELECT %1 FROM t WHERE n <= ? ORDER BY recpno DESC").arg(columns), {rows}, kept))
            << c.lastError().toStdString();
        return c;
    }
    static std::vector<QVariantList> walk(Cursor& c, bool backwards = false)
    {
        std::vector<QVariantList> rows;
        for (bool more = backwards ? c.goBottom() : c.goTop(); more && !c.eof() && !c.bof(); more = c.skip(backwards ? -1 : 1)) {
            QVariantList row;
            for (int f = 0; f < int(c.fields().size()); ++f)
                row << c.value(f);
            rows.push_back(row);
        }
        if (backwards)
            std::reverse(rows.begin(), rows.end());
        return rows;
    }
    int spillFiles() const { return int(QDir(tmp.path()).entryList({QStringLiteral("tav-rows-*")}, QDir::Files).size()); }

    QTemporaryDir data, tmp;
    QByteArray m_oldTmp;
};

TEST_F(SpilledQuery, ALongResultGivesTheRowsHeldInMemoryByEveryRoad)
{
    const int rows = 2 * Cursor::kSpillAfter + 7;
    Cursor held = query(rows, QueryRows::Held);
    Cursor spilled = query(rows, QueryRows::SpilledWhenLong);
    ASSERT_FALSE(held.spilled());
    ASSERT_TRUE(spilled.spilled());
    EXPECT_EQ(spillFiles(), 1);
    const std::vector<QVariantList> expected = walk(held);
    ASSERT_EQ(int(expected.size()), rows);
    EXPECT_EQ(spilled.rowCount(), rows);
    const std::vector<QVariantList> forward = walk(spilled);
    ASSERT_EQ(forward.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        for (int f = 0; f < expected[i].size(); ++f) {
            const QVariant& a = expected[i][f];
            const QVariant& b = forward[i][f];
            ASSERT_TRUE(a.metaType() == b.metaType() && a == b && a.isNull() == b.isNull())
                << "row " << i << " field " << f << ": " << a.toString().toStdString() << " / " << b.toString().toStdString();
        }
    EXPECT_TRUE(walk(spilled, true) == forward);
    EXPECT_LE(spilled.heldCount(), 300);   // a window of rows, never the result
    for (int recno : {1, Cursor::kSpillAfter, Cursor::kSpillAfter + 1, rows}) {
        ASSERT_TRUE(spilled.goTo(recno));
        EXPECT_EQ(spilled.recno(), recno);
        EXPECT_EQ(spilled.value(0), expected[size_t(recno - 1)][0]);
    }
    std::vector<QVariantList> page;
    ASSERT_TRUE(spilled.readPlaces(rows - 5, 100, page));
    ASSERT_EQ(page.size(), 5u);
    EXPECT_TRUE(page.front() == expected[size_t(rows - 5)]);
    EXPECT_TRUE(page.back() == expected.back());
}

TEST_F(SpilledQuery, AShortResultOrOneWithRowIdsStaysInMemory)
{
    EXPECT_FALSE(query(Cursor::kSpillAfter, QueryRows::SpilledWhenLong).spilled());
    EXPECT_FALSE(query(Cursor::kSpillAfter + 1, QueryRows::SpilledWhenLong, QStringLiteral("rowid AS _rid, recpno, name, amount, day, n, done, note")).spilled());
    EXPECT_TRUE(query(Cursor::kSpillAfter + 1, QueryRows::SpilledWhenLong).spilled());
    EXPECT_EQ(spillFiles(), 0);
}

TEST_F(SpilledQuery, TheFileGoesWithItsLastCopyAndWithASecondRunAndItsRowsStayAsRead)
{
    {
        Cursor first = query(3000, QueryRows::SpilledWhenLong);
        Cursor copy = first;
        ASSERT_TRUE(copy.goTop());
        EXPECT_FALSE(copy.replace(0, QStringLiteral("XX")));
        EXPECT_FALSE(copy.append());
        EXPECT_FALSE(copy.remove());
        EXPECT_EQ(copy.value(0), QStringLiteral("AB00003000"));
        {
            Cursor second = query(4000, QueryRows::SpilledWhenLong);
            EXPECT_EQ(spillFiles(), 2);
            // Run again on the same cursor: its file is replaced, the rows are the new ones.
            ASSERT_TRUE(second.runQuery(QStringLiteral("SELECT recpno, name, amount, day, n, done, note FROM t ORDER BY recpno"),
                                        {}, QueryRows::SpilledWhenLong));
            EXPECT_EQ(spillFiles(), 2);
            EXPECT_EQ(second.rowCount(), 5000);
            ASSERT_TRUE(second.goTop());
            EXPECT_EQ(second.value(0), QStringLiteral("AB00000001"));
            ASSERT_TRUE(second.runQuery(QStringLiteral("SELECT recpno, name, amount, day, n, done, note FROM t WHERE n < 3"), {},
                                        QueryRows::SpilledWhenLong));
            EXPECT_FALSE(second.spilled());
            EXPECT_EQ(spillFiles(), 1);
            EXPECT_TRUE(second.replace(0, QStringLiteral("XX")));   // held in memory again: a local cursor
        }
        first = Cursor(CursorDef{});
        EXPECT_EQ(spillFiles(), 1);   // the copy still reads it
        EXPECT_EQ(copy.rowCount(), 3000);
    }
    EXPECT_EQ(spillFiles(), 0);
}

// The temporary folder missing, or a file in its place: the rows are held, none left out.
TEST_F(SpilledQuery, WhereNoFileCanBeMadeTheRowsAreHeldInMemory)
{
    QFile plain(tmp.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    CursorDef def;
    def.fields = fields();
    Cursor c(def);
    for (const QString& folder : {tmp.filePath(QStringLiteral("no/such/folder")), plain.fileName()}) {
        qputenv("TMPDIR", QFile::encodeName(folder));
        ASSERT_TRUE(c.runQuery(QStringLiteral("SELECT recpno, name, amount, day, n, done, note FROM t"), {},
                               QueryRows::SpilledWhenLong))
            << c.lastError().toStdString();
        EXPECT_FALSE(c.spilled());
        EXPECT_EQ(c.heldCount(), 5000);
        EXPECT_EQ(c.rowCount(), 5000);
        EXPECT_EQ(QDir().entryList({QStringLiteral("tav-rows-*")}, QDir::Files).size(), 0);
    }
}

// Child: args data folder, temporary folder. Under a file size limit far below the spill
// file's size (its signal ignored, as a full disk leaves the program running), runs the long
// query spilled.
TEST(SpilledQueryChild, SpillUnderAFileSizeLimit)
{
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    qputenv("TMPDIR", QFile::encodeName(args->at(1)));
    ConnectOptions o;
    o.dataDir = args->at(0);
    ASSERT_TRUE(connection().open(o)) << connection().lastError().toStdString();
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(64 * 1024), rlim_t(64 * 1024)};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    CursorDef def;
    def.fields = {{"recpno", FieldType::Char, 10}, {"note", FieldType::Memo, 0, 0, true}};
    Cursor c(def);
    const QString sql = QStringLiteral("SELECT recpno, note FROM t");
    EXPECT_FALSE(c.runQuery(sql, {}, QueryRows::SpilledWhenLong));
    EXPECT_EQ(failureCause(c.lastError()), QStringLiteral("磁碟或資料夾已滿")) << c.lastError().toStdString();
    EXPECT_EQ(c.heldCount(), 0);
    EXPECT_TRUE(QDir(args->at(1)).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(c.runQuery(sql, {}, QueryRows::Held));
    EXPECT_EQ(c.rowCount(), 5000);
    connection().close();
}

TEST_F(SpilledQuery, AFileThatMeetsAFullDiskFailsTheQueryAndIsRemoved)
{
    tav::test::ChildProcess child(QStringLiteral("SpilledQueryChild.SpillUnderAFileSizeLimit"), {data.path(), tmp.path()});
    ASSERT_TRUE(child.start());
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitCode(), 0) << child.output().toStdString();
}

}  // namespace
