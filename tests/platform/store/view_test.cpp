/*
 * Drives cursors opened from a DataSession and checks what reaches the database, mostly by reading
 * it back with plain SQL through one(). A view cursor holds edits in its buffer until update()
 * sends them or revert() drops them, whereas a table cursor writes at once. Statements run
 * straight on connection(), or a second session, play the part of another workstation changing
 * rows behind an open view. Order matters throughout: views are opened before the outside change
 * that is meant to make them stale, and item_v is opened after doc_v because it follows the
 * header's current row.
 */
#include "store_fixture.h"

#include "platform/store/transaction.h"

#include <algorithm>

using namespace storetest;

namespace {

struct Views : Store {
    void SetUp() override
    {
        Store::SetUp();
        // The tests rely on these keys and amounts: doc_v opens on A1 and ends on B1, and each key
        // sorts after the one before it.
        addDoc(QStringLiteral("A1"), QStringLiteral("王"), 10);
        addDoc(QStringLiteral("A2"), QStringLiteral("陳"), 20);
        addDoc(QStringLiteral("B1"), QStringLiteral("張"), 30);
    }
    static QString recpno(const Cursor* c) { return c->value(QStringLiteral("recpno")).toString(); }
};

}  // namespace

TEST_F(Views, TwoSessionsForcedAndUnforcedWriteBack)
{
    struct Case {
        const char* name;
        const char* field1;   // changed and saved first by session 1
        const char* field2;   // then by session 2
        bool force;
        bool secondSaves;
        const char* note;     // note and amount expected afterwards
        double amount;
    };
    // In the unforced conflict, session 2 read an empty note, but session 1 has stored "one" by
    // the time it saves, so its write is refused and "one" with amount 10 stays. Unforced edits to
    // different fields both pass, so only the fields a session changed are held against the stored
    // row, not the whole row.
    const Case cases[] = {
        {"forced, different fields: both kept", "note", "amount", true, true, "one", 2},
        {"forced, same field: later save wins", "note", "note", true, true, "two", 10},
        {"unforced, same field: conflict", "note", "note", false, false, "one", 10},
        {"unforced, different fields: both kept", "note", "amount", false, true, "one", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and each leaves A1 changed, so the row is put back first.
        // This has to come before the views open, or they would read the previous case's values.
        connection().exec(QStringLiteral("UPDATE doc SET note = '', amount = 10 WHERE recpno = 'A1'"));
        DataSession s1, s2;
        Cursor* v1 = s1.openView(QStringLiteral("doc_v"));
        Cursor* v2 = s2.openView(QStringLiteral("doc_v"));
        ASSERT_TRUE(v1 && v2);
        ASSERT_EQ(recpno(v1), QStringLiteral("A1"));
        // The value names its writer: session 1 gives "one" or 1.0, session 2 gives "two" or 2.0.
        // The stored row then shows whose save won.
        auto valueFor = [](const char* field, int who) {
            return QString::fromLatin1(field) == QLatin1String("note") ? QVariant(who == 1 ? QStringLiteral("one") : QStringLiteral("two"))
                                                                      : QVariant(double(who));
        };
        // Both edits are buffered before either save, so session 2 writes from a copy that session
        // 1 has already made stale.
        ASSERT_TRUE(v1->replace(QLatin1String(c.field1), valueFor(c.field1, 1)));
        ASSERT_TRUE(v2->replace(QLatin1String(c.field2), valueFor(c.field2, 2)));
        EXPECT_TRUE(v1->update(c.force));
        EXPECT_EQ(v2->update(c.force), c.secondSaves) << v2->lastError().toStdString();
        if (!c.secondSaves) {
            EXPECT_EQ(v2->rowState(), RowState::Changed);   // the buffer keeps its change
            EXPECT_FALSE(v2->lastError().isEmpty());
        }
        EXPECT_EQ(one(QStringLiteral("SELECT note FROM doc WHERE recpno = 'A1'")).toString(), QLatin1String(c.note));
        EXPECT_EQ(one(QStringLiteral("SELECT amount FROM doc WHERE recpno = 'A1'")).toDouble(), c.amount);
    }
}

TEST_F(Views, DeleteThenRenumberIsWrittenInCursorOrder)
{
    for (int line = 1; line <= 3; ++line)
        connection().exec(QStringLiteral("INSERT INTO item (recpno, line_no, qty) VALUES ('A1', ?, ?)"), {line, line * 10});
    // A unique index on the line key shows the order: renumbering first would collide.
    ASSERT_TRUE(connection().exec(QStringLiteral("CREATE UNIQUE INDEX item_u ON item (recpno, line_no)")));
    // The header is opened first and stands on A1, which makes item_v select the three lines of
    // A1.
    DataSession s;
    ASSERT_TRUE(s.openView(QStringLiteral("doc_v")));
    Cursor* items = s.openView(QStringLiteral("item_v"));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->rowCount(), 3);
    ASSERT_TRUE(items->goTo(2));
    ASSERT_TRUE(items->remove());
    // A removed row leaves the numbering at once, though its DELETE is not sent yet, so position 2
    // is now the row with quantity 30.
    ASSERT_TRUE(items->goTo(2));   // the old line 3
    EXPECT_EQ(items->value(QStringLiteral("qty")).toDouble(), 30);
    // In the table, number 2 still belongs to the removed line until update() runs. The DELETE
    // must go out before this UPDATE, or item_u refuses it.
    ASSERT_TRUE(items->replace(QStringLiteral("line_no"), 2));
    ASSERT_TRUE(items->append());   // appended rows follow every fetched row
    ASSERT_TRUE(items->replace(QStringLiteral("recpno"), QStringLiteral("A1")));
    ASSERT_TRUE(items->replace(QStringLiteral("line_no"), 3));
    ASSERT_TRUE(items->replace(QStringLiteral("qty"), 40));
    ASSERT_TRUE(items->append());   // appended and deleted again: sends nothing
    ASSERT_TRUE(items->remove());
    ASSERT_TRUE(items->update(true)) << items->lastError().toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(line_no || ':' || qty, ' ') FROM (SELECT * FROM item ORDER BY line_no)")).toString(),
              QStringLiteral("1:10 2:30 3:40"));
    EXPECT_FALSE(items->hasChanges());
}

