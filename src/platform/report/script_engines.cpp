#include "platform/report/script_engines.h"

#include <QCoreApplication>

#include <vector>

namespace tav::report {

namespace {

constexpr std::size_t kKept = 2;               // a report inside another's run takes a second
constexpr qsizetype kExpressionsKept = 4096;   // far more than all the layouts of a site hold

std::vector<PooledEngine>& kept()
{
    static std::vector<PooledEngine> engines;
    return engines;
}

// The engines go with the application, while what they use is still there.
void dropKept() { kept().clear(); }

// A function of the new engine that answers whether its globals are still all there, as
// they were, and no others.
const char* const kUntouched = R"js((function (global) {
    var own = new Map();
    Object.getOwnPropertyNames(global).forEach(function (name) { own.set(name, global[name]); });
    return function () {
        var same = Object.getOwnPropertyNames(global).length === own.size;
        own.forEach(function (value, name) { same = same && Object.is(global[name], value); });
        return same;
    };
})(Function("return this")()))js";

}  // namespace

PooledEngine takeEngine(int timeLimitMs)
{
    PooledEngine e;
    if (!kept().empty()) {
        e = std::move(kept().back());
        kept().pop_back();
    } else {
        e.host = std::make_unique<script::ScriptHost>(timeLimitMs);
        e.untouched = e.host->engine().evaluate(QString::fromLatin1(kUntouched));
    }
    e.host->setTimeLimitMs(timeLimitMs);
    return e;
}

void giveEngine(PooledEngine engine)
{
    if (!engine.host || kept().size() >= kKept || !QCoreApplication::instance() || !engine.untouched.isCallable()
        || !engine.host->call(engine.untouched).toBool())
        return;
    static const bool dropped = (qAddPostRoutine(dropKept), true);
    Q_UNUSED(dropped);
    kept().push_back(std::move(engine));
}

QJSValue EngineLease::expression(const QString& text)
{
    script::ScriptHost& h = host();
    const auto it = m_engine.expressions.constFind(text);
    if (it != m_engine.expressions.constEnd())
        return it.value();
    // Made by a function the text is compiled into, so that a text that does not compile is
    // told here, before any row.
    const QJSValue maker = h.compileExpression(QStringLiteral("function (names) { with (names) { return (") + text
                                               + QStringLiteral("\n); } }"));
    if (h.failed())
        return QJSValue();
    const QJSValue fn = h.call(maker);
    if (!fn.isCallable())
        return QJSValue();
    if (m_engine.expressions.size() >= kExpressionsKept)
        m_engine.expressions.clear();
    m_engine.expressions.insert(text, fn);
    return fn;
}

}  // namespace tav::report
