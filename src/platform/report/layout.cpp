/*
 * Reads, checks, writes and finds report layouts stored as JSON. loadLayout reads the file and
 * either reuses the layout kept for the same text or calls layoutFromJson, where a Reader builds
 * fonts, elements and bands and notes the first fault. saveLayout goes the other way through
 * layoutToJson and parses its own output before writing. findLayout turns a report name into a
 * path by way of a kept folder listing. The kept layouts and listings are static and have no lock,
 * so calls from several threads must not overlap.
 */
#include "platform/report/layout.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace tav::report {

namespace {

// Written by layoutToJson and required by layoutFromJson; a new value would shut out existing
// layout files.
const QString formatName = QStringLiteral("tavonel-layout");
const QString layoutExtension = QStringLiteral(".json");

struct Names {
    Element::Type type;
    const char* name;
};
// Used in both directions. A type without an entry here would be saved without its "type" key, and
// the reader would then refuse the element.
const Names elementTypes[] = {{Element::Type::Label, "label"}, {Element::Type::Field, "field"},
                              {Element::Type::Line, "line"},   {Element::Type::Box, "box"},
                              {Element::Type::Picture, "picture"}};

struct CalcName {
    Variable::Calc calc;
    const char* name;
};
// A calculation without an entry here would be saved without its "calc" key and read back as a
// sum, the reader's default, with no fault reported.
const CalcName calcNames[] = {{Variable::Calc::Sum, "sum"},
                              {Variable::Calc::Count, "count"},
                              {Variable::Calc::Average, "avg"},
                              {Variable::Calc::Min, "min"},
                              {Variable::Calc::Max, "max"}};

// Accepts a letter, underscore or dollar sign followed by the same or digits: "total1" passes,
// "1total" and the empty string do not.
bool isIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    return re.match(name).hasMatch();
}

// Reading collects the first fault and stops trusting the rest.
class Reader {
public:
    // Empty as long as nothing is wrong; layoutFromJson uses it as its go-ahead from step to step.
    QString fault;
    // Keeps the first reason, as later ones may merely follow from it. Reading carries on after a
    // fault, so the caller has to look at `fault` before using the result.
    void fail(const QString& what)
    {
        if (fault.isEmpty())
            fault = what;
    }

    // Keys that are absent take their value from `base`: the default family at 10 points for the
    // report's font, an empty family and size 0 for an element's.
    FontSpec font(const QJsonObject& o, const FontSpec& base)
    {
        FontSpec f = base;
        if (o.contains(QLatin1String("family")))
            f.family = o.value(QLatin1String("family")).toString();
        // The range is checked only when the key is there, because a base size of 0 means "not
        // given" and must pass.
        if (o.contains(QLatin1String("size"))) {
            f.sizePt = o.value(QLatin1String("size")).toDouble();
            if (!(f.sizePt > 0 && f.sizePt <= 400))
                fail(QStringLiteral("字型大小不正確"));
        }
        f.bold = o.value(QLatin1String("bold")).toBool(base.bold);
        f.italic = o.value(QLatin1String("italic")).toBool(base.italic);
        return f;
    }

