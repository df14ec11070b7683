#pragma once
// The edit shortcut menu of the text controls: on right-click, at the mouse, the four
// standard edit actions "剪  下" (cut), "複  製" (copy), "貼 上" (paste) and "全 選"
// (select all), nothing else.

class QMenu;
class QWidget;

namespace tav::framework {

// The menu for `control` (a QLineEdit or QTextEdit), not yet shown.
QMenu* editMenu(QWidget* control);
// Right-click on `control` opens editMenu().
void installEditMenu(QWidget* control);

}  // namespace tav::framework
