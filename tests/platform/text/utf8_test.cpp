#include "platform/text/utf8.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

using namespace tav::text;

namespace {

QByteArray converted(const QString& s)
{
    std::vector<char> out(size_t(3 * s.size()) + 1);
    return QByteArray(out.data(), toUtf8(s, out.data()));
}

QString units(std::initializer_list<char16_t> u) { return QString::fromUtf16(std::data(u), qsizetype(u.size())); }

}  // namespace

// Every text comes out as well-formed UTF-8: each character in its own bytes, a pair of
// surrogates as the one character it stands for, a surrogate without its pair as U+FFFD (never
// taking the unit after it), wherever it stands and within or after a run of ASCII.
TEST(Utf8, EveryTextComesOutWellFormed)
{
    struct Case {
        const char* what;
        QString in;
        const char* hex;
    };
    const Case cases[] = {
        {"empty", QString(), ""},
        {"ASCII past a run of four", QStringLiteral("AB12345"), "41423132333435"},
        {"two bytes", units({u'A', 0x00E9}), "41c3a9"},
        {"three bytes", QStringLiteral("王"), "e78e8b"},
        {"a pair", QStringLiteral("𠀀"), "f0a08080"},
        {"the last character of the planes", units({0xDBFF, 0xDFFF}), "f48fbfbf"},
        {"high alone", units({u'a', 0xD800, u'b'}), "61efbfbd62"},
        {"low alone", units({u'a', 0xDC00, u'b'}), "61efbfbd62"},
        {"high at the end", units({u'a', u'b', 0xDBFF}), "6162efbfbd"},
        {"low then high", units({0xDC00, 0xD800}), "efbfbdefbfbd"},
        {"high, then a pair", units({0xD800, 0xD840, 0xDC00}), "efbfbdf0a08080"},
        {"a pair, then low", units({0xD840, 0xDC00, 0xDC00}), "f0a08080efbfbd"},
        {"high before Chinese", units({0xD800, 0x738B}), "efbfbde78e8b"},
        {"alone inside ASCII runs", units({u'A', u'B', u'C', u'D', 0xDFFF, u'E', u'F', u'G', u'H'}), "41424344efbfbd45464748"},
        {"the units beside the surrogates", units({0xD7FF, 0xE000, 0xFFFD}), "ed9fbfee8080efbfbd"},
    };
    for (const Case& c : cases) {
        const QByteArray out = converted(c.in);
        EXPECT_EQ(out.toHex().toStdString(), c.hex) << c.what;
        EXPECT_TRUE(QString::fromUtf8(out).toUtf8() == out) << c.what;   // read back unchanged
        // The same text made well-formed for Qt's own binding converts to the same bytes.
        EXPECT_EQ(wellFormed(c.in).toUtf8().toHex().toStdString(), c.hex) << c.what;
    }
}