    // Builds one element and reports what is wrong through fail. The element comes back even when
    // faulty; layoutFromJson then discards the whole layout.
    Element element(const QJsonObject& o)
    {
        Element e;
        const QString type = o.value(QLatin1String("type")).toString();
        bool known = false;
        for (const auto& n : elementTypes)
            if (type == QLatin1String(n.name)) {
                e.type = n.type;
                known = true;
            }
        if (!known)
            fail(QStringLiteral("不明的元件種類 \"%1\"").arg(type));
        e.rect = QRectF(o.value(QLatin1String("x")).toDouble(), o.value(QLatin1String("y")).toDouble(),
                        o.value(QLatin1String("w")).toDouble(), o.value(QLatin1String("h")).toDouble());
        // Position and size are checked together through the far edges: x 4900 with w 200 ends at
        // 5100 and is refused. Missing numbers count as 0.
        if (e.rect.width() < 0 || e.rect.height() < 0 || e.rect.x() < -1000 || e.rect.y() < -1000
            || e.rect.right() > 5000 || e.rect.bottom() > 5000)
            fail(QStringLiteral("元件位置或大小不正確"));
        e.pagePosition = o.value(QLatin1String("page")).toBool();
        e.text = o.value(QLatin1String("text")).toString();
        e.expression = o.value(QLatin1String("expr")).toString();
        if (e.type == Element::Type::Field && e.expression.trimmed().isEmpty())
            fail(QStringLiteral("欄位元件缺少運算式"));
        e.pattern = o.value(QLatin1String("pattern")).toString();
        e.blankWhenZero = o.value(QLatin1String("blankWhenZero")).toBool();
        e.printWhen = o.value(QLatin1String("printWhen")).toString();
        // The base marks family and size as not set, and fontToJson leaves such values out again
        // on saving. Without a "font" object the element keeps the font it was constructed with.
        if (o.contains(QLatin1String("font")))
            e.font = font(o.value(QLatin1String("font")).toObject(), FontSpec{QString(), 0, false, false});
        const QString align = o.value(QLatin1String("align")).toString();
        const QString valign = o.value(QLatin1String("valign")).toString();
        // A missing or unknown word falls back to left here and to the vertical centre below.
        // elementToJson relies on this when it writes neither of the two.
        Qt::Alignment h = align == QLatin1String("right")    ? Qt::AlignRight
                          : align == QLatin1String("center") ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
        Qt::Alignment v = valign == QLatin1String("top")      ? Qt::AlignTop
                          : valign == QLatin1String("bottom") ? Qt::AlignBottom
                                                              : Qt::AlignVCenter;
        e.align = h | v;
        e.penMm = o.value(QLatin1String("pen")).toDouble(0.2);
        if (o.contains(QLatin1String("fill")))
            e.fill = QColor(o.value(QLatin1String("fill")).toString());
        e.file = o.value(QLatin1String("file")).toString();
        // A picture needs a source, either a file name or an expression; one of them is enough.
        if (e.type == Element::Type::Picture && e.file.isEmpty() && e.expression.trimmed().isEmpty())
            fail(QStringLiteral("圖片元件缺少檔名"));
        return e;
    }

    // A band missing from the file arrives as an undefined value, becomes an empty object and so
    // gives a band of height 0 without elements.
    Band band(const QJsonValue& v)
    {
        Band b;
        const QJsonObject o = v.toObject();
        b.heightMm = o.value(QLatin1String("height")).toDouble();
        if (b.heightMm < 0 || b.heightMm > 5000)
            fail(QStringLiteral("區段高度不正確"));
        b.printWhen = o.value(QLatin1String("printWhen")).toString();
        for (const QJsonValue& e : o.value(QLatin1String("elements")).toArray())
            b.elements.append(element(e.toObject()));
        return b;
    }
};

// Leaves out whatever is not set, so the reader takes it from its base: no family, size 0 and bold
// gives just {"bold":true}.
QJsonObject fontToJson(const FontSpec& f)
{
    QJsonObject o;
    if (!f.family.isEmpty())
        o[QLatin1String("family")] = f.family;
    if (f.sizePt > 0)
        o[QLatin1String("size")] = f.sizePt;
    if (f.bold)
        o[QLatin1String("bold")] = true;
    if (f.italic)
        o[QLatin1String("italic")] = true;
    return o;
}

