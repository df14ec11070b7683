#pragma once
// The customer display of the last order line after a goods touch: the pole display on a
// serial port in one of three layouts (Big5 bytes, widths in bytes), or the second-screen table.

#include "touch/order_view.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace tav::touch {

struct DisplaySettings {
    QString mode;        // mark3_91_poledisplay: "1" pole display, "2" second-screen table
    QString layout;      // mark7_367_polelayout: "0", "1" or "2"
    int port = 0;        // pdispport
    // The serial device of a port number: the pattern's "%1" takes the number plus the offset
    // (port 1 is /dev/ttyS0 by default).
    QString devicePattern = QStringLiteral("/dev/ttyS%1");
    int deviceOffset = -1;
    int cqtydec = 0, cpridec = 0, camodec = 0;
    QString secondScreen;   // path of Scr2_data.DBF
};
// The device of the settings' port: the pattern with the port number plus the offset.
QString deviceOf(const DisplaySettings& s);
// Mode, layout and decimals from the parameters and globals; the device pattern from the
// site setting `_xpoledevice` when it is set.
DisplaySettings displaySettings(int port);

// The line shown: the order's last line.
struct DisplayLine {
    QString name, rem;
    double qty = 0, price = 0;
};

// The pole display's lines in a layout, each trimmed and brought to its width in Big5 bytes;
// an unknown layout gives none.
QList<QByteArray> poleLines(const QString& layout, const DisplayLine& line, double total, const DisplaySettings& s);
// A text made full-width: every single-byte character, blanks included, in its double-byte form.
QString fullWidth(const QString& text);

// Where the bytes go: open, write, close. The real one is a serial port.
struct PolePort {
    virtual ~PolePort() = default;
    virtual bool open() = 0;
    virtual bool write(const QByteArray& bytes) = 0;
    virtual void close() = 0;
};
std::unique_ptr<PolePort> serialPole(const QString& device);

// The last step of a goods touch: the order's last live line and total on the display the
// settings choose. The port is tried only when the pole display is on; nothing is shown
// or reported when it cannot be opened.
void showCustomerDisplay(const OrderView& order, const OrderBoxes& boxes, const DisplaySettings& s, PolePort* port);
// The goods touch's display step (GoodsTouchHost::display) bound to the ordering window's
// boxes, the settings and the display's port (the serial port of `deviceOf` when none is given).
std::function<void(const OrderView&)> customerDisplay(const OrderBoxes& boxes, const DisplaySettings& s,
                                                      std::shared_ptr<PolePort> port = {});

}  // namespace tav::touch
