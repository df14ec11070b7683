/*
 * Builds one static table of global definitions and drives the set-up and repair of a `Globals`
 * set from it. The defaults are declared first, the settings file is read over them, and the
 * normalising step then drops unknown names, sets the unkept values anew and brings the parameter
 * strings to their fixed width. Hand-back variables stand in the same table but are left out of
 * both steps and are declared by a call of their own. A global added to the table is picked up by
 * these steps without further code.
 */
#include "core/global_catalogue.h"

#include "core/tempfile.h"

#include <QDate>

namespace tav::core {

namespace {

using T = Value::Type;

Value textOf(const char* s) { return Value::text(QString::fromUtf8(s)); }

// 400 zeros and 100 blanks make up the 500 positions that normaliseGlobals enforces for a
// parameter string.
QString zeroFilledParameterString() { return QString(400, QChar('0')) + QString(100, QChar(' ')); }

// Defaults are stored as functions, not values, so the current date and the temporary names are
// worked out when a global is set and not when this table is built. In the hand-back list the
// first letter of the name picks the type: `nline_no` is a number, the others are text.
std::vector<GlobalDef> buildCatalogue()
{
    std::vector<GlobalDef> c;
    auto add = [&c](const char* name, T type, bool kept, std::function<Value()> def = {}, bool handBack = false) {
        c.push_back({QString::fromLatin1(name), type, kept, std::move(def), handBack});
    };
    // Parameter strings and their snapshots.
    add("_xsysmark", T::Text, true);
    for (const char* n : {"_xsysmark2", "_xsysmark3", "_xsysmark4", "_xsysmark5", "_xsysmark6", "_xsysmark7",
                          "_xsysmark8", "_xsysmark9", "_xsysmark0"})
        add(n, T::Text, true, [] { return Value::text(zeroFilledParameterString()); });
    for (const char* n : {"_ysysmark", "_ysysmark2", "_ysysmark3", "_ysysmark4", "_ysysmark5", "_ysysmark6",
                          "_ysysmark7", "_ysysmark8", "_ysysmark9", "_ysysmark0"})
        add(n, T::Text, true, [] { return Value::text(QString(500, QChar('0'))); });
    // Rights, declared anew at every start.
    add("_xur", T::Array, false, [] { return Value::array(60, 200); });
    add("_xurt", T::Array, false, [] { return Value::array(1, 1); });
    // Values of the run.
    add("_xnowuser", T::Text, true, [] { return textOf(""); });
    // Not kept, so normaliseGlobals puts the current date over whatever the settings file held.
    add("_xtoday", T::Date, false, [] { return Value::date(QDate::currentDate()); });
    // Drawn once on declaration and again in normaliseGlobals; the second name is the one the run
    // uses.
    add("_xsysrunid", T::Text, false, [] { return Value::text(tempfile(QStringLiteral("C"))); });
    add("_xtfile", T::Text, false, [] { return Value::text(tempfile(QStringLiteral("F"))); });
    add("_xalias", T::Text, false);
    add("_xsethelp", T::Text, false, [] { return textOf(""); });
    add("_xverno", T::Text, false, [] { return textOf(kProgramVersion); });
    // Kept, while `_xverno` is set anew at the start, so a version stored by an earlier run can be
    // told from the running one.
    add("_xoldverno", T::Text, true);
    // Installation settings.
    add("_xtemppath", T::Text, true);
    add("_xformrgb", T::Number, true, [] { return Value::number(kDefaultFormRgb); });
    add("_xsyspath", T::Text, true, [] { return textOf(""); });
    add("_xprgver", T::Text, true, [] { return textOf(""); });
    add("_xlog_head", T::Text, true, [] { return textOf(""); });
    for (const char* n : {"_xtop1", "_xtop2", "_xtop3", "_xtop4", "_xleft1", "_xleft2", "_xleft3", "_xleft4"})
        add(n, T::Number, true, [] { return Value::number(0); });
    add("_xbkdisk", T::Text, true, [] { return textOf(""); });
    add("_xbkdir", T::Text, true, [] { return textOf("KV_BACK"); });
    add("_xprogram", T::Text, true);
    // The tax authority's Windows programs: their folder (empty: the compatibility layer's
    // usual C:\tvis\BLR\BIN) and the command that runs a Windows program (empty: run directly).
    add("_xblrdir", T::Text, true, [] { return textOf(""); });
    add("_xblrrun", T::Text, true, [] { return textOf("wine"); });
    // Company title set.
    for (const char* n : {"_xtitle", "_xaddress", "_xetitle", "_xeaddress1", "_xeaddress2", "_xtel", "_xfax",
                          "_xmail", "_xip"})
        add(n, T::Text, true);
    // SQL edition.
    add("_xconnectionid", T::Number, true);
    add("_xnowpwd", T::Text, false, [] { return textOf(""); });
    add("_xdtglist", T::Text, false, [] { return textOf("DBUSER"); });
    add("_xnowdtgno", T::Text, false, [] { return textOf("DBUSER"); });
    add("_xdtgmark", T::Number, false, [] { return Value::number(0); });
    // Hand-back variables of the pick and search windows.
    for (const char* n : {"crecpno", "cbillno", "ctradeno", "cappno", "cctmno", "ctitleno", "cmonthno", "crecpmon",
                          "chtaxtype", "nline_no", "cqtydec", "cpridec", "camodec", "cqtypic", "cpripic", "camopic"})
        add(n, n[0] == 'n' ? T::Number : T::Text, false, {}, true);
    return c;
}

// Blanks are added before the cut, so any length comes out at exactly `width`: 480 characters grow
// to 980 and are cut to 500, and 600 lose their last 100.
QString padOrCut(const QString& s, int width) { return (s + QString(width, QChar(' '))).left(width); }

}  // namespace

// Built on first use and not changed afterwards, so the pointers that findGlobal returns stay
// valid for the rest of the run.
const std::vector<GlobalDef>& globalCatalogue()
{
    static const std::vector<GlobalDef> catalogue = buildCatalogue();
    return catalogue;
}

// Ignores case as `Globals` does in its own lookup, so a name found there in any spelling is also
// matched to its definition here.
const GlobalDef* findGlobal(const QString& name)
{
    for (const auto& d : globalCatalogue())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// The order counts: normaliseGlobals treats index 0 apart from the rest, and `_xsysmark0` comes
// last, as the tenth string.
QStringList parameterStringNames()
{
    return {QStringLiteral("_xsysmark"),  QStringLiteral("_xsysmark2"), QStringLiteral("_xsysmark3"),
            QStringLiteral("_xsysmark4"), QStringLiteral("_xsysmark5"), QStringLiteral("_xsysmark6"),
            QStringLiteral("_xsysmark7"), QStringLiteral("_xsysmark8"), QStringLiteral("_xsysmark9"),
            QStringLiteral("_xsysmark0")};
}

void declareGlobals(Globals& g)
{
    for (const auto& d : globalCatalogue()) {
        if (d.handBack)
            continue;
        // `set` replaces a value that exists, so a call on a filled set puts it back to the
        // defaults; entries without a default function become unset.
        g.set(d.name, d.makeDefault ? d.makeDefault() : Value());
    }
}

// Has to follow normaliseGlobals, which removes these names. A variable that already has a value
// keeps it, since `declare` leaves existing ones alone.
void declareHandBackGlobals(Globals& g)
{
    for (const auto& d : globalCatalogue())
        if (d.handBack)
            g.declare(d.name);
}

void applyProgramFolderList(Globals& g)
{
    // A short path such as "data" is replaced, while the 23-character fallback of normaliseGlobals
    // is over the limit and stays.
    if (g.text(QStringLiteral("_xsyspath")).trimmed().size() <= 11)
        g.setText(QStringLiteral("_xsyspath"), QStringLiteral("data,jpg,prg,rpt,frm,upt,lib"));
}

void normaliseGlobals(Globals& g)
{
    // Names that are no global of the catalogue are dropped.
    for (const QString& name : g.names()) {
        // names() returns a list of its own, so removing entries inside the loop does not disturb
        // it. A hand-back variable that came in with the settings is dropped as well, so it starts
        // unset when it is declared later.
        const GlobalDef* d = findGlobal(name);
        if (!d || d->handBack)
            g.remove(name);
    }
    // What the settings file does not keep is set anew (the run identifier after the read,
    // so two starts never share it).
    for (const auto& d : globalCatalogue())
        if (!d.kept && !d.handBack)
            g.set(d.name, d.makeDefault ? d.makeDefault() : Value());

    // Parameter strings: exactly 500 positions; strings 2 to 10 that are empty or blank
    // become 400 times "0" first, the first string gets no such filling.
    const QStringList strings = parameterStringNames();
    for (int i = 0; i < strings.size(); ++i) {
        // A value that is not text reads as empty here, so a parameter of the wrong type is
        // repaired like a missing one.
        QString s = g.text(strings[i]);
        if (i > 0 && s.trimmed().isEmpty())
            s = QString(400, QChar('0'));
        // The padding adds the last 100 blanks to a string just filled with zeros, which gives the
        // same value as the declared default. A string holding a single "1" counts as filled and
        // only gets blanks.
        g.setText(strings[i], padOrCut(s, 500));
    }
    // The declared default is empty text, so this filling decides the value when the settings give
    // none.
    if (g.text(QStringLiteral("_xprgver")).trimmed().isEmpty())
        g.setText(QStringLiteral("_xprgver"), QStringLiteral("DBF"));
    if (g.text(QStringLiteral("_xsyspath")).trimmed().isEmpty())
        g.setText(QStringLiteral("_xsyspath"), QStringLiteral("rpt,prg,udf;jpg;frm;lib"));
    // Empty text is accepted here; only an unset value or one of another type is replaced.
    if (!g.get(QStringLiteral("_xlog_head")).isText())
        g.setText(QStringLiteral("_xlog_head"), QString());
    // The colour is red + 256 * green + 65536 * blue: 236 + 59648 + 14155776 = 14215660. A stored
    // 0, which would be black, counts as no colour.
    const Value rgb = g.get(QStringLiteral("_xformrgb"));
    if (!rgb.isNumber() || rgb.toNumber() == 0)
        g.set(QStringLiteral("_xformrgb"), Value::number(kDefaultFormRgb));
}

}  // namespace tav::core
