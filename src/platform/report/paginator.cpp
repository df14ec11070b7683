#include "platform/report/paginator.h"

#include "platform/report/number_format.h"
#include "platform/script/script_host.h"
#include "platform/script/script_values.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>

#include <cmath>

namespace tav::report {

namespace {

const QString pageNoName = QStringLiteral("_pageno");
const QString pageTotalName = QStringLiteral("_pagetotal");
const QString rowNoName = QStringLiteral("_rowno");

// An expression ready to run: a plain field or variable name is read straight from the
// row or the values; anything else is a compiled script function.
struct Expr {
    enum class Kind { None, Field, Value, Script };
    Kind kind = Kind::None;
    int field = -1;
    QString name;
    QJSValue fn;
    QString text;
};

struct PreparedElement {
    const Element* element = nullptr;
    Expr value, when;
    FontSpec font;
    DisplayOptions display;
    int decimals = -1;
    QImage picture;
};

struct PreparedBand {
    const Band* band = nullptr;
    Expr when;
    QList<PreparedElement> elements;
    bool isEmpty() const { return !band || band->isEmpty(); }
};

struct Total {
    const Variable* variable = nullptr;
    Expr expr;
    int group = -1;          // the group whose footer ends it; -1 with page or report
    bool perPage = false;
    double sum = 0, min = 0, max = 0;
    long long count = 0;
    void reset() { sum = min = max = 0; count = 0; }
    QVariant value() const
    {
        switch (variable->calc) {
        case Variable::Calc::Sum: return sum;
        case Variable::Calc::Count: return double(count);
        case Variable::Calc::Average: return count ? sum / double(count) : 0.0;
        case Variable::Calc::Min: return min;
        case Variable::Calc::Max: return max;
        }
        return {};
    }
};

class Run {
public:
    Run(const Layout& layout, const RowSource& rows, const RenderOptions& options)
        : m_layout(layout), m_rows(rows), m_options(options), m_host(options.timeLimitMs),
          m_fields(rows.fieldNames())
    {
    }

    bool execute(Document& document, QString* error);

private:
    bool prepare();
    bool prepareExpr(const QString& text, Expr& expr);
    bool prepareBand(const Band& band, PreparedBand& out);
    bool loadPicture(const QString& file, QImage& image);
    // The picture of an expression's value on the current row; an empty value prints none.
    bool rowPicture(const Expr& expr, QImage& image);

    bool pass(bool emit);
    bool beginPage();
    bool endPage();
    // Breaks the page first when the band is to print and does not fit in what is left.
    bool fitBand(const PreparedBand& band, bool& show);
    bool emitBand(const PreparedBand& band);
    bool placeBand(const PreparedBand& band);
    bool emitElements(const PreparedBand& band, double top);
    void setRow(int row);
    void setValue(const QString& name, const QVariant& value);
    bool accumulate();
    void resetTotals(int group, bool page);

    bool eval(const Expr& expr, QVariant& out);
    bool evalBool(const Expr& expr, bool& out);
    bool fail(const QString& what);

    const Layout& m_layout;
    const RowSource& m_rows;
    const RenderOptions& m_options;
    script::ScriptHost m_host;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex;      // by name and by lower-case name
    QHash<QString, QVariant> m_values;     // caller's variables, totals and the page numbers
    bool m_scripts = false;                // some expression needs the script engine
    QString m_error;

    PreparedBand m_title, m_pageHeader, m_detail, m_pageFooter, m_summary;
    QList<PreparedBand> m_groupHeaders, m_groupFooters;
    QList<Expr> m_groupKeys;
    QList<Total> m_totals;
    QHash<QString, QImage> m_rowPictures;   // by the value that gave them

