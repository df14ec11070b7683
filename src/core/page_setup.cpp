/*
 * Reads the state of the printer that programPrinter() hands out into rows of text, and carries it
 * into the "printer" section of a JSON layout file or removes that section. The dialog in
 * setprinter() works on that printer itself, so what is chosen there is what set92pzno() later
 * reads. Both layout functions read the whole object, change it in memory and write it back, which
 * carries the other sections along. A result of true can also mean that there was nothing to do.
 */
#include "core/page_setup.h"

#include "core/atomic_file.h"
#include "core/param_catalogue.h"
#include "core/printer_choice.h"
#include "platform/ui/prompt.h"

#include <QFile>
#include <cmath>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace tav::core {

namespace {

// Used at two levels: as the key of the section in the layout's top object, and as the key of the
// entry inside that section which set92pzno() drops.
const QString kPrinter = QStringLiteral("printer");

QString number(double v) { return QString::number(v, 'f', 2); }

// The paper bin numbers of the device mode.
int binOf(QPrinter::PaperSource source)
{
    // Most sources are the Qt enum value plus one: Lower is 1 and gives 2, Manual is 3 and gives
    // 4. The three named cases break that step; Cassette is 11 in Qt and would otherwise give 12
    // instead of 14.
    switch (source) {
    case QPrinter::Cassette: return 14;
    case QPrinter::FormSource: return 15;
    case QPrinter::CustomSource: return 256;
    default: return int(source) + 1;
    }
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool readLayoutObject(const QString& file, QJsonObject& object, QString* error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("報表格式檔無法開啟:") + file);
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &parse);
    // A file whose top level is an array is refused like a syntax error. `object` is assigned only
    // after this test, so a failed read leaves the caller's object alone.
    if (parse.error != QJsonParseError::NoError || !doc.isObject())
        return fail(error, QStringLiteral("報表格式檔內容不正確:") + file);
    object = doc.object();
    return true;
}

bool writeLayoutObject(const QString& file, const QJsonObject& object, QString* error)
{
    QString why;
    // The file is rewritten as a whole, and QJsonObject keeps its keys sorted, so a layout
    // arranged by hand comes back in key order with new indentation.
    if (!writeFileAtomically(file, QJsonDocument(object).toJson(QJsonDocument::Indented), false, &why))
        return fail(error, QStringLiteral("報表格式檔無法寫入:") + file);
    return true;
}

}  // namespace

std::vector<SetupRow> setupRows(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    // The size of the page size itself, which is not swapped for landscape; the orientation has
    // its own row.
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF minimum = layout.minimumMargins();
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    // A paper width of 210 mm becomes 21000 here and is divided by 10 in its row, giving
    // "2100.00"; a left margin of 12.7 mm gives "1270.00".
    const auto hundredths = [](double mm) { return mm * 100; };
    const QString dialog = QStringLiteral("PAGESETUPDLG"), mode = QStringLiteral("DEVMODE"),
                  names = QStringLiteral("DEVNAMES");
    const QString device = printer.printerName();
    // Without the test for an empty name, a printer without a name would count as the default on a
    // system that has no default printer, since both names are then empty.
    const bool isDefault = !device.isEmpty() && QPrinterInfo::defaultPrinter().printerName() == device;
    // A label alone does not identify a row: the device name stands under both DEVMODE, cut to 32
    // characters, and DEVNAMES, in full. Look a row up by source block and label together.
    return {
        {dialog, QStringLiteral("紙張寬(Paper width)"), number(hundredths(paper.width()) / 10)},
        {dialog, QStringLiteral("紙張高(Paper height)"), number(hundredths(paper.height()) / 10)},
        {dialog, QStringLiteral("最小左邊界(MinMargin left)"), number(hundredths(minimum.left()))},
        {dialog, QStringLiteral("最小上邊界(MinMargin top)"), number(hundredths(minimum.top()))},
        {dialog, QStringLiteral("最小右邊界(MinMargin right)"), number(hundredths(minimum.right()))},
        {dialog, QStringLiteral("最小下邊界(MinMargin bottom)"), number(hundredths(minimum.bottom()))},
        {dialog, QStringLiteral("左邊界(Margin left)"), number(hundredths(margins.left()))},
        {dialog, QStringLiteral("上編界(Margin top)"), number(hundredths(margins.top()))},
        {dialog, QStringLiteral("右編界(Margin right)"), number(hundredths(margins.right()))},
        {dialog, QStringLiteral("下編界(Margin bottom)"), number(hundredths(margins.bottom()))},
        {mode, QStringLiteral("印表機名稱(Device name)"), device.left(32)},
        {mode, QStringLiteral("紙張名稱(Form name)"), layout.pageSize().name().left(32)},
        {mode, QStringLiteral("驅動程式版本(Driver version)"), number(0)},
        {mode, QStringLiteral("DEVMODE structure size"), number(156)},
        {mode, QStringLiteral("方向性(Orientation)"), number(layout.orientation() == QPageLayout::Landscape ? 2 : 1)},
        {mode, QStringLiteral("頁號(Paper size)"), number(layout.pageSize().windowsId())},
        {mode, QStringLiteral("紙張長(Paper length)"), number(std::round(paper.height() * 10))},
        {mode, QStringLiteral("紙張寬(Paper width)"), number(std::round(paper.width() * 10) / 10)},
        {mode, QStringLiteral("度量(Scale)"), number(100)},
        {mode, QStringLiteral("列印份數(Copies)"), number(std::max(1, printer.copyCount()))},
        {mode, QStringLiteral("預設來源(Default source)"), number(binOf(printer.paperSource()))},
        {mode, QStringLiteral("列印品質(Print quality)"), number(printer.resolution())},
        {mode, QStringLiteral("Y解析度(Y resolution)"), number(printer.resolution())},
        {mode, QStringLiteral("媒體(Media type)"), number(0)},
        {mode, QStringLiteral("Ditherting type"), number(0)},
        {names, QStringLiteral("驅動程式(Device driver name)"), printer.outputFormat() == QPrinter::PdfFormat ? QStringLiteral("PDF") : QStringLiteral("CUPS")},
        {names, QStringLiteral("印表機名稱(Device name)"), device},
        {names, QStringLiteral("輸出埠(Output port)"), printer.outputFileName()},
        {names, QStringLiteral("預設印表機(The printer is default)"), number(isDefault ? 1 : 0)},
    };
}

