#pragma once
// The help bar: the help texts of the help source set at the start.

namespace tav::core::windows {

void showHelp();

}  // namespace tav::core::windows
