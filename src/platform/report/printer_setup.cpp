/*
 * Carries a print set-up between a QVariantMap, a PrinterSetup and a QPrinter. fromMap checks each
 * known value and toMap writes them back; applyPrinterSetup pushes a set-up into a printer and
 * printerSetupFrom reads one out again. Throughout, sizeMm stays upright and the orientation is
 * held apart, so a page is turned once, by pageSizeMm or by the QPageLayout.
 */
#include "platform/report/printer_setup.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace tav::report {

namespace {

const QString kPrinter = QStringLiteral("printer");
const QString kPaper = QStringLiteral("paper");
const QString kWidth = QStringLiteral("width");
const QString kHeight = QStringLiteral("height");
const QString kOrientation = QStringLiteral("orientation");
const QString kSource = QStringLiteral("source");
const QString kCopies = QStringLiteral("copies");

struct SourceName {
    const char* name;
    QPrinter::PaperSource source;
};

// Names are lower case because fromMap lowers its input before comparing. A name or source without
// an entry changes nothing in the loops that walk this table.
const SourceName sourceNames[] = {
    {"auto", QPrinter::Auto},          {"manual", QPrinter::Manual},     {"upper", QPrinter::Upper},
    {"lower", QPrinter::Lower},        {"middle", QPrinter::Middle},     {"envelope", QPrinter::Envelope},
    {"tractor", QPrinter::Tractor},    {"cassette", QPrinter::Cassette}, {"largecapacity", QPrinter::LargeCapacity},
    {"smallformat", QPrinter::SmallFormat}, {"largeformat", QPrinter::LargeFormat},
    {"formsource", QPrinter::FormSource},
};

// Matches without regard to case, so "a4" finds A4. Custom doubles as the answer for a key that is
// empty or unknown.
QPageSize::PageSizeId pageSizeIdOf(const QString& key)
{
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto sizeId = QPageSize::PageSizeId(id);
        if (sizeId != QPageSize::Custom && QPageSize::key(sizeId).compare(key, Qt::CaseInsensitive) == 0)
            return sizeId;
    }
    return QPageSize::Custom;
}

}  // namespace

QSizeF PrinterSetup::pageSizeMm() const
{
    return orientation == QLatin1String("landscape") ? sizeMm.transposed() : sizeMm;
}

QVariantMap PrinterSetup::toMap() const
{
    // The others go in first, so a known field wins over an entry of the same name.
    QVariantMap map = others;
    map[kPrinter] = printerName;
    map[kPaper] = paper;
    map[kWidth] = sizeMm.width();
    map[kHeight] = sizeMm.height();
    map[kOrientation] = orientation;
    map[kSource] = source;
    map[kCopies] = copies;
    return map;
}

PrinterSetup PrinterSetup::fromMap(const QVariantMap& map)
{
    PrinterSetup s;
    s.others = map;
    // What is left in others is unknown keys alone; operator== compares others too, so a stale
    // copy of a known value would make equal set-ups differ.
    for (const QString& k : {kPrinter, kPaper, kWidth, kHeight, kOrientation, kSource, kCopies})
        s.others.remove(k);
    s.printerName = map.value(kPrinter).toString();
    const QString paper = map.value(kPaper).toString().trimmed();
    const QPageSize::PageSizeId id = pageSizeIdOf(paper);
    // A missing or non-numeric measure becomes 0 and fails the range test below.
    const double w = map.value(kWidth).toDouble(), h = map.value(kHeight).toDouble();
    // A known paper takes its standard spelling and size, whatever width and height the map holds.
    if (id != QPageSize::Custom) {
        s.paper = QPageSize::key(id);
        s.sizeMm = QPageSize(id).size(QPageSize::Millimeter);
    }
    // Measures count just when no known paper was named: "Foo" with 241 by 280 gives Custom, 241
    // by 280. With a side of 0 or 5000 the A4 default stays.
    if (w > 0 && h > 0 && w < 5000 && h < 5000 && (id == QPageSize::Custom || !map.contains(kPaper))) {
        s.paper = QStringLiteral("Custom");
        s.sizeMm = QSizeF(w, h);
    }
    if (map.value(kOrientation).toString().compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
        s.orientation = QStringLiteral("landscape");
    const QString source = map.value(kSource).toString().toLower();
    for (const auto& n : sourceNames)
        if (source == QLatin1String(n.name))
            s.source = source;
    // Out of range means one copy, not the nearest limit: 1000 gives 1, as do 0 and text that is
    // no number.
    const int copies = map.value(kCopies, 1).toInt();
    s.copies = copies >= 1 && copies <= 999 ? copies : 1;
    return s;
}

void applyPrinterSetup(const PrinterSetup& setup, QPrinter& printer)
{
    // In Qt an empty name switches the printer to PDF output and a valid one switches it to native
    // output, so both cases are kept out.
    if (!setup.printerName.isEmpty() && printer.outputFormat() == QPrinter::NativeFormat)
        printer.setPrinterName(setup.printerName);
    const QPageSize::PageSizeId id = pageSizeIdOf(setup.paper);
    // ExactMatch stops Qt from snapping a custom size to a standard paper of nearly the same
    // measures.
    const QPageSize size = id != QPageSize::Custom ? QPageSize(id)
                                                   : QPageSize(setup.sizeMm, QPageSize::Millimeter, setup.paper,
                                                               QPageSize::ExactMatch);
    // The layout turns the upright size itself; passing pageSizeMm() would turn landscape twice.
    printer.setPageLayout(QPageLayout(size,
                                      setup.orientation == QLatin1String("landscape") ? QPageLayout::Landscape
                                                                                      : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // Set after the layout, which carries a mode of its own.
    printer.setFullPage(true);
    for (const auto& n : sourceNames)
        if (setup.source == QLatin1String(n.name))
            printer.setPaperSource(n.source);
    printer.setCopyCount(setup.copies);
}

PrinterSetup printerSetupFrom(const QPrinter& printer, const PrinterSetup& base)
{
    PrinterSetup s = base;
    const QPageLayout layout = printer.pageLayout();
    const QPageSize size = layout.pageSize();
    // Output to a file has no printer to name, so the base's name is kept.
    s.printerName = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : base.printerName;
    s.paper = size.id() == QPageSize::Custom ? QStringLiteral("Custom") : size.key();
    // QPageLayout gives its page size upright in either orientation, as sizeMm needs it.
    s.sizeMm = size.size(QPageSize::Millimeter);
    s.orientation = layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                   : QStringLiteral("portrait");
    for (const auto& n : sourceNames)
        if (printer.paperSource() == n.source)
            s.source = QLatin1String(n.name);
    s.copies = std::max(1, printer.copyCount());
    return s;
}

}  // namespace tav::report
