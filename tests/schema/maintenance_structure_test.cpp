// The structure update: backups, repairs, rebuild and refill, on real database files.

#include "core/audit_log.h"
#include "core/chkid.h"
#include "core/param_catalogue.h"
#include "platform/dbf/table_file.h"
#include "support/files.h"
#include "platform/dbf/byte_order.h"
#include "schema/catalogue.h"
#include "schema/maintenance.h"
#include "schema/maintenance_list.h"
#include "schema/rebuild.h"
#include "support/boxes.h"
#include "maintenance_fixture.h"

#include <QFile>
#include <functional>
#include <QCryptographicHash>

namespace tav::schema::test {
namespace {

using MaintenanceStructure = MaintainedSite;

// Runs structureUpdate from start to end on real files, once for each kind of source its box text
// can name: the data itself, the backup, nothing at all, the sample data or a folder of old table
// files. A test fills the data folder, sets the words it expects, runs the step and then compares
// three places: the data folder, the plain backup in bak and the dated folder. Refused or failed
// runs are checked by digest, since they must leave the databases as they were.
MaintenanceRequest request(const QString& text, bool headers = true, bool lines = false)
{
    MaintenanceRequest r;
    r.boxText = text;
    r.uniqHeaders = headers;
    r.uniqLines = lines;
    return r;
}

// Equal digests mean that not one byte of a database file changed, which is stricter than
// comparing rows.
QByteArray digest(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

TEST_F(MaintenanceStructure, DefaultTextWithTheRepairsLeavesThreeCopies)
{
    ASSERT_TRUE(core::Crtkvlog());
    // The fixture's old invoices are three headers, one of them with a repeated number, and four
    // goods lines, one of them without a header. The counts of the dated copy below show this.
    writeOldInvoices();
    run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno, ctmname) VALUES ('C001', '台北商行')"));
    const qint64 taxRows = count(dataFile("tax"), QStringLiteral("tax"));
    // With no rows here, the comparison after the update would prove nothing.
    ASSERT_GT(taxRows, 0);

    tav::test::Boxes boxes;
    boxes.expect(QStringLiteral("資料結構更新完成"));
    const StepResult r = structureUpdate(request(defaultBoxText(), true, true));
    EXPECT_TRUE(r.done);
    EXPECT_TRUE(r.closeWindow);

    // Data: rebuilt (the primary key is back) and holding every row, repaired.
    const QString tax = dataFile("tax");
    EXPECT_TRUE(hasIndex(tax, QStringLiteral("outrecp_outrecpn")));
    EXPECT_EQ(column(tax, QStringLiteral("SELECT ctmname AS v FROM outrecp ORDER BY _rid")), QStringLiteral("第一筆,無明細"));
    EXPECT_EQ(column(tax, QStringLiteral("SELECT imaxnop || '/' || imaxnor AS v FROM outrecp ORDER BY _rid")),
              QStringLiteral("3/1,0/0"));
    // Both line_no and pkno must run 1, 2, 3 without a gap after the orphan line is dropped.
    EXPECT_EQ(column(tax, QStringLiteral("SELECT goodname || line_no || ':' || pkno AS v FROM outritem ORDER BY _rid")),
              QStringLiteral("甲1:1,乙2:2,丙3:3"));
    EXPECT_EQ(count(tax, QStringLiteral("tax")), taxRows);
    EXPECT_EQ(column(dataFile("st"), QStringLiteral("SELECT ctmname AS v FROM ctm")), QStringLiteral("台北商行"));
    EXPECT_FALSE(QFileInfo::exists(rebuildFolder(dataDir())));

    // bak: the data after the repairs; the dated folder: before them.
    EXPECT_TRUE(plainBackupFiles().contains(QStringLiteral("tax.db")));
    // One header and one line fewer than in the dated copy: 3 less 1 is 2, and 4 less 1 is 3.
    EXPECT_EQ(count(bakDir() + QStringLiteral("/tax.db"), QStringLiteral("outrecp")), 2);
    EXPECT_EQ(count(bakDir() + QStringLiteral("/tax.db"), QStringLiteral("outritem")), 3);
    const QStringList dated = datedFolders();
    ASSERT_EQ(dated.size(), 1);
    const QString before = bakDir() + QLatin1Char('/') + dated.first() + QStringLiteral("/tax.db");
    EXPECT_EQ(count(before, QStringLiteral("outrecp")), 3);
    EXPECT_EQ(count(before, QStringLiteral("outritem")), 4);

    // What the repairs dropped is counted in the audit log.
    EXPECT_EQ(column(core::auditLogPath(), QStringLiteral("SELECT okmark || ':' || rem AS v FROM syskvlog "
                                                          "WHERE cmdname IN ('uniqdbf', 'uniqdetail') ORDER BY _rid")),
              QStringLiteral("OK:銷貨發票號碼重複,刪除1筆,OK:無發票主檔之明細,刪除貨品明細1筆,發票明細0筆"));
}

TEST_F(MaintenanceStructure, TheBackupWordInAnyCaseRestoresTheBackup)
{
    int n = 0;
    // Neither case nor trailing spaces change the meaning of the word.
    for (const QString& word : {QStringLiteral("BAK\\"), QStringLiteral("bak\\"), QStringLiteral("Bak\\   ")}) {
        SCOPED_TRACE(word.toStdString());
        // Each round adds a customer, C1, C2 and C3. It must be in both the data and bak
        // afterwards, so a backup left from the round before would be one row short.
        run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno) VALUES ('C%1')").arg(++n));
        const qint64 rows = count(dataFile("st"), QStringLiteral("ctm"));
        const int datedBefore = datedFolders().size();
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("資料結構更新完成"));
        EXPECT_TRUE(structureUpdate(request(word)).done);
        EXPECT_EQ(count(dataFile("st"), QStringLiteral("ctm")), rows);
        EXPECT_EQ(count(bakDir() + QStringLiteral("/st.db"), QStringLiteral("ctm")), rows);
        // A round that wrote into an earlier dated folder would fail here.
        EXPECT_GT(datedFolders().size(), datedBefore);
    }
}

