#pragma once
// The script engines of the report expressions, kept from one report to the next with the
// expressions compiled in them: making an engine (and its watchdog), and compiling a form's
// expressions, take longer than laying out a one-page form. A report keeps its names in an
// object of its own that each expression reads them from, never among the engine's globals;
// an engine whose globals a report's expressions changed (a name assigned, a global
// replaced) is not kept.

#include "platform/script/script_host.h"

#include <QHash>
#include <QJSValue>
#include <memory>

namespace tav::report {

struct PooledEngine {
    std::unique_ptr<script::ScriptHost> host;   // first, so that its values go before it
    QJSValue untouched;                         // whether the engine's globals are as they were made
    QHash<QString, QJSValue> expressions;       // compiled, by their text
};

// A kept engine, or a new one, with the time limit of one expression.
PooledEngine takeEngine(int timeLimitMs);
// Gives an engine back (nothing when it holds none).
void giveEngine(PooledEngine engine);

// An engine taken at its first use and given back at the end. Declared before the values of
// the engine that its holder keeps, so that they go first.
class EngineLease {
public:
    explicit EngineLease(int timeLimitMs) : m_limitMs(timeLimitMs) {}
    ~EngineLease() { giveEngine(std::move(m_engine)); }
    EngineLease(const EngineLease&) = delete;
    EngineLease& operator=(const EngineLease&) = delete;

    script::ScriptHost& host()
    {
        if (!m_engine.host)
            m_engine = takeEngine(m_limitMs);
        return *m_engine.host;
    }
    // `expression` as a function of the object of names it reads them from first, compiled
    // once in each engine; not callable when the text does not compile (host().lastError()).
    QJSValue expression(const QString& text);

private:
    int m_limitMs;
    PooledEngine m_engine;
};

}  // namespace tav::report
