// A bounded fuzz run of each reader of the sales-data import: random and mutated TXT, CSV,
// XLS and older table files, each run as a child process so that a crash is seen and
// reported rather than ending the run. Prints per reader the inputs tried and how the child
// ended ("crashes: none" when every child ended normally).
//
//   bench_sales_import_fuzz [seconds per reader, default 10]

#include "bench_site.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/site.h"
#include "import/older_file.h"
#include "import/sale_file.h"
#include "import/sale_staging.h"
#include "platform/dbf/table_file.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using namespace tav;

// A file that cannot be opened reads as an empty array, which mutate() takes as having no seed, so
// the run then goes on with random bytes alone.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& b)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(b);
}

// A seed turned into a new input: random bytes, or the seed with bytes flipped, inserted,
// removed, repeated or cut.
QByteArray mutate(const QByteArray& seed, QRandomGenerator& rng)
{
    // One input in eight ignores the seed, and with an empty seed every input does. The length is
    // 0 to 599 bytes, so an empty file is tried too.
    if (seed.isEmpty() || rng.bounded(8) == 0) {
        QByteArray b(int(rng.bounded(600)), '\0');
        for (char& c : b)
            c = char(rng.bounded(256));
        return b;
    }
    QByteArray b = seed;
    const int edits = 1 + int(rng.bounded(8));
    // An array of single characters rather than a string literal, so that sizeof counts exactly
    // the listed bytes; the '\0' at the end is itself one of the choices.
    static const char interesting[] = {',', '"', '\n', '\r', '.', '/', '-', '0', '9', ' ', '\xA4', '\xE4', '\xFF', '\0'};
    // An edit can empty the array (a cut at position 0, for one). The loop must stop there, since
    // no position is left to choose and b[at] would be out of range.
    for (int e = 0; e < edits && !b.isEmpty(); ++e) {
        const int at = int(rng.bounded(quint32(b.size())));
        switch (rng.bounded(6)) {
        case 0: b[at] = char(rng.bounded(256)); break;
        case 1: b.insert(at, interesting[rng.bounded(quint32(sizeof(interesting)))]); break;
        case 2: b.remove(at, 1 + int(rng.bounded(4))); break;
        // Copies up to 40 bytes in front of themselves, so that parts of fields or whole lines
        // repeat: "AB,1" at 2 with length 2 becomes "AB,1,1". mid() and remove() stop at the end
        // of the array, so the length needs no check.
        case 3: b.insert(at, b.mid(at, 1 + int(rng.bounded(40)))); break;
        case 4: b.truncate(at); break;
        default: b[at] = interesting[rng.bounded(quint32(sizeof(interesting)))]; break;
        }
    }
    return b;
}

// One reader's run in this (child) process for `seconds`: prints the inputs tried.
int fuzzChild(const QString& reader, const QString& seedPath, int seconds)
{
    QTemporaryDir site;
    core::site().setRoot(site.path());
    if (!bench::openSite(site.path()))
        return 2;
    core::Init(2);
    const QByteArray seed = readAll(seedPath);
    // Started from the reader's name and not from the clock, so a second run of the same build
    // goes through the same inputs, as far as its time allows.
    QRandomGenerator rng(quint32(qHash(reader)));
    import::TxtLayout layout;
    // Positions count from 1 and the fields touch: 1 + 10 = 11, 31 + 12 = 43, 62 + 2 = 64, so a
    // record takes 63 characters. The first record of seed.txt is laid out to match; change both
    // together.
    layout.start = {1, 11, 21, 31, 43, 44, 54, 62};
    layout.length = {10, 10, 10, 12, 1, 10, 8, 2};
    const QString file = site.filePath(reader == QLatin1String("older") ? QStringLiteral("f.DBF") : QStringLiteral("f.") + reader);
    QElapsedTimer t;
    t.start();
    long tried = 0;
    // The time is looked at only between inputs, so one slow input can carry the child past its
    // limit.
    while (t.elapsed() < seconds * 1000L) {
        const QByteArray input = mutate(seed, rng);
        ++tried;
        // These two readers take the bytes from memory; the parsed records then go on through
        // staging, so that its handling of odd values is tried as well.
        if (reader == QLatin1String("txt") || reader == QLatin1String("csv")) {
            const auto form = reader == QLatin1String("txt") ? import::SaleForm::Txt : import::SaleForm::Csv;
            const auto records = form == import::SaleForm::Txt ? import::readTxt(input, layout) : import::readCsv(input);
            import::stageRecords(form, records, {}, QLatin1Char('0'), QDate(2026, 4, 30));
        } else if (reader == QLatin1String("xls")) {
            // This reader takes a path, so each input overwrites the same file first. Records are
            // staged only when it reports success.
            writeAll(file, input);
            QList<import::SaleRecord> records;
            QString error;
            if (import::readXls(file, records, error))
                import::stageRecords(import::SaleForm::Xls, records, {}, QLatin1Char('0'), QDate(2026, 4, 30));
        } else {
            writeAll(file, input);
            import::loadOlderFile(file, QStringLiteral("31"), QStringLiteral("1"));
        }
    }
    // Printed only once the loop is over, so a child that dies midway leaves the parent an empty
    // count.
    std::printf("%ld\n", tried);
    return 0;
}