TEST_F(MaintenanceStructure, WithTheStockLinkStAndGaAreLeftAloneAndTheFirstPercentIs28)
{
    ASSERT_TRUE(core::setMark(core::param::mark213_erpstock, QStringLiteral("1")));
    run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno) VALUES ('C001')"));
    const QByteArray st = digest(dataFile("st")), ga = digest(dataFile("ga"));

    // Both steps have to respect the mark, so the same checks run for each.
    for (auto step : {&structureUpdate, &indexStep}) {
        std::vector<int> done;
        MaintenanceRequest r = request(defaultBoxText());
        r.progress = [&](int n) { done.push_back(n); };
        tav::test::Boxes boxes;
        // These two characters end the closing words of both steps, so one expectation serves
        // either.
        boxes.expect(QStringLiteral("完成"));
        EXPECT_TRUE(step(r).done);
        // front() and back() may not be called on an empty vector.
        ASSERT_FALSE(done.empty());
        // Only a count of 17 shows as 28, since 16 gives 26 and 18 gives 30. Counting thus starts
        // at 17 instead of 0 when the two databases are left out, and still ends at the full
        // sixty.
        EXPECT_EQ(progressText(done.front()), QStringLiteral("  28%"));
        EXPECT_EQ(progressText(done.back()), QStringLiteral(" 100%"));
        EXPECT_EQ(digest(dataFile("st")), st);
        EXPECT_EQ(digest(dataFile("ga")), ga);
    }
    core::setMark(core::param::mark213_erpstock, QStringLiteral("0"));
}

