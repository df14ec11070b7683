#pragma once
// The phrase picker `seekphra` ("片語選擇視窗"): every row of the phrase table in the pick
// grid, columns "片  語  內  容" (`phrasename`) and "代號" (`phraseno`), ordered by code.
// Opened by the text controls' picker call with (text, row, column); answers the chosen
// phrase at its full 40 positions, or "NOSHOW" when cancelled.

#include "framework/patterns/pick_window.h"

namespace tav::framework {

class seekphra : public PickWindow {
    Q_OBJECT
public:
    // `extra` as the picker call passes it: the caller's text, row and column.
    explicit seekphra(const QVariantList& extra = {}, QWidget* parent = nullptr);
};

}  // namespace tav::framework
