#pragma once
// The about window `versview`: the version and the company title, the maker's web site and
// mail links, and, with the marker file `sysinit.set`, the button that edits its adjust
// program.

#include "framework/base/stdforms.h"

class QLabel;
class QPushButton;

namespace tav::master::windows {

class versview : public framework::stdforms {
    Q_OBJECT
public:
    versview();

    static const QString webAddress;
    static const QString mailAddress;

    void visitSite();   // the web-site label
    void writeMail();   // the mail label
    void adjust();      // the adjust button
    // prg/ followed by `pscrprg`, else by "scr_versview", and the program extension.
    QString adjustProgramPath() const;

    QLabel* Label2;       // the web-site address
    QLabel* Label4;       // the mail address
    QLabel* Label6;       // "Ver " and the version
    QLabel* Label7;       // the company title
    QPushButton* Adjbtn;  // the adjust picture
    QPushButton* Exitbtn; // the exit picture
};

}  // namespace tav::master::windows
