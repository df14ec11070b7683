/*
 * Writes lists to workbooks and reads the files back to check text, fonts, borders, wrapping and
 * column widths. Sheet unpacks the workbook's XML parts and resolves each cell's shared string and
 * style, so the tests can ask by cell reference. Some tests run a whole list through eprint from
 * column definitions and rows; one drives excelon, listdata and exceloff directly. A workbook has
 * to be finished before Sheet can read it, and the prompts to open files are answered by
 * test::Boxes.
 */
#include "core/globals.h"
#include "core/list_output.h"
#include "set_mark.h"
#include "support/boxes.h"
#include "support/temp_site.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace tav;

namespace {

// Has the `unzip` program write one member of the archive to its standard output, so that program
// must be installed. A missing member or a run over 30 seconds is recorded as a failure, and the
// caller then parses whatever output there is.
QByteArray unzipMember(const QString& path, const QString& member)
{
    QProcess p;
    p.start("unzip", {"-p", path, member});
    EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << member.toStdString();
    return p.readAllStandardOutput();
}

// The cells of the first sheet of a workbook with the fonts and borders of their styles.
struct Sheet {
    struct Font {
        QString name;
        bool bold = false;
        double size = 0;
    };
    // Font and border are indexes into the lists of the same workbook, not values of their own.
    struct Style {
        int font = 0, border = 0;
        bool wrap = false;
        QString horizontal;
    };
    struct Cell {
        QString text;
        // Decides how the stored value is read: as it stands, or as an index into the shared
        // strings.
        bool number = false;
        int style = 0;
    };
    // Keyed by reference such as "B7". Cells that the file does not contain have no entry, which
    // is what has() reports.
    QHash<QString, Cell> cells;
    QList<Font> fonts;
    QList<QStringList> borders;   // left, right, top, bottom styles ("" for none)
    QList<Style> styles;
    QHash<int, double> widths;    // by column from 1

    // Reads the shared strings first because text cells hold just an index into them. Styles are
    // kept as indexes and looked up when a test asks for them.
    explicit Sheet(const QString& path)
    {
        QStringList strings;
        // Each `si` element opens a new entry and the `t` elements inside add to it, so a text
        // stored in several formatted pieces comes out as one string and the indexes stay right.
        QXmlStreamReader s(unzipMember(path, "xl/sharedStrings.xml"));
        while (!s.atEnd()) {
            s.readNext();
            if (s.isStartElement() && s.name() == QLatin1String("si"))
                strings << QString();
            else if (s.isStartElement() && s.name() == QLatin1String("t"))
                strings.last() += s.readElementText();
        }
        QXmlStreamReader st(unzipMember(path, "xl/styles.xml"));
        // Remembers which part of the styles is being read, since `xf` occurs in cellStyleXfs as
        // well as in cellXfs. Cells index the second list, so entries of the first must not be
        // added to it.
        QString section;
        while (!st.atEnd()) {
            st.readNext();
            if (!st.isStartElement())
                continue;
            const auto n = st.name();
            const auto a = st.attributes();
            if (n == QLatin1String("fonts") || n == QLatin1String("borders") || n == QLatin1String("cellXfs")
                || n == QLatin1String("cellStyleXfs"))
                section = n.toString();
            else if (section == "fonts" && n == QLatin1String("font"))
                fonts << Font();
            else if (section == "fonts" && n == QLatin1String("b"))
                fonts.last().bold = true;
            else if (section == "fonts" && n == QLatin1String("sz"))
                fonts.last().size = a.value("val").toDouble();
            else if (section == "fonts" && n == QLatin1String("name"))
                fonts.last().name = a.value("val").toString();
            else if (section == "borders" && n == QLatin1String("border"))
                borders << QStringList{"", "", "", ""};
            else if (section == "borders") {
                // Other elements inside a border, such as its colours or the diagonal, give -1 and
                // are passed over.
                const int i = QStringList{"left", "right", "top", "bottom"}.indexOf(n.toString());
                if (i >= 0)
                    borders.last()[i] = a.value("style").toString();
            } else if (section == "cellXfs" && n == QLatin1String("xf"))
                styles << Style{a.value("fontId").toInt(), a.value("borderId").toInt(), false, QString()};
            else if (section == "cellXfs" && n == QLatin1String("alignment")) {
                // The alignment follows inside its `xf`, so it belongs to the style added last.
                styles.last().wrap = a.value("wrapText") == QLatin1String("1");
                styles.last().horizontal = a.value("horizontal").toString();
            }
        }
        QXmlStreamReader x(unzipMember(path, "xl/worksheets/sheet1.xml"));
        QString ref;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            const auto a = x.attributes();
            if (x.name() == QLatin1String("col")) {
                // One `col` element can cover a run of columns with the same width; it is spread
                // out so that each column has its own entry.
                for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                    widths[c] = a.value("width").toDouble();
            } else if (x.name() == QLatin1String("c")) {
                // Kept because the value arrives later as a separate `v` element that does not
                // name its cell.
                ref = a.value("r").toString();
                // Type "s" marks a shared string and anything else is taken as a number. An empty
                // cell with borders has no value element, so it stays in the map with empty text.
                cells[ref] = Cell{QString(), a.value("t") != QLatin1String("s"), a.value("s").toInt()};
            } else if (x.name() == QLatin1String("v")) {
                const QString v = x.readElementText();
                cells[ref].text = cells[ref].number ? v : strings.value(v.toInt());
            }
        }
    }
    // Gives empty text for a blank cell and for an absent one alike; has() tells them apart.
    QString text(const QString& ref) const { return cells.value(ref).text; }
    bool has(const QString& ref) const { return cells.contains(ref); }
    Font font(const QString& ref) const { return fonts.value(styles.value(cells.value(ref).style).font); }
    // "left right top bottom" styles, blanks as "-".
    QString edges(const QString& ref) const
    {
        // An unknown border index counts as four blank edges, so the result always has four parts.
        QStringList e = borders.value(styles.value(cells.value(ref).style).border, {"", "", "", ""});
        for (QString& s : e)
            if (s.isEmpty())
                s = "-";
        return e.join(' ');
    }
    bool wrapped(const QString& ref) const { return styles.value(cells.value(ref).style).wrap; }
};

