// The rows a cursor holds, as grids read them (by place, without moving or a query), the
// search views read by key on demand, bookmarks, and the rewrite of a cursor's rows in one step.

#include "store_fixture.h"

using namespace storetest;

namespace {

struct HeldRows : Store {
    // `n` documents D0000.. in random insertion order.
    void addDocs(int n)
    {
        ASSERT_TRUE(connection().exec(QStringLiteral("BEGIN")));
        for (int i = 0; i < n; ++i)
            addDoc(QStringLiteral("D%1").arg((i * 337) % n, 4, 10, QLatin1Char('0')), QStringLiteral("名"), i);
        ASSERT_TRUE(connection().exec(QStringLiteral("COMMIT")));
    }
    static QString recpno(const Cursor& c, int held) { return c.heldValue(held, c.fieldIndex(QStringLiteral("recpno"))).toString(); }
    // Every shown row held, in place order.
    static QStringList shown(const Cursor& c)
    {
        QStringList out;
        for (int i = 0; i < c.heldCount(); ++i)
            if (c.heldShown(i))
                out << recpno(c, i);
        return out;
    }
};

QStringList keys(int from, int to)
{
    QStringList out;
    for (int i = from; i < to; ++i)
        out << QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0'));
    return out;
}

}  // namespace

TEST_F(HeldRows, ASearchViewIsReadByKeyOnDemandFromItsStartValue)
{
    addDocs(1000);
    DataSession s;
    s.setKeyValue(QStringLiteral("D0200"));
    Cursor* sv = s.openView(QStringLiteral("doc_sv"));
    ASSERT_TRUE(sv && sv->def().onDemand);
    EXPECT_LT(sv->heldCount(), 100);   // a page, not the 800 rows from the start value on
    EXPECT_EQ(sv->value(QStringLiteral("recpno")).toString(), QStringLiteral("D0200"));
    sv->keepHeld(true);
    const int first = sv->heldCount();
    // Reading on never moves the current row, and the rows held keep their places.
    const QString atFirst = recpno(*sv, first - 1);
    int reads = 0;
    while (sv->moreToRead() && sv->readMore())
        ++reads;
    EXPECT_GT(reads, 5);
    EXPECT_EQ(sv->value(QStringLiteral("recpno")).toString(), QStringLiteral("D0200"));
    EXPECT_EQ(recpno(*sv, first - 1), atFirst);
    EXPECT_EQ(shown(*sv), keys(200, 1000));

    // Opened with table buffering, it holds every row at once.
    Cursor* all = s.openView(QStringLiteral("doc_sv"), QStringLiteral("all_sv"), Buffering::Table);
    ASSERT_TRUE(all && !all->def().onDemand);
    EXPECT_FALSE(all->moreToRead());
    EXPECT_EQ(shown(*all), keys(200, 1000));
}

TEST_F(HeldRows, ARowAddedAfterTheOpeningAppearsWhenItsPlaceIsRead)
{
    addDocs(300);
    DataSession s;
    s.setKeyValue(QStringLiteral("D0100"));
    Cursor* sv = s.openView(QStringLiteral("doc_sv"));
    ASSERT_TRUE(sv);
    sv->keepHeld(true);
    addDoc(QStringLiteral("D0250x"), QStringLiteral("新"), 1);   // after the page read at the opening
    addDoc(QStringLiteral("D0050x"), QStringLiteral("新"), 1);   // before the start value: never shown
    while (sv->readMore()) {
    }
    QStringList want = keys(100, 300);
    want.insert(want.indexOf(QStringLiteral("D0251")), QStringLiteral("D0250x"));
    EXPECT_EQ(shown(*sv), want);
}

TEST_F(HeldRows, BookmarksFindTheRowByPlaceRowIdOrKey)
{
    addDocs(600);
    DataSession s;
    Cursor* v = s.openView(QStringLiteral("doc_v"));   // read on demand
    Cursor* t = s.openView(QStringLiteral("doc_v"), QStringLiteral("snap"), Buffering::Table);
    ASSERT_TRUE(v && t);
    const auto key = fieldKey(v->fields(), {QStringLiteral("recpno")});
    for (Cursor* c : {v, t}) {
        ASSERT_TRUE(c->seek(key, {QStringLiteral("D0300")}));
        const Cursor::Bookmark mark = c->bookmark();
        // Far away and back: by place while the layout holds, by row id after it changed.
        c->goBottom();
        ASSERT_TRUE(c->goToBookmark(mark));
        EXPECT_EQ(c->value(QStringLiteral("recpno")).toString(), QStringLiteral("D0300"));
        c->goTop();
        ASSERT_TRUE(s.requery(c->alias()));
        c->goBottom();
        ASSERT_TRUE(c->goToBookmark(mark));
        EXPECT_EQ(c->value(QStringLiteral("recpno")).toString(), QStringLiteral("D0300"));
    }
    // A row gone: the first after its key.
    ASSERT_TRUE(v->seek(key, {QStringLiteral("D0300")}));
    const Cursor::Bookmark gone = v->bookmark();
    ASSERT_TRUE(connection().exec(QStringLiteral("DELETE FROM doc WHERE recpno = 'D0300'")));
    ASSERT_TRUE(s.requery(QStringLiteral("doc_v")));
    v->goTop();
    ASSERT_TRUE(v->goToBookmark(gone));
    EXPECT_EQ(v->value(QStringLiteral("recpno")).toString(), QStringLiteral("D0301"));
    // Taken at the end: moves nothing.
    v->goBottom();
    v->skip(1);
    EXPECT_FALSE(v->goToBookmark(v->bookmark()));
}

TEST_F(HeldRows, RewriteReplacesEveryRowInOneStepOrChangesNothing)
{
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(connection().exec(QStringLiteral("INSERT INTO item (recpno, line_no, qty) VALUES ('A1', ?, ?)"), {i, i * 10}));
    addDoc(QStringLiteral("A1"), QStringLiteral("王"), 1);
    DataSession s;
    ASSERT_TRUE(s.openView(QStringLiteral("doc_v")));
    Cursor* items = s.openView(QStringLiteral("item_v"));
    ASSERT_TRUE(items && items->rowCount() == 3);
    auto row = [](double line, double qty) { return QVariantList{QStringLiteral("A1"), line, qty, 0}; };
    // A line number wider than N(5,1) holds: refused, every row as it was.
    const quint64 before = items->layout();
    EXPECT_FALSE(items->rewriteRows({row(1, 10), row(1000, 20)}));
    EXPECT_FALSE(items->lastError().isEmpty());
    EXPECT_EQ(items->layout(), before);
    EXPECT_FALSE(items->hasChanges());
    EXPECT_EQ(items->rowCount(), 3);
    // Accepted: the old rows deleted, the new ones appended, as the save then writes them.
    ASSERT_TRUE(items->rewriteRows({row(1, 30), row(2, 20)}));
    EXPECT_TRUE(items->eof());
    EXPECT_EQ(items->rowCount(), 2);
    ASSERT_TRUE(items->update(true)) << items->lastError().toStdString();
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(qty, ' ') FROM (SELECT qty FROM item ORDER BY line_no)")).toString(),
              QStringLiteral("30 20"));
    // A cursor that does not hold its rows is never rewritten.
    Cursor* header = s.cursor(QStringLiteral("doc_v"));
    EXPECT_FALSE(header->rewriteRows({}));
    EXPECT_EQ(header->rowCount(), 1);
}
