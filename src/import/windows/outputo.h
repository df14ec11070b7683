#pragma once
// The stock sales-data export window `outputo` ("銷貨資料匯出系統"): the shipment headers
// and lines of a trade-date range written to the two exchange files of a folder. It works
// in the environment in which it is opened.

#include "framework/base/stdforms.h"

class QLineEdit;

namespace tav::framework {
class pchoice_x;
class scmdbtn;
}

namespace tav::import::windows {

class Outputo : public framework::stdforms {
    Q_OBJECT
public:
    Outputo();

    // The export of the confirm button.
    void exportFiles();
    // The two file names recomputed from the end date.
    void recomputeNames();

    framework::pchoice_x* range;
    QLineEdit* folderBox;   // "匯出路徑"
    QLineEdit* headersName;
    QLineEdit* linesName;
    framework::scmdbtn* confirmButton;
    framework::scmdbtn* closeButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tav::import::windows