TEST_F(Views, RowsSharingAKeyAreWrittenOneAtATime)
{
    // All three rows have codeno '01', so the key alone cannot tell which one an UPDATE or DELETE
    // is meant for.
    for (const char* t : {"甲", "乙", "丙"})
        connection().exec(QStringLiteral("INSERT INTO st.code (codeno, text) VALUES ('01', ?)"), {QString::fromUtf8(t)});
    DataSession s;
    // Table buffering lets changes on several rows wait together: row 2 is edited and then left
    // for row 3 without a save.
    Cursor* codes = s.openView(QStringLiteral("code_v"), QString(), Buffering::Table);
    ASSERT_TRUE(codes && codes->rowCount() == 3);
    ASSERT_TRUE(codes->goTo(2));
    ASSERT_TRUE(codes->replace(QStringLiteral("text"), QStringLiteral("丁")));
    ASSERT_TRUE(codes->goTo(3));
    ASSERT_TRUE(codes->remove());
    ASSERT_TRUE(codes->update(true));
    // By row id, the first text is untouched, the second became 丁 and the third is gone. A write
    // that went by codeno alone would have hit the other rows too.
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(text, '') FROM (SELECT text FROM st.code ORDER BY _rid)")).toString(), QStringLiteral("甲丁"));
}

TEST_F(Views, AWriteThatReachesNoRowFailsAndUndoesTheWholeWrite)
{
    DataSession s;
    Cursor* v = s.openView(QStringLiteral("doc_v"), QString(), Buffering::Table);
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->replace(QStringLiteral("note"), QStringLiteral("x")));   // A1
    ASSERT_TRUE(v->skip());
    ASSERT_TRUE(v->replace(QStringLiteral("note"), QStringLiteral("y")));   // A2, deleted meanwhile
    // The row vanishes after the view has read it, so the buffered UPDATE for A2 will match
    // nothing.
    connection().exec(QStringLiteral("DELETE FROM doc WHERE recpno = 'A2'"));
    // Forcing does not help here, since there is no row left to overwrite. The write to A1 could
    // succeed by itself but is taken back with the failed one, so its note is still empty below.
    EXPECT_FALSE(v->update(true));
    EXPECT_EQ(one(QStringLiteral("SELECT note FROM doc WHERE recpno = 'A1'")).toString(), QString());
    // A failed update keeps the buffer, so the caller can still try again or revert.
    EXPECT_TRUE(v->hasChanges());
    v->revert();
    EXPECT_FALSE(v->hasChanges());
    EXPECT_EQ(v->value(QStringLiteral("note")).toString(), QString());
}

