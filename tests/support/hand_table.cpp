/*
 * Lays out a table file in memory: a 32-byte header, one 32-byte entry per field, a terminator, an
 * optional backlink block, then the records. The two length functions feed the header, so they
 * must agree with what handTableBytes appends.
 */
#include "support/hand_table.h"

namespace tav::test {

QByteArray little(quint32 v, int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char((v >> (8 * i)) & 0xFF);
    return b;
}

namespace {

bool visualFoxPro(unsigned char type) { return type == 0x30 || type == 0x31 || type == 0x32; }

}  // namespace

// Two fields give 32 + 64 + 1 = 97 bytes with type 0x03, and 97 + 263 = 360 with type 0x30.
int handHeaderLength(const HandTable& t)
{
    return 32 + 32 * int(t.fields.size()) + 1 + (visualFoxPro(t.type) ? 263 : 0);
}

int handRecordLength(const HandTable& t)
{
    int n = 1;
    for (const HandField& f : t.fields)
        n += f.width;
    return n;
}

QByteArray handTableBytes(const HandTable& t)
{
    QByteArray h(32, '\0');
    h[0] = char(t.type);
    h[1] = char(99);
    h[2] = char(9);
    h[3] = char(9);
    h.replace(4, 4, little(quint32(t.records.size()), 4));
    h.replace(8, 2, little(quint32(handHeaderLength(t)), 2));
    h.replace(10, 2, little(quint32(handRecordLength(t)), 2));
    h[28] = char(t.tableFlags);
    h[29] = char(t.codePage);
    // Starts at 1 because the deletion mark takes byte 0 of each record.
    int displacement = 1;
    for (const HandField& f : t.fields) {
        QByteArray e(32, '\0');
        e.replace(0, f.name.size(), f.name);
        e[11] = f.type;
        e.replace(12, 4, little(quint32(displacement), 4));
        e[16] = char(f.width);
        e[17] = char(f.decimals);
        e[18] = char(f.flags);
        // Up to 13 bytes fit here; more would lengthen the entry and shift what follows.
        e.replace(19, f.extra.size(), f.extra);
        h += e;
        displacement += f.width;
    }
    h += '\x0d';
    if (visualFoxPro(t.type))
        h += t.backlink.leftJustified(263, '\0', true);
    for (const QByteArray& r : t.records)
        h += r;
    if (t.endMark)
        h += '\x1a';
    return h;
}

}  // namespace tav::test
