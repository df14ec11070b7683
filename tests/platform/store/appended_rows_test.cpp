#include "store_fixture.h"

#include <QDate>

using namespace storetest;

namespace {

// A row of doc as the table stores it: each column's value as SQL quotes it, and its type.
std::string stored(const QString& recpno)
{
    return connection()
        .scalar(QStringLiteral("SELECT quote(name) || typeof(name) || '|' || quote(amount) || typeof(amount) || '|' || "
                               "quote(recpdate) || '|' || quote(note) || typeof(note) || '|' || quote(done) || typeof(done) "
                               "FROM doc WHERE recpno = ?"),
                {recpno})
        .toString()
        .toStdString();
}

}  // namespace

// Rows appended to a table are written from the form they were put in as they came; a row
// changed after its append is written from its values. Both must store the same.
TEST_F(Store, RowsAppendedTogetherAreStoredAsARowChangedAfterItsAppend)
{
    struct Case {
        const char* what;
        QVariant name, amount, date, note, done;
    };
    const Case cases[] = {
        {"ASCII and a whole figure", QStringLiteral("Acme"), 12.0, QDate(2026, 4, 1), QStringLiteral("n"), true},
        {"empty texts and the empty date", QString(), 0.0, QDate(), QString(), false},
        {"Chinese cut to its width", QStringLiteral("王小明股份有限公司"), -3.5, QDate(1999, 12, 31), QStringLiteral("備註"), false},
        {"a character above U+FFFF", QStringLiteral("𠀀陳"), 0.01, QDate(2024, 2, 29), QStringLiteral("😀 x"), true},
        {"values not in their fields' forms", QStringLiteral("AB  "), QStringLiteral("12.346"), QStringLiteral("2026-05-06"),
         42, 1},
    };
    DataSession s;
    Cursor* together = s.openTable(QStringLiteral("doc"), QStringLiteral("together"), Buffering::Table);
    Cursor* changed = s.openTable(QStringLiteral("doc"), QStringLiteral("changed"), Buffering::Table);
    ASSERT_TRUE(together && changed);
    int i = 0;
    for (const Case& c : cases) {
        const QString n = QString::number(++i);
        ASSERT_TRUE(together->appendRow({QStringLiteral("T") + n, c.name, c.amount, c.date, c.note, c.done})) << c.what;
        ASSERT_TRUE(changed->appendRow({QStringLiteral("C") + n}));
        const QVariant values[] = {c.name, c.amount, c.date, c.note, c.done};
        for (int k = 0; k < 5; ++k)
            ASSERT_TRUE(changed->replace(k + 1, values[k])) << c.what;
    }
    ASSERT_TRUE(together->update()) << together->lastError().toStdString();
    ASSERT_TRUE(changed->update()) << changed->lastError().toStdString();
    i = 0;
    for (const Case& c : cases) {
        const QString n = QString::number(++i);
        EXPECT_FALSE(stored(QStringLiteral("T") + n).empty()) << c.what;
        EXPECT_EQ(stored(QStringLiteral("T") + n), stored(QStringLiteral("C") + n)) << c.what;
    }
    // What the first cases stored, spelled out.
    EXPECT_EQ(stored(QStringLiteral("T1")), "'Acme'text|12integer|'2026-04-01'|'n'text|1integer");
    EXPECT_EQ(stored(QStringLiteral("T2")), "''text|0integer|''|''text|0integer");
    EXPECT_EQ(stored(QStringLiteral("T3")), "'王小明股份'text|-3.5real|'1999-12-31'|'備註'text|0integer");
    EXPECT_EQ(one(QStringLiteral("SELECT note FROM doc WHERE recpno = 'T4'")).toString(), QStringLiteral("😀 x"));
    EXPECT_EQ(stored(QStringLiteral("T5")), "'AB'text|12.35real|'2026-05-06'|'42'text|1integer");
}

// A write refused half-way keeps the rows appended as they were: once the refused row is
// taken away, the same buffer writes the others with their own values.
TEST_F(Store, RowsAppendedKeepTheirValuesThroughARefusedWrite)
{
    addDoc(QStringLiteral("A2"), QStringLiteral("陳"), 20);
    DataSession s;
    Cursor* doc = s.openTable(QStringLiteral("doc"), {}, Buffering::Table);
    ASSERT_TRUE(doc);
    const int existing = doc->rowCount();
    for (int i = 1; i <= 300; ++i)
        ASSERT_TRUE(doc->appendRow({QStringLiteral("A%1").arg(i), QStringLiteral("名%1").arg(i), double(i)}));
    EXPECT_FALSE(doc->update());   // A2 is there already (a unique key)
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM doc")).toInt(), 1);
    ASSERT_TRUE(doc->goTo(existing + 2));
    ASSERT_EQ(doc->value(QStringLiteral("recpno")).toString(), QStringLiteral("A2"));
    ASSERT_TRUE(doc->remove());
    ASSERT_TRUE(doc->update()) << doc->lastError().toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM doc")).toInt(), 300);
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM doc WHERE name = '名' || substr(recpno, 2) AND amount = "
                                 "CAST(substr(recpno, 2) AS REAL)"))
                  .toInt(),
              299);   // the A2 stored before keeps its own name
    // Written, the rows read back as stored and a further append goes on from there.
    ASSERT_TRUE(doc->appendRow({QStringLiteral("B1"), QStringLiteral("張"), 7.0}));
    ASSERT_TRUE(doc->update()) << doc->lastError().toStdString();
    EXPECT_EQ(stored(QStringLiteral("B1")), "'張'text|7integer|''|''text|0integer");
}