TEST_F(Views, SavepointsLetEveryWriteOfASaveBeAttempted)
{
    DataSession s;
    Cursor* header = s.openView(QStringLiteral("doc_v"));
    Cursor* items = s.openView(QStringLiteral("item_v"));
    ASSERT_TRUE(header && items);
    ASSERT_TRUE(header->replace(QStringLiteral("note"), QStringLiteral("h")));
    ASSERT_TRUE(items->append());
    ASSERT_TRUE(items->replace(QStringLiteral("recpno"), QStringLiteral("A1")));
    // The header view read an empty note, so this makes its buffered change a conflict for an
    // unforced update.
    connection().exec(QStringLiteral("UPDATE doc SET note = 'other' WHERE recpno = 'A1'"));
    {
        // The transaction is undone when t leaves this block without a commit, which the count
        // after the block proves.
        Transaction t({QStringLiteral("tax")});
        ASSERT_TRUE(t.ok());
        // The refused header write must undo no more than its own work. If it ended the
        // transaction, the item row written next would not be rolled back with it.
        EXPECT_FALSE(header->update(false));   // conflict
        EXPECT_TRUE(items->update(true));      // still attempted and written inside the transaction
        // The count runs on the same connection, so it sees the row before any commit.
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM item")).toInt(), 1);
    }   // not committed: rolled back
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM item")).toInt(), 0);
}

TEST_F(Views, ItemViewFollowsTheHeaderAndSearchViewStartsAtTheKey)
{
    // The third line has a blank recpno, so that there is something to find once the header stands
    // at the end of its rows.
    connection().exec(QStringLiteral("INSERT INTO item (recpno, line_no) VALUES ('A2', 1), ('A2', 2), ('', 1)"));
    DataSession s;
    Cursor* header = s.openView(QStringLiteral("doc_v"));
    Cursor* items = s.openView(QStringLiteral("item_v"));
    ASSERT_TRUE(header && items);
    EXPECT_EQ(items->rowCount(), 0);   // A1 has no lines
    ASSERT_TRUE(header->skip());
    // The requery selects again by the header's present row, now A2 with two lines. The items
    // pointer stays usable after each requery.
    ASSERT_TRUE(s.requery(QStringLiteral("item_v")));
    EXPECT_EQ(items->rowCount(), 2);
    header->goBottom();
    header->skip();   // EOF: the item view selects the blank key
    ASSERT_TRUE(s.requery(QStringLiteral("item_v")));
    EXPECT_EQ(items->rowCount(), 1);

    struct Case { const char* start; const char* rows; };
    // The start value is a lower bound, not a match: "A" is no key, yet it gives all three rows,
    // while "B2" lies past the last key and gives none. It is set before the view opens, because
    // opening reads it.
    for (const Case& c : {Case{"", "A1 A2 B1"}, Case{"A2", "A2 B1"}, Case{"A", "A1 A2 B1"}, Case{"B2", ""}}) {
        s.setKeyValue(QString::fromLatin1(c.start));
        Cursor* sv = s.openView(QStringLiteral("doc_sv"));
        ASSERT_TRUE(sv);
        QStringList got;
        // goTop() returns false on an empty view, so the loop body is not entered for "B2".
        for (bool ok = sv->goTop(); ok; ok = sv->skip())
            got << recpno(sv);
        EXPECT_EQ(got.join(QLatin1Char(' ')), QLatin1String(c.rows)) << c.start;
        // A search view sends nothing back.
        if (!sv->eof()) {
            sv->goTop();
            sv->replace(QStringLiteral("note"), QStringLiteral("local"));
            EXPECT_TRUE(sv->update());
        }
    }
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM doc WHERE note = 'local'")).toInt(), 0);
}