// Two records of one customer and one of another, so that groups of different size arise. The
// 200.4 is there to show the rounding of totals.
report::TableRows invoices()
{
    report::TableRows rows({"ctmno", "ctmname", "amount", "kind"});
    rows.append({"A", QStringLiteral("台北電子"), 100.0, "x"});
    rows.append({"A", QStringLiteral("台北電子"), 200.4, "y"});
    rows.append({"B", QStringLiteral("新竹精密"), 50.0, "z"});
    return rows;
}

void setColumns(core::ListWriter& w)
{
    // Each definition is a list parted by commas: the kind comes first, the width third, and the
    // caption and field name last. The S column is added up in the totals, and the X column is
    // written but made too narrow to see.
    w.cFldtype = {QStringLiteral("C,0,0010,11,12,00,客戶代號,ctmno"), QStringLiteral("C,0,0020,21,12,00,客戶名稱,ctmname"),
                  QStringLiteral("S,0,0012,12,11,00,金額,amount"), QStringLiteral("X,0,0000,11,11,00,內部碼,kind")};
}

}  // namespace

TEST(ListOutput, GroupedListWithSubtotalsAndGrandTotal)
{
    test::TempSite site;
    core::globals().setText("_xtitle", QStringLiteral("台灣測試股份有限公司"));
    // The blanks around the address must be gone in the heading line.
    core::globals().setText("_xaddress", QStringLiteral(" 台北市中正區 "));
    core::globals().setText("_xtel", "02-1234");
    core::globals().setText("_xfax", "02-5678");
    core::ListWriter w;
    setColumns(w);
    w.nmidcol = 2;
    w.cfunction = QStringLiteral("客戶銷售明細");
    w.cHead = {QStringLiteral("!期間:113年01月"), QStringLiteral("幣別:新台幣")};
    w.nlinetype = 2;
    w.cSubmark = "1";
    // The built-in rows supply the subtotal after each customer and the grand total at the end.
    // eprint clears these hooks, so a writer used again needs them set anew.
    w.cSubtotprg = core::ListHook::builtInRows();
    w.cEndprg = core::ListHook::builtInRows();
    test::Boxes boxes;
    boxes.expect(".xlsx", true);
    ASSERT_TRUE(w.eprint(invoices()));
    EXPECT_TRUE(boxes.shown().contains(QStringLiteral("CMS.Excel資料轉檔中,請稍待...........")));
    EXPECT_EQ(w.ncounter, 3);
    // Two customers make two subtotals.
    EXPECT_EQ(w.nsubno, 2);
    EXPECT_TRUE(w.cSubmark.isEmpty());   // cleared at the end, like the hooks
    EXPECT_FALSE(w.cEndprg.isSet());

    const Sheet sheet(w.workbookPath());
    EXPECT_EQ(sheet.text("B1"), QStringLiteral("台灣測試股份有限公司"));
    EXPECT_EQ(sheet.font("B1").name, QStringLiteral("標楷體"));
    EXPECT_TRUE(sheet.font("B1").bold);
    EXPECT_EQ(sheet.font("B1").size, 18);
    EXPECT_EQ(sheet.text("B2"), QStringLiteral("台北市中正區     TEL:02-1234     FAX:02-5678"));
    EXPECT_TRUE(sheet.text("A3").startsWith(QStringLiteral("列印日期:")));
    EXPECT_TRUE(sheet.text("A3").endsWith(QStringLiteral("/頁次:0")));
    EXPECT_EQ(sheet.text("B4"), QStringLiteral("客戶銷售明細"));
    EXPECT_EQ(sheet.text("A5"), QStringLiteral("期間:113年01月"));   // the mark taken off, wrapped
    EXPECT_TRUE(sheet.wrapped("A5"));
    EXPECT_EQ(sheet.text("A6"), QStringLiteral("幣別:新台幣"));
    EXPECT_FALSE(sheet.wrapped("A6"));
    // The header row, the hidden column's caption too, with medium rules above and below.
    EXPECT_EQ(sheet.text("A7") + sheet.text("B7") + sheet.text("C7") + sheet.text("D7"),
              QStringLiteral("客戶代號客戶名稱金額內部碼"));
    EXPECT_EQ(sheet.edges("C7"), "thin thin medium medium");
    EXPECT_EQ(sheet.font("B7").name, QStringLiteral("新細明體"));
    // The hidden column keeps its place and its caption and is hidden by its width alone. Widths
    // are keyed from 1, so 4 is column D.
    EXPECT_LT(sheet.widths.value(4), 1.0);
    // Column B was declared with a width of 20; the tolerance leaves room for the small surplus
    // stored in the file.
    EXPECT_NEAR(sheet.widths.value(2), 20.7, 1.0);

    // Records: the group's key only on its first record; the cell stays bordered.
    EXPECT_EQ(sheet.text("A8"), "A");
    EXPECT_EQ(sheet.text("C8"), "100");
    EXPECT_TRUE(sheet.cells.value("C8").number);
    // The repeated customer number is left out, yet the cell must exist so that the frame of the
    // row is not broken.
    EXPECT_TRUE(sheet.has("A9"));
    EXPECT_EQ(sheet.text("A9"), "");
    // Line type 2 frames the row as a whole: the first cell has the left edge, the last cell the
    // right one, and there is none in between.
    EXPECT_EQ(sheet.edges("A9"), "thin - thin thin");
    EXPECT_EQ(sheet.edges("D9"), "- thin thin thin");
    EXPECT_EQ(sheet.text("E9"), " ");   // the blank right of the last column
    EXPECT_EQ(sheet.text("B10"), QStringLiteral("小計:共   2 筆"));
    EXPECT_EQ(sheet.text("C10"), "300");   // 100 + 200.4 rounded to the column's 0 decimals
    EXPECT_EQ(sheet.text("A11"), "B");
    EXPECT_EQ(sheet.text("B12"), QStringLiteral("小計:共   1 筆"));
    EXPECT_EQ(sheet.text("C12"), "50");
    EXPECT_EQ(sheet.text("A13"), QStringLiteral("總計:共   3 筆"));
    // 100 + 200.4 + 50 is 350.4, which the column's 0 decimals turn into 350.
    EXPECT_EQ(sheet.text("C13"), "350");
    EXPECT_FALSE(sheet.has("A14"));
}

