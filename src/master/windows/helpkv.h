#pragma once
// The help-text editor `helpkv`: one help entry at a time over the help table itself, with
// the help-text query as its search and the help-text list as its print.

#include "framework/patterns/record_pattern.h"

namespace tav::core {
class WindowRegistry;
}

namespace tav::master::windows {

class Helpkv : public framework::RecordWindow {
    Q_OBJECT
public:
    Helpkv();

    // The toolbar's Search: the help-text query, then the entry it handed back (the first
    // entry in number order when none).
    void searchHelp();
};

void registerHelpkv(core::WindowRegistry& registry);

}  // namespace tav::master::windows
