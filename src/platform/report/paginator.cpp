#include "platform/report/paginator.h"

#include "platform/report/number_format.h"
#include "platform/report/script_engines.h"
#include "platform/script/script_values.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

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

// The names a script text may read: every identifier in it, strings included (more is
// harmless: a name read needlessly only costs its copy into the engine).
void addNames(const QString& text, QSet<QString>& names)
{
    static const QRegularExpression identifier(QStringLiteral("[A-Za-z_$][A-Za-z0-9_$]*"));
    for (auto m = identifier.globalMatch(text); m.hasNext();)
        names.insert(m.next().captured(0));
}

// The texts of the expressions that decide where bands fall: print conditions of bands,
// group keys and the totals they may read.
QStringList flowTexts(const Layout& layout)
{
    QStringList texts;
    for (const Band* b : {&layout.title, &layout.pageHeader, &layout.detail, &layout.pageFooter, &layout.summary})
        texts << b->printWhen;
    for (const Group& g : layout.groups)
        texts << g.expression << g.header.printWhen << g.footer.printWhen;
    for (const Variable& v : layout.variables)
        texts << v.expression;
    return texts;
}

// Every expression text of the layout.
QStringList expressionTexts(const Layout& layout)
{
    QStringList texts = flowTexts(layout);
    const auto elements = [&texts](const Band& b) {
        for (const Element& e : b.elements)
            texts << e.expression << e.printWhen;
    };
    for (const Band* b : {&layout.title, &layout.pageHeader, &layout.detail, &layout.pageFooter, &layout.summary})
        elements(*b);
    for (const Group& g : layout.groups) {
        elements(g.header);
        elements(g.footer);
    }
    return texts;
}

}  // namespace

// One layout over its rows, prepared once (expressions compiled, pictures read) and laid out
// by passes: a pass that counts keeps no page and evaluates no element; a pass that makes
// pages hands each page of its range to the sink and lets it go.
class LaidOutPages::Run {
public:
    Run(const Layout& layout, const RowSource& rows, RenderOptions options)
        : m_layout(layout), m_rows(rows), m_options(std::move(options)), m_engine(m_options.timeLimitMs),
          m_fields(rows.fieldNames())
    {
    }

    const Layout& layout() const { return m_layout; }
    // False, with the engine's message (none when an output stopped the run: it told its own).
    bool failed(QString* error) const
    {
        if (error && !m_error.isEmpty())
            *error = m_error;
        return false;
    }

    bool prepare();
    void relayWith(const QVariantMap& variables, int pageTotal);
    // The total the pages are laid out with; `exact` the number of pages they come out at.
    bool resolveTotal(int& total, int& exact);
    // One pass: without a sink it only counts; with one it hands over the pages of `range`
    // and stops after them. `pages`: the number of pages, -1 when it stopped. `checking`: the
    // elements of the range only run what can fail, and no item is made.
    bool pass(int total, const PageSink* sink, const PageRange& range, int& pages, bool checking = false);

private:
    script::ScriptHost& host() { return m_engine.host(); }
    // The object the expressions read their names from before the engine's globals: the
    // row's fields, the caller's variables, the totals and the page numbers of this report.
    QJSValue& scope();
    void setInScope(const QString& name, const QVariant& value);
    bool prepareExpr(const QString& text, Expr& expr);
    bool prepareBand(const Band& band, PreparedBand& out);
    bool loadPicture(const QString& file, QImage& image);
    // The picture of an expression's value on the current row; an empty value prints none.
    bool rowPicture(const Expr& expr, QImage& image);

    bool beginPage();
    bool endPage();
    // Breaks the page first when the band is to print and does not fit in what is left.
    bool fitBand(const PreparedBand& band, bool& show);
    bool emitBand(const PreparedBand& band);
    bool placeBand(const PreparedBand& band);
    bool emitElements(const PreparedBand& band, double top);
    void setRow(int row);
    // The current row's fields that scripts read, into the engine (before a script runs).
    void syncRow();
    void setValue(const QString& name, const QVariant& value);
    bool accumulate();
    void resetTotals(int group, bool page);

    bool eval(const Expr& expr, QVariant& out);
    bool evalBool(const Expr& expr, bool& out);
    bool fail(const QString& what);

