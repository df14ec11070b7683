// The catalogue's tables against the structure typed apart in table_expectations.cpp, and
// the conventions that every table follows.

#include "schema/catalogue.h"
#include "schema/table_expectations.h"

#include <QRegularExpression>
#include <algorithm>
#include <QSet>
#include <gtest/gtest.h>

namespace tav::schema {
namespace {

using store::FieldType;

// A field in the expectations' notation: "line_no:N5.1".
QString describe(const store::FieldDef& f)
{
    // Char is written with its width alone, Numeric with width and decimals, and the other types
    // as a bare letter.
    switch (f.type) {
    case FieldType::Char: return QStringLiteral("%1:C%2").arg(f.name).arg(f.width);
    case FieldType::Numeric: return QStringLiteral("%1:N%2.%3").arg(f.name).arg(f.width).arg(f.decimals);
    // The enumerator's own value is the letter, so outrecp.ttype comes out as "ttype:I". Width and
    // decimals of such a field are not in the text, and a comparison through this notation does
    // not see them.
    default: return QStringLiteral("%1:%2").arg(f.name, QChar(char(f.type)));
    }
}

// A tag in the expectations' notation: name, "=", key expression, then the marks. The marks come
// in a fixed order, " !deleted" before " !unique", because the tests compare the whole text and
// the typed expectations must follow the same order.
QString describe(const store::TagDef& t)
{
    QString s = t.name + QLatin1Char('=') + t.expression;
    if (t.notDeleted)
        s += QLatin1String(" !deleted");
    if (t.unique)
        s += QLatin1String(" !unique");
    return s;
}

// A field by "table.field"; nullptr when there is none.
const store::FieldDef* field(const char* qualified)
{
    // The argument must contain a dot, since parts[1] is read without a check.
    const QStringList parts = QString::fromLatin1(qualified).split(QLatin1Char('.'));
    const store::TableDef* t = findTable(parts[0]);
    if (!t)
        return nullptr;
    // The result points into the table's own field list, not to a copy, so callers must not free
    // it.
    const auto it = std::find_if(t->fields.begin(), t->fields.end(), [&](const auto& f) { return f.name == parts[1]; });
    return it == t->fields.end() ? nullptr : &*it;
}

// The three counts add up to the total, 44 + 14 + 2 = 60. Adding or removing a table means
// changing both its database's count and the total here.
TEST(CatalogueTables, CountsPerDatabase)
{
    EXPECT_EQ(tablesOf("tax").size(), 44u);
    EXPECT_EQ(tablesOf("st").size(), 14u);
    EXPECT_EQ(tablesOf("ga").size(), 2u);
    EXPECT_EQ(tables().size(), 60u);
}

// Position counts as well as presence: two tables swapped in the catalogue fail here even though
// every count still agrees.
TEST(CatalogueTables, TablesInOrderOfCreation)
{
    const auto& expected = test::tableExpectations();
    // This must be an ASSERT, because the loop indexes tables() by the positions of the
    // expectations and would run past a shorter catalogue.
    ASSERT_EQ(tables().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tables()[i].database, QLatin1String(expected[i].database)) << i;
        EXPECT_EQ(tables()[i].name, QLatin1String(expected[i].table)) << i;
    }
}

// Fields are compared one by one in their order within the table, so a moved field fails at its
// new and its old position.
TEST(CatalogueTables, FieldsNamesTypesWidthsDecimals)
{
    for (const auto& e : test::tableExpectations()) {
        SCOPED_TRACE(e.table);
        const store::TableDef* t = findTable(QLatin1String(e.table));
        ASSERT_NE(t, nullptr);
        // One string holds all fields of a table, separated by spaces. Skipping empty parts lets
        // the string carry doubled or trailing spaces.
        const QStringList want = QString::fromLatin1(e.fields).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList have;
        for (const auto& f : t->fields)
            have << describe(f);
        // The loop below reads have[i] for each wanted field, so unequal counts have to stop here.
        // The stop ends the whole test, and later tables are not compared until this one agrees.
        ASSERT_EQ(have.size(), want.size());
        for (int i = 0; i < want.size(); ++i)
            EXPECT_EQ(have[i].toStdString(), want[i].toStdString()) << "field " << i + 1;
    }
}

TEST(CatalogueTables, TagsNamesKeysFilters)
{
    for (const auto& e : test::tableExpectations()) {
        SCOPED_TRACE(e.table);
        const store::TableDef* t = findTable(QLatin1String(e.table));
        ASSERT_NE(t, nullptr);
        // The separator is "; " and not a bare space, since describe puts spaces before its marks.
        // Empty parts are skipped so that a table without tags yields an empty list.
        const QStringList want = QString::fromLatin1(e.tags).split(QLatin1String("; "), Qt::SkipEmptyParts);
        QStringList have;
        for (const auto& tag : t->tags)
            have << describe(tag);
        // The joined lists are compared as one text, so a single failure shows all tags of the
        // table at once, and no size check is needed first because nothing is indexed.
        EXPECT_EQ(have.join(QLatin1String("; ")).toStdString(), want.join(QLatin1String("; ")).toStdString());
    }
}

// Field counts that the written structure states in words; the private columns, whose names
// begin with "_", are the program's own and not among them.
TEST(CatalogueTables, StatedFieldCounts)
{
    const std::pair<const char*, size_t> cases[] = {
        {"ctm", 108}, {"goods", 72}, {"sup", 54}, {"business", 107}, {"busi401", 107}, {"busidbf", 107},
        {"seqno", 13}, {"tseqno", 13}, {"trecitem", 43}, {"tranout", 34}, {"elsritem", 27}, {"company", 20},
    };
    for (const auto& [name, count] : cases) {
        const auto& fields = findTable(QLatin1String(name))->fields;
        // The cast matches the signed result of count_if to the unsigned count in the list.
        EXPECT_EQ(size_t(std::count_if(fields.begin(), fields.end(),
                                       [](const store::FieldDef& f) { return !f.name.startsWith(QLatin1Char('_')); })),
                  count)
            << name;
    }
}

// The telling differences of width and type of one field name across tables.
TEST(CatalogueTables, TellingDifferencesAcrossTables)
{
    struct Case {
        const char* field;
        const char* type;
        const char* tables;
    };
    // Each row states that a field has this one form in all the tables listed. The same name may
    // have several rows: idno is 14 wide in company, 9 in outrecp and 8 in trecitem, so a value of
    // one table cannot be presumed to fit the same-named field of another.
    const Case cases[] = {
        {"idno", "C14", "company"},
        {"idno", "C9", "outrecp inprecp obrecp ipbrecp"},
        {"idno", "C8", "trecitem elsritem tranout ctm sup busidbf"},
        {"line_no", "N5.1", "outritem outritem2 inpritem obritem ipbritem trecitem elsritem tranout rphitem "
                            "rpfmt rpfmt2 tax stax datype tmarkdbf"},
        {"line_no", "N6.1", "recpitem"},
        {"line_no", "N5.0", "ibitem ipitem obitem"},
        {"line_no", "N7.1", "opitem"},
        {"line_no", "C2", "kind"},
        {"line_no", "C1", "busidbf"},
        {"amount", "N14.4", "outrecp outritem outritem2 inprecp inpritem obrecp obritem ipbrecp ipbritem inp inpback"},
        {"tamount", "N14.4", "outrecp inprecp obrecp ipbrecp inp inpback"},
        {"amount", "N14.3", "outp outback"},
        {"tamount", "N14.3", "outp outback"},
        {"amount", "N12.0", "trecitem elsritem tranout"},
        {"tamount", "N12.0", "trecitem elsritem tranout"},
        {"totbill", "N8.0", "elsritem"},
        {"totbill", "N2.0", "trecitem tranout"},
        {"datatype", "N1.0", "obrecp ipbrecp"},
        {"datatype", "C1", "elsritem trecitem tranout datype"},
        {"taxno", "C1", "trecitem elsritem tranout tax recpitem"},
        {"taxno", "N1.0", "taxmark"},
        {"taxno", "C10", "company"},
        {"taxno", "C9", "busidbf"},
        {"tmark", "N1.0", "trecitem elsritem tranout"},
        {"tmark", "C1", "tmarkdbf"},
        {"ttype", "I", "outrecp"},
        {"ttype", "C2", "trecitem tranout"},
        {"titlename", "C60", "company"},
        {"titlename", "C40", "business busi401"},
        {"deptno", "C2", "dept outp"},
        {"deptno", "C10", "usermark"},
        {"areano", "C10", "company taxarea ctm sup"},
        {"areano", "C5", "addr"},
        {"goodname", "C40", "goods outritem outritem2 inpritem obritem ipbritem"},
        {"goodname", "C20", "trecitem"},
        {"erecpno", "C10", "trecitem elsritem tranout"},
        {"erecpno", "C8", "recpitem"},
        {"brecpmoth", "C10", "recpseq outrecp inprecp business busi401"},
        {"brecpmonth", "C6", "recpitem"},
    };
    for (const Case& c : cases) {
        // The longest list is two adjacent literals that the compiler joins; the space ending the
        // first keeps rphitem and rpfmt apart.
        for (const QString& name : QString::fromLatin1(c.tables).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The bytes are held in a variable because field() and the failure messages take a
            // pointer into them.
            const QByteArray qualified = (name + QLatin1Char('.') + QLatin1String(c.field)).toLatin1();
            const store::FieldDef* f = field(qualified.constData());
            ASSERT_NE(f, nullptr) << qualified.constData();
            // The expected text is put together in describe's notation: the field ttype with type
            // "I" gives "ttype:I".
            EXPECT_EQ(describe(*f).toStdString(), QStringLiteral("%1:%2").arg(c.field, c.type).toStdString())
                << "on " << name.toStdString();
        }
    }
}

TEST(CatalogueTables, OnlyTheTwoKindFieldsAcceptNull)
{
    // The list is left in catalogue order, so the comparison also requires tkindname to stand
    // before deldate in tkind.
    QStringList nullable;
    for (const auto& t : tables())
        for (const auto& f : t.fields)
            if (f.nullable)
                nullable << t.name + QLatin1Char('.') + f.name;
    EXPECT_EQ(nullable, QStringList({"tkind.tkindname", "tkind.deldate"}));
}

TEST(CatalogueTables, FilteredAndUniqueTags)
{
    // Filtered tags are listed by bare name, unique ones as "table.tag".
    QStringList filtered, unique;
    for (const auto& t : tables())
        for (const auto& tag : t.tags) {
            if (tag.notDeleted)
                filtered << tag.name;
            if (tag.unique)
                unique << t.name + QLatin1Char('.') + tag.name;
        }
    // Sorting makes the result independent of table order. The expected list is therefore written
    // in sorted order, with outrite2pk before outritempk because "2" sorts before "m".
    filtered.sort();
    EXPECT_EQ(filtered, QStringList({"deptn", "outrecpn", "outrite2pk", "outritempk"}));
    // outrecpn is in both lists, so describe gives it both marks, " !deleted !unique".
    EXPECT_EQ(unique, QStringList({"outrecp.outrecpn"}));
}

TEST(CatalogueTables, ThirteenTablesWithoutTags)
{
    QStringList untagged;
    for (const auto& t : tables())
        if (t.tags.empty())
            untagged << t.name;
    untagged.sort();
    QStringList want = {"kind",     "seqno",    "tseqno", "oseqno", "obseqno", "ibseqno", "tobseqno",
                        "taxmark",  "useritem", "usermark", "addr", "busidbf", "phrase"};
    // Both lists are sorted, so the names above may stand in whatever order reads best.
    want.sort();
    EXPECT_EQ(untagged, want);
}

TEST(CatalogueTables, TagNamesUniqueWithinTableAndSharedAcrossThreePairs)
{
    // Collects for each tag name the tables that use it, while a fresh set per table catches a
    // name repeated inside one table.
    QHash<QString, QStringList> owners;
    for (const auto& t : tables()) {
        QSet<QString> seen;
        for (const auto& tag : t.tags) {
            EXPECT_FALSE(seen.contains(tag.name)) << t.name.toStdString() << "." << tag.name.toStdString();
            seen.insert(tag.name);
            owners[tag.name] << t.name;
        }
    }
    // A shared name is written with its tables in catalogue order, as in
    // "appnon:business,busi401". Sharing a tag name need not clash in SQLite, where index names
    // carry the table in front, as in outrecp_outrecpn.
    QStringList shared;
    for (auto it = owners.begin(); it != owners.end(); ++it)
        if (it->size() > 1)
            shared << it.key() + QLatin1Char(':') + it->join(QLatin1Char(','));
    // QHash iterates in no defined order, so the list has to be sorted before it is compared.
    shared.sort();
    EXPECT_EQ(shared, QStringList({"appnon:business,busi401", "elsritemn:elsritem,tranout", "rpfmtn:rpfmt,rpfmt2"}));
    // The two tags of company differ in name but have the same key expression. The size is
    // asserted first because both elements are indexed.
    const auto& company = findTable("company")->tags;
    ASSERT_EQ(company.size(), 2u);
    EXPECT_EQ(company[0].expression, company[1].expression);
}

TEST(CatalogueTables, ReturnMediaTemplateMakesA1080CharacterRecord)
{
    const store::TableDef* t = findTable("busidbf");
    // Sums the widths field by field; with Char fields only, the sum is the length of the record.
    int end = 0;
    for (const auto& f : t->fields) {
        EXPECT_EQ(f.type, FieldType::Char) << f.name.toStdString();
        end += f.width;
    }
    // Widening one field must be made up by narrowing another, or the record no longer comes to
    // 1080.
    EXPECT_EQ(end, 1080);
    // Pins the end of the layout too: a field added after space6_1 fails even if the widths still
    // add up.
    EXPECT_EQ(t->fields.back().name, QLatin1String("space6_1"));
}

TEST(CatalogueTables, NamesAreLowerCaseAndFoundWithoutRegardToCase)
{
    // The anchors make the whole name match, not just a part of it; digits and underscores are
    // allowed for names such as busi401 and space6_1.
    static const QRegularExpression lower(QStringLiteral("^[a-z0-9_]+$"));
    for (const auto& t : tables()) {
        EXPECT_TRUE(lower.match(t.name).hasMatch()) << t.name.toStdString();
        for (const auto& f : t.fields)
            EXPECT_TRUE(lower.match(f.name).hasMatch()) << t.name.toStdString() << "." << f.name.toStdString();
    }
    ASSERT_NE(findTable("OUTRECP"), nullptr);
    // The lookup ignores case but returns the catalogue's own lower-case spelling, whatever the
    // caller wrote.
    EXPECT_EQ(findTable("OUTRECP")->name, QLatin1String("outrecp"));
    // The database tax holds a code table named tax.
    ASSERT_NE(findTable("TAX"), nullptr);
    EXPECT_EQ(findTable("TAX")->database, QLatin1String("tax"));
    EXPECT_EQ(findTable("nosuchtable"), nullptr);
}

// Chinese text is ordered by the BIG5 collation: only character fields carry the mark, and
// the names and addresses that the windows order by carry it.
TEST(CatalogueTables, ChineseMarkOnNameAndAddressFields)
{
    // The rule runs one way only: a marked field must be Char, but a Char field need not be
    // marked, as company.idno below shows.
    for (const auto& t : tables()) {
        for (const auto& f : t.fields) {
            if (f.chinese) {
                EXPECT_EQ(f.type, FieldType::Char) << t.name.toStdString() << "." << f.name.toStdString();
            }
        }
    }
    // Both outcomes are listed, so marking every Char field would fail as surely as marking none.
    // kind.kindno carries the mark although goods.goodno and ctm.ctmno do not.
    const std::pair<const char*, bool> cases[] = {
        {"ctm.ctmname", true},        {"ctm.addressc", true},       {"sup.supname", true},
        {"goods.goodname", true},     {"company.titlename", true},  {"outrecp.ctmname", true},
        {"outrecp.addressr", true},   {"trecitem.goodname", true},  {"addr.name", true},
        {"tkind.tkindname", true},    {"phrase.phrasename", true},  {"helpkv.topic", true},
        {"kind.kindno", true},        {"outrecp.recpno", false},    {"ctm.ctmno", false},
        {"goods.goodno", false},      {"company.idno", false},      {"trecitem.recpfmt", false},
    };
    for (const auto& [qualified, chinese] : cases) {
        const store::FieldDef* f = field(qualified);
        ASSERT_NE(f, nullptr) << qualified;
        EXPECT_EQ(f->chinese, chinese) << qualified;
    }
}

}  // namespace
}  // namespace tav::schema