    // State of one pass.
    bool m_emit = false;
    int m_row = -1;
    int m_pageNo = 0;
    int m_pageTotal = 0;
    double m_y = 0;
    bool m_pageFresh = true;
    int m_openGroups = 0;
    QList<Page> m_pages;
};

bool Run::fail(const QString& what)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("報表 %1 無法產生:").arg(m_layout.name) + what;
    return false;
}

bool Run::prepareExpr(const QString& text, Expr& expr)
{
    static const QRegularExpression identifier(QStringLiteral("^\\s*([A-Za-z_$][A-Za-z0-9_$]*)\\s*$"));
    expr = Expr();
    expr.text = text;
    if (text.trimmed().isEmpty())
        return true;
    const auto m = identifier.match(text);
    if (m.hasMatch()) {
        const QString name = m.captured(1);
        const bool special = name == pageNoName || name == pageTotalName || name == rowNoName;
        const bool total = std::any_of(m_layout.variables.begin(), m_layout.variables.end(),
                                       [&](const Variable& v) { return v.name == name; });
        if (special || total) {
            expr.kind = Expr::Kind::Value;
            expr.name = name;
            return true;
        }
        if (m_fieldIndex.contains(name)) {
            expr.kind = Expr::Kind::Field;
            expr.field = m_fieldIndex.value(name);
            return true;
        }
        if (m_options.variables.contains(name)) {
            expr.kind = Expr::Kind::Value;
            expr.name = name;
            return true;
        }
    }
    expr.kind = Expr::Kind::Script;
    expr.fn = m_host.compileExpression(text);
    m_scripts = true;
    if (m_host.failed())
        return fail(QStringLiteral("運算式 \"%1\" 有誤:%2").arg(text, m_host.lastError().message));
    return true;
}

bool Run::loadPicture(const QString& file, QImage& image)
{
    QStringList candidates;
    if (QFileInfo(file).isAbsolute()) {
        candidates << file;
    } else {
        if (!m_options.siteFolder.isEmpty())
            candidates << QDir(m_options.siteFolder).filePath(file);
        candidates << QDir(m_layout.folder).filePath(file) << QDir(m_layout.folder).filePath(QStringLiteral("../") + file);
    }
    for (const QString& path : candidates) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        if (reader.canRead() && reader.read(&image))
            return true;
    }
    return fail(QStringLiteral("圖檔 %1 不存在或無法讀取").arg(file));
}

bool Run::rowPicture(const Expr& expr, QImage& image)
{
    QVariant value;
    if (!eval(expr, value))
        return false;
    const QString text = value.toString().trimmed();
    image = QImage();
    if (text.isEmpty())
        return true;
    const auto cached = m_rowPictures.constFind(text);
    if (cached != m_rowPictures.constEnd()) {
        image = cached.value();
        return true;
    }
    static const QString dataPrefix = QStringLiteral("data:image/");
    if (text.startsWith(dataPrefix)) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        const auto decoded = QByteArray::fromBase64Encoding(text.mid(comma + 1).toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (comma < 0 || !text.left(comma).endsWith(QLatin1String(";base64")) || !decoded
            || !image.loadFromData(*decoded))
            return fail(QStringLiteral("運算式 \"%1\" 的圖片資料毀損").arg(expr.text));
    } else if (!loadPicture(text, image)) {
        return false;
    }
    m_rowPictures.insert(text, image);
    return true;
}

bool Run::prepareBand(const Band& band, PreparedBand& out)
{
    out.band = &band;
    if (!prepareExpr(band.printWhen, out.when))
        return false;
    for (const Element& e : band.elements) {
        PreparedElement p;
        p.element = &e;
        p.font = e.font;
        if (p.font.family.isEmpty())
            p.font.family = m_layout.font.family;
        if (p.font.sizePt <= 0)
            p.font.sizePt = m_layout.font.sizePt;
        if (e.font == FontSpec{QString(), 0, false, false}) {
            p.font.bold = m_layout.font.bold;
            p.font.italic = m_layout.font.italic;
        }
        p.display = DisplayOptions{e.pattern, e.blankWhenZero, m_layout.dateFormat};
        p.decimals = patternDecimals(e.pattern);
        if (!prepareExpr(e.printWhen, p.when))
            return false;
        if ((e.type == Element::Type::Field || e.type == Element::Type::Picture) && !prepareExpr(e.expression, p.value))
            return false;
        if (e.type == Element::Type::Picture && p.value.kind == Expr::Kind::None && !loadPicture(e.file, p.picture))
            return false;
        out.elements.append(p);
    }
    return true;
}

