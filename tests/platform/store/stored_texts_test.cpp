// Texts as the table keeps them, whichever way they are written: a null text in a field that
// may be null stays NULL (an empty text stays an empty text), and a surrogate without its pair
// is kept as U+FFFD, so that every text stored is well-formed UTF-8.

#include "platform/store/staged_rows.h"
#include "store_fixture.h"

#include <QDate>
#include <functional>

using namespace storetest;

namespace {

// The values of a kind after its code, in table order: name, note, deletion date, salesman.
struct KindValues {
    QVariant name, note, date, psalesni;
};

// A way of writing a kind: `write` puts a row of code `no` with `values` into the table
// through `kinds`, a buffered cursor over it.
struct WritePath {
    const char* what;
    std::function<bool(Cursor& kinds, const QString& no, const KindValues& values)> write;
};

bool replaceAll(Cursor& kinds, const KindValues& v)
{
    return kinds.replace(1, v.name) && kinds.replace(2, v.note) && kinds.replace(3, v.date) && kinds.replace(4, v.psalesni);
}

const WritePath kCursorPaths[] = {
    {"appended together",
     [](Cursor& kinds, const QString& no, const KindValues& v) {
         return kinds.appendRow({no, v.name, v.note, v.date, v.psalesni}) && kinds.update();
     }},
    {"appended, then replaced",
     [](Cursor& kinds, const QString& no, const KindValues& v) {
         return kinds.appendRow({no}) && replaceAll(kinds, v) && kinds.update();
     }},
    {"stored, then changed",
     [](Cursor& kinds, const QString& no, const KindValues& v) {
         return connection().exec(QStringLiteral("INSERT INTO kind (kindno, kindname, note, deldate, psalesni) "
                                                 "VALUES (?, 'x', 'x', '2020-01-01', 'x')"),
                                  {no})
                && kinds.requery()
                && kinds.locate([&](const Cursor& c) { return c.value(0).toString() == no; }) && replaceAll(kinds, v)
                && kinds.update();
     }},
};

std::string stored(const QString& no, const char* columns)
{
    return connection()
        .scalar(QStringLiteral("SELECT %1 FROM kind WHERE kindno = ?").arg(QLatin1String(columns)), {no})
        .toString()
        .toStdString();
}

std::string types(const QString& no)
{
    return stored(no, "typeof(kindname) || '|' || typeof(note) || '|' || typeof(deldate) || '|' || quote(psalesni)");
}

}  // namespace

// A null text (as a query hands back NULL, a null variant or a null QString) written to a
// field that may be null is stored as NULL by every way of writing a row; a field that may not
// be null takes the empty text. A second write of the same buffered row finds it by that NULL.
TEST_F(Store, NullTextsStayNullInTheFieldsThatMayBeNull)
{
    struct Case {
        const char* what;
        QVariant text, date;
        const char* types;
    };
    const Case cases[] = {
        {"no value", QVariant(), QVariant(), "null|null|null|''"},
        {"null of the fetched kind", QVariant(QMetaType::fromType<QString>()), QDate(), "null|null|text|''"},
        {"null text", QVariant(QString()), QDate(2026, 1, 2), "null|null|text|''"},
        {"empty text", QString(QLatin1String("")), QDate(), "text|text|text|''"},
        {"a name", QStringLiteral("甲類"), QDate(), "text|text|text|'甲類'"},
    };
    DataSession s;
    Cursor* kinds = s.openTable(QStringLiteral("kind"), {}, Buffering::Table);
    ASSERT_TRUE(kinds);
    int n = 0;
    for (const WritePath& path : kCursorPaths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.what) + ": " + c.what);
            const QString no = QString::number(++n);
            const KindValues values{c.text, c.text, c.date, c.text};
            ASSERT_TRUE(path.write(*kinds, no, values)) << kinds->lastError().toStdString();
            EXPECT_EQ(types(no), c.types);
            // Written again from the same buffer: found by the values it stored.
            ASSERT_TRUE(kinds->replace(1, QStringLiteral("乙")) && kinds->update()) << kinds->lastError().toStdString();
            EXPECT_EQ(stored(no, "kindname"), "乙");
            ASSERT_TRUE(replaceAll(*kinds, values) && kinds->update()) << kinds->lastError().toStdString();
            EXPECT_EQ(types(no), c.types);
        }
    }
    // Read back, a NULL is a null value again.
    ASSERT_TRUE(kinds->requery());
    ASSERT_TRUE(kinds->locate([](const Cursor& c) { return c.value(0).toString() == QLatin1String("1"); }));
    EXPECT_TRUE(kinds->value(1).isNull());
    EXPECT_TRUE(kinds->value(2).isNull());
    EXPECT_TRUE(kinds->value(3).isNull());
}

// A surrogate without its pair (a high one alone, a low one alone, a high one at the end) is
// stored as U+FFFD by every way of writing a text, and read back as that character.
TEST_F(Store, ASurrogateAloneIsStoredAsTheReplacementCharacter)
{
    const QChar high(char16_t(0xD800)), low(char16_t(0xDC00));
    struct Case {
        const char* what;
        QString text;
        const char* hex;
    };
    const Case cases[] = {
        {"high alone", QStringLiteral("a") + high + QStringLiteral("b"), "61EFBFBD62"},
        {"low alone", QStringLiteral("a") + low + QStringLiteral("b"), "61EFBFBD62"},
        {"high at the end", QStringLiteral("王") + high, "E78E8BEFBFBD"},
        {"a pair kept", QStringLiteral("𠀀"), "F0A08080"},
    };
    DataSession s;
    Cursor* kinds = s.openTable(QStringLiteral("kind"), {}, Buffering::Table);
    ASSERT_TRUE(kinds);
    int n = 0;
    for (const Case& c : cases) {
        const KindValues values{c.text, c.text, QDate(), c.text};
        for (const WritePath& path : kCursorPaths) {
            SCOPED_TRACE(std::string(path.what) + ": " + c.what);
            const QString no = QString::number(++n);
            ASSERT_TRUE(path.write(*kinds, no, values)) << kinds->lastError().toStdString();
            EXPECT_EQ(stored(no, "hex(kindname) || '|' || hex(note) || '|' || hex(psalesni)"),
                      std::string(c.hex) + "|" + c.hex + "|" + c.hex);
        }
        SCOPED_TRACE(c.what);
        // A statement's own parameters.
        const QString no = QString::number(++n);
        ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO kind (kindno, kindname, note, psalesni) VALUES (?, ?, ?, ?)"),
                                      {no, c.text, c.text, c.text}))
            << connection().lastError().toStdString();
        EXPECT_EQ(stored(no, "hex(kindname) || '|' || hex(note) || '|' || hex(psalesni)"),
                  std::string(c.hex) + "|" + c.hex + "|" + c.hex);
        // Rows staged for a set-based statement.
        StagedRows staged(QStringLiteral("texts"), {QStringLiteral("t")});
        ASSERT_TRUE(staged.ok()) << staged.lastError().toStdString();
        ASSERT_TRUE(staged.add({{c.text}})) << staged.lastError().toStdString();
        EXPECT_EQ(connection().scalar(QStringLiteral("SELECT hex(t) FROM %1").arg(staged.table())).toString().toStdString(), c.hex);
    }
    // Read back as the character stored.
    ASSERT_TRUE(kinds->requery());
    ASSERT_TRUE(kinds->locate([](const Cursor& c) { return c.value(0).toString() == QLatin1String("1"); }));
    EXPECT_EQ(kinds->value(1).toString(), QStringLiteral("a\uFFFDb"));
}
