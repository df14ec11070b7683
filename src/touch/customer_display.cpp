/*
 * Puts the order's last live line and its total in front of the customer, on a serial pole display
 * or in the second-screen table. displaySettings collects the options for a port, and
 * customerDisplay binds them with the boxes and a port into a function that takes an order. Each
 * call runs showCustomerDisplay, which picks the output by mode. For the pole, poleLines builds
 * rows of fixed byte width that leave in one write.
 */
#include "touch/customer_display.h"

#include "core/globals.h"
#include "core/params.h"
#include "platform/store/round.h"
#include "platform/text/big5.h"
#include "touch/second_screen.h"

#include <QSerialPort>

namespace tav::touch {

namespace {

const QChar kWideBlank(0x3000);

// The width is a minimum: a longer number is not cut here, and for the pole rows toWidth makes the
// final cut.
QString numberText(double v, int decimals, int width)
{
    return QString::number(v, 'f', decimals).rightJustified(width, QLatin1Char(' '));
}

// Trimmed of single-byte blanks at both ends (full-width blanks stay), then cut at a character
// boundary or filled with blanks.
QByteArray toWidth(const QString& line, int width)
{
    qsizetype from = 0, to = line.size();
    while (from < to && line[from] == QLatin1Char(' '))
        ++from;
    while (to > from && line[to - 1] == QLatin1Char(' '))
        --to;
    return text::toCp950(text::big5Pad(line.mid(from, to - from), width));
}

// Cut or filled with full-width blanks to `width` bytes (one blank when an odd byte is left).
QString wideFill(const QString& wide, int width)
{
    QString t = text::big5Left(wide, width);
    while (text::big5Width(t) + 2 <= width)
        t += kWideBlank;
    return text::big5Pad(t, width);
}

// The label, then filling, then the total so that it ends at byte `width`.
QString rightEnded(const QString& label, const QString& total, const QChar& fill, int width)
{
    QString t = label;
    // The width of the fill itself sets the step. The label 小計: takes 5 bytes and a total of 120
    // takes 3, so 22 single blanks bring the row to 30; in full-width form 6 and 6 bytes leave
    // room for 9 wide blanks. A label and total that are already too wide get no fill and are not
    // cut here.
    const int step = text::big5Width(QString(fill));
    while (text::big5Width(t) + text::big5Width(total) + step <= width)
        t += fill;
    return t + total;
}

}  // namespace

QString deviceOf(const DisplaySettings& s) { return s.devicePattern.arg(s.port + s.deviceOffset); }

DisplaySettings displaySettings(int port)
{
    const auto digit = [](const char* name) {
        const core::Value v = core::globals().get(QLatin1String(name));
        // A setting held as text is parsed as an integer, and text that is not one gives 0; only
        // an empty text falls back to the numeric value.
        const QString t = v.toText().trimmed();
        return t.isEmpty() ? static_cast<int>(v.toNumber()) : t.toInt();
    };
    DisplaySettings s;
    s.mode = core::getNmark(QStringLiteral("3"), 91, 1);
    s.layout = core::getNmark(QStringLiteral("7"), 367, 1);
    s.port = port;
    const QString device = core::globals().text(QStringLiteral("_xpoledevice")).trimmed();
    if (!device.isEmpty()) {
        // A site pattern takes the port number unshifted: port 1 with the pattern COM%1 is COM1,
        // while the default pattern turns it into ttyS0.
        s.devicePattern = device;
        s.deviceOffset = 0;
    }
    s.cqtydec = digit("cqtydec");
    s.cpridec = digit("cpridec");
    s.camodec = digit("camodec");
    s.secondScreen = secondScreenFile();
    return s;
}

QString fullWidth(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // The blank needs its own case because U+3000 lies outside the run U+FF01 to U+FF5E, which
        // mirrors 0x21 to 0x7E in order: A, 0x41, becomes 0xFF21.
        if (c == QLatin1Char(' '))
            out += kWideBlank;
        else if (c.unicode() > 0x20 && c.unicode() < 0x7f)
            out += QChar(c.unicode() - 0x21 + 0xff01);
        else
            out += c;
    }
    return out;
}

