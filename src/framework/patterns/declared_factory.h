#pragma once
// The one registry factory of the window patterns: it makes a window of pattern W from its
// declaration (and the opening's extra arguments, for the patterns that take them) and opens
// it with the rights cell of the opening.

#include "core/window_registry.h"

#include <functional>
#include <type_traits>

namespace tav::framework {

template <class W, class Declaration>
std::function<QWidget*(const core::WindowArgs&)> declaredFactory(Declaration declaration)
{
    return [declaration](const core::WindowArgs& args) -> QWidget* {
        W* w;
        if constexpr (std::is_constructible_v<W, const Declaration&, const QVariantList&>)
            w = new W(declaration, args.extra);
        else
            w = new W(declaration);
        w->open(core::rightsCell(args));
        return w;
    };
}

}  // namespace tav::framework
