#pragma once
// The buttons of the framework's bars (record toolbar, code-table toolbar, print frame):
// declared as one table per bar and dressed by one routine.

#include <QString>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace tav::framework {

class scmdbtn;

struct BarButton {
    const char* name;      // object name, e.g. "savebtn"
    const char* caption;
    const char* key;       // access key with Alt; "" for none
    const char* tip;       // tooltip; "" for none
    const char* picture;   // file in jpg/ of the site; "" for none
    int right;             // position in the rights string, 0: none
};

// Sets the button's name, caption, access key, tooltip and picture. With `keepFocus` a click
// leaves the focus in the entry control (whose leave check the bar's Save runs itself). A
// picture button (no caption) without a tooltip of its own shows its picture's meaning.
void dressBarButton(QPushButton* button, const BarButton& def, bool keepFocus);

// The button's access key presses it at once, as a click does, instead of after the
// toolkit's pressed look: the keys typed next reach the box the button's action gives the
// focus to. An access key that two buttons share keeps the toolkit's handling.
void clickOnAccessKey(QAbstractButton* button);

// The file of the picture `name` in jpg/ of the site (found without regard to case). The
// pictures ship under the names the system gives them, in a format Qt reads by content.
QString picturePath(const QString& name);

// What a picture of the system's buttons means ("kvsure.bmp": 確定), the tooltip of a button
// that shows the picture without a caption; empty for a picture it does not know.
QString pictureMeaning(const char* picture);

// A button of the system that shows a picture of jpg/ and no caption: named `name`, its
// tooltip the picture's meaning, the picture's file name kept in its property "picture".
scmdbtn* pictureButton(QWidget* parent, const char* name, const char* picture);

// The OK and Cancel picture buttons of pick windows and prompts: a picture button at the
// large size those windows show.
scmdbtn* pickButton(QWidget* parent, const char* name, const char* picture);

}  // namespace tav::framework
