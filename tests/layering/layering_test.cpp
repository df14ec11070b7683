// The layering of the libraries: every #include of a header of src/ names a folder that the
// including folder's library (or floor of a library) may use, as src/CMakeLists.txt declares
// it (the build writes the declaration to layers.txt: "folder: folders it uses"), the uses run
// one way, and no library of windows uses another one. The check reads the sources as they
// are, so a new library or floor needs no edit here.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

using Layers = QMap<QString, QStringList>;   // folder -> the folders its line names

bool readLayers(const QString& file, Layers& out)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            out.insert(line.left(colon).trimmed(), line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return true;
}

// The folders a folder may include from: itself and whatever its uses use, to the end.
QSet<QString> reachable(const Layers& layers, const QString& folder)
{
    QSet<QString> seen{folder};
    QStringList todo{folder};
    while (!todo.isEmpty())
        for (const QString& used : layers.value(todo.takeLast()))
            if (!seen.contains(used)) {
                seen.insert(used);
                todo << used;
            }
    return seen;
}

bool isWindows(const QString& folder) { return folder.endsWith(QLatin1String("/windows")); }

struct Breach {
    QString where;    // "invoices/windows/a.cpp:3"
    QString header;   // as written in the #include
    QString from, to;
};

std::string describe(const std::vector<Breach>& breaches)
{
    QString s;
    for (const Breach& b : breaches)
        s += QStringLiteral("%1: #include \"%2\": %3 may not use %4\n").arg(b.where, b.header, b.from, b.to);
    return s.toStdString();
}

// The folder (relative to `src`) of the project header an include names, or empty when the
// include is not one of src/ (a system or Qt header, a generated file).
QString includedFolder(const QDir& src, const QString& includingDir, const QString& header)
{
    for (const QString& candidate : {src.filePath(header), QDir(includingDir).filePath(header)}) {
        const QFileInfo info(candidate);
        if (!info.isFile())
            continue;
        const QString relative = src.relativeFilePath(info.canonicalFilePath());
        if (!relative.startsWith(QLatin1String("..")))
            return QFileInfo(relative).path();
    }
    return QString();
}

// Every source file of `srcDir` with the folder it belongs to.
QList<std::pair<QString, QString>> sourceFiles(const QString& srcDir)
{
    QList<std::pair<QString, QString>> files;
    const QDir src(srcDir);
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.append({path, QFileInfo(src.relativeFilePath(path)).path()});
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The includes of the sources against the layers; a folder the build does not declare is a
// breach of its own.
std::vector<Breach> breaches(const QString& srcDir, const Layers& layers)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*["<]([^">]+)[">])"));
    const QDir src(QDir(srcDir).canonicalPath());
    std::vector<Breach> out;
    QMap<QString, QSet<QString>> allowed;
    for (const auto& [path, folder] : sourceFiles(src.path())) {
        const QString shown = src.relativeFilePath(path);
        if (!layers.contains(folder)) {
            out.push_back({shown, QString(), folder, QStringLiteral("anything: it is no library of the build")});
            continue;
        }
        if (!allowed.contains(folder))
            allowed.insert(folder, reachable(layers, folder));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
            out.push_back({shown, QString(), folder, QStringLiteral("anything: the file cannot be read")});
            continue;
        }
        int number = 0;
        while (!f.atEnd()) {
            ++number;
            const QRegularExpressionMatch m = include.match(QString::fromUtf8(f.readLine()));
            if (!m.hasMatch())
                continue;
            const QString header = m.captured(1);
            const QString to = includedFolder(src, QFileInfo(path).path(), header);
            if (!to.isEmpty() && !allowed[folder].contains(to))
                out.push_back({shown + QLatin1Char(':') + QString::number(number), header, folder, to});
        }
    }
    return out;
}

