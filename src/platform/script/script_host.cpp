/*
 * Runs script text in one QJSEngine under a time limit and turns each outcome into a failure flag
 * and an error record. Evaluating, calling and compiling arm the watchdog through a WatchdogRun,
 * let the engine work, then hand the result and guard.finish() to check(), which overwrites the
 * state that failed() and lastError() report. Plain values cross through toScript() and
 * fromScript(), while QObjects are wrapped and stay owned by C++.
 */
#include "platform/script/script_host.h"

#include "platform/script/script_values.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace tav::script {

QString ScriptError::text() const
{
    QString where = fileName;
    if (line > 0)
        where += (where.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("第 %1 行").arg(line);
    return where.isEmpty() ? message : where + QStringLiteral(": ") + message;
}

ScriptHost::ScriptHost(int timeLimitMs) : m_watchdog(&m_engine)
{
    m_watchdog.setLimitMs(timeLimitMs);
    m_engine.installExtensions(QJSEngine::ConsoleExtension);
}

void ScriptHost::setValue(const QString& name, const QVariant& value)
{
    m_engine.globalObject().setProperty(name, toScript(m_engine, value));
}

QVariant ScriptHost::value(const QString& name) const
{
    return fromScript(m_engine.globalObject().property(name));
}

void ScriptHost::expose(const QString& name, QObject* object)
{
    // An object without a parent could otherwise be deleted by the engine's garbage collector once
    // its wrapper is unreachable.
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    m_engine.globalObject().setProperty(name, object ? m_engine.newQObject(object) : QJSValue());
}

void ScriptHost::expose(const QString& name, QObject* object, const Members& members)
{
    expose(name, object);
    if (!object)
        return;
    QJSValue wrapper = m_engine.globalObject().property(name);
    addMembers(wrapper, object, members);
}

void ScriptHost::addMembers(QJSValue& wrapper, QObject* object, const Members& members)
{
    for (QObject* member : members(object)) {
        const QString name = member->objectName();
        // A skipped member is not descended into either, so its own members are not added by this
        // path.
        if (name.isEmpty() || wrapper.hasProperty(name))
            continue;
        QJSEngine::setObjectOwnership(member, QJSEngine::CppOwnership);
        QJSValue memberWrapper = m_engine.newQObject(member);
        wrapper.setProperty(name, memberWrapper);
        addMembers(memberWrapper, member, members);
    }
}

bool ScriptHost::check(const QJSValue& result, bool interrupted, const QString& fileName)
{
    m_failed = interrupted || result.isError();
    // Cleared on success too, so lastError() describes the latest run only.
    m_error = ScriptError();
    if (!m_failed)
        return true;
    m_error.fileName = fileName;
    m_error.interrupted = interrupted;
    if (interrupted) {
        m_error.message = QStringLiteral("程式執行超過 %1 秒,已中斷").arg(m_watchdog.limitMs() / 1000.0);
    } else {
        m_error.message = result.toString();
        m_error.line = result.property(QStringLiteral("lineNumber")).toInt();
    }
    return false;
}

bool ScriptHost::run(const QString& source, const QString& fileName)
{
    WatchdogRun guard(m_watchdog);
    const QJSValue result = m_engine.evaluate(source, fileName, 1);
    return check(result, guard.finish(), fileName);
}

bool ScriptHost::runFile(const QString& path)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        m_failed = true;
        // The engine never ran, so the failure state is set here instead of by check().
        m_error = ScriptError{name, 0, QStringLiteral("無法開啟程式檔"), false};
        return false;
    }
    QString source = QString::fromUtf8(file.readAll());
    if (source.startsWith(QChar(0xFEFF)))
        source.remove(0, 1);
    return run(source, name);
}

QVariant ScriptHost::evaluate(const QString& source, const QString& fileName)
{
    WatchdogRun guard(m_watchdog);
    const QJSValue result = m_engine.evaluate(source, fileName, 1);
    // A successful text that yields undefined or null also gives an invalid QVariant, so only
    // failed() tells the two apart.
    return check(result, guard.finish(), fileName) ? fromScript(result) : QVariant();
}

QJSValue ScriptHost::call(const QJSValue& function, const QJSValueList& args)
{
    WatchdogRun guard(m_watchdog);
    const QJSValue result = function.call(args);
    return check(result, guard.finish(), QString()) ? result : QJSValue();
}

QJSValue ScriptHost::compileExpression(const QString& expression, const QString& fileName)
{
    // Built by the Function constructor, the text is parsed as a function body only: nothing
    // of it runs before the function is called, whatever brackets it holds.
    WatchdogRun guard(m_watchdog);
    // The text a + b becomes "return (a + b", a line break, then ");". The line break keeps a
    // trailing // comment in the expression from swallowing the closing bracket.
    const QJSValue fn = m_engine.globalObject()
                            .property(QStringLiteral("Function"))
                            .callAsConstructor({QJSValue(QStringLiteral("return (") + expression
                                                         + QStringLiteral("\n);"))});
    if (!check(fn, guard.finish(), fileName))
        return QJSValue();
    return fn;
}

}  // namespace tav::script