TEST_F(MaintenanceStructure, NewWithBothRepairsRepairsTheBackupAndLeavesTheDatabasesEmpty)
{
    writeOldInvoices();
    tav::test::Boxes boxes;
    boxes.expect(QStringLiteral("資料結構更新完成"));
    EXPECT_TRUE(structureUpdate(request(QStringLiteral("NEW"), true, true)).done);
    // Every table of the catalogue is looked at, including tax, which has rows after an
    // installation.
    for (const char* db : {"tax", "st", "ga"})
        for (const store::TableDef* t : tablesOf(QLatin1String(db)))
            EXPECT_EQ(count(dataFile(db), t->name), 0) << t->name.toStdString();
    // The repairs work on the copy in bak, leaving 2 of the 3 headers, while the dated folder
    // keeps all 3.
    EXPECT_EQ(count(bakDir() + QStringLiteral("/tax.db"), QStringLiteral("outrecp")), 2);
    ASSERT_EQ(datedFolders().size(), 1);
    EXPECT_EQ(count(bakDir() + QLatin1Char('/') + datedFolders().first() + QStringLiteral("/tax.db"), QStringLiteral("outrecp")), 3);
}

// An older installation's table files: appended by field name, deleted records left out.
class OldInstallation : public MaintainedSite {
protected:
    // Writes CTM.DBF with three records, the second marked as deleted. The caller chooses the pay
    // day of the first, so that one test can pass a value that fits and another one that does not.
    // The field widths 10, 50, 5 and 10 are relied on by the offsets in the test of damaged files.
    void writeCustomers(double payday)
    {
        dbf::TableData t;
        t.fields = {{QStringLiteral("CTMNO"), 'C', 10, 0},
                    {QStringLiteral("CTMNAME"), 'C', 50, 0},
                    {QStringLiteral("OLDMARK"), 'C', 5, 0},
                    {QStringLiteral("PAYDAY"), 'N', 10, 0}};
        t.records = {{{QStringLiteral("C001"), QStringLiteral("高雄五金行"), QStringLiteral("x"), payday}, false},
                     {{QStringLiteral("C002"), QStringLiteral("已刪除"), QString(), 1.0}, true},
                     {{QStringLiteral("C003"), QStringLiteral("新竹電子"), QString(), 15.0}, false}};
        QString error;
        ASSERT_TRUE(dbf::writeTable(old.path() + QStringLiteral("/CTM.DBF"), t, &error)) << error.toStdString();
    }
    // The folder lives as long as the fixture object and is removed with it, so no test sees the
    // table file of another.
    QTemporaryDir old;
};

TEST_F(OldInstallation, TableFilesAreAppendedByFieldName)
{
    writeCustomers(30);
    tav::test::Boxes boxes;
    boxes.expect(QStringLiteral("資料結構更新完成"));
    // The file name is joined directly to this text, so the final separator has to be part of it.
    EXPECT_TRUE(structureUpdate(request(old.path() + QStringLiteral("\\"))).done);
    // C002 is missing because its record is marked as deleted, and the two others keep their
    // order.
    EXPECT_EQ(column(dataFile("st"), QStringLiteral("SELECT ctmno || ctmname || payday AS v FROM ctm ORDER BY _rid")),
              QStringLiteral("C001高雄五金行30,C003新竹電子15"));
    // A table without a file there stays empty.
    EXPECT_EQ(count(dataFile("tax"), QStringLiteral("tax")), 0);
}

TEST_F(OldInstallation, AFolderWithoutTablesIsRefusedAndNothingChanges)
{
    // The folder does hold a table file, so the refusal of its path comes from the missing
    // separator alone.
    writeCustomers(30);
    run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno) VALUES ('KEEP')"));
    const QByteArray st = digest(dataFile("st"));
    // Without the final backslash the joined names find no file.
    for (const QString& text : {old.path(), QStringLiteral("nowhere\\")}) {
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("沒有可回覆的資料表"));
        const StepResult r = structureUpdate(request(text));
        EXPECT_FALSE(r.done);
        // Unlike a database in use, a refused folder keeps the window open.
        EXPECT_FALSE(r.closeWindow);
    }
    EXPECT_EQ(digest(dataFile("st")), st);
    // The refusal comes before the backups, so neither kind may have been made.
    EXPECT_TRUE(plainBackupFiles().isEmpty());
    EXPECT_TRUE(datedFolders().isEmpty());
}

