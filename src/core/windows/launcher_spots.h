#pragma once
// The launcher's hotspots: areas of its picture (in the picture's own 800 by 500 pixels)
// that open a window of the main menu, start the tax authority's filing-link program, or
// end the program. The picture `jpg/ledrix.png` draws each function where its spot lies.

#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace tav::core::windows {

enum class SpotAction { Exit, Window, TaxProgram };

struct LauncherSpot {
    int number;        // 1 to 19
    QRect area;        // in picture pixels
    QString label;     // what the picture shows there
    SpotAction action;
    QString target;    // window name or program file
    int pad;           // rights cell of the matching menu bar
    int function;
};

// The size the picture is drawn for.
inline constexpr QSize kLauncherPictureSize{800, 500};

const std::vector<LauncherSpot>& launcherSpots();
}  // namespace tav::core::windows