    const Layout& m_layout;
    const RowSource& m_rows;
    RenderOptions m_options;
    EngineLease m_engine;
    QJSValue m_scope;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex;      // by name and by lower-case name
    QHash<QString, QVariant> m_values;     // caller's variables, totals and the page numbers
    bool m_prepared = false;
    bool m_scripts = false;                // some expression needs the script engine
    QSet<QString> m_scriptNames;           // every name a script may read
    QList<int> m_scriptFields;             // the fields scripts read
    QList<int> m_totalsOverFields;         // totals named as a field that scripts read
    bool m_flowReadsTotals = false;        // where bands fall may hang on the totals
    bool m_flowReadsPageTotal = false;     // ... or on the page total
    bool m_readsPageTotal = false;         // some expression reads the page total
    int m_countedTotal = -1, m_countedExact = -1;
    QString m_error;

    PreparedBand m_title, m_pageHeader, m_detail, m_pageFooter, m_summary;
    QList<PreparedBand> m_groupHeaders, m_groupFooters;
    QList<Expr> m_groupKeys;
    QList<Total> m_totals;
    QHash<QString, QImage> m_rowPictures;   // by the value that gave them

    // State of one pass.
    const PageSink* m_sink = nullptr;
    PageRange m_range;
    bool m_emit = false;                   // the page at hand is made
    bool m_checking = false;               // ... only as far as what can fail
    bool m_stopped = false;                // the range is done
    int m_row = -1;
    bool m_rowSynced = false;
    int m_pageNo = 0;
    double m_y = 0;
    bool m_pageFresh = true;
    int m_openGroups = 0;
    Page m_page;
};

bool LaidOutPages::Run::fail(const QString& what)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("報表 %1 無法產生:").arg(m_layout.name) + what;
    return false;
}

bool LaidOutPages::Run::prepareExpr(const QString& text, Expr& expr)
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
    expr.fn = m_engine.expression(text);
    if (!expr.fn.isCallable())
        return fail(QStringLiteral("運算式 \"%1\" 有誤:%2").arg(text, host().lastError().message));
    m_scripts = true;
    addNames(text, m_scriptNames);
    return true;
}

bool LaidOutPages::Run::loadPicture(const QString& file, QImage& image)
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

bool LaidOutPages::Run::rowPicture(const Expr& expr, QImage& image)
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

bool LaidOutPages::Run::prepareBand(const Band& band, PreparedBand& out)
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

bool LaidOutPages::Run::prepare()
{
    if (m_prepared)
        return m_error.isEmpty();
    m_prepared = true;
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
    // Only what the scripts read goes into the engine, and a row's fields only when a script
    // is about to run on it.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_scriptNames.contains(m_fields.at(i)) || m_scriptNames.contains(m_fields.at(i).toLower()))
            m_scriptFields.append(i);
    for (int t = 0; t < m_totals.size(); ++t)
        for (int i : std::as_const(m_scriptFields))
            if (m_fields.at(i) == m_totals.at(t).variable->name || m_fields.at(i).toLower() == m_totals.at(t).variable->name)
                m_totalsOverFields.append(t);
    if (m_scripts)
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
            setInScope(it.key(), it.value());
    QSet<QString> totalNames;
    for (const Variable& v : m_layout.variables)
        totalNames.insert(v.name);
    const auto readsTotals = [&totalNames](const Expr& e) {
        return e.kind == Expr::Kind::Script || (e.kind == Expr::Kind::Value && totalNames.contains(e.name));
    };
    for (const PreparedBand* b : {&m_title, &m_pageHeader, &m_detail, &m_pageFooter, &m_summary})
        m_flowReadsTotals = m_flowReadsTotals || readsTotals(b->when);
    for (int g = 0; g < m_groupKeys.size(); ++g)
        m_flowReadsTotals = m_flowReadsTotals || readsTotals(m_groupKeys.at(g)) || readsTotals(m_groupHeaders.at(g).when)
                            || readsTotals(m_groupFooters.at(g).when);
    m_flowReadsPageTotal = flowTexts(m_layout).join(QLatin1Char('\n')).contains(pageTotalName);
    m_readsPageTotal = expressionTexts(m_layout).join(QLatin1Char('\n')).contains(pageTotalName);
    return true;
}

void LaidOutPages::Run::relayWith(const QVariantMap& variables, int pageTotal)
{
    m_options.variables = variables;
    m_options.pageTotal = pageTotal;
    m_countedTotal = m_countedExact = -1;
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        m_values.insert(it.key(), it.value());
        if (m_scripts)
            setInScope(it.key(), it.value());
    }
}

QJSValue& LaidOutPages::Run::scope()
{
    if (m_scope.isUndefined()) {
        m_scope = host().engine().newObject();
        m_scope.setPrototype(QJSValue(QJSValue::NullValue));   // no name of Object.prototype stands in it
    }
    return m_scope;
}

void LaidOutPages::Run::setInScope(const QString& name, const QVariant& value)
{
    scope().setProperty(name, script::toScript(host().engine(), value));
}

