#pragma once
// The code-range picker `pchoice_w`: "查詢代號 從" `xbeginno` "至" `xendno`, two bare key
// boxes (`bgetkey`) with their pickers. A box whose `pdispvalue` is 1 or 2 starts, once,
// when the picker is first shown, with the smallest or largest `pshowkey` of
// `pshowselect`: with parameter 61 "1" by a query over every row (one blank when the table
// has none), otherwise from the first or last row of the table in the order it is open in
// in the window's session (blank when it has none), where the table is then left. A
// right-click on either label or on `xendno` copies `xbeginno` into `xendno`; on
// `xbeginno` it does nothing.

#include "framework/panels/pchoice_x.h"

namespace tav::framework {

class bgetkey;
class pchoice_w;
class stdforms;

// A code range of `window`: `label` over the key `key` of `table` (tag `order`), picked with
// `picker`; the begin box starts with the lowest key, the end box with the highest, the table
// opened in key order in the window's session unless the window has it open already.
pchoice_w* codeRangePicker(stdforms* window, const QString& name, const QString& label, const QString& table,
                           const QString& key, const QString& order, const QString& picker);

class pchoice_w : public RangePicker {
    Q_OBJECT
public:
    explicit pchoice_w(QWidget* parent = nullptr, const QString& name = QStringLiteral("pchoice_w1"));

    bgetkey* xbeginno;
    bgetkey* xendno;

protected:
    void fillStarts() override;

private:
    void fillStart(bgetkey* box);
};

}  // namespace tav::framework