TEST_F(Views, HeaderViewReadOnDemandMovesRequeriesAndAppends)
{
    DataSession s;
    Cursor* v = s.openView(QStringLiteral("doc_v"));
    ASSERT_TRUE(v && v->def().onDemand);
    EXPECT_EQ(v->rowCount(), 3);
    EXPECT_EQ(recpno(v), QStringLiteral("A1"));
    ASSERT_TRUE(v->goBottom());
    EXPECT_EQ(recpno(v), QStringLiteral("B1"));
    EXPECT_EQ(v->recno(), 3);
    ASSERT_TRUE(v->skip(-1));
    EXPECT_EQ(recpno(v), QStringLiteral("A2"));
    // From row 2 of 3, two steps would land on row 4, so the move fails and leaves the cursor at
    // the end.
    EXPECT_FALSE(v->skip(2));
    EXPECT_TRUE(v->eof());
    // Requery keeps the current key; another workstation's new row shows after it.
    ASSERT_TRUE(v->goTop() && v->skip());
    // A3 sorts between A2 and B1, so a step from A2 reaches it only if the requery has really read
    // the table again.
    addDoc(QStringLiteral("A3"), QStringLiteral("林"), 5);
    ASSERT_TRUE(s.requery(QStringLiteral("doc_v")));
    EXPECT_EQ(recpno(v), QStringLiteral("A2"));
    ASSERT_TRUE(v->skip());
    EXPECT_EQ(recpno(v), QStringLiteral("A3"));
    // Row buffering: a changed row must be written or reverted before a move.
    ASSERT_TRUE(v->replace(QStringLiteral("amount"), 7.125));
    // The refused move leaves the cursor on A3, so the update that follows saves that row.
    EXPECT_FALSE(v->skip());
    ASSERT_TRUE(v->update());
    // 7.125 is exact in binary and so a true tie at two decimals. It is rounded away from zero to
    // 7.13; rounding to even would give 7.12.
    EXPECT_EQ(one(QStringLiteral("SELECT amount FROM doc WHERE recpno = 'A3'")).toDouble(), 7.13);
    ASSERT_TRUE(v->append());
    ASSERT_TRUE(v->replace(QStringLiteral("recpno"), QStringLiteral("A0")));
    ASSERT_TRUE(v->update());
    // The row id exists only after the insert, and the cursor takes it over from there.
    EXPECT_GT(v->rid(), 0);
    // Once saved, A0 takes its place by key ahead of A1, so one step forward gives A1 although the
    // row was appended last.
    ASSERT_TRUE(v->skip());
    EXPECT_EQ(recpno(v), QStringLiteral("A1"));
    // A key that another live row holds is refused by the unique tag, and reported.
    ASSERT_TRUE(v->append());
    ASSERT_TRUE(v->replace(QStringLiteral("recpno"), QStringLiteral("A1")));
    EXPECT_FALSE(v->update());
    EXPECT_FALSE(v->lastError().isEmpty());
    // The refused row stays in the buffer until it is reverted.
    v->revert();
}