std::vector<SetupRow> setprinter()
{
    QPrinter& printer = programPrinter();
    const ui::Prompt prompt{ui::PromptKind::Printer, QChar(), QStringLiteral("版面設定"), QStringLiteral("版面設定"), false};
    const bool accepted = ui::ask(prompt, [&printer] {
                              QPageSetupDialog dialog(&printer);
                              return QVariant(dialog.exec() == QDialog::Accepted);
                          }).toBool();
    // An accepted dialog gives a filled list, because setupRows() returns a fixed set of rows, so
    // an empty list can be read as cancelled.
    return accepted ? setupRows(printer) : std::vector<SetupRow>();
}

bool set92pzno(const QString& layoutFile, QString* error)
{
    if (markIs(param::mark92_paperset, "0"))
        return true;
    QJsonObject object;
    if (!readLayoutObject(layoutFile, object, error))
        return false;
    QJsonObject setup = object.value(kPrinter).toObject();
    // A section that is missing, is not an object or is empty ends up here, and the file is not
    // written.
    if (setup.isEmpty())
        return true;
    const QPrinter& printer = programPrinter();
    const QPageSize size = printer.pageLayout().pageSize();
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // Stays "auto" for sources without a case below, such as EnvelopeManual or CustomSource.
    QString source = QStringLiteral("auto");
    switch (printer.paperSource()) {
    case QPrinter::Manual: source = QStringLiteral("manual"); break;
    case QPrinter::Upper: source = QStringLiteral("upper"); break;
    case QPrinter::Lower: source = QStringLiteral("lower"); break;
    case QPrinter::Middle: source = QStringLiteral("middle"); break;
    case QPrinter::Envelope: source = QStringLiteral("envelope"); break;
    case QPrinter::Tractor: source = QStringLiteral("tractor"); break;
    case QPrinter::Cassette: source = QStringLiteral("cassette"); break;
    case QPrinter::LargeCapacity: source = QStringLiteral("largecapacity"); break;
    case QPrinter::SmallFormat: source = QStringLiteral("smallformat"); break;
    case QPrinter::LargeFormat: source = QStringLiteral("largeformat"); break;
    case QPrinter::FormSource: source = QStringLiteral("formsource"); break;
    default: break;
    }
    // Sizes are rounded to whole millimetres: Letter, 215.9 by 279.4, is stored as 216 by 279.
    // Orientation is not among these values, so one held in the section stays as it was.
    const QJsonObject values{
        {QStringLiteral("paper"), size.id() == QPageSize::Custom ? QStringLiteral("Custom") : size.key()},
        {QStringLiteral("width"), std::round(mm.width())},
        {QStringLiteral("height"), std::round(mm.height())},
        {QStringLiteral("source"), source},
        {QStringLiteral("copies"), std::max(1, printer.copyCount())},
    };
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (setup.contains(it.key()))
            setup[it.key()] = it.value();
    // `setup` is a copy, so the changes reach the layout only through the assignment that follows.
    // A section that held nothing but this entry is written back empty, and the next call then
    // stops at the isEmpty() test.
    setup.remove(kPrinter);
    object[kPrinter] = setup;
    return writeLayoutObject(layoutFile, object, error);
}

bool resetLayoutPrinter(const QString& layoutFile, QString* error)
{
    QJsonObject object;
    if (!readLayoutObject(layoutFile, object, error))
        return false;
    // Tests for the key and not for content, so an empty section is removed as well.
    if (!object.contains(kPrinter))
        return true;
    object.remove(kPrinter);
    return writeLayoutObject(layoutFile, object, error);
}

}  // namespace tav::core
