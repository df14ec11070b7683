#pragma once
// The address tree `addr`: counties, districts and roads linked by six-digit serials, one
// block of serials per depth (counties 1xxxxx, districts 2xxxxx, roads from 300001 on). A
// level is the rows of one parent. Every write is one transaction.

#include <QString>
#include <vector>

namespace tav::store {
class Cursor;
class DataSession;
}  // namespace tav::store

namespace tav::master {

struct AddrRow {
    QString serno, fatherno, name, areano, type, scoop;
    bool operator==(const AddrRow&) const = default;
};

// The row with each value cut to the tree's width (6, 6, 16, 5, 4, 100 positions).
AddrRow fitted(const AddrRow& r);

// The depth block that the children of `parent` are numbered in: blank parent the counties,
// a county's serial the districts, any other the roads. Its first serial (100000, ...).
int childBlock(const QString& parent);
// The highest serial a block holds.
int blockEnd(int block);

// The rows of the level under `parent` (blank: the counties), ordered by serial.
std::vector<AddrRow> levelRows(const QString& parent);

// The level under the serial `father` (blank: the counties) as the address picker lists it:
// the cursor `alias` of `session`, ordered by serial, on its last row, where rows just
// appended to a list stand.
store::Cursor* levelPickList(store::DataSession& session, const QString& father, const QString& alias);

// The next serial of `block`: the highest serial of that block over the whole tree plus
// one. False with a message when the block is full.
bool nextSerial(int block, QString& serial, QString& error);

// Stores the ticked rows of the level under `parent`: a row whose serial the tree holds
// replaces that row's name, area code and remark; any other is added with the next serial of
// the level's block and the type of the level's highest-numbered row. One transaction;
// a failure changes nothing.
bool saveLevel(const QString& parent, const std::vector<AddrRow>& ticked, QString& error);

// Replaces every row of the tree with `rows` in one transaction; a failure leaves the old
// tree whole.
bool replaceTree(const std::vector<AddrRow>& rows, QString& error);

}  // namespace tav::master