bool Run::prepare()
{
    QString room;
    if (!checkPageRoom(m_layout, &room))
        return fail(room);
    for (int i = 0; i < m_fields.size(); ++i) {
        m_fieldIndex.insert(m_fields.at(i), i);
        m_fieldIndex.insert(m_fields.at(i).toLower(), i);
    }
    for (auto it = m_options.variables.cbegin(); it != m_options.variables.cend(); ++it)
        m_values.insert(it.key(), it.value());
    if (!prepareBand(m_layout.title, m_title) || !prepareBand(m_layout.pageHeader, m_pageHeader)
        || !prepareBand(m_layout.detail, m_detail) || !prepareBand(m_layout.pageFooter, m_pageFooter)
        || !prepareBand(m_layout.summary, m_summary))
        return false;
    for (const Group& g : m_layout.groups) {
        PreparedBand header, footer;
        Expr key;
        if (!prepareBand(g.header, header) || !prepareBand(g.footer, footer) || !prepareExpr(g.expression, key))
            return false;
        m_groupHeaders.append(header);
        m_groupFooters.append(footer);
        m_groupKeys.append(key);
    }
    for (const Variable& v : m_layout.variables) {
        Total t;
        t.variable = &v;
        t.perPage = v.reset == QLatin1String("page");
        for (int g = 0; g < m_layout.groups.size(); ++g)
            if (m_layout.groups.at(g).name == v.reset)
                t.group = g;
        if (!prepareExpr(v.expression, t.expr))
            return false;
        m_totals.append(t);
    }
    if (m_scripts)
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            m_host.setValue(it.key(), it.value());
    return true;
}

void Run::setValue(const QString& name, const QVariant& value)
{
    m_values.insert(name, value);
    if (m_scripts)
        m_host.setValue(name, value);
}

void Run::setRow(int row)
{
    m_row = row;
    if (!m_scripts)
        return;
    QJSValue global = m_host.engine().globalObject();
    for (int i = 0; i < m_fields.size(); ++i) {
        // Without rows the fields are there, empty, for the title and the summary.
        const QJSValue v = script::toScript(m_host.engine(), row >= 0 ? m_rows.value(row, i) : QVariant());
        global.setProperty(m_fields.at(i), v);
        const QString lower = m_fields.at(i).toLower();
        if (lower != m_fields.at(i))
            global.setProperty(lower, v);
    }
    // The totals and page numbers stand above fields of the same name.
    for (const Total& t : m_totals)
        global.setProperty(t.variable->name, script::toScript(m_host.engine(), t.value()));
    global.setProperty(rowNoName, row + 1);
}

bool Run::eval(const Expr& expr, QVariant& out)
{
    switch (expr.kind) {
    case Expr::Kind::None:
        out = QVariant();
        return true;
    case Expr::Kind::Field:
        out = m_row >= 0 ? m_rows.value(m_row, expr.field) : QVariant();
        return true;
    case Expr::Kind::Value:
        out = expr.name == rowNoName ? QVariant(m_row + 1) : m_values.value(expr.name);
        return true;
    case Expr::Kind::Script: {
        const QJSValue v = m_host.call(expr.fn);
        if (m_host.failed())
            return fail(QStringLiteral("運算式 \"%1\" 有誤:%2").arg(expr.text, m_host.lastError().message));
        out = script::fromScript(v);
        return true;
    }
    }
    return true;
}