// A source file of a tree of a test's own.
void writeSource(const QDir& src, const QString& file, const QByteArray& text)
{
    ASSERT_TRUE(src.mkpath(QFileInfo(file).path()));
    QFile f(src.filePath(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Each breach as "where folder-it-reached".
QStringList placesOf(const std::vector<Breach>& breaches)
{
    QStringList places;
    for (const Breach& b : breaches)
        places << b.where + QLatin1Char(' ') + b.to;
    return places;
}

Layers buildLayers()
{
    Layers layers;
    EXPECT_TRUE(readLayers(QStringLiteral(TAV_LAYERS_FILE), layers)) << TAV_LAYERS_FILE;
    return layers;
}

TEST(Layering, EveryIncludeOfTheTreeIsOneTheBuildAllows)
{
    const Layers layers = buildLayers();
    ASSERT_FALSE(layers.isEmpty());
    const std::vector<Breach> found = breaches(QStringLiteral(TAV_SOURCE_DIR), layers);
    EXPECT_TRUE(found.empty()) << describe(found);
}

TEST(Layering, NoLibraryOfWindowsUsesAnother)
{
    const Layers layers = buildLayers();
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        if (!isWindows(it.key()))
            continue;
        for (const QString& used : reachable(layers, it.key()))
            EXPECT_TRUE(used == it.key() || !isWindows(used)) << it.key().toStdString() << " uses " << used.toStdString();
    }
}

TEST(Layering, TheRoutinesOfTheSubsystemsStandBelowTheWindows)
{
    // Routines hold no widgets: they stand on the catalogue and the core, never on the framework.
    const Layers layers = buildLayers();
    for (const char* routines : {"reporting", "master", "lookup", "invoices", "registers", "import", "filing", "touch"}) {
        const QString folder = QString::fromLatin1(routines);
        ASSERT_TRUE(layers.contains(folder)) << routines;
        ASSERT_TRUE(layers.contains(folder + QStringLiteral("/windows"))) << routines;
        const QSet<QString> used = reachable(layers, folder);
        EXPECT_FALSE(used.contains(QStringLiteral("framework"))) << routines << " stands on the windows' framework";
        for (const QString& u : used) {
            EXPECT_FALSE(isWindows(u)) << routines << " uses " << u.toStdString();
            EXPECT_FALSE(u.startsWith(QLatin1String("framework/"))) << routines << " stands on " << u.toStdString();
        }
    }
}

TEST(Layering, TheUsesRunOneWay)
{
    // No two folders use each other, straight or through others: each floor of a library
    // stands below the floors that use it.
    const Layers layers = buildLayers();
    for (auto it = layers.begin(); it != layers.end(); ++it)
        for (const QString& used : reachable(layers, it.key()))
            EXPECT_TRUE(used == it.key() || !reachable(layers, used).contains(it.key()))
                << it.key().toStdString() << " and " << used.toStdString() << " use each other";
}

// A small tree of its own shows what the check finds: a windows library that includes a
// sibling's header, a routines library that includes a later one, a relative path that
// climbs out of its folder, and a folder the build does not know.
TEST(Layering, TheCheckFindsEveryKindOfBreach)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir src(dir.path());
    const auto write = [&](const QString& file, const QByteArray& text) { writeSource(src, file, text); };
    write(QStringLiteral("core/globals.h"), "#pragma once\n#include <QString>\n");
    write(QStringLiteral("invoices/number.h"), "#pragma once\n#include \"core/globals.h\"\n");
    write(QStringLiteral("registers/entry.h"), "#pragma once\n#include \"invoices/number.h\"\n");
    write(QStringLiteral("invoices/track.cpp"), "#include \"invoices/number.h\"\n#include \"registers/entry.h\"\n");
    write(QStringLiteral("registers/windows/entry_window.h"), "#pragma once\n");
    write(QStringLiteral("invoices/windows/outrecp.cpp"),
          "#include \"invoices/number.h\"\n#include \"registers/entry.h\"\n"
          "// #include \"registers/windows/entry_window.h\" (a comment)\n"
          "  #  include \"registers/windows/entry_window.h\"\n#include \"../../registers/windows/entry_window.h\"\n");
    write(QStringLiteral("stray/loose.cpp"), "#include \"core/globals.h\"\n");
    Layers layers;
    layers.insert(QStringLiteral("core"), {});
    layers.insert(QStringLiteral("invoices"), {QStringLiteral("core")});
    layers.insert(QStringLiteral("registers"), {QStringLiteral("invoices")});
    layers.insert(QStringLiteral("invoices/windows"), {QStringLiteral("registers")});
    layers.insert(QStringLiteral("registers/windows"), {QStringLiteral("registers")});

    const std::vector<Breach> found = breaches(src.path(), layers);
    const QStringList seen = placesOf(found);
    EXPECT_EQ(seen, (QStringList{
                        QStringLiteral("invoices/track.cpp:2 registers"),
                        QStringLiteral("invoices/windows/outrecp.cpp:4 registers/windows"),
                        QStringLiteral("invoices/windows/outrecp.cpp:5 registers/windows"),
                        QStringLiteral("stray/loose.cpp anything: it is no library of the build"),
                    }))
        << describe(found);
}

// The floors of one library are held like libraries: a floor includes from the floors below
// it, never from one above it, and the windows that use the library include from any floor.
TEST(Layering, TheCheckHoldsTheFloorsOfALibrary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir src(dir.path());
    const auto write = [&](const QString& file, const QByteArray& text) { writeSource(src, file, text); };
    write(QStringLiteral("framework/base/window.h"), "#pragma once\n");
    write(QStringLiteral("framework/base/window.cpp"),
          "#include \"framework/base/window.h\"\n#include \"framework/bars/toolbar.h\"\n");
    write(QStringLiteral("framework/bars/toolbar.h"), "#pragma once\n#include \"framework/base/window.h\"\n");
    write(QStringLiteral("framework/bars/toolbar.cpp"), "#include \"../base/window.h\"\n#include \"toolbar.h\"\n");
    write(QStringLiteral("framework/register_windows.cpp"), "#include \"framework/bars/toolbar.h\"\n");
    write(QStringLiteral("invoices/windows/outrecp.cpp"),
          "#include \"framework/base/window.h\"\n#include \"framework/bars/toolbar.h\"\n");
    Layers layers;
    layers.insert(QStringLiteral("framework/base"), {});
    layers.insert(QStringLiteral("framework/bars"), {QStringLiteral("framework/base")});
    layers.insert(QStringLiteral("framework"), {QStringLiteral("framework/bars")});
    layers.insert(QStringLiteral("invoices/windows"), {QStringLiteral("framework")});

    const std::vector<Breach> found = breaches(src.path(), layers);
    const QStringList seen = placesOf(found);
    EXPECT_EQ(seen, QStringList{QStringLiteral("framework/base/window.cpp:2 framework/bars")}) << describe(found);
}

}  // namespace
