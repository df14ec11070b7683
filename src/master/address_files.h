#pragma once
// The files of the address tree: the address file (`oaddr.dbf`, the tree's six character
// fields) that the import reads, and the postal street file (`rall1.dbf`) that the
// conversion turns into an address file. Messages are the system's own, kind letter first.

#include "master/address_tree.h"

#include <QString>
#include <vector>

namespace tav::master {

// The rows of an address file, each value cut to the tree's widths. Fails with "W找不到檔案"
// for a missing file and "W所選擇的匯入檔格式不正確，請確認" when one of the six fields is
// missing or not of character type (or the file is no readable table file).
bool readAddressFile(const QString& path, std::vector<AddrRow>& rows, QString& error);

// Reads the address file and replaces the tree with its rows in one transaction.
bool importAddressFile(const QString& path, QString& error);

// The tree rows of a postal street file: the counties (one per city, in the order of the
// postal code of its first row; 100001 on), the districts (one per city and district name,
// in order of the district name, then of its county; 200001 on, each under its own county)
// and every street row as a road under the district of its own city and name (300001 on).
bool convertStreetRows(const QString& streetFile, std::vector<AddrRow>& rows, QString& error);

// Converts the street file and writes the address file `target` (replacing it whole).
bool convertStreetFile(const QString& streetFile, const QString& target, QString& error);

}  // namespace tav::master
