#include "platform/script/programs.h"

#include <QDir>
#include <QFile>
#include <QJSEngine>

namespace tav::script {

QString findProgram(const QString& folder, const QString& stem)
{
    const QString wanted = stem.trimmed() + QLatin1String(programExtension);
    if (stem.trimmed().isEmpty() || wanted.contains(QLatin1Char('/')) || wanted.contains(QLatin1Char('\\')))
        return QString();
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Readable);
    for (const QString& name : files)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return QString();
}

CompileResult compileProgram(const QString& source)
{
    QJSEngine engine;
    CompileResult result;
    // Parsed as a function body by the Function constructor, nothing of the text runs.
    const QJSValue fn = engine.globalObject()
                            .property(QStringLiteral("Function"))
                            .callAsConstructor({QJSValue(source + QLatin1Char('\n'))});
    if (!fn.isError()) {
        result.ok = true;
        return result;
    }
    // A text that is no function body is no program either, so evaluating it stops at the
    // parser, before any statement runs, and the parser's error names the line.
    const QJSValue parsed = engine.evaluate(source, QString(), 1);
    const QJSValue& error = parsed.isError() ? parsed : fn;
    result.message = error.toString();
    result.line = error.property(QStringLiteral("lineNumber")).toInt();
    return result;
}

CompileResult compileProgramFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CompileResult{false, 0, QStringLiteral("無法開啟程式檔")};
    QString source = QString::fromUtf8(file.readAll());
    if (source.startsWith(QChar(0xFEFF)))
        source.remove(0, 1);
    return compileProgram(source);
}

}  // namespace tav::script