QString makeSeeds(const QString& dir)
{
    writeAll(dir + QStringLiteral("/seed.txt"),
             "0115.04.15AB12345601          1000        150        12345676310115.04.16AB12345602          2000        1100                31\n");
    // Holds a heading line, quoted fields with commas inside and an empty id, so that small edits
    // land close to the quote and empty-field handling.
    writeAll(dir + QStringLiteral("/seed.csv"),
             "h\n0115.04.15,AB12345601,,\"1,000\",1,50,12345676,31\n0115.04.16,AB12345602,\"a,b\",2000,1,100,,31\n");
    dbf::TableData t;
    t.fields = {{QStringLiteral("guinum"), 'C', 10, 0}, {QStringLiteral("cl_name"), 'C', 10, 0}, {QStringLiteral("tax"), 'C', 12, 0},
                {QStringLiteral("Date"), 'C', 10, 0},   {QStringLiteral("tax_Number"), 'C', 8, 0}};
    t.records = {{{QStringLiteral("AB12345601"), QStringLiteral("0115.04.15"), QStringLiteral("1,050"), QStringLiteral("50"),
                   QStringLiteral("12345676")},
                  false}};
    dbf::writeTable(dir + QStringLiteral("/seed.dbf"), t);
    return dir;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The parent starts this same program with five arguments: the program, --child, reader, seed
    // path and seconds. This test has to come before the parent's work, or each child would start
    // children of its own.
    if (args.size() == 5 && args[1] == QLatin1String("--child"))
        return fuzzChild(args[2], args[3], args[4].toInt());
    const int seconds = args.size() > 1 ? args[1].toInt() : 10;
    QTemporaryDir seeds;
    makeSeeds(seeds.path());
    // The names must match those compared in fuzzChild(), where any other name falls through to
    // the older table reader.
    const struct {
        const char* reader;
        QString seed;
    } runs[] = {
        {"txt", seeds.filePath(QStringLiteral("seed.txt"))},
        {"csv", seeds.filePath(QStringLiteral("seed.csv"))},
        {"xls", QStringLiteral(TAV_IMPORT_FIXTURES "/sales.xls")},
        {"older", seeds.filePath(QStringLiteral("seed.dbf"))},
    };
    int crashes = 0;
    for (const auto& r : runs) {
        QProcess child;
        child.start(app.applicationFilePath(), {QStringLiteral("--child"), QLatin1String(r.reader), r.seed, QString::number(seconds)});
        // Two minutes beyond the fuzzing time, for making the site and finishing the last input:
        // 130,000 ms for the default 10 seconds.
        child.waitForFinished(seconds * 1000 + 120000);
        // A nonzero exit code counts as well as a signal, so a child that could not open its site
        // (code 2) is reported too.
        const bool crashed = child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0;
        crashes += crashed ? 1 : 0;
        std::printf("%-6s inputs %s  %s\n", r.reader, child.readAllStandardOutput().trimmed().constData(),
                    crashed ? qPrintable(QStringLiteral("CRASHED (exit %1, status %2)").arg(child.exitCode()).arg(int(child.exitStatus())))
                            : "ended normally");
    }
    std::printf("crashes: %s\n", crashes ? qPrintable(QString::number(crashes)) : "none");
    return crashes ? 1 : 0;
}
