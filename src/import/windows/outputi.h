#pragma once
// The stock sales-data import window `outputi` ("銷貨資料匯入系統"): one exchange file read
// back into the shipment headers or lines, with the questions of `inchoice` and `overpri`.
// It works in the environment in which it is opened.

#include "framework/base/stdforms.h"

class QLineEdit;

namespace tav::framework {
class scmdbtn;
}

namespace tav::import::windows {

class Outputi : public framework::stdforms {
    Q_OBJECT
public:
    Outputi();

    void browse();
    void importFile();

    QLineEdit* pathBox;   // "匯入檔案路徑及名稱"
    framework::scmdbtn* browseButton;
    framework::scmdbtn* confirmButton;
    framework::scmdbtn* closeButton;
};

}  // namespace tav::import::windows
