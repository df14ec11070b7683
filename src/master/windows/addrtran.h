#pragma once
// The two file windows of the address tree, one face: `addrtran` imports an address file
// over the whole tree, `addrtran2` converts a postal street file into an address file in
// the program folder.

#include "framework/base/stdforms.h"

class QPushButton;

namespace tav::framework {
class stextbox;
}

namespace tav::master::windows {

class addrtran : public framework::stdforms {
    Q_OBJECT
public:
    enum Kind { Import, Convert };
    explicit addrtran(Kind kind, QWidget* parent = nullptr);

    framework::stextbox* Text1;   // the file's path
    QPushButton* Browse;
    QPushButton* Run;
    QPushButton* Exit;

private:
    void run();
    Kind m_kind;
};

}  // namespace tav::master::windows
