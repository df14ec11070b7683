#pragma once
// The two questions of the stock sales-data import, one dialog built alike: `inchoice`
// ("警告!!": replace, skip or cancel the rows whose number exists) and `overpri`
// ("單價更新選擇!!": re-price the lines or keep the file's prices). Both bear the window set
// name `inchoice`. The confirm button is the only way out; it answers the chosen option's
// number as one character.

#include "framework/base/stdforms.h"

namespace tav::framework {
class opkey;
class scmdbtn;
}

namespace tav::import::windows {

class Inchoice : public framework::stdforms {
    Q_OBJECT
public:
    enum class Kind { SameNumbers, Repricing };
    explicit Inchoice(Kind kind);

    // The chosen option's number, "1" to "3".
    QString answer() const;

    framework::opkey* options;
    framework::scmdbtn* confirmButton;
};

// Asks the question of `kind` (answered through the platform's answerer in tests).
QString askInchoice(Inchoice::Kind kind);

}  // namespace tav::import::windows
