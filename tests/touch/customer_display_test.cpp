// The customer display of the last order line: the pole display's bytes in its three layouts
// (through a real pseudo-terminal), and the second-screen table's lines.

#include "ordering_fixture.h"

#include "platform/dbf/table_file.h"
#include "platform/text/big5.h"
#include "touch/customer_display.h"
#include "touch/second_screen.h"

#include <QFile>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

using namespace tav;
using namespace tav::touch;
using test::S;

namespace {

QByteArray big5(const QString& s) { return text::toCp950(s); }
QByteArray blanks(int n) { return QByteArray(n, ' '); }
QString wide(int n) { return QString(n, QChar(0x3000)); }

OrderView orderOf(std::initializer_list<Row> lines)
{
    OrderView order;
    for (const Row& r : lines)
        order.lines.push_back({r, false});
    return order;
}

OrderBoxes totals(double amount, double tax, int count = 1)
{
    OrderBoxes b;
    b.getkey6 = amount;
    b.getkey7 = tax;
    b.stextbox8 = count;
    return b;
}

DisplaySettings poleSettings(const char* layout)
{
    DisplaySettings s;
    s.mode = "1";
    s.layout = layout;
    return s;
}

// The slave side of a pseudo-terminal stands for the display's serial port; the test reads
// what reaches it on the master side.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0)
            m_name = QString::fromLocal8Bit(name);
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal()
    {
        ::close(m_master);
        ::close(m_slave);
    }
    QString device() const { return m_name; }
    QByteArray read(int expected)
    {
        QByteArray out;
        for (int tries = 0; tries < 50 && out.size() < expected; ++tries) {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buf[512];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0)
                out.append(buf, static_cast<int>(n));
        }
        return out;
    }

private:
    int m_master = -1, m_slave = -1;
    QString m_name;
};

// A port that counts its openings and can refuse them.
struct CountingPort : PolePort {
    bool opens = true;
    int openings = 0;
    QByteArray written;
    bool open() override { return ++openings, opens; }
    bool write(const QByteArray& b) override { return written += b, true; }
    void close() override {}
};

const Row kNoodles = {{"goodname2", S("牛肉麵大碗特製加量版")}, {"tradeqty", 2}, {"saleprice", 35}};

TEST(PoleDisplay, LayoutZeroCutsTheNameAtSixteenBytesAndEndsTheTotalAtThirty)
{
    const auto lines = poleLines("0", {S("牛肉麵大碗特製加量版"), {}, 2, 35}, 210, poleSettings("0"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], big5(S("牛肉麵大碗特製加")) + "X    2      70");
    EXPECT_EQ(lines[1], big5(S("小計:")) + blanks(22) + "210");
    // A double-byte character across byte 16 is left out whole, and a short name is filled.
    EXPECT_EQ(poleLines("0", {S("A牛肉麵大碗特製加"), {}, 2, 35}, 210, poleSettings("0"))[0],
              big5(S("A牛肉麵大碗特製")) + " X    2      70");
    EXPECT_EQ(poleLines("0", {S("茶"), {}, 1, 20}, 20, poleSettings("0"))[0], big5(S("茶")) + blanks(14) + "X    1      20");
    EXPECT_TRUE(poleLines("3", {S("茶"), {}, 1, 20}, 20, poleSettings("3")).isEmpty());
}

TEST(PoleDisplay, LayoutsOneAndTwoAreFullWidth)
{
    const auto one = poleLines("1", {S("紅茶L"), {}, 2, 35}, 210, poleSettings("1"));
    ASSERT_EQ(one.size(), 3);
    EXPECT_EQ(one[0], big5(S("紅茶Ｌ") + wide(12)));
    EXPECT_EQ(one[1], big5(S("Ｘ") + wide(4) + S("２") + wide(7) + S("７０")));
    EXPECT_EQ(one[2], big5(S("小計：") + wide(9) + S("２１０")));
    for (const QByteArray& l : one)
        EXPECT_EQ(l.size(), 30);
    const auto two = poleLines("2", {S("紅茶L"), {}, 2, 35}, 210, poleSettings("2"));
    ASSERT_EQ(two.size(), 3);
    EXPECT_EQ(two[0], big5(S("紅茶Ｌ") + wide(27)));
    EXPECT_EQ(two[1], one[1]);
    EXPECT_EQ(two[2], one[2]);
}

TEST(PoleDisplay, TheBytesReachTheSerialPortThroughAPseudoTerminal)
{
    for (const char* layout : {"0", "1", "2"}) {
        PseudoTerminal pty;
        ASSERT_FALSE(pty.device().isEmpty());
        DisplaySettings s = poleSettings(layout);
        s.port = 3;
        // The setting maps port 3 to this terminal: /dev/pts/%1 with the number less 3 added.
        const qsizetype slash = pty.device().lastIndexOf(QLatin1Char('/'));
        s.devicePattern = pty.device().left(slash + 1) + QStringLiteral("%1");
        s.deviceOffset = pty.device().mid(slash + 1).toInt() - 3;
        EXPECT_EQ(deviceOf(s), pty.device());
        const OrderBoxes boxes = totals(200, 10);
        customerDisplay(boxes, s)(orderOf({kNoodles}));   // the goods touch's step on the mapped port
        QByteArray expected("\x1b\x40", 2);
        for (const QByteArray& l : poleLines(layout, {S("牛肉麵大碗特製加量版"), {}, 2, 35}, 210, s))
            expected += l;
        EXPECT_EQ(expected.size(), 2 + (QByteArray(layout) == "0" ? 60 : QByteArray(layout) == "1" ? 90 : 120));
        EXPECT_EQ(pty.read(expected.size()), expected) << layout;
    }
}

