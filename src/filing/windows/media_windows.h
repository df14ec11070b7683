#pragma once
// The media windows: the invoice media file of the output register (`inoutexp`), the input
// register (`ininpexp`) and both (`inioexp`), and the return media file (`inbusi`). Each is
// a window of criteria boxes whose confirm button writes the file and keeps the window open
// (the file's name then shown in "存放檔名") and whose quit button closes it.

#include "core/window_registry.h"
#include "framework/patterns/criteria_window.h"

namespace tav::filing::windows {

enum class MediaWindow { inoutexp, ininpexp, inioexp, inbusi };

// The declaration of one media window, its folder box starting with parameter 310.
framework::CriteriaDeclaration mediaDeclaration(MediaWindow which);

// Makes the window at each opening (the folder read then), its file-name box read-only.
core::WindowFactory mediaWindowFactory(MediaWindow which);

}  // namespace tav::filing::windows