TEST_F(OldInstallation, ARowThatDoesNotFitLeavesTheDataFolderAsItWas)
{
    writeCustomers(123456);   // payday is N(3)
    run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno) VALUES ('KEEP')"));
    const QByteArray st = digest(dataFile("st")), tax = digest(dataFile("tax"));
    tav::test::Boxes boxes;
    boxes.expect(QStringLiteral("資料表CTM回覆失敗"));
    // A forward slash serves as the final separator as well as a backslash does.
    const StepResult r = structureUpdate(request(old.path() + QStringLiteral("/")));
    EXPECT_FALSE(r.done);
    EXPECT_EQ(digest(dataFile("st")), st);
    // The failure in CTM must hold back the other databases too: none is put in place unless all
    // are filled.
    EXPECT_EQ(digest(dataFile("tax")), tax);
    EXPECT_FALSE(QFileInfo::exists(rebuildFolder(dataDir())));
}

TEST_F(OldInstallation, ADamagedTableFileIsRefusedWithItsFaultAndNothingChanges)
{
    run(dataFile("st"), QStringLiteral("INSERT INTO ctm (ctmno) VALUES ('KEEP')"));
    const QByteArray st = digest(dataFile("st"));
    const QString file = old.path() + QStringLiteral("/CTM.DBF");
    // One way of spoiling a good file: what names it in the trace, damage changes the bytes, and
    // said is the part of the message that must tell the user what is wrong.
    struct Case {
        const char* what;
        // The lengths are passed in so that a case can find its record. The pay day of record 3
        // lies after the header, two whole records, the deletion byte and the fields of 10, 50 and
        // 5. With records of 76 bytes that is 152 + 66 = 218 bytes past the header. The text put
        // there has a letter O in place of a zero, and the record number in the message counts the
        // deleted record too.
        std::function<void(QByteArray&, int headerLength, int recordLength)> damage;
        const char* said;
    } cases[] = {
        {"header counts four of three records",
         [](QByteArray& b, int, int) { b.replace(4, 4, dbf::toLittleEndian(4, 4)); }, "記錄數目錯誤,請先修復"},
        {"a pay day that is no number",
         [](QByteArray& b, int h, int r) { b.replace(h + 2 * r + 1 + 10 + 50 + 5, 10, "   1O     "); },
         "第 3 筆 欄位 PAYDAY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh file in each round keeps the damage of one case out of the next.
        writeCustomers(30);
        QByteArray bytes = tav::test::readFile(file);
        // In a table file's header, bytes 8 and 9 hold the header length and bytes 10 and 11 the
        // record length, both with the low byte first.
        c.damage(bytes, int(dbf::Word2Dec(bytes.mid(8, 2))), int(dbf::Word2Dec(bytes.mid(10, 2))));
        tav::test::writeFile(file, bytes);
        tav::test::Boxes boxes;
        boxes.expect(QStringLiteral("資料表CTM回覆失敗"));
        EXPECT_FALSE(structureUpdate(request(old.path() + QStringLiteral("/"))).done);
        // The cause must be told in exactly one box, not left out or repeated.
        EXPECT_EQ(boxes.shown().filter(QString::fromUtf8(c.said)).size(), 1) << boxes.shown().join(" | ").toStdString();
        EXPECT_EQ(digest(dataFile("st")), st);
    }
}

// A database of the structure before the returns kept the load's part of their customs
// boxes: the update adds the private columns, holding 0, and keeps every return as it was.
TEST_F(MaintenanceStructure, TheUpdateAddsTheReturnsPrivateColumnsToAnOlderDatabase)
{
    QString script;
    for (const char* table : {"business", "busi401"}) {
        const QString t = QLatin1String(table);
        // The view goes before the columns do, because SQLite refuses to drop a column that a view
        // still uses.
        script += QStringLiteral("INSERT INTO %1 (appno, ip78, ip79, ta107) VALUES ('R1', 240, 10, 10); DROP VIEW %1_v;").arg(t);
        for (const char* column : {"_ip78", "_ip79", "_ip80", "_ip81"})
            script += QStringLiteral("ALTER TABLE %1 DROP COLUMN %2;").arg(t, QLatin1String(column));
        // The star takes in just the columns that are left, so the view matches the older table.
        script += QStringLiteral("CREATE VIEW %1_v AS SELECT * FROM %1;").arg(t);
    }
    run(dataFile("tax"), script);
    ASSERT_FALSE(value(dataFile("tax"), QStringLiteral("SELECT _ip78 FROM business")).toString().isEmpty());   // an error text

    tav::test::Boxes boxes;
    boxes.expect(QStringLiteral("資料結構更新完成"));
    EXPECT_TRUE(structureUpdate(request(defaultBoxText())).done);
    for (const char* table : {"business", "busi401"}) {
        SCOPED_TRACE(table);
        // In SQL, joining a NULL with || makes the whole text NULL, so this comparison also proves
        // that the added columns hold 0 and not NULL. The values 240, 10 and 10 must come through
        // unchanged.
        EXPECT_EQ(column(dataFile("tax"), QStringLiteral("SELECT appno || ':' || ip78 || '/' || ip79 || '/' || ta107 || ':' || "
                                                         "_ip78 || '/' || _ip79 || '/' || _ip80 || '/' || _ip81 AS v FROM %1")
                                              .arg(QLatin1String(table))),
                  QStringLiteral("R1:240/10/10:0/0/0/0"));
    }
}

TEST_F(MaintenanceStructure, TheSampleDataFillsTheDatabases)
{
    tav::test::Boxes boxes;
    boxes.expect(QStringLiteral("資料結構更新完成"));
    // Lower case is accepted here as it is for the backup word.
    EXPECT_TRUE(structureUpdate(request(QStringLiteral("smp\\"))).done);
    EXPECT_EQ(count(dataFile("ga"), QStringLiteral("company")), 2);
    EXPECT_GT(count(dataFile("st"), QStringLiteral("ctm")), 0);
    EXPECT_GT(count(dataFile("st"), QStringLiteral("sup")), 0);
    EXPECT_GT(count(dataFile("st"), QStringLiteral("goods")), 0);
    EXPECT_GT(count(dataFile("tax"), QStringLiteral("recpseq")), 0);
    EXPECT_GT(count(dataFile("tax"), QStringLiteral("outrecp")), 0);
    EXPECT_GT(count(dataFile("tax"), QStringLiteral("tax")), 0);   // installation rows
    // Made-up business numbers, each valid by its check digit.
    const std::pair<const char*, const char*> numbered[] = {{"ga", "company"}, {"st", "ctm"}, {"st", "sup"}, {"tax", "outrecp"}};
    for (const auto& [db, table] : numbered) {
        // Rows without a number are left out, as only numbers that are present have a check digit
        // to test. column() joins its values with commas, so they are split again here.
        const QStringList ids = column(dataFile(db), QStringLiteral("SELECT idno AS v FROM %1 WHERE idno <> ''").arg(QLatin1String(table)))
                                    .split(QLatin1Char(','));
        EXPECT_FALSE(ids.isEmpty()) << table;
        for (const QString& id : ids)
            EXPECT_TRUE(core::chkid(QStringLiteral("C"), id)) << table << " " << id.toStdString();
    }
    // Amounts and tax agree: tax is 5% of the amount, rounded.
    EXPECT_EQ(value(dataFile("tax"), QStringLiteral("SELECT count(*) FROM outrecp WHERE tax <> round(amount * 0.05) OR tamount <> amount + tax")).toInt(), 0);
}

}  // namespace
}  // namespace tav::schema::test