TEST(ListOutput, MalformedColumnWritesNothing)
{
    test::TempSite site;
    core::ListWriter w;
    setColumns(w);
    // The comma between caption and field name is missing, so the definition is one part short.
    // The error box repeats it in full.
    w.cFldtype[1] = QStringLiteral("C,0,0020,21,12,00,名稱 ctmname");
    test::Boxes boxes;
    boxes.expect(QStringLiteral("欄位設定格式錯誤!C,0,0020,21,12,00,名稱 ctmname"), 1);
    EXPECT_FALSE(w.eprint(invoices()));
    // No path means the columns were checked before a workbook was begun.
    EXPECT_TRUE(w.workbookPath().isEmpty());
}

TEST(ListOutput, RowsPerPageFromParameter55AndTheEndCondition)
{
    struct Case {
        const char* mark;
        int rows;
    };
    // A parameter of "000" falls back to 60 rows, while "045" is taken as 45.
    for (const Case c : {Case{"000", 60}, Case{"045", 45}}) {
        test::TempSite site;
        test::setMark(55, c.mark);
        core::ListWriter w;
        setColumns(w);
        // The condition is tested before a record is written: 100 passes, 200.4 ends the list. The
        // third record, with 50, would pass again but is never reached.
        w.cEndstatus = "amount > 150";   // stops before the second record
        test::Boxes boxes;
        boxes.expect(".xlsx", true);
        ASSERT_TRUE(w.eprint(invoices()));
        EXPECT_EQ(w.nejectrow, c.rows) << c.mark;
        EXPECT_EQ(w.ncounter, 1);
    }
}

