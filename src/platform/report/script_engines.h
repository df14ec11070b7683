#pragma once
// The script engines of the report expressions, kept from one report to the next: making an
// engine (and its watchdog) takes longer than laying out a one-page form. A report keeps its
// names in an object of its own, never among the engine's globals; an engine whose globals a
// report's expressions changed (a name assigned, a global replaced) is not kept.

#include "platform/script/script_host.h"

#include <QJSValue>
#include <memory>

namespace tav::report {

struct PooledEngine {
    std::unique_ptr<script::ScriptHost> host;
    QJSValue untouched;   // whether the engine's globals are as they were made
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

private:
    int m_limitMs;
    PooledEngine m_engine;
};

}  // namespace tav::report