bool Run::evalBool(const Expr& expr, bool& out)
{
    if (expr.kind == Expr::Kind::None) {
        out = true;
        return true;
    }
    if (expr.kind == Expr::Kind::Script) {
        const QJSValue v = m_host.call(expr.fn);
        if (m_host.failed())
            return fail(QStringLiteral("運算式 \"%1\" 有誤:%2").arg(expr.text, m_host.lastError().message));
        out = v.toBool();
        return true;
    }
    QVariant v;
    eval(expr, v);
    out = v.toBool();
    return true;
}

bool Run::accumulate()
{
    for (Total& t : m_totals) {
        double x = 0;
        if (t.variable->calc != Variable::Calc::Count) {
            QVariant v;
            if (!eval(t.expr, v))
                return false;
            x = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble() : v.toDouble();
            if (!std::isfinite(x))
                return fail(QStringLiteral("統計變數 %1 的值不是數字").arg(t.variable->name));
        }
        t.min = t.count == 0 ? x : std::min(t.min, x);
        t.max = t.count == 0 ? x : std::max(t.max, x);
        t.sum += x;
        ++t.count;
        setValue(t.variable->name, t.value());
    }
    return true;
}

void Run::resetTotals(int group, bool page)
{
    for (Total& t : m_totals) {
        if ((page && t.perPage) || (!page && t.group == group && group >= 0)) {
            t.reset();
            setValue(t.variable->name, t.value());
        }
    }
}

bool Run::emitElements(const PreparedBand& band, double top)
{
    if (!m_emit)
        return true;
    Page& page = m_pages.last();
    for (const PreparedElement& p : band.elements) {
        bool show = true;
        if (!evalBool(p.when, show))
            return false;
        if (!show)
            continue;
        const Element& e = *p.element;
        Item item;
        item.rect = e.pagePosition ? e.rect : e.rect.translated(m_layout.marginsMm.left(), top);
        item.font = p.font;
        item.align = e.align;
        item.penMm = e.penMm;
        switch (e.type) {
        case Element::Type::Label:
            item.text = e.text;
            break;
        case Element::Type::Field:
            if (!eval(p.value, item.value))
                return false;
            item.text = formatValue(item.value, p.display);
            item.decimals = p.decimals;
            break;
        case Element::Type::Line:
            item.kind = Item::Kind::Line;
            break;
        case Element::Type::Box:
            item.kind = Item::Kind::Box;
            item.fill = e.fill;
            break;
        case Element::Type::Picture:
            item.kind = Item::Kind::Picture;
            item.picture = p.picture;
            if (p.value.kind != Expr::Kind::None && !rowPicture(p.value, item.picture))
                return false;
            break;
        }
        page.items.append(item);
    }
    return true;
}

bool Run::fitBand(const PreparedBand& band, bool& show)
{
    show = !band.isEmpty();
    if (!show)
        return true;
    if (!evalBool(band.when, show))
        return false;
    if (!show)
        return true;
    const double limit = m_layout.printer.pageSizeMm().height() - m_layout.marginsMm.bottom()
                         - m_layout.pageFooter.heightMm;
    if (m_y + band.band->heightMm > limit + 1e-9 && !m_pageFresh)
        return endPage() && beginPage();
    return true;
}

bool Run::emitBand(const PreparedBand& band)
{
    if (!emitElements(band, m_y))
        return false;
    m_y += band.band->heightMm;
    m_pageFresh = false;
    return true;
}

bool Run::placeBand(const PreparedBand& band)
{
    bool show = false;
    return fitBand(band, show) && (!show || emitBand(band));
}

bool Run::beginPage()
{
    ++m_pageNo;
    setValue(pageNoName, m_pageNo);
    if (m_emit)
        m_pages.append(Page());
    m_y = m_layout.marginsMm.top();
    m_pageFresh = true;
    if (m_pageNo == 1 && !placeBand(m_title))
        return false;
    m_pageFresh = true;
    if (!placeBand(m_pageHeader))
        return false;
    if (m_pageNo > 1)
        for (int g = 0; g < m_openGroups; ++g)
            if (m_layout.groups.at(g).repeatHeader && !placeBand(m_groupHeaders.at(g)))
                return false;
    // A band too tall for what the headers leave still prints here rather than looping.
    m_pageFresh = true;
    return true;
}