TEST(ListOutput, BordersOfEachLineTypeOnEachCell)
{
    test::TempSite site;
    struct Case {
        int linetype;
        const char* first;
        const char* middle;
        const char* last;
        bool wrap;
        bool trailingBlank;
    };
    // A negative type also turns on wrapping: -3 has the borders of 3. Types 0 and -99 write
    // neither borders nor the blank after the last column, while 5 has no borders but does have
    // the blank.
    const Case cases[] = {
        {0, "- - - -", "- - - -", "- - - -", false, false},
        {1, "thin thin - -", "thin thin - -", "thin thin - -", false, true},
        {2, "thin - thin thin", "- - thin thin", "- thin thin thin", false, true},
        {3, "thin thin thin thin", "thin thin thin thin", "thin thin thin thin", false, true},
        {4, "- - thin thin", "- - thin thin", "- - thin thin", false, true},
        {7, "- - thin -", "- - thin -", "- - thin -", false, true},
        {8, "- - - thin", "- - - thin", "- - - thin", false, true},
        {5, "- - - -", "- - - -", "- - - -", false, true},
        {-3, "thin thin thin thin", "thin thin thin thin", "thin thin thin thin", true, true},
        {-99, "- - - -", "- - - -", "- - - -", true, false},
    };
    core::ListWriter w;
    w.excelon("0");
    // Sixty columns: the value in the first, NULL in the middle, a number in the last.
    QString row = "#11,10,@a#";
    for (int c = 2; c < 60; ++c)
        row += "11,10,NULL#";
    row += "11,10,$5#";
    for (const Case& c : cases)
        w.listdata(60, row, c.linetype);
    const QString path = w.workbookPath();
    w.exceloff("0");   // finished without opening
    // Read only after exceloff, which finishes the file.
    const Sheet sheet(path);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        // listdata wrote one row per case, starting at the top of the sheet, so case 0 is in row
        // 1.
        const QString r = QString::number(i + 1);
        EXPECT_EQ(sheet.text("A" + r), "a") << c.linetype;
        EXPECT_EQ(sheet.edges("A" + r), c.first) << c.linetype;
        // AD is column 30, an empty cell, and must carry the borders all the same.
        EXPECT_EQ(sheet.edges("AD" + r), c.middle) << c.linetype;
        EXPECT_EQ(sheet.edges("BH" + r), c.last) << c.linetype;
        EXPECT_EQ(sheet.text("BH" + r), "5") << c.linetype;
        EXPECT_EQ(sheet.wrapped("A" + r), c.wrap) << c.linetype;
        // BI is column 61, the first one past the list.
        EXPECT_EQ(sheet.has("BI" + r), c.trailingBlank) << c.linetype;
        EXPECT_EQ(sheet.font("A" + r).name, QStringLiteral("標楷體"));
    }
}

TEST(ListOutput, FilesOpenThroughThePromptLayer)
{
    test::Boxes boxes;
    // Each expectation pairs a text with the answer to give, and that answer is what excelopen and
    // wordopen return. Neither file has to exist.
    boxes.expect("/tmp/list.csv", true).expect("/tmp/letter.doc", false);
    EXPECT_TRUE(core::excelopen("/tmp/list.csv", 1));
    EXPECT_FALSE(core::wordopen("/tmp/letter.doc"));
}
