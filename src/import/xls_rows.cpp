/*
 * Turns sheet rows into a checked text and back: a fixed head, one tab-separated "R" line per row,
 * and a closing "E" line with the row count and a SHA-1 of everything before it. decodeXlsRows()
 * verifies head and checksum before parsing any row, and the count last.
 */
#include "import/xls_rows.h"

#include <QCryptographicHash>

namespace tav::import {

namespace {

const QByteArray kHead = "TAVXLS 1\n";

QByteArray checksum(QByteArrayView text) { return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex(); }

}  // namespace

QByteArray encodeXlsRows(const QList<XlsRow>& rows)
{
    QByteArray out = kHead;
    for (const XlsRow& r : rows) {
        out += "R\t" + QByteArray::number(r.row);
        // Base64 contains neither tab nor line break, so cell text can't upset the splitting; a
        // cell of kind n with the text 5 is written nNQ==.
        for (const XlsCell& c : r.cells)
            out += '\t' + QByteArray(1, c.kind) + c.text.toUtf8().toBase64();
        out += '\n';
    }
    out += "E\t" + QByteArray::number(rows.size()) + '\t' + checksum(out) + '\n';
    return out;
}

// On false, rows may still hold those decoded before the failure.
bool decodeXlsRows(const QByteArray& text, QList<XlsRow>& rows)
{
    rows.clear();
    if (!text.startsWith(kHead) || !text.endsWith('\n'))
        return false;
    // The search starts ahead of the final line break; with no rows it finds the head's own break,
    // leaving no lines to parse.
    const qsizetype endLine = text.lastIndexOf("\nE\t", text.size() - 2);
    if (endLine < 0)
        return false;
    const QList<QByteArray> end = text.mid(endLine + 1).chopped(1).split('\t');
    if (end.size() != 3 || end[2] != checksum(QByteArrayView(text).first(endLine + 1)))
        return false;
    const QList<QByteArray> lines = text.mid(kHead.size(), endLine + 1 - kHead.size()).split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {   // the last is empty: the text before "E" ends in a line break
        const QList<QByteArray> parts = lines[i].split('\t');
        bool ok = false;
        XlsRow r;
        r.row = parts.size() >= 2 && parts[0] == "R" ? parts[1].toInt(&ok) : 0;
        if (!ok)
            return false;
        for (qsizetype p = 2; p < parts.size(); ++p) {
            if (parts[p].isEmpty())
                return false;
            const auto decoded = QByteArray::fromBase64Encoding(parts[p].mid(1), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return false;
            r.cells.append({parts[p].at(0), QString::fromUtf8(*decoded)});
        }
        rows.append(r);
    }
    bool ok = false;
    return end[0] == "E" && end[1].toLongLong(&ok) == rows.size() && ok;
}

}  // namespace tav::import