QList<QByteArray> poleLines(const QString& layout, const DisplayLine& line, double total, const DisplaySettings& s)
{
    const double amount = store::round(line.qty * line.price, s.camodec);
    if (layout == QLatin1String("0")) {
        // The columns add up to the row: 16 for the name, 1 for X, 5 for the quantity, 1 blank and
        // 7 for the amount make 30 bytes.
        const QString first = text::big5Pad(line.name, 16) + QLatin1Char('X') + numberText(line.qty, s.cqtydec, 5) +
                              QLatin1Char(' ') + numberText(amount, s.camodec, 7);
        const QString second =
            rightEnded(QStringLiteral("小計:"), QString::number(total, 'f', s.camodec), QLatin1Char(' '), 30);
        return {toWidth(first, 30), toWidth(second, 30)};
    }
    if (layout != QLatin1String("1") && layout != QLatin1String("2"))
        return {};
    const int nameWidth = layout == QLatin1String("1") ? 30 : 60;
    const QString name = wideFill(fullWidth(line.name), nameWidth);
    // The 1 + 5 + 2 + 7 = 15 characters double to 30 bytes. The padding goes in before the
    // conversion so that its blanks are widened too.
    const QString qty = fullWidth(QLatin1Char('X') + numberText(line.qty, s.cqtydec, 5) + QStringLiteral("  ") +
                                  numberText(amount, s.camodec, 7));
    const QString sum = rightEnded(QStringLiteral("小計："), fullWidth(numberText(total, s.camodec, 7).trimmed()), kWideBlank, 30);
    return {toWidth(name, nameWidth), toWidth(qty, 30), toWidth(sum, 30)};
}

namespace {

class SerialPole : public PolePort {
public:
    explicit SerialPole(const QString& device) { m_port.setPortName(device); }
    bool open() override { return m_port.open(QIODevice::WriteOnly); }
    bool write(const QByteArray& bytes) override
    {
        if (m_port.write(bytes) != bytes.size())
            return false;
        // QSerialPort::write only queues the bytes, so this loop blocks the caller until the queue
        // is empty; a single wait of more than 2 seconds counts as a failure.
        while (m_port.bytesToWrite() > 0) {
            if (!m_port.waitForBytesWritten(2000))
                return false;
        }
        return true;
    }
    void close() override
    {
        if (m_port.isOpen()) {
            m_port.flush();
            m_port.close();
        }
    }

private:
    QSerialPort m_port;
};

}  // namespace

std::unique_ptr<PolePort> serialPole(const QString& device) { return std::make_unique<SerialPole>(device); }

void showCustomerDisplay(const OrderView& order, const OrderBoxes& boxes, const DisplaySettings& s, PolePort* port)
{
    const auto live = order.live();
    if (live.empty())
        return;
    const Row& last = live.back()->fields;
    const DisplayLine line{text(last, "goodname2"), text(last, "rem"), number(last, "tradeqty"), number(last, "saleprice")};
    const double total = boxes.getkey6 + boxes.getkey7;
    if (s.mode == QLatin1String("1")) {
        // The port is tried only while the display is on; a port that does not open shows nothing.
        if (!port || !port->open())
            return;
        // The first open is only a probe and is closed at once; the port is opened again only when
        // the layout gave lines.
        port->close();
        const QList<QByteArray> lines = poleLines(s.layout, line, total, s);
        if (lines.isEmpty() || !port->open())
            return;
        QByteArray bytes("\x1b\x40", 2);
        for (const QByteArray& l : lines)
            bytes += l;
        port->write(bytes);
        port->close();
        return;
    }
    if (s.mode != QLatin1String("2"))
        return;
    const double amount = store::round(line.qty * line.price, s.camodec);
    SecondScreenLines screen;
    screen.line1 = line.name.trimmed() + line.rem.trimmed();
    // Trimming drops the column padding again, so 2 pieces at 50 with no decimals read 2 X 50=100.
    screen.line2 = numberText(line.qty, s.cqtydec, 13).trimmed() + QStringLiteral(" X ") +
                   numberText(line.price, s.cpridec, 14).trimmed() + QLatin1Char('=') + numberText(amount, s.camodec, 14).trimmed();
    screen.itemCount = boxes.stextbox8;
    screen.amount = store::round(total, s.camodec);
    writeSecondScreen(s.secondScreen, screen);
}

std::function<void(const OrderView&)> customerDisplay(const OrderBoxes& boxes, const DisplaySettings& s,
                                                      std::shared_ptr<PolePort> port)
{
    if (!port)
        port = serialPole(deviceOf(s));
    // The boxes are held by reference and must outlive the returned function, which reads their
    // current totals at each call. The settings are a copy, so later changes to s are not seen.
    return [&boxes, s, port](const OrderView& order) { showCustomerDisplay(order, boxes, s, port.get()); };
}

}  // namespace tav::touch
