// The invoice-number file of the linked stock product written by two workstations at once
// (real child processes appending rows through the sales invoice's routine): every row
// counted and none lost, a record cut off before them written over, and no file of this
// system left in the product's folder.

#include "invoices/sales_invoice.h"

#include "platform/dbf/table_file.h"
#include "support/child_process.h"
#include "support/files.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The number `i` of workstation `name`: its name twice and eight digits.
QString numberOf(const QString& name, int i) { return name + name + S("%1").arg(i, 8, 10, QLatin1Char('0')); }

}  // namespace

// Child: args file, barrier folder, own name (one letter), rows to append. Says "failed" and
// the reason of each row not written.
TEST(LinkedNumberFileChild, Append)
{
    const auto args = test::childArgs();
    if (!args)
        return;
    const QString name = args->at(2);
    ASSERT_TRUE(test::FileBarrier(args->at(1), S("start"), 2).arriveAndWait(name, 60000));
    for (int i = 0; i < args->at(3).toInt(); ++i) {
        QString why;
        if (invoices::appendInvoiceNumberRow(args->at(0), numberOf(name, i), QDate(2026, 4, 5), name, &why)
            != dbf::AppendOutcome::Appended)
            test::childSay(S("failed ") + why);
    }
}

TEST(LinkedNumberFile, TwoWorkstationsAppendingAtOnceLoseNoRowAndLeaveNoFileBeside)
{
    QTemporaryDir product, barrier;
    const QString file = product.filePath(S("id_recp.dbf"));
    dbf::TableData table;
    table.fields = {{S("RECPNO"), 'C', 10}, {S("TRADENO"), 'C', 10}, {S("DATADATE"), 'D', 8}, {S("DBUSER"), 'C', 10}};
    table.records = {{{S("AB00000001"), S("S1"), QDate(2026, 1, 2), S("lee")}, false}};
    ASSERT_TRUE(dbf::writeTable(file, table));
    // A record cut off half-way by a workstation that died: the header does not count it.
    const QByteArray counted = test::readFile(file);
    const int recordLength = 1 + 10 + 10 + 8 + 10;
    test::writeFile(file, counted.left(counted.size() - 1) + counted.mid(counted.size() - 1 - recordLength, recordLength / 2));

    constexpr int kEach = 150;
    test::ChildProcess a(S("LinkedNumberFileChild.Append"), {file, barrier.path(), S("A"), QString::number(kEach)});
    test::ChildProcess b(S("LinkedNumberFileChild.Append"), {file, barrier.path(), S("B"), QString::number(kEach)});
    ASSERT_TRUE(a.start() && b.start());
    for (test::ChildProcess* c : {&a, &b}) {
        ASSERT_TRUE(c->waitForFinished(300000));
        EXPECT_EQ(c->exitCode(), 0) << c->output().toStdString();
        EXPECT_FALSE(c->output().contains(S("failed"))) << c->output().toStdString();
    }

    dbf::TableData back;
    QString error;
    ASSERT_TRUE(dbf::readTable(file, back, &error)) << error.toStdString();
    ASSERT_EQ(back.records.size(), 1 + 2 * kEach);
    QSet<QString> numbers;
    for (const dbf::Record& r : back.records.mid(1)) {
        numbers.insert(r.values[0].toString());
        EXPECT_EQ(r.values[1].toString(), S("發票管理"));
        EXPECT_EQ(r.values[3].toString() + r.values[3].toString(), r.values[0].toString().left(2));
    }
    for (int i = 0; i < kEach; ++i)
        for (const QString& name : {S("A"), S("B")})
            EXPECT_TRUE(numbers.contains(numberOf(name, i))) << numberOf(name, i).toStdString();
    const int headerLength = counted.size() - recordLength - 1;
    EXPECT_EQ(test::readFile(file).size(), headerLength + (1 + 2 * kEach) * recordLength + 1);
    EXPECT_EQ(QDir(product.path()).entryList(QDir::Files | QDir::Hidden), QStringList{S("id_recp.dbf")});
}
