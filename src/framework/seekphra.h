#pragma once
// The phrase picker `seekphra` ("片語選擇視窗"): every row of the phrase table in the pick
// grid, columns "片  語  內  容" (`phrasename`) and "代號" (`phraseno`), ordered by code.
// Opened by the text controls' picker call with (text, row, column); answers the chosen
// phrase at its full 40 positions, or "NOSHOW" when cancelled.

#include "framework/stdforms.h"

namespace tav::framework {

class showgrid;

class seekphra : public stdforms {
    Q_OBJECT
public:
    // `extra` as the picker call passes it: the caller's text, row and column.
    explicit seekphra(const QVariantList& extra = {}, QWidget* parent = nullptr);

    showgrid* Showgrid1;

protected:
    void initForm() override;

private:
    int m_row = 0;
    int m_column = 0;
};

}  // namespace tav::framework
