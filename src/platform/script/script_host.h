#pragma once
// The script host: one QJSEngine for customisation programs and report expressions, with
// a watchdog that interrupts a run lasting longer than its limit. Objects exposed to the
// scripts stay owned by C++.

#include "platform/script/watchdog.h"

#include <QJSEngine>
#include <QString>
#include <QVariant>
#include <functional>

class QObject;

namespace tav::script {

struct ScriptError {
    QString fileName;
    int line = 0;           // 1-based; 0 when unknown
    QString message;        // the engine's text ("ReferenceError: x is not defined")
    bool interrupted = false;
    // The error as shown to the user: file, line and message.
    QString text() const;
};

class ScriptHost {
public:
    static constexpr int defaultTimeLimitMs = 5000;

    explicit ScriptHost(int timeLimitMs = defaultTimeLimitMs);
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    QJSEngine& engine() { return m_engine; }
    void setTimeLimitMs(int ms) { m_watchdog.setLimitMs(ms); }

    // Global variables of the scripts.
    void setValue(const QString& name, const QVariant& value);
    QVariant value(const QString& name) const;
    // Makes `object` reachable under `name`; C++ keeps owning it.
    void expose(const QString& name, QObject* object);
    // The objects that are members of an exposed object (its named parts).
    using Members = std::function<QList<QObject*>(QObject* object)>;
    // Makes `object` reachable under `name` with its members, and theirs in turn, each a
    // property of the object it belongs to under its object name. A name the object already
    // answers to (its own property or method, an earlier member) keeps that meaning.
    void expose(const QString& name, QObject* object, const Members& members);

    // Runs a program text; false on a syntax error, an uncaught exception or an interrupt.
    bool run(const QString& source, const QString& fileName = QString());
    // Runs a program file (UTF-8; a byte-order mark is skipped).
    bool runFile(const QString& path);
    // Evaluates a text and returns its value; on failure an invalid QVariant and lastError().
    QVariant evaluate(const QString& source, const QString& fileName = QString());
    // Calls a function value under the watchdog; on failure an undefined value and lastError().
    QJSValue call(const QJSValue& function, const QJSValueList& args = {});
    // Compiles `expression` once into a function of no arguments returning its value.
    QJSValue compileExpression(const QString& expression, const QString& fileName = QString());

    bool failed() const { return m_failed; }
    const ScriptError& lastError() const { return m_error; }

private:
    bool check(const QJSValue& result, bool interrupted, const QString& fileName);
    void addMembers(QJSValue& wrapper, QObject* object, const Members& members);

    QJSEngine m_engine;
    Watchdog m_watchdog;
    ScriptError m_error;
    bool m_failed = false;
};

}  // namespace tav::script