// The counterpart of Reader::element. Mostly it writes what differs from the reader's defaults, so
// a default changed in one of the two must be changed in the other.
QJsonObject elementToJson(const Element& e)
{
    QJsonObject o;
    for (const auto& n : elementTypes)
        if (n.type == e.type)
            o[QLatin1String("type")] = QLatin1String(n.name);
    o[QLatin1String("x")] = e.rect.x();
    o[QLatin1String("y")] = e.rect.y();
    o[QLatin1String("w")] = e.rect.width();
    o[QLatin1String("h")] = e.rect.height();
    if (e.pagePosition)
        o[QLatin1String("page")] = true;
    if (!e.text.isEmpty())
        o[QLatin1String("text")] = e.text;
    if (!e.expression.isEmpty())
        o[QLatin1String("expr")] = e.expression;
    if (!e.pattern.isEmpty())
        o[QLatin1String("pattern")] = e.pattern;
    if (e.blankWhenZero)
        o[QLatin1String("blankWhenZero")] = true;
    if (!e.printWhen.isEmpty())
        o[QLatin1String("printWhen")] = e.printWhen;
    // An empty object is not written, since its presence alone would make the reader replace the
    // element's constructed font.
    const QJsonObject font = fontToJson(e.font);
    if (!font.isEmpty())
        o[QLatin1String("font")] = font;
    // Left is not written, nor is the vertical centre below: the reader falls back to them.
    if (e.align & Qt::AlignRight)
        o[QLatin1String("align")] = QLatin1String("right");
    else if (e.align & Qt::AlignHCenter)
        o[QLatin1String("align")] = QLatin1String("center");
    if (e.align & Qt::AlignTop)
        o[QLatin1String("valign")] = QLatin1String("top");
    else if (e.align & Qt::AlignBottom)
        o[QLatin1String("valign")] = QLatin1String("bottom");
    // For the other types the pen is dropped and reads back as the default 0.2.
    if (e.type == Element::Type::Line || e.type == Element::Type::Box)
        o[QLatin1String("pen")] = e.penMm;
    if (e.fill.isValid())
        o[QLatin1String("fill")] = e.fill.name();
    if (!e.file.isEmpty())
        o[QLatin1String("file")] = e.file;
    return o;
}

QJsonObject bandToJson(const Band& b)
{
    QJsonObject o;
    o[QLatin1String("height")] = b.heightMm;
    if (!b.printWhen.isEmpty())
        o[QLatin1String("printWhen")] = b.printWhen;
    QJsonArray elements;
    for (const Element& e : b.elements)
        elements.append(elementToJson(e));
    o[QLatin1String("elements")] = elements;
    return o;
}

}  // namespace

