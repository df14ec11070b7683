// Every shipped layout printed through the report runner to a PDF printer, over rows made
// for the names its expressions read: the same pages, each with the same words at the same
// places, as the PDF of the page model laid out for the same rows with the counted total.

#include "core/report_rows.h"
#include "core/xreport.h"
#include "platform/report/layout.h"
#include "platform/report/number_format.h"
#include "platform/report/page_outputs.h"
#include "report_site.h"
#include "support/boxes.h"
#include "support/printed_list.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

using namespace tav;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Every expression of a layout with the display pattern of the field that prints it.
QList<std::pair<QString, QString>> expressionsOf(const report::Layout& l)
{
    // Conditions, group expressions and variables are listed with an empty pattern, since they
    // print nothing themselves. Element expressions carry their own pattern, from which
    // `namesRead` can tell a number.
    QList<std::pair<QString, QString>> out;
    const auto band = [&out](const report::Band& b) {
        out.append({b.printWhen, QString()});
        for (const report::Element& e : b.elements) {
            out.append({e.expression, e.pattern});
            out.append({e.printWhen, QString()});
        }
    };
    for (const report::Band* b : {&l.title, &l.pageHeader, &l.detail, &l.pageFooter, &l.summary})
        band(*b);
    for (const report::Group& g : l.groups) {
        out.append({g.expression, QString()});
        band(g.header);
        band(g.footer);
    }
    for (const report::Variable& v : l.variables)
        out.append({v.expression, QString()});
    return out;
}

// A name an expression reads, as a field of the rows: its type by how the layout prints it.
struct Wanted {
    // `groupKey` marks a name that occurs in some group's expression; `valueOf` uses it to keep
    // text keys equal over several rows, so that groups have more than one row.
    QString name;
    store::FieldType type = store::FieldType::Char;
    bool groupKey = false;
};