TEST_F(Views, ChineseTextIsCutToItsWidthAndOrderedByBig5)
{
    DataSession s;
    Cursor* v = s.openView(QStringLiteral("doc_v"));
    ASSERT_TRUE(v->append());
    ASSERT_TRUE(v->replace(QStringLiteral("recpno"), QStringLiteral("C1")));
    ASSERT_TRUE(v->replace(QStringLiteral("name"), QStringLiteral("A一二三四五")));
    // The cut happens in replace(), before any save. A takes one position and each Chinese
    // character two: four of them make 9, and a fifth would make 11, so it is dropped whole.
    EXPECT_EQ(v->value(QStringLiteral("name")).toString(), QStringLiteral("A一二三四"));
    ASSERT_TRUE(v->update());
    addDoc(QStringLiteral("C2"), QStringLiteral("李"), 0);
    addDoc(QStringLiteral("C3"), QStringLiteral("林"), 0);
    addDoc(QStringLiteral("C4"), QStringLiteral("堃"), 0);
    addDoc(QStringLiteral("C5"), QStringLiteral("AB  "), 0);
    Cursor* byName = s.openView(QStringLiteral("docname_v"));
    QStringList names;
    for (bool ok = byName->goTop(); ok; ok = byName->skip())
        names << byName->value(QStringLiteral("name")).toString();
    // AB comes before A一二三四 because a single-byte B sorts below any two-byte character, and its
    // trailing blanks are gone when read. 堃 lies outside CP950 and comes last.
    EXPECT_EQ(names.join(QLatin1Char(',')), QStringLiteral("AB,A一二三四,王,李,林,張,陳,堃"));
    // Seek by the tag on a Chinese key, the last part as a prefix.
    Cursor* table = s.openTable(QStringLiteral("doc"));
    const auto key = tagKey(tables()[0], tables()[0].tags[1]);
    EXPECT_TRUE(table->seek(key, {QStringLiteral("張")}));
    EXPECT_EQ(recpno(table), QStringLiteral("B1"));
    // A一 is only the beginning of the stored A一二三四, which is enough for the last key part.
    EXPECT_TRUE(table->seek(key, {QStringLiteral("A一")}));
    EXPECT_FALSE(table->seek(key, {QStringLiteral("趙")}));
    EXPECT_TRUE(table->eof());
}

TEST_F(Views, TableCursorWritesAtOnceAndRefusesBadValues)
{
    DataSession s;
    Cursor* t = s.openTable(QStringLiteral("item"));
    ASSERT_TRUE(t && t->eof());
    ASSERT_TRUE(t->append());
    // No update() is called here: append() alone has put the row into the table.
    EXPECT_GT(t->rid(), 0);   // in the table at once, with its row id
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM item")).toInt(), 1);
    // Eight digits fill the field exactly; the ninth in the next value is one too many.
    ASSERT_TRUE(t->replace(QStringLiteral("qty"), 12345678));
    EXPECT_FALSE(t->replace(QStringLiteral("qty"), 123456789));   // wider than N(8,0)
    EXPECT_FALSE(t->lastError().isEmpty());
    EXPECT_FALSE(t->replace(QStringLiteral("line_no"), 1000));    // N(5,1) holds up to 999.9
    // The sign and the point count towards the width, so -99.9 fills all five positions.
    EXPECT_TRUE(t->replace(QStringLiteral("line_no"), -99.9));
    EXPECT_FALSE(t->replace(QStringLiteral("pkno"), 1e10));
    // A refused replace leaves the earlier value in place, so qty is still the eight-digit number.
    EXPECT_EQ(one(QStringLiteral("SELECT qty || ' ' || line_no FROM item")).toString(), QStringLiteral("12345678 -99.9"));
    const auto key = tagKey(tables()[1], tables()[1].tags[0]);
    // The key has two parts. recpno was never set and is looked up as blank, followed by the line
    // number.
    EXPECT_TRUE(t->seek(key, {QString(), -99.9}));
    ASSERT_TRUE(t->remove());
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM item")).toInt(), 0);
}

TEST_F(Views, QueryGivesALocalCursorWithBoundParameters)
{
    DataSession s;
    // The bound text begins with A2 and goes on, so the stored A2, being shorter, sorts below it
    // and fails the >= test.
    Cursor* q = s.query(QStringLiteral("SELECT recpno, amount FROM doc WHERE recpno >= ? ORDER BY recpno"), {QStringLiteral("A2'; DROP TABLE doc; --")}, QStringLiteral("q1"));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->rowCount(), 1);   // only B1 sorts after that text, and nothing was run from it
    EXPECT_EQ(s.selectedAlias(), QStringLiteral("q1"));
    EXPECT_EQ(q->value(QStringLiteral("amount")).toDouble(), 30);
    // A failed query gives no cursor to ask, so the error text is read from the session.
    EXPECT_FALSE(s.query(QStringLiteral("SELECT nothing FROM nowhere"), {}, QStringLiteral("q2")));
    EXPECT_FALSE(s.lastError().isEmpty());
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM doc")).toInt(), 3);
}

