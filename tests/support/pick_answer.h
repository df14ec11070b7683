#pragma once
// Answering an open pick list as the user does.

#include "framework/controls/simple_controls.h"
#include "framework/grids/showgrid.h"
#include "framework/patterns/pick_window.h"

#include <QTest>

namespace tav::test {

// `pick` -1 presses the list's cancel button, -2 its OK button on the current row; any other
// value chooses that row.
inline void answerPickList(framework::PickWindow& list, int pick)
{
    if (pick == -1)
        QTest::mouseClick(list.Showgrid1->Command2, Qt::LeftButton);
    else if (pick == -2)
        QTest::mouseClick(list.Showgrid1->Command1, Qt::LeftButton);
    else
        list.Showgrid1->choose(pick);
}

}  // namespace tav::test