// Collects the names left in each expression once quoted texts, script words, the engine's
// counters and the layout's own variables are taken out. What remains must come from the rows. A
// script word that is not in this set would be taken for a field and become a column of the work
// table.
QList<Wanted> namesRead(const report::Layout& l)
{
    static const QSet<QString> script{S("true"),   S("false"),  S("null"),    S("undefined"), S("String"), S("Number"),
                                      S("Math"),   S("parseInt"), S("parseFloat"), S("new"), S("typeof"), S("return"),
                                      S("var"),    S("if"),     S("else"),    S("Date"),      S("Array"),  S("isNaN"),
                                      S("function"), S("this"), S("in"),      S("of"),        S("let"),    S("const"),
                                      S("Boolean"), S("JSON"),  S("Object"),  S("nTotpage")};
    // Quoted texts are removed before names are looked for, so a word inside a label such as
    // 'Total' is not taken for a field.
    static const QRegularExpression quoted(S(R"('(\\.|[^'])*'|"(\\.|[^"])*")"));
    // The look-behind passes over what follows a dot: in `amount.toFixed(2)` only `amount` is
    // found, not the method.
    static const QRegularExpression name(S(R"((?<![.\w$])([A-Za-z_$][\w$]*))"));
    // An "n" or "ln" followed by a capital or a digit means a number, so `nTax` matches and `name`
    // does not.
    static const QRegularExpression number(S("^(n|ln)[A-Z0-9]"));
    QSet<QString> own{S("_pageno"), S("_pagetotal"), S("_rowno")};
    for (const report::Variable& v : l.variables)
        own.insert(v.name);
    QSet<QString> groupNames;
    for (const report::Group& g : l.groups)
        for (auto m = name.globalMatch(QString(g.expression).remove(quoted)); m.hasNext();)
            groupNames.insert(m.next().captured(1));
    QMap<QString, Wanted> wanted;
    for (const auto& [text, pattern] : expressionsOf(l))
        for (auto m = name.globalMatch(QString(text).remove(quoted)); m.hasNext();) {
            const QString n = m.next().captured(1);
            if (script.contains(n) || own.contains(n))
                continue;
            // A name met in several expressions keeps one entry, which each meeting may refine. A
            // number wins whatever the order: it replaces text or date, while a date is set only
            // over text.
            Wanted& w = wanted[n];
            w.name = n;
            w.groupKey = groupNames.contains(n);
            // A pattern says something about a name only when the name is the whole expression. In
            // `a + b` the pattern belongs to the result, not to `a` or `b`.
            const bool bare = text.trimmed() == n;
            if (number.match(n).hasMatch() || (bare && report::patternDecimals(pattern) >= 0))
                w.type = store::FieldType::Numeric;
            else if (w.type == store::FieldType::Char && (QRegularExpression(S("^d[A-Z]")).match(n).hasMatch() || n.endsWith(S("date"))))
                w.type = store::FieldType::Date;
        }
    // The map gives its values in order of name, so a field's position, which `valueOf` takes as
    // `k`, is the same on each run.
    return wanted.values();
}

// The value of `w`, the `k`-th name, on row `r`: group keys change every nine rows.
QVariant valueOf(const Wanted& w, int k, int r)
{
    switch (w.type) {
    // Row 1 of name 2 gives (37 + 22) * 10 = 590, and row 3 gives (111 + 22) * 10 + 0.25 =
    // 1330.25. The quarter on every third row makes the decimals of patterns and sums visible.
    case store::FieldType::Numeric: return double((r * 37 + k * 11) % 1000) * 10 + (r % 3 == 0 ? 0.25 : 0);
    case store::FieldType::Date: return QDate(2026, 1, 1).addDays(r + k).toString(Qt::ISODate);
    default: break;
    }
    // Rows 0 to 8 give "1000" and row 9 gives "1001", so 120 rows make 14 groups, the last one
    // shorter.
    if (w.groupKey)
        return QString::number(1000 + r / 9);
    if (w.name.endsWith(S("dec")))   // the decimals of the parameters, as text
        return S("2");
    if (w.name.contains(S("name"), Qt::CaseInsensitive))
        return S("台北電子%1").arg(r % 5);
    // Different for each row and, within a row, for each name: row 2 of name 1 gives 100015. A
    // field printed in the wrong place therefore shows up as a different word.
    return QString::number(100000 + r * 7 + k);
}

// The rows of `layout` in a work table of the site, selected in `session`.
bool makeRows(store::DataSession& session, const QString& table, const QList<Wanted>& names, int rows)
{
    store::TableDef def;
    def.database = S("temp");
    def.name = table;
    for (const Wanted& w : names) {
        store::FieldDef f{w.name, w.type, 40, 0, false, true};
        if (w.type == store::FieldType::Numeric) {
            f.width = 14;
            f.decimals = 2;
        }
        def.fields.push_back(f);
    }
    QString error;
    if (!store::createTable(def, &error)) {
        // Reported without a fatal assertion, because those return nothing and this function has
        // to answer false to its caller.
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    QStringList columns, marks;
    for (const Wanted& w : names) {
        columns << w.name;
        marks << S("?");
    }
    // Filling the three markers in one call means that a percent sign in the inserted names is not
    // read as a marker again. The columns, the marks and the bound values follow the same order of
    // `names`.
    const QString insert = S("INSERT INTO temp.%1 (%2) VALUES (%3)").arg(table, columns.join(S(", ")), marks.join(S(", ")));
    store::Transaction t({S("temp")});
    for (int r = 0; r < rows; ++r) {
        QVariantList values;
        for (int k = 0; k < names.size(); ++k)
            values << valueOf(names.at(k), k, r);
        if (!store::connection().exec(insert, values))
            return false;
    }
    // Evaluated from left to right: the rows are committed, then the cursor is opened, then it is
    // selected as the one the report runner reads. A failure at one step keeps the later ones from
    // running.
    return t.commit() && session.openTable(def, table, store::Buffering::Table) && session.select(table);
}

}  // namespace

TEST(LayoutPrints, EveryShippedLayoutPrintsItsPageModelWordForWordAtTheSamePlaces)
{
    test::ReportSite r(1);
    const QStringList layouts = QDir(r.site.path(S("rpt"))).entryList({S("*.json")}, QDir::Files, QDir::Name);
    ASSERT_GE(layouts.size(), 30);
    for (const QString& file : layouts) {
        const QString name = file.section(QLatin1Char('.'), 0, 0);
        // `ReportSite` wrote this layout into the same folder; it is not one of the shipped ones.
        if (name == QLatin1String("rsales"))
            continue;
        SCOPED_TRACE(name.toStdString());
        report::Layout layout;
        ASSERT_TRUE(core::loadReportLayout(name, layout));
        const QString table = S("l_") + name;
        ASSERT_TRUE(makeRows(r.session, table, namesRead(layout), 120));

        test::Boxes boxes;
        // The variable goes in as -1 and the run puts the counted pages in its place. It is set
        // again for each layout, so one layout's count does not reach the next.
        r.caller.variables = {{S("nTotpage"), -1.0}};   // as the print windows pass it
        const QString printed = test::printToPdfFile(r.site.path(name + S("-printed.pdf")));
        core::xReport2(r.caller, core::RUN_PRINTER, name);
        const int total = r.caller.variables.value(S("nTotpage")).toInt();
        ASSERT_GE(total, 1);
        // The runner's own count must agree with the pages in the file before it is used to lay
        // out the model.
        ASSERT_EQ(test::pdfPages(printed), total);

        report::Document model;
        QString error;
        // The variables now hold the counted total, so expressions reading `nTotpage` print the
        // same number in the model as on the printer.
        ASSERT_TRUE(core::renderReport(name, *r.session.cursor(table), r.caller.variables, total, model, &error))
            << error.toStdString();
        const QString expected = r.site.path(name + S("-model.pdf"));
        ASSERT_TRUE(report::writePdf(model, expected, {}, &error)) << error.toStdString();

        const QList<test::PrintedWord> got = test::printedWords(printed);
        const QList<test::PrintedWord> want = test::printedWords(expected);
        // Two empty PDFs would also agree word for word; requiring more words than pages rules
        // that out.
        ASSERT_GT(want.size(), total);
        // The sizes must match before the loop, which uses one index for both lists.
        ASSERT_EQ(got.size(), want.size());
        for (qsizetype i = 0; i < want.size(); ++i) {
            const test::PrintedWord& g = got.at(i);
            const test::PrintedWord& w = want.at(i);
            ASSERT_EQ(g.page, w.page) << i;
            ASSERT_EQ(g.text.toStdString(), w.text.toStdString()) << "page " << w.page;
            // Places may differ by up to half a unit, as the two files come from different PDF
            // writers. Page and text have to be exactly equal.
            EXPECT_NEAR(g.box.left(), w.box.left(), 0.5) << w.text.toStdString() << " page " << w.page;
            EXPECT_NEAR(g.box.top(), w.box.top(), 0.5) << w.text.toStdString() << " page " << w.page;
        }
        r.session.close(table);
    }
}