TEST_F(Views, RequeryIsRefusedWhileChangesAreBuffered)
{
    DataSession s;
    Cursor* v = s.openView(QStringLiteral("doc_v"), QString(), Buffering::Table);
    ASSERT_TRUE(v->replace(QStringLiteral("note"), QStringLiteral("x")));
    // The requery returns false instead of throwing the buffered note away; after revert() the
    // same call succeeds.
    EXPECT_FALSE(s.requery(QStringLiteral("doc_v")));
    EXPECT_EQ(v->value(QStringLiteral("note")).toString(), QStringLiteral("x"));
    v->revert();
    EXPECT_TRUE(s.requery(QStringLiteral("doc_v")));
}

TEST_F(Store, HeaderViewReadOnDemandWalksEveryRowAcrossPagesBothWays)
{
    // Keys inserted out of order, two rows sharing a key (their row ids break the tie), as
    // code lists may hold.
    const int n = 700;
    // One transaction around the inserts spares SQLite a commit for each row.
    ASSERT_TRUE(connection().exec(QStringLiteral("BEGIN")));
    // 337 and 700 share no factor, so i * 337 % 700 gives each number from 0 to 699 once, in
    // scattered order: 0, 337, 674, 311 and so on. Padding to four digits makes text order equal
    // number order.
    for (int i = 0; i < n; ++i)
        connection().exec(QStringLiteral("INSERT INTO st.code (codeno) VALUES (?)"), {QStringLiteral("%1").arg((i * 337) % n, 4, 10, QLatin1Char('0'))});
    // Inserted last, this row has the higher row id and so comes second of the two with key 0350.
    connection().exec(QStringLiteral("INSERT INTO st.code (codeno, text) VALUES ('0350', 'dup')"));
    ASSERT_TRUE(connection().exec(QStringLiteral("COMMIT")));
    DataSession s;
    Cursor* v = s.openView(QStringLiteral("code_v"));
    ASSERT_TRUE(v && v->def().onDemand);
    auto code = [&] { return v->value(QStringLiteral("codeno")).toString(); };
    QStringList forward, backward;
    for (bool ok = v->goTop(); ok; ok = v->skip())
        forward << code();
    for (bool ok = v->goBottom(); ok; ok = v->skip(-1))
        backward.prepend(code());
    ASSERT_EQ(forward.size(), n + 1);
    // A row lost or repeated where one page meets the next would make the two walks differ or
    // spoil the count of 701.
    EXPECT_EQ(forward, backward);
    QStringList sorted = forward;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(forward, sorted);
    EXPECT_EQ(forward.count(QStringLiteral("0350")), 2);
    EXPECT_EQ(v->rowCount(), n + 1);
    // Seek lands on the first of the two; moves go on across the window's ends from there.
    const auto key = fieldKey(v->fields(), {QStringLiteral("codeno")});
    ASSERT_TRUE(v->seek(key, {QStringLiteral("0350")}));
    // Keys 0000 to 0349 fill records 1 to 350, so the first 0350 is record 351 and the duplicate
    // is 352.
    EXPECT_EQ(v->recno(), 351);
    ASSERT_TRUE(v->skip());
    EXPECT_EQ(v->value(QStringLiteral("text")).toString(), QStringLiteral("dup"));
    // 352 - 300 = 52. Before the duplicate, a record's key is its number less one, hence 0051.
    ASSERT_TRUE(v->skip(-300));
    EXPECT_EQ(code(), QStringLiteral("0051"));
    // 52 + 600 = 652. After the duplicate, the key is the record number less two, hence 0650, and
    // likewise 0698 for record 700.
    ASSERT_TRUE(v->skip(600));
    EXPECT_EQ(code(), QStringLiteral("0650"));
    ASSERT_TRUE(v->goTo(700));
    EXPECT_EQ(code(), QStringLiteral("0698"));
    // No key begins with 9, so the seek fails and leaves the cursor at the end, past record 701.
    EXPECT_FALSE(v->seek(key, {QStringLiteral("9")}));
    EXPECT_TRUE(v->eof());
    ASSERT_TRUE(v->skip(-1));   // from the end, back onto the last row
    EXPECT_EQ(code(), QStringLiteral("0699"));
}
