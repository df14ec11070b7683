#pragma once
// The bare key box `bgetkey`: a text box with the key-box rules (framework/controls/key_box.h). It
// serves as the cell control of item-grid columns and as the boxes of the code-range
// picker. With parameter 61 "1" the check selects the value as typed, otherwise it looks
// the trimmed value up; after the picker the selected cursor is back on its row (the
// first row when that row is gone). Right-click does nothing.

#include "framework/controls/key_box.h"

#include <QLineEdit>
#include <memory>

namespace tav::framework {

class bgetkey : public QLineEdit, public KeyBoxSettings {
    Q_OBJECT
    TAV_KEY_BOX_PROPERTIES
    Q_PROPERTY(int pdispvalue MEMBER pdispvalue)
public:
    explicit bgetkey(QWidget* parent = nullptr);
    ~bgetkey() override;

    int pdispvalue = 0;   // start value of a range box: 0 none, 1 the lowest, 2 the highest key

    KeyBox& keyBox() { return *m_keyBox; }

private:
    std::unique_ptr<KeyBox> m_keyBox;
};

}  // namespace tav::framework