// Checks in order the JSON itself, the format name, the version and then the content, with each
// stage skipped once a fault is noted. `layout` is assigned only when no fault is left, so a
// refused text leaves the caller's layout as it was.
bool layoutFromJson(const QByteArray& json, Layout& layout, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    Reader r;
    if (doc.isNull() || !doc.isObject())
        r.fail(QStringLiteral("不是正確的 JSON (位置 %1)").arg(parseError.offset));
    const QJsonObject o = doc.object();
    if (r.fault.isEmpty() && o.value(QLatin1String("format")).toString() != formatName)
        r.fail(QStringLiteral("不是報表格式檔"));
    if (r.fault.isEmpty() && o.value(QLatin1String("version")).toInt() != 1)
        r.fail(QStringLiteral("不支援的版本 %1").arg(o.value(QLatin1String("version")).toInt()));

    Layout l;
    if (r.fault.isEmpty()) {
        l.name = o.value(QLatin1String("name")).toString();
        l.printer = PrinterSetup::fromMap(o.value(QLatin1String("printer")).toObject().toVariantMap());
        // A side that is not given gets a margin of 10 mm; an explicit 0 is kept.
        const QJsonObject m = o.value(QLatin1String("margins")).toObject();
        l.marginsMm = QMarginsF(m.value(QLatin1String("left")).toDouble(10), m.value(QLatin1String("top")).toDouble(10),
                                m.value(QLatin1String("right")).toDouble(10),
                                m.value(QLatin1String("bottom")).toDouble(10));
        l.font = r.font(o.value(QLatin1String("font")).toObject(), FontSpec{defaultFontFamily(), 10, false, false});
        // The value Layout is constructed with serves as the default for a missing key.
        l.dateFormat = o.value(QLatin1String("dateFormat")).toString(l.dateFormat);
        const QJsonObject bands = o.value(QLatin1String("bands")).toObject();
        l.title = r.band(bands.value(QLatin1String("title")));
        l.pageHeader = r.band(bands.value(QLatin1String("pageHeader")));
        l.detail = r.band(bands.value(QLatin1String("detail")));
        l.pageFooter = r.band(bands.value(QLatin1String("pageFooter")));
        l.summary = r.band(bands.value(QLatin1String("summary")));
        // Groups are read before variables because a variable's reset may name a group and is
        // checked against this list.
        QStringList groupNames;
        for (const QJsonValue& gv : o.value(QLatin1String("groups")).toArray()) {
            const QJsonObject g = gv.toObject();
            Group group;
            group.name = g.value(QLatin1String("name")).toString();
            group.expression = g.value(QLatin1String("expr")).toString();
            // Names differing only in case clash: after "Region", a group "region" is refused.
            if (group.name.isEmpty() || groupNames.contains(group.name, Qt::CaseInsensitive))
                r.fail(QStringLiteral("群組名稱空白或重複"));
            if (group.expression.trimmed().isEmpty())
                r.fail(QStringLiteral("群組 %1 缺少分組運算式").arg(group.name));
            groupNames << group.name;
            group.header = r.band(g.value(QLatin1String("header")));
            group.footer = r.band(g.value(QLatin1String("footer")));
            group.newPage = g.value(QLatin1String("newPage")).toBool();
            group.repeatHeader = g.value(QLatin1String("repeatHeader")).toBool();
            l.groups.append(group);
        }
        QStringList variableNames;
        for (const QJsonValue& vv : o.value(QLatin1String("variables")).toArray()) {
            const QJsonObject v = vv.toObject();
            Variable var;
            var.name = v.value(QLatin1String("name")).toString();
            var.expression = v.value(QLatin1String("expr")).toString();
            // Stricter than isIdentifier: "_sum" fits the pattern but is refused for its leading
            // underscore. Unlike group names, variable names are compared with case, so "Total"
            // and "total" can stand side by side.
            if (!isIdentifier(var.name) || var.name.startsWith(QLatin1Char('_')) || variableNames.contains(var.name))
                r.fail(QStringLiteral("統計變數名稱 \"%1\" 不正確或重複").arg(var.name));
            variableNames << var.name;
            // A missing key means sum, while an unknown word is a fault.
            const QString calc = v.value(QLatin1String("calc")).toString(QStringLiteral("sum"));
            bool known = false;
            for (const auto& c : calcNames)
                if (calc == QLatin1String(c.name)) {
                    var.calc = c.calc;
                    known = true;
                }
            if (!known)
                r.fail(QStringLiteral("統計方式 \"%1\" 不正確").arg(calc));
            // Counting is the one calculation that can do without an expression.
            if (var.calc != Variable::Calc::Count && var.expression.trimmed().isEmpty())
                r.fail(QStringLiteral("統計變數 %1 缺少運算式").arg(var.name));
            // Either "report", "page" or the name of a group, spelled exactly as the group is:
            // with a group "Region", the reset "region" is refused.
            var.reset = v.value(QLatin1String("reset")).toString(QStringLiteral("report"));
            if (var.reset != QLatin1String("report") && var.reset != QLatin1String("page")
                && !groupNames.contains(var.reset))
                r.fail(QStringLiteral("統計變數 %1 的歸零方式 \"%2\" 不正確").arg(var.name, var.reset));
            l.variables.append(var);
        }
        // Comes last because it adds up the bands and group headers read above. Its reason is
        // reported only if nothing was wrong before, as fail keeps the first.
        QString room;
        if (!checkPageRoom(l, &room))
            r.fail(room);
    }
    if (!r.fault.isEmpty()) {
        if (error)
            *error = QStringLiteral("報表格式檔格式錯誤:") + r.fault;
        return false;
    }
    layout = l;
    return true;
}

