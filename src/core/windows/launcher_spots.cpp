/*
 * Supplies the fixed table of clickable areas on the launcher's picture. box() turns a column and
 * a row into a rectangle, buildSpots() fills the table with it, and launcherSpots() hands out the
 * one shared copy. The entries must stay in the order of their numbers, because the launcher finds
 * number n at index n - 1.
 */
#include "core/windows/launcher_spots.h"

namespace tav::core::windows {

namespace {

constexpr int kColumnX[] = {30, 220, 410, 600};
constexpr int kBoxWidth = 170;
constexpr int kBoxHeight = 52;
constexpr int kTop = 110;
constexpr int kStep = 66;

// Column and row count from 0. box(1, 2) starts at x = 220 and y = 110 + 2 * 66 = 242; with a
// height of 52 it leaves 14 pixels before the next row at 308.
QRect box(int column, int row) { return QRect(kColumnX[column], kTop + row * kStep, kBoxWidth, kBoxHeight); }

std::vector<LauncherSpot> buildSpots()
{
    using A = SpotAction;
    auto s = [](int n, QRect r, const char* label, A a, const char* target, int pad, int fn) {
        return LauncherSpot{n, r, QString::fromUtf8(label), a, QString::fromLatin1(target), pad, fn};
    };
    // The last two values of an entry are its rights cell. The exit carries 0, 0, which is not
    // consulted.
    return {
        s(1, QRect(600, 442, 170, 44), "結束系統", A::Exit, "", 0, 0),
        s(2, box(0, 0), "客戶基本資料", A::Window, "ctm", 6, 1),
        s(3, box(0, 1), "廠商基本資料", A::Window, "sup", 6, 2),
        s(4, box(0, 2), "貨品基本資料", A::Window, "goods", 6, 3),
        s(5, box(0, 4), "發票字軌資料", A::Window, "recphead", 6, 8),
        s(6, box(3, 4), "營業稅申報連結", A::TaxProgram, "BLRMENU.exe", 8, 6),
        s(7, box(0, 3), "公司營業資料", A::Window, "company", 6, 7),
        s(8, box(1, 1), "銷貨發票開立", A::Window, "outrecp", 1, 1),
        s(9, box(1, 4), "進貨退出折讓", A::Window, "ipbrecp", 2, 2),
        s(10, box(2, 0), "銷項發票資料", A::Window, "trecp", 3, 1),
        s(11, box(1, 0), "發票購買設定", A::Window, "recpseq", 1, 3),
        s(12, box(1, 2), "銷退折讓開立", A::Window, "obrecp", 1, 2),
        s(13, box(2, 2), "進項發票資料", A::Window, "elsrecp", 4, 1),
        s(14, box(2, 1), "零稅率資料", A::Window, "outrecp0", 3, 2),
        s(15, box(3, 0), "申報書 403", A::Window, "business", 5, 1),
        s(16, box(3, 2), "申報媒體製作", A::Window, "inbusi", 8, 4),
        s(17, box(3, 3), "進銷匯整媒體", A::Window, "inioexp", 8, 3),
        s(18, box(3, 1), "申請書 401", A::Window, "busi401", 5, 2),
        s(19, box(1, 3), "進貨發票資料", A::Window, "inprecp", 2, 1),
    };
}

}  // namespace

const std::vector<LauncherSpot>& launcherSpots()
{
    // Built at the first call and kept until the program ends, so references to its entries stay
    // valid.
    static const std::vector<LauncherSpot> spots = buildSpots();
    return spots;
}

}  // namespace tav::core::windows
