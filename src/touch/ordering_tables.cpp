/*
 * Builds the declarations of the ordering tables from field lists written as text and answers
 * lookups on them by table name, in any letter case. The declarations are made once, on first use,
 * and then shared for the life of the program. Key fields and server names are kept apart from the
 * declarations, so a new table needs an entry in the key list as well, and one in the server names
 * when its prefix is not the usual one. Nothing checks that the three agree.
 */
#include "touch/ordering_tables.h"

#include "platform/store/catalogue.h"
#include "schema/table_notation.h"

#include <QHash>
#include <QStringList>

namespace tav::touch {

using namespace schema::notation;

namespace {

// The common fields of the five promotion tables.
constexpr const char* kPromotion = "tsmno C(10), gpkno N(5), begdate D, enddate D, beghour N(2), begmin N(2), "
                                   "endhour N(2), endmin N(2), promprice N(14,4), promdis N(10,4)";
// Begins with a comma so that it can follow a field list directly. The promotion code reads day1
// to day7 as Monday to Sunday and day8 as "not on a holiday".
constexpr const char* kDays8 = ", day1 N(1), day2 N(1), day3 N(1), day4 N(1), day5 N(1), day6 N(1), day7 N(1), day8 N(1)";

// `more` has to begin with a comma, because the common fields end without one.
std::string promo(const char* more) { return std::string(kPromotion) + more; }

std::vector<store::TableDef> build()
{
    // Only this table has day9 and day10: day9 lets a holiday pass the day test whatever the
    // weekday, and day10 makes a failed day test end the later promotion rules too.
    const std::string p1 = promo(", gsize C(20) zh") + kDays8 + ", day9 N(1), day10 N(1)";
    // tsmno2 and gpkno2 point to the menu entry offered as an add-on; tradeqty is the quantity
    // that earns it and tradeqty2 what each full multiple gives.
    const std::string p2 = promo(", tsmno2 C(10), gpkno2 N(5), tradeqty N(13,4), tradeqty2 N(13,4)") + kDays8;
    // Without day flags, a row of this table is limited by its dates and hours alone.
    const std::string p3 = promo(", gsize C(20) zh");
    // kDays8 brings its own leading comma and can therefore be the whole argument of promo().
    const std::string p4 = promo(kDays8) + ", dstype N(1), setamo N(14,4), discrate N(10,4), disprice N(14,4)";
    // One plan is the set of rows with the same promno, in line_no order, each naming one goods to
    // pair through tsmno2 and gpkno2.
    const std::string p5 = promo(", promno C(10), line_no N(5), tsmno2 C(10), gpkno2 N(5), tradeqty N(13,4), "
                                 "tradeqty2 N(13,4)") + kDays8 +
                           ", bommark N(1), goodname2 C(60) zh, mkdname C(40) zh, saleprice N(14,4)";
    // Has no leading comma, unlike the promotion parts, so the two lists that end with it must
    // themselves end in a comma.
    const char* look = "bbackcolor N(10), gfontname C(40), gfontcolor N(10)";
    const std::string stm = std::string("gtstno C(20), pkno N(10), line_no N(5), tstname C(60) zh, addprice N(14,4), "
                                        "oneflag N(1), maxflag N(10), dflag N(1), ") + look;
    const std::string sgi = std::string("gtstno C(20), pkno N(10), line_no N(5), pkgoodname C(60) zh, goodno C(20), "
                                        "addprice N(14,4), oneflag N(1), maxflag N(10), qtyflag N(1), minflag N(10), "
                                        "pkqty N(10), dflag N(1), ") + look;
    // The position in this list is the order of creation. In the tag of `tstable`, STR(pkno, 5, 0)
    // pads the number to five characters, so that within an area 2 sorts before 10 although the
    // key is text.
    return {
        table("touch", "tsmenu", "tsmno C(10), tsmname C(40) zh, tsmcolor N(10), tsmbcolor N(10), tsmfont C(40)",
              {tag("tsmno", "tsmno")}),
        table("touch", "tsmmk",
              "tsmno C(10), pkno N(5), line_no N(5), mkdname C(40) zh, tskcolor N(10), tskbcolor N(10), "
              "tskfont C(40), tstqty N(3)",
              {tag("tsmmk", "tsmno")}),
        table("touch", "tsmmg",
              "tsmno C(10), kpkno N(5), pkno N(5), line_no N(5), goodno C(20), goodname2 C(60) zh, mkdname C(40) zh, "
              "listprice N(14,4), cost N(14,4), tsgcolor N(10), tsgbcolor N(10), tsgfont C(40), pakmark N(1), "
              "tstqty N(3), sizeqty N(3), pakqty N(3), stopmark N(1)",
              {tag("tsmmg", "tsmno")}),
        table("touch", "tsmmgs",
              "tsmno C(10), kpkno N(5), gpkno N(5), line_no N(5), pkno N(10), sizename C(20) zh, listprice N(14,4)"),
        table("touch", "tstst", "gtstno C(20), gtstname C(60) zh", {tag("gtstno", "gtstno")}),
        table("touch", "tsmmgt", "tsmno C(10), kpkno N(5), gpkno N(5), gtstno C(20), line_no N(5)"),
        table("touch", "tsmmkt", "tsmno C(10), kpkno N(5), gtstno C(20), line_no N(5)"),
        table("touch", "tststm", stm.c_str(), {tag("tststm", "gtstno")}),
        table("touch", "tsmmgp", "tsmno C(10), kpkno N(5), gpkno N(5), line_no N(5), gtstno C(20), pkname C(60) zh"),
        table("touch", "tststg", "gtstno C(20), taddpri N(14,4)"),
        table("touch", "tststgi", sgi.c_str(), {tag("tststgi", "gtstno")}),
        table("touch", "promotion1", p1.c_str()),
        table("touch", "promotion2", p2.c_str()),
        table("touch", "promotion3", p3.c_str()),
        table("touch", "promotion4", p4.c_str()),
        table("touch", "promotion5", p5.c_str()),
        table("touch", "holitem", "holdate D"),
        // The dining room: tables, open orders by table, areas, and the users of the product.
        table("touch", "tstable",
              "areano C(10), pkno N(5), line_no N(6,1), tableno C(20), tablename C(40) zh, tbtype N(1), "
              "tbpamt N(14,4), tbcolor N(10), tbfont C(40), tbtop N(14,4), tbleft N(14,4), tbwidth N(14,4), "
              "tbheight N(14,4), acttop N(14,4), actleft N(14,4), actwidth N(14,4), actheight N(14,4), mpkno N(5), "
              "mtableno C(20), sonmark N(1), kvmark N(1), tablebind N(1), usetime N(5), nowcond C(6) zh, intime C(5), "
              "inpeople N(5), tamount N(14,4), prncond N(1), btableno C(20), savemark N(1), opmark N(1), opuser C(40)",
              {tag("tstable", "areano + STR(pkno, 5, 0)")}),
        table("touch", "toutp", "deskno C(20), tradeno C(20)"),
        table("touch", "tsarea", "areano C(10), imaxno N(5)"),
        table("touch", "psusermark", "logno C(20), salesno C(10)"),
        // What the goods tiles of a sales screen read besides the stock data: stop-sale periods,
        // customer price lists, and the components of assembled goods.
        table("touch", "endsales", "goodno C(20), begdate D, enddate D", {tag("endsales", "goodno")}),
        table("touch", "cgitem", "ctmno C(10), goodno C(20), price N(14,4), enddate D", {tag("cgitem", "ctmno + goodno")}),
        table("touch", "bom", "goodno C(20), goodname C(40) zh", {tag("bom", "goodno")}),
        table("touch", "bitem", "goodno C(20), line_no N(5), bgoodno C(20), qty N(13,4)", {tag("bitem", "goodno")}),
        // What the goods tiles keep of a goods besides the stock data: its lending (the customer
        // who holds it, the lending's trade number and last day) and its tax type (1 taxable,
        // 2 zero rate, 3 exempt; blank taxable).
        table("touch", "posgoods", "goodno C(20), ctmno C(10), btradeno C(20), bedate D, taxmark N(1)",
              {tag("posgoods", "goodno")}),
        // The host's open order: its header with the line and batch counters, and its lines.
        table("touch", "outp", "tradeno C(20), imaxno N(10), bmaxno N(10)"),
        table("touch", "opitem",
              "tradeno C(20), line_no N(5), pkno N(10), bpkno N(10), goodno C(20), goodname2 C(60) zh, "
              "tradeqty N(13,4), tradeqty2 N(13,4), saleprice N(14,4), saleprice2 N(14,4), cost N(14,4), "
              "smemo M, sizerem C(60) zh, omemo M, orem M, oaddpri N(14,4), pmemo M, pgrem M, paddpri N(14,4), "
              "rem M, tsmno C(10), tskno N(5), tsgno N(5), okind C(2) zh, gnote15 C(1), taxmark N(1)"),
    };
}

}  // namespace

// The reference stays good until the program ends, and the pointers that orderingTable() hands out
// point into the same vector.
const std::vector<store::TableDef>& orderingTables()
{
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together.
    static const std::vector<store::TableDef> tables = build();
    return tables;
}

// Compares the lower-cased name with the declared ones, so "TsMenu" finds `tsmenu`; the declared
// names therefore have to stay in lower case.
const store::TableDef* orderingTable(const QString& name)
{
    const QString key = name.toLower();
    for (const auto& t : orderingTables()) {
        if (t.name == key)
            return &t;
    }
    // These two are declared in the stock database and are looked up there under its `st!` prefix.
    // Another stock table would have to be admitted here by name.
    if (key == QLatin1String("goods") || key == QLatin1String("ctm"))
        return store::findTable(QStringLiteral("st!") + key);
    return nullptr;
}

// The order of the fields matters, since rows are sorted by the first, then by the second and so
// on. An unknown name gives an empty list, not an error.
QStringList tableKey(const QString& table)
{
    static const QHash<QString, QStringList> keys = [] {
        QHash<QString, QStringList> k;
        // Both arguments are lists parted by single blanks, and each table named in the first gets
        // the whole second list: "tstst tststg" with "gtstno" makes two entries. Naming a table
        // again later would replace its fields.
        const auto add = [&k](const char* tables, const char* fields) {
            for (const QString& t : QString::fromLatin1(tables).split(QLatin1Char(' ')))
                k.insert(t, QString::fromLatin1(fields).split(QLatin1Char(' ')));
        };
        add("tsmenu", "tsmno");
        add("tsmmk", "tsmno pkno");
        add("tsmmg", "tsmno kpkno pkno");
        add("tsmmgs", "tsmno kpkno gpkno pkno");
        add("tstst tststg", "gtstno");
        // The group lists name no key: their groups come in line order.
        add("tsmmgt tsmmgp", "tsmno kpkno gpkno line_no gtstno");
        // Has no gpkno because these groups hang on a kind, not on a goods entry; line_no again
        // comes before the group number.
        add("tsmmkt", "tsmno kpkno line_no gtstno");
        add("tststm tststgi", "gtstno pkno");
        // Promotion rules act on the first valid row, so this order decides between overlapping
        // periods: of two valid rows beginning on the 1st and the 10th of a month, the one of the
        // 1st is used.
        add("promotion1 promotion2 promotion3 promotion4", "tsmno gpkno begdate beghour begmin");
        // For a goods in two valid plans, the lower promno comes first and is the one applied.
        add("promotion5", "promno line_no");
        add("holitem", "holdate");
        add("tstable", "areano pkno");
        add("toutp", "deskno tradeno");
        add("tsarea", "areano");
        add("psusermark", "logno");
        add("goods posgoods bom", "goodno");
        add("ctm", "ctmno");
        add("endsales", "goodno begdate");
        add("cgitem", "ctmno goodno");
        add("bitem", "goodno line_no");
        add("outp", "tradeno");
        add("opitem", "tradeno line_no");
        return k;
    }();
    return keys.value(table.toLower());
}

// Does not check that the table exists: a name outside the special cases simply gets the `ts_`
// prefix.
QString serverTableName(const QString& local)
{
    const QString key = local.toLower();
    // A table left out of this list is sought on the server as `ts_`, so one that belongs with the
    // stock data must be entered here.
    static const QStringList stock{QStringLiteral("tstable"), QStringLiteral("toutp"), QStringLiteral("tsarea"),
                                   QStringLiteral("goods"),   QStringLiteral("ctm"),   QStringLiteral("endsales"),
                                   QStringLiteral("cgitem"),  QStringLiteral("bom"),   QStringLiteral("bitem"),
                                   QStringLiteral("posgoods")};
    if (stock.contains(key))
        return QStringLiteral("st_") + key;
    if (key == QLatin1String("holitem"))
        return QStringLiteral("sa_holitem");
    // The local name loses its "ps" here, so the general prefix rule below would give the wrong
    // table.
    if (key == QLatin1String("psusermark"))
        return QStringLiteral("ts_usermark");
    return QStringLiteral("ts_") + key;
}

}  // namespace tav::touch