// Checks that a page has height left between its fixed parts. On paper 297 mm high, margins of 10
// and 10, a page header of 20 and a page footer of 10 take 50; repeated group headers must then
// stay under 247 together. Title, detail and summary are not counted.
bool checkPageRoom(const Layout& l, QString* error)
{
    const auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QMarginsF& m = l.marginsMm;
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return refuse(QStringLiteral("邊界或頁首頁尾高度超出紙張"));
    const double pageHeight = l.printer.pageSizeMm().height();
    double fixed = m.top() + m.bottom() + l.pageHeader.heightMm + l.pageFooter.heightMm;
    // Equality is refused too, as it would leave no height at all. The same test follows again
    // with the repeated headers added, so that the message can tell the two causes apart.
    if (fixed >= pageHeight)
        return refuse(QStringLiteral("邊界或頁首頁尾高度超出紙張"));
    // A continued page starts with every repeated header under the page header; were they
    // taller than the room, each new page would at once ask for another.
    for (const Group& g : l.groups)
        if (g.repeatHeader)
            fixed += g.header.heightMm;
    if (fixed >= pageHeight)
        return refuse(QStringLiteral("頁首、頁尾與每頁重印的群組表頭高度超出紙張"));
    return true;
}

// Writes the keys layoutFromJson reads, under the version number it demands. The layout's folder
// is left out: loadLayout sets it from the path of the file.
QByteArray layoutToJson(const Layout& l)
{
    QJsonObject o;
    o[QLatin1String("format")] = formatName;
    o[QLatin1String("version")] = 1;
    o[QLatin1String("name")] = l.name;
    o[QLatin1String("printer")] = QJsonObject::fromVariantMap(l.printer.toMap());
    o[QLatin1String("margins")] = QJsonObject{{QLatin1String("left"), l.marginsMm.left()},
                                              {QLatin1String("top"), l.marginsMm.top()},
                                              {QLatin1String("right"), l.marginsMm.right()},
                                              {QLatin1String("bottom"), l.marginsMm.bottom()}};
    o[QLatin1String("font")] = fontToJson(l.font);
    o[QLatin1String("dateFormat")] = l.dateFormat;
    QJsonArray variables;
    for (const Variable& v : l.variables) {
        QJsonObject vo{{QLatin1String("name"), v.name}, {QLatin1String("expr"), v.expression},
                       {QLatin1String("reset"), v.reset}};
        // Turns the enum into its word; the key is added only when calcNames has an entry.
        for (const auto& c : calcNames)
            if (c.calc == v.calc)
                vo[QLatin1String("calc")] = QLatin1String(c.name);
        variables.append(vo);
    }
    o[QLatin1String("variables")] = variables;
    QJsonArray groups;
    for (const Group& g : l.groups)
        groups.append(QJsonObject{{QLatin1String("name"), g.name},
                                  {QLatin1String("expr"), g.expression},
                                  {QLatin1String("header"), bandToJson(g.header)},
                                  {QLatin1String("footer"), bandToJson(g.footer)},
                                  {QLatin1String("newPage"), g.newPage},
                                  {QLatin1String("repeatHeader"), g.repeatHeader}});
    o[QLatin1String("groups")] = groups;
    o[QLatin1String("bands")] = QJsonObject{{QLatin1String("title"), bandToJson(l.title)},
                                            {QLatin1String("pageHeader"), bandToJson(l.pageHeader)},
                                            {QLatin1String("detail"), bandToJson(l.detail)},
                                            {QLatin1String("pageFooter"), bandToJson(l.pageFooter)},
                                            {QLatin1String("summary"), bandToJson(l.summary)}};
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Reads the file on every call and saves only the parsing. Comparing the whole text rather than a
// time stamp means an edited file is noticed however soon after the last load.
bool loadLayout(const QString& path, Layout& layout, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("報表格式檔無法讀取:") + path;
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The layouts read before, by file and text: a layout printed again is not parsed again.
    static QHash<QString, std::pair<QByteArray, Layout>> kept;
    // Looked up by the path as given, so two spellings of one path are kept as two entries.
    const auto it = kept.constFind(path);
    if (it != kept.constEnd() && it->first == bytes) {
        layout = it->second;
        return true;
    }
    // A refused text is not kept, so the next call parses it again. layoutFromJson has set the
    // reason by then, and the file's name is added to it.
    if (!layoutFromJson(bytes, layout, error)) {
        if (error)
            *error += QStringLiteral(" (") + QFileInfo(path).fileName() + QStringLiteral(")");
        return false;
    }
    // Folder and name come from the path and are set before the insert below, so that the kept
    // copy has them as well. A nameless layout in "sales.v2.json" is called "sales.v2".
    layout.folder = QFileInfo(path).absolutePath();
    if (layout.name.isEmpty())
        layout.name = QFileInfo(path).completeBaseName();
    // Replaces the entry of an earlier text under the same path, so one version is kept for each.
    kept.insert(path, {bytes, layout});
    return true;
}

// Fails without touching the file if the layout does not survive its own reading, with the
// reader's reason in `error`. The layouts kept by loadLayout are not updated here; the next load
// sees the different text and parses it.
bool saveLayout(const QString& path, const Layout& layout, QString* error)
{
    const QByteArray bytes = layoutToJson(layout);
    // A file the reader would refuse is never written: every print of it would be refused.
    Layout readBack;
    if (!layoutFromJson(bytes, readBack, error))
        return false;
    QSaveFile file(path);
    // commit puts the new file in place and runs only after opening and a complete write, so a
    // failure before it leaves the earlier layout file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("報表格式檔無法寫入:") + path;
        return false;
    }
    return true;
}

