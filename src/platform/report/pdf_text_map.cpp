/*
 * Reads the cross-reference table of a finished PDF, follows each /ToUnicode reference to its
 * stream, and parses that stream into codes and texts. GlyphNames, built once from the fonts and
 * the drawn text, picks the replacement names. A map in which a name changed is written out whole
 * under its old object number, followed by a new table and trailer that link back to the old ones.
 * Input that the parsers do not recognise ends in an empty result for that map or for the whole
 * file, so the caller's bytes are never altered.
 */
#include "platform/report/pdf_text_map.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace tav::report {

namespace {

using CodeMap = QMap<uint, QString>;   // character code of the font -> text it stands for

// The objects of the classic cross-reference table at the end of the file, by number.
struct XrefTable {
    // Where the table itself starts; the update's trailer names it as /Prev.
    qsizetype offset = -1;
    QMap<int, qsizetype> objects;
    // Kept as reference text such as "12 0 R", ready to be copied into the new trailer.
    QByteArray root, info;
    int size = 0;
};

// False for any layout other than one classic table with one trailer; `x` may be partly filled by
// then and must not be used.
bool readXref(const QByteArray& pdf, XrefTable& x)
{
    // The last one counts, since an updated file holds an earlier one for each older table.
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0)
        return false;
    static const QRegularExpression number(QStringLiteral("^startxref\\s+(\\d+)"));
    const auto m = number.match(QString::fromLatin1(pdf.mid(start, 40)));
    if (!m.hasMatch())
        return false;
    x.offset = m.captured(1).toLongLong();
    // A cross-reference stream begins with an object number instead of the word "xref", so such
    // files are turned away here.
    if (x.offset <= 0 || x.offset >= start || !pdf.mid(x.offset).startsWith("xref"))
        return false;
    const qsizetype trailer = pdf.indexOf("trailer", x.offset);
    if (trailer < 0)
        return false;
    const QList<QByteArray> lines = pdf.mid(x.offset + 4, trailer - x.offset - 4).split('\n');
    // `left` is the number of entries still due in the current subsection. After the header "5 2"
    // the next two lines describe objects 5 and 6, and the line after them must be a header again.
    int next = 0, left = 0;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.split(' ');
        if (left == 0) {
            if (parts.size() != 2)
                return false;
            next = parts.at(0).toInt();
            left = parts.at(1).toInt();
            continue;
        }
        if (parts.size() != 3)
            return false;
        // A free entry is not recorded but still uses up its number, or the objects after it would
        // be numbered wrongly.
        if (parts.at(2) == "n")
            x.objects.insert(next, parts.at(0).toLongLong());
        ++next;
        --left;
    }
    const QString dict = QString::fromLatin1(pdf.mid(trailer, start - trailer));
    static const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootRe(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression infoRe(QStringLiteral("/Info\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression prevRe(QStringLiteral("/Prev\\b"));
    const auto sizeM = sizeRe.match(dict), rootM = rootRe.match(dict), infoM = infoRe.match(dict);
    // With a /Prev the table lists only part of the objects. This also means that a file already
    // carrying an update from here gets no second one.
    if (!sizeM.hasMatch() || !rootM.hasMatch() || prevRe.match(dict).hasMatch())
        return false;
    x.size = sizeM.captured(1).toInt();
    x.root = rootM.captured(1).toLatin1();
    x.info = infoM.hasMatch() ? infoM.captured(1).toLatin1() : QByteArray();
    return true;
}

// The dictionary part of the object at `offset`: up to its stream or its end.
QByteArray objectHead(const QByteArray& pdf, qsizetype offset)
{
    // Whichever comes first ends the head. For an object without a stream, the next "stream"
    // belongs to a later object and lies beyond its own "endobj".
    qsizetype end = pdf.indexOf("endobj", offset);
    const qsizetype stream = pdf.indexOf("stream", offset);
    if (stream >= 0 && (end < 0 || stream < end))
        end = stream;
    return end < 0 ? QByteArray() : pdf.mid(offset, end - offset);
}

// The data of an unfiltered stream object; false for any other object.
bool streamData(const QByteArray& pdf, qsizetype offset, QByteArray& data)
{
    const QByteArray head = objectHead(pdf, offset);
    // The number must be followed by the closing ">>", so a length given by reference ("/Length 12
    // 0 R") does not match and the object is refused.
    static const QRegularExpression lengthRe(QStringLiteral("/Length\\s+(\\d+)\\s*>>"));
    const auto m = lengthRe.match(QString::fromLatin1(head));
    if (!m.hasMatch() || head.contains("/Filter"))
        return false;
    qsizetype begin = offset + head.size() + 6;   // past "stream"
    if (pdf.mid(begin, 2) == "\r\n")
        begin += 2;
    else if (pdf.mid(begin, 1) == "\n")
        ++begin;
    else
        return false;
    data = pdf.mid(begin, m.captured(1).toLongLong());
    return true;
}

// Each four hex digits are one UTF-16 unit: "0041" gives A, and "D840DC0B" gives two surrogates
// that together are U+2000B. Leftover digits at the end are dropped.
QString unitsText(const QString& hex)
{
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
    return text;
}

// Pads to four digits, 65 becoming "0041"; a larger value keeps all its digits.
QByteArray hex4(uint value) { return QByteArray::number(value, 16).toUpper().rightJustified(4, '0'); }

QByteArray unitsHex(const QString& text)
{
    QByteArray out;
    for (const QChar c : text)
        out += hex4(c.unicode());
    return out;
}

// The bfchar and bfrange entries of a ToUnicode map.
bool readCodeMap(const QString& cmap, CodeMap& codes)
{
    // The back reference makes a block close with its own kind, so a char block cannot run on to
    // the end of a range block.
    static const QRegularExpression blockRe(
        QStringLiteral("beginbf(char|range)(.*?)endbf\\1"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tokenRe(QStringLiteral("<([0-9A-Fa-f]*)>|\\[|\\]"));
    for (auto block = blockRe.globalMatch(cmap); block.hasNext();) {
        const auto b = block.next();
        const bool range = b.captured(1) == QLatin1String("range");
        QStringList tokens;
        for (auto t = tokenRe.globalMatch(b.captured(2)); t.hasNext();) {
            const auto m = t.next();
            // Hex strings lose their angle brackets while "[" and "]" stay as tokens, which is how
            // the range branch tells its two forms apart.
            tokens << (m.captured(0).startsWith(QLatin1Char('<')) ? m.captured(1) : m.captured(0));
        }
        for (qsizetype i = 0; i < tokens.size();) {
            if (!range) {
                if (i + 1 >= tokens.size())
                    return false;
                codes.insert(tokens.at(i).toUInt(nullptr, 16), unitsText(tokens.at(i + 1)));
                i += 2;
                continue;
            }
            if (i + 2 >= tokens.size())
                return false;
            const uint low = tokens.at(i).toUInt(nullptr, 16), high = tokens.at(i + 1).toUInt(nullptr, 16);
            // Bounds the loops below: a reversed range or one of more than 65536 codes rejects the
            // whole map.
            if (high < low || high - low > 0xFFFF)
                return false;
            i += 2;
            // The array form gives each code its own text and must hold exactly as many as the
            // range has codes: <0003> <0005> needs three.
            if (tokens.at(i) == QLatin1String("[")) {
                ++i;
                for (uint code = low; code <= high; ++code, ++i) {
                    if (i >= tokens.size() || tokens.at(i) == QLatin1String("]"))
                        return false;
                    codes.insert(code, unitsText(tokens.at(i)));
                }
                if (i >= tokens.size() || tokens.at(i) != QLatin1String("]"))
                    return false;
                ++i;
            } else {
                // The short form counts up the last unit of the text: <0003> <0005> <0041> gives 3
                // = A, 4 = B, 5 = C.
                QString text = unitsText(tokens.at(i++));
                if (text.isEmpty())
                    return false;
                for (uint code = low; code <= high; ++code) {
                    codes.insert(code, text);
                    text.back() = QChar(char16_t(text.back().unicode() + 1));
                }
            }
        }
    }
    return true;
}

// A character drawn in the document is named before one that shares its glyph and was not;
// among those drawn, one without a compatibility decomposition (用 before ⽤).
class GlyphNames {
public:
    // Indexes, font by font, the best drawn character for each glyph.
    GlyphNames(const QList<QRawFont>& fonts, const QString& drawn) : m_fonts(fonts)
    {
        for (const uint c : drawn.toUcs4())
            m_drawn.insert(c);
        m_byGlyph.resize(fonts.size());
        for (qsizetype f = 0; f < fonts.size(); ++f)
            for (const uint c : std::as_const(m_drawn)) {
                const quint32 g = glyph(f, c);
                // Glyph 0 stands for every character the font lacks; indexing it would make
                // unrelated characters look like sharers of one glyph.
                if (g == 0)
                    continue;
                auto it = m_byGlyph[f].find(g);
                if (it == m_byGlyph[f].end() || better(c, it.value()))
                    m_byGlyph[f].insert(g, c);
            }
    }

    // The character to name instead of `c`; `c` itself when it was drawn or none shares it.
    uint nameFor(uint c) const
    {
        if (m_drawn.contains(c))
            return c;
        // The fonts are tried in the order given, and the first in which a drawn character shares
        // the glyph decides.
        for (qsizetype f = 0; f < m_fonts.size(); ++f) {
            const quint32 g = glyph(f, c);
            const auto it = m_byGlyph[f].constFind(g);
            if (g != 0 && it != m_byGlyph[f].constEnd())
                return it.value();
        }
        return c;
    }

private:
    // A strict order, so the winner does not depend on the set's iteration order. 用 (U+7528) beats
    // ⽤ (U+2F64) despite its higher code point; between two of the same sort the lower code point
    // wins.
    static bool better(uint a, uint b)
    {
        const bool aPlain = QChar::decompositionTag(a) == QChar::NoDecomposition;
        const bool bPlain = QChar::decompositionTag(b) == QChar::NoDecomposition;
        return aPlain != bPlain ? aPlain : a < b;
    }
    quint32 glyph(qsizetype font, uint c) const
    {
        const QList<quint32> g = m_fonts.at(font).glyphIndexesForString(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
        // Anything but exactly one glyph counts as no glyph.
        return g.size() == 1 ? g.first() : 0;
    }

    QList<QRawFont> m_fonts;
    QSet<uint> m_drawn;
    QList<QHash<quint32, uint>> m_byGlyph;
};

// The map anew with the mended names, or empty when no name changes.
QByteArray mendedCodeMap(const QByteArray& cmap, const GlyphNames& names)
{
    // Latin-1 gives one character per byte, so positions found in `text` are also valid in `cmap`.
    const QString text = QString::fromLatin1(cmap);
    CodeMap codes;
    if (!readCodeMap(text, codes) || codes.isEmpty())
        return QByteArray();
    bool changed = false;
    for (auto it = codes.begin(); it != codes.end(); ++it) {
        const QList<uint> chars = it.value().toUcs4();
        // A code that stands for several characters, or for none, keeps its text.
        if (chars.size() != 1)
            continue;
        const uint name = names.nameFor(chars.first());
        if (name != chars.first()) {
            it.value() = QString::fromUcs4(reinterpret_cast<const char32_t*>(&name), 1);
            changed = true;
        }
    }
    // Everything before the first block and from "endcmap" on is copied unchanged; all blocks
    // between are replaced by single-code entries, ranges included.
    static const QRegularExpression firstBlock(QStringLiteral("\\d+\\s+beginbf(char|range)"));
    const qsizetype begin = firstBlock.match(text).capturedStart();
    const qsizetype end = text.indexOf(QLatin1String("endcmap"));
    if (!changed || begin < 0 || end < begin)
        return QByteArray();
    QByteArray out = cmap.left(begin);
    QList<uint> keys = codes.keys();
    // With 250 codes the blocks hold 100, 100 and 50 entries.
    for (qsizetype i = 0; i < keys.size(); i += 100) {   // at most 100 entries a block
        const qsizetype n = std::min<qsizetype>(100, keys.size() - i);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype k = i; k < i + n; ++k)
            out += '<' + hex4(keys.at(k)) + "> <" + unitsHex(codes.value(keys.at(k))) + ">\n";
        out += "endbfchar\n";
    }
    return out + cmap.mid(end);
}

}  // namespace

QByteArray pdfTextMapUpdate(const QByteArray& pdf, const QList<QRawFont>& fonts, const QString& drawn)
{
    XrefTable xref;
    if (fonts.isEmpty() || !readXref(pdf, xref))
        return QByteArray();
    static const QRegularExpression toUnicodeRe(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    // A set, because several fonts may refer to the same map, which must be rewritten only once.
    QSet<int> maps;
    for (auto it = xref.objects.cbegin(); it != xref.objects.cend(); ++it) {
        const auto m = toUnicodeRe.match(QString::fromLatin1(objectHead(pdf, it.value())));
        if (m.hasMatch())
            maps.insert(m.captured(1).toInt());
    }
    const GlyphNames names(fonts, drawn);
    QMap<int, QByteArray> mended;
    for (const int object : std::as_const(maps)) {
        QByteArray data;
        if (!xref.objects.contains(object) || !streamData(pdf, xref.objects.value(object), data))
            continue;
        const QByteArray cmap = mendedCodeMap(data, names);
        if (!cmap.isEmpty())
            mended.insert(object, cmap);
    }
    if (mended.isEmpty())
        return QByteArray();

    // The update's places are counted from the start of the file it is appended to.
    QByteArray out = pdf.endsWith('\n') ? QByteArray() : QByteArray("\n");
    // For a file of 1000 bytes without a final line break, the added break is byte 1000 and the
    // first object starts at 1001.
    const qsizetype base = pdf.size();
    QMap<int, qsizetype> offsets;
    for (auto it = mended.cbegin(); it != mended.cend(); ++it) {
        offsets.insert(it.key(), base + out.size());
        // Reusing the object number lets the fonts' existing references reach the new map. The
        // length leaves out the line break before "endstream".
        out += QByteArray::number(it.key()) + " 0 obj\n<< /Length " + QByteArray::number(it.value().size()) + " >>\nstream\n"
               + it.value() + "\nendstream\nendobj\n";
    }
    const qsizetype xrefAt = base + out.size();
    out += "xref\n";
    // Each object gets a subsection of its own, so the numbers need not be consecutive. An entry
    // must be exactly 20 bytes, which the space before the line break completes.
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it)
        out += QByteArray::number(it.key()) + " 1\n" + QByteArray::number(it.value()).rightJustified(10, '0') + " 00000 n \n";
    // The old /Size still holds because no new object number is introduced.
    out += "trailer\n<<\n/Size " + QByteArray::number(xref.size) + "\n/Root " + xref.root + '\n';
    if (!xref.info.isEmpty())
        out += "/Info " + xref.info + '\n';
    // /Prev leads readers to the old table for all objects not rewritten here.
    out += "/Prev " + QByteArray::number(xref.offset) + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

QByteArray mendPdfTextMap(const QByteArray& pdf, const QList<QRawFont>& fonts, const QString& drawn)
{
    return pdf + pdfTextMapUpdate(pdf, fonts, drawn);
}

}  // namespace tav::report