void LaidOutPages::Run::setValue(const QString& name, const QVariant& value)
{
    m_values.insert(name, value);
    if (m_scripts && m_scriptNames.contains(name))
        setInScope(name, value);
}

void LaidOutPages::Run::setRow(int row)
{
    m_row = row;
    m_rowSynced = false;
}

void LaidOutPages::Run::syncRow()
{
    m_rowSynced = true;
    QJSEngine& engine = host().engine();
    QJSValue& names = scope();
    for (int i : std::as_const(m_scriptFields)) {
        // Without rows the fields are there, empty, for the title and the summary.
        const QJSValue v = script::toScript(engine, m_row >= 0 ? m_rows.value(m_row, i) : QVariant());
        names.setProperty(m_fields.at(i), v);
        const QString lower = m_fields.at(i).toLower();
        if (lower != m_fields.at(i))
            names.setProperty(lower, v);
    }
    // The totals and page numbers stand above fields of the same name.
    for (int t : std::as_const(m_totalsOverFields))
        names.setProperty(m_totals.at(t).variable->name, script::toScript(engine, m_totals.at(t).value()));
    if (m_scriptNames.contains(rowNoName))
        names.setProperty(rowNoName, m_row + 1);
}

bool LaidOutPages::Run::eval(const Expr& expr, QVariant& out)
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
        if (!m_rowSynced)
            syncRow();
        const QJSValue v = host().call(expr.fn, {scope()});
        if (host().failed())
            return fail(QStringLiteral("運算式 \"%1\" 有誤:%2").arg(expr.text, host().lastError().message));
        out = script::fromScript(v);
        return true;
    }
    }
    return true;
}

bool LaidOutPages::Run::evalBool(const Expr& expr, bool& out)
{
    if (expr.kind == Expr::Kind::None) {
        out = true;
        return true;
    }
    if (expr.kind == Expr::Kind::Script) {
        if (!m_rowSynced)
            syncRow();
        const QJSValue v = host().call(expr.fn, {scope()});
        if (host().failed())
            return fail(QStringLiteral("運算式 \"%1\" 有誤:%2").arg(expr.text, host().lastError().message));
        out = v.toBool();
        return true;
    }
    QVariant v;
    eval(expr, v);
    out = v.toBool();
    return true;
}

bool LaidOutPages::Run::accumulate()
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

void LaidOutPages::Run::resetTotals(int group, bool page)
{
    for (Total& t : m_totals) {
        if ((page && t.perPage) || (!page && t.group == group && group >= 0)) {
            t.reset();
            setValue(t.variable->name, t.value());
        }
    }
}

bool LaidOutPages::Run::emitElements(const PreparedBand& band, double top)
{
    if (!m_emit)
        return true;
    for (const PreparedElement& p : band.elements) {
        bool show = true;
        if (!evalBool(p.when, show))
            return false;
        if (!show)
            continue;
        const Element& e = *p.element;
        if (m_checking) {
            const bool rowsPicture = e.type == Element::Type::Picture && p.value.kind != Expr::Kind::None;
            QImage picture;
            QVariant value;
            if ((rowsPicture && !rowPicture(p.value, picture))
                || (!rowsPicture && p.value.kind == Expr::Kind::Script && !eval(p.value, value)))
                return false;
            continue;
        }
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
        m_page.items.append(std::move(item));
    }
    return true;
}

bool LaidOutPages::Run::fitBand(const PreparedBand& band, bool& show)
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

bool LaidOutPages::Run::emitBand(const PreparedBand& band)
{
    if (!emitElements(band, m_y))
        return false;
    m_y += band.band->heightMm;
    m_pageFresh = false;
    return true;
}

bool LaidOutPages::Run::placeBand(const PreparedBand& band)
{
    bool show = false;
    return fitBand(band, show) && (!show || emitBand(band));
}

bool LaidOutPages::Run::beginPage()
{
    ++m_pageNo;
    setValue(pageNoName, m_pageNo);
    m_emit = m_sink && !m_stopped && m_range.contains(m_pageNo);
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

bool LaidOutPages::Run::endPage()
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
    if (m_emit) {
        const bool taken = (*m_sink)(m_pageNo - 1, m_page);
        m_page = Page();
        m_emit = false;
        if (!taken)
            return false;
        if (!m_range.all() && m_pageNo >= m_range.last)
            m_stopped = true;
    }
    return true;
}

