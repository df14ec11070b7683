#pragma once
// The zero-rate details window `outrecp0` ("零稅率發票資料管理系統"): the export particulars
// of an existing output register line (goods name and quantity, the export certificate,
// the clearance date, the way of export, the count) edited and saved over `outrecp0_v`.
// It makes and deletes no line and prints nothing; it moves between lines only through
// its search, `outrecp0sfmt`. A blank goods name takes the text of parameter 205 when its
// box is entered while editing.

#include "framework/patterns/record_pattern.h"

namespace tav::registers::windows {

class Outrecp0 : public framework::RecordWindow {
    Q_OBJECT
public:
    Outrecp0();

    // The search: the line that `outrecp0sfmt` hands back in `cBillno` and `nLine_no`
    // made current (the first line when it is gone); nothing moves when it was cancelled.
    void search();
    // The goods-name default: in an edit state a blank goods name gets parameter 205.
    void fillGoodsName();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edit();
};

}  // namespace tav::registers::windows