bool Run::endPage()
{
    if (!m_pageFooter.isEmpty()) {
        bool show = true;
        if (!evalBool(m_pageFooter.when, show))
            return false;
        const double top = m_layout.printer.pageSizeMm().height() - m_layout.marginsMm.bottom()
                           - m_layout.pageFooter.heightMm;
        if (show && !emitElements(m_pageFooter, top))
            return false;
    }
    resetTotals(-1, true);
    return true;
}

bool Run::pass(bool emit)
{
    m_emit = emit;
    m_pages.clear();
    m_pageNo = 0;
    m_openGroups = 0;
    for (Total& t : m_totals) {
        t.reset();
        setValue(t.variable->name, t.value());
    }
    setValue(pageTotalName, m_pageTotal);
    const int n = m_rows.rowCount();
    setRow(n > 0 ? 0 : -1);
    if (!beginPage())
        return false;
    const int groups = int(m_layout.groups.size());
    QVariantList keys(groups);
    for (int r = 0; r < n; ++r) {
        if (r > 0)
            setRow(r);
        QVariantList newKeys(groups);
        for (int g = 0; g < groups; ++g)
            if (!eval(m_groupKeys.at(g), newKeys[g]))
                return false;
        int level = 0;
        if (r > 0) {
            while (level < groups && newKeys.at(level) == keys.at(level))
                ++level;
            if (level < groups) {
                setRow(r - 1);   // the footers show the group's last row
                for (int g = groups - 1; g >= level; --g) {
                    m_openGroups = g + 1;
                    if (!placeBand(m_groupFooters.at(g)))
                        return false;
                    resetTotals(g, false);
                }
                setRow(r);
            }
        }
        keys = newKeys;
        for (int g = level; g < groups; ++g) {
            m_openGroups = g;
            if (m_layout.groups.at(g).newPage && r > 0 && !m_pageFresh && (!endPage() || !beginPage()))
                return false;
            if (!placeBand(m_groupHeaders.at(g)))
                return false;
        }
        m_openGroups = groups;
        // The page is chosen before the row is counted, so that page totals count each row
        // on the page that prints it.
        bool show = false;
        if (!fitBand(m_detail, show) || !accumulate() || (show && !emitBand(m_detail)))
            return false;
    }
    for (int g = groups - 1; g >= 0 && n > 0; --g) {
        m_openGroups = g + 1;
        if (!placeBand(m_groupFooters.at(g)))
            return false;
    }
    m_openGroups = 0;
    return placeBand(m_summary) && endPage();
}

bool Run::execute(Document& document, QString* error)
{
    bool ok = prepare();
    if (ok && m_options.pageTotal < 0) {
        ok = pass(false);
        m_pageTotal = m_pageNo;
    } else {
        m_pageTotal = std::max(0, m_options.pageTotal);
    }
    // A layout whose bands hang on the total itself may come out at another count: lay it
    // out again with that count, a bounded number of times.
    for (int attempt = 0; ok && attempt < 3; ++attempt) {
        ok = pass(true);
        if (!ok || m_options.pageTotal >= 0 || m_pageNo == m_pageTotal)
            break;
        m_pageTotal = m_pageNo;
    }
    if (!ok) {
        if (error)
            *error = m_error;
        return false;
    }
    document.name = m_layout.name;
    document.printer = m_layout.printer;
    document.pageSizeMm = m_layout.printer.pageSizeMm();
    document.pages = m_pages;
    return true;
}

}  // namespace

bool paginate(const Layout& layout, const RowSource& rows, const RenderOptions& options, Document& document,
              QString* error)
{
    Run run(layout, rows, options);
    return run.execute(document, error);
}

}  // namespace tav::report