bool LaidOutPages::Run::pass(int total, const PageSink* sink, const PageRange& range, int& pages, bool checking)
{
    m_sink = sink;
    m_range = range;
    m_checking = checking;
    m_stopped = false;
    m_page = Page();
    m_pageNo = 0;
    m_openGroups = 0;
    // A count needs the totals only where bands hang on them.
    const bool totals = sink || m_flowReadsTotals;
    for (Total& t : m_totals) {
        t.reset();
        setValue(t.variable->name, t.value());
    }
    setValue(pageTotalName, total);
    const int n = m_rows.rowCount();
    setRow(n > 0 ? 0 : -1);
    if (!beginPage())
        return false;
    const int groups = int(m_layout.groups.size());
    QVariantList keys(groups);
    for (int r = 0; r < n && !m_stopped; ++r) {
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
        if (!fitBand(m_detail, show) || (totals && !accumulate()) || (show && !emitBand(m_detail)))
            return false;
        if (!m_rows.readError().isEmpty())   // the row's fields were blanks, not its values
            return fail(m_rows.readError());
    }
    if (m_stopped) {
        pages = -1;
        return true;
    }
    for (int g = groups - 1; g >= 0 && n > 0; --g) {
        m_openGroups = g + 1;
        if (!placeBand(m_groupFooters.at(g)))
            return false;
    }
    m_openGroups = 0;
    if (!placeBand(m_summary) || !endPage())
        return false;
    pages = m_pageNo;
    return true;
}

bool LaidOutPages::Run::resolveTotal(int& total, int& exact)
{
    // A layout that prints no page total is laid out the same with any.
    if (m_options.pageTotal >= 0 || !m_readsPageTotal) {
        total = std::max(0, m_options.pageTotal);
        exact = -1;
        return true;
    }
    if (m_countedTotal < 0) {
        int counted = 0;
        if (!pass(0, nullptr, {}, counted))
            return false;
        int at = counted;
        // Bands that hang on the total itself may come out at another count with it: counted
        // again with that count, a bounded number of times.
        for (int attempt = 0; m_flowReadsPageTotal && attempt < 2; ++attempt) {
            if (!pass(counted, nullptr, {}, at))
                return false;
            if (at == counted)
                break;
            std::swap(counted, at);
            at = -1;
        }
        m_countedTotal = counted;
        m_countedExact = at;
    }
    total = m_countedTotal;
    exact = m_countedExact;
    return true;
}

LaidOutPages::LaidOutPages(const Layout& layout, const RowSource& rows, RenderOptions options)
    : m_run(std::make_unique<Run>(layout, rows, std::move(options)))
{
}

LaidOutPages::~LaidOutPages() = default;

LaidOutPages::LaidOutPages(LaidOutPages&&) noexcept = default;

QString LaidOutPages::name() const { return m_run->layout().name; }

QSizeF LaidOutPages::pageSizeMm() const { return m_run->layout().printer.pageSizeMm(); }

PrinterSetup LaidOutPages::printer() const { return m_run->layout().printer; }

void LaidOutPages::relayWith(const QVariantMap& variables, int pageTotal) { m_run->relayWith(variables, pageTotal); }

bool LaidOutPages::count(int& pages, QString* error)
{
    int total = 0;
    if (!m_run->prepare() || !m_run->resolveTotal(total, pages))
        return m_run->failed(error);
    return pages >= 0 || m_run->pass(total, nullptr, {}, pages) || m_run->failed(error);
}

bool LaidOutPages::eachPage(const PageRange& range, const PageSink& sink, int* pageCount, QString* error)
{
    int total = 0, exact = 0, pages = 0;
    if (!m_run->prepare() || !m_run->resolveTotal(total, exact) || !m_run->pass(total, &sink, range, pages))
        return m_run->failed(error);
    m_laidOut = pages;
    if (pageCount)
        *pageCount = pages;
    return true;
}

bool LaidOutPages::check(const PageRange& range, QString* error)
{
    const PageSink none = [](int, const Page&) { return true; };
    int total = 0, exact = 0, pages = 0;
    return (m_run->prepare() && m_run->resolveTotal(total, exact) && m_run->pass(total, &none, range, pages, true))
           || m_run->failed(error);
}

bool paginate(const Layout& layout, const RowSource& rows, const RenderOptions& options, Document& document,
              QString* error)
{
    LaidOutPages pages(layout, rows, options);
    return collectPages(pages, {}, document, error);
}

bool countPages(const Layout& layout, const RowSource& rows, const RenderOptions& options, int& pages, QString* error)
{
    return LaidOutPages(layout, rows, options).count(pages, error);
}

bool readsPageTotal(const Layout& layout)
{
    const QString all = expressionTexts(layout).join(QLatin1Char('\n'));
    return all.contains(pageTotalName) || all.contains(QLatin1String("nTotpage"), Qt::CaseInsensitive);
}

}  // namespace tav::report
