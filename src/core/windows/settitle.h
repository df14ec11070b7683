#pragma once
// The company-title window `settitle` ("公司抬頭設定"): the nine globals of the title block
// (Chinese title, address, phone, fax, mail and web address, English title and two address
// lines), each shown padded or cut to its width. OK stores every box whole, trailing
// blanks included, and writes the settings file; "放  棄" closes and changes nothing.

#include "framework/base/stdforms.h"

class QPushButton;

namespace tav::core::windows {

class WidthBox;

class settitle : public framework::stdforms {
    Q_OBJECT
public:
    settitle();

    // OK: false when the settings file could not be written (the user was told; the window
    // stays open and the globals keep their values).
    bool confirm();
    WidthBox* box(const QString& global) const;

    QPushButton* okButton;
    QPushButton* quitButton;

private:
    std::vector<WidthBox*> m_boxes;   // in the order in which OK stores them
};

}  // namespace tav::core::windows
