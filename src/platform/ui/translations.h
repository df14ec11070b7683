#pragma once

namespace tav::ui {

// Loads Qt's Traditional Chinese translations so the standard buttons read 是/否/確定/取消.
void installTranslations();

}  // namespace tav::ui