TEST(PoleDisplay, ThePortIsOpenedOnlyWhileTheDisplayIsOnAndAClosedPortShowsNothing)
{
    test::TempSite site;
    DisplaySettings s = poleSettings("0");
    s.secondScreen = site.path("Scr2_data.DBF");
    ASSERT_TRUE(serveSecondScreen(s.secondScreen));
    CountingPort port;
    s.mode = "2";
    showCustomerDisplay(orderOf({kNoodles}), totals(200, 10), s, &port);
    s.mode = "0";
    showCustomerDisplay(orderOf({kNoodles}), totals(200, 10), s, &port);
    EXPECT_EQ(port.openings, 0);

    // A port that does not open: nothing is sent, and the second screen is not written either.
    dbf::TableData before;
    ASSERT_TRUE(dbf::readTable(s.secondScreen, before));
    s.mode = "1";
    port.opens = false;
    showCustomerDisplay(orderOf({kNoodles}), totals(200, 10), s, &port);
    EXPECT_EQ(port.openings, 1);
    EXPECT_TRUE(port.written.isEmpty());
    dbf::TableData after;
    ASSERT_TRUE(dbf::readTable(s.secondScreen, after));
    EXPECT_EQ(after.records[0].values, before.records[0].values);
    // A missing device is a port that does not open.
    auto missing = serialPole("/nonexistent/tty");
    showCustomerDisplay(orderOf({kNoodles}), totals(200, 10), s, missing.get());
}

TEST(SecondScreen, TheLastLineAndTheTotalGoToTheTable)
{
    test::TempSite site;
    DisplaySettings s;
    s.mode = "2";
    s.cqtydec = 1;
    s.secondScreen = site.path("Scr2_data.DBF");
    // Missing table: nothing is written.
    showCustomerDisplay(orderOf({kNoodles}), totals(200, 10), s, nullptr);
    EXPECT_FALSE(QFile::exists(s.secondScreen));

    ASSERT_TRUE(serveSecondScreen(s.secondScreen));
    OrderView order = orderOf({{{"goodname2", S("紅茶 ")}, {"rem", S(" 少冰")}, {"tradeqty", 1.5}, {"saleprice", 40}},
                               {{"goodname2", S("綠茶")}, {"tradeqty", 1}, {"saleprice", 30}}});
    order.lines.back().deleted = true;   // a withdrawn sale: the line before is shown
    showCustomerDisplay(order, totals(60, 3, 1), s, nullptr);
    dbf::TableData data;
    ASSERT_TRUE(dbf::readTable(s.secondScreen, data));
    ASSERT_EQ(data.records.size(), 1);
    const QVariantList& v = data.records[0].values;
    EXPECT_EQ(v[1].toString(), S("紅茶少冰"));
    EXPECT_EQ(v[2].toString(), S("1.5 X 40=60"));
    EXPECT_EQ(v[3].toString(), "");
    EXPECT_EQ(v[4].toInt(), 1);
    EXPECT_EQ(v[5].toDouble(), 63);
    EXPECT_EQ(v[6].toDouble(), 0);
    EXPECT_EQ(v[8].toInt(), 1);   // Autoexit untouched
}

TEST(SecondScreen, TheTableIsMadeOnceAndTheProgramStartedWhileAutoexitIsNegative)
{
    test::TempSite site;
    const QString path = site.path("Scr2_data.DBF");
    EXPECT_TRUE(serveSecondScreen(path));   // made: the program is to start
    dbf::TableData data;
    ASSERT_TRUE(dbf::readTable(path, data));
    ASSERT_EQ(data.fields.size(), 9);
    const QStringList names = {"DATADATE", "scr_line1", "scr_line2", "scr_line3", "ItemCount", "Tamount", "Cashpay", "Retcash", "Autoexit"};
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(data.fields[i].name.toLower(), names[i].toLower());
    EXPECT_EQ(data.fields[1].width, 100);
    EXPECT_EQ(data.fields[5].type, 'N');
    EXPECT_EQ(data.fields[5].decimals, 4);
    ASSERT_EQ(data.records.size(), 1);
    EXPECT_EQ(data.records[0].values[8].toInt(), 1);
    EXPECT_FALSE(serveSecondScreen(path));   // running: nothing to start

    // The display program ended (automatic exit): it is started again, the lines blanked.
    data.records[0].values[8] = -1;
    data.records[0].values[1] = S("舊的一行");
    data.records[0].values[5] = 99.0;
    ASSERT_TRUE(dbf::writeTable(path, data));
    EXPECT_TRUE(serveSecondScreen(path));
    ASSERT_TRUE(dbf::readTable(path, data));
    EXPECT_EQ(data.records[0].values[1].toString(), "");
    EXPECT_EQ(data.records[0].values[5].toDouble(), 0);
    EXPECT_EQ(data.records[0].values[8].toInt(), 1);

    // An empty table starts nothing.
    data.records.clear();
    ASSERT_TRUE(dbf::writeTable(path, data));
    EXPECT_FALSE(serveSecondScreen(path));
}

}  // namespace