namespace {

// The readable files of a folder, listed again when the folder has changed since. A listing
// taken within two seconds of the folder's last change is not trusted: a change made in the
// same tick of the clock would leave the folder's time of change as it was.
QStringList readableFiles(const QDir& dir)
{
    // `changed` is the folder's own time of change and `listed` the moment just before its files
    // were read; the distance between them decides whether the listing may be reused.
    struct Listing {
        QDateTime changed, listed;
        QStringList files;
    };
    static QHash<QString, Listing> listings;
    // Taken before the listing. If a file is added in between, the older time is stored, no longer
    // matches on the next call, and the folder is listed again.
    const QDateTime changed = QFileInfo(dir.path()).lastModified();
    const auto it = listings.constFind(dir.path());
    // A folder changed at 12:00:00 and listed at 12:00:01 is 1000 ms apart and gets listed again;
    // a listing from 12:00:03 is 3000 ms apart and is reused until the folder's time changes. An
    // invalid time, as for a folder that does not exist, rules out reuse.
    if (it != listings.constEnd() && changed.isValid() && it->changed == changed && changed.msecsTo(it->listed) > 2000)
        return it->files;
    // Read before entryList so that a slow listing does not make the distance look longer than it
    // was.
    const QDateTime listed = QDateTime::currentDateTime();
    const QStringList files = dir.entryList(QDir::Files | QDir::Readable);
    listings.insert(dir.path(), {changed, listed, files});
    return files;
}

}  // namespace

// Gives the path of the layout called `name` in the folder, or an empty string if there is none.
// The name comes without its extension: " Sales " finds "sales.json", while "sales.json" would
// look for "sales.json.json".
QString findLayout(const QString& folder, const QString& name)
{
    const QString wanted = name.trimmed() + layoutExtension;
    // A name with a separator could point outside the folder, and a blank one would match a file
    // called just ".json".
    if (name.trimmed().isEmpty() || wanted.contains(QLatin1Char('/')) || wanted.contains(QLatin1Char('\\')))
        return QString();
    const QDir dir(folder);
    // Compared without case, and the path is built from the entry's own spelling so that it also
    // opens where file names are case-sensitive. If two files differ only in case, the first in
    // the listing is taken.
    for (const QString& entry : readableFiles(dir))
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

}  // namespace tav::report
