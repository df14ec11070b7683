/*
 * A line edit that passes itself to its KeyBox twice, as the widget and as the settings.
 */
#include "framework/controls/bgetkey.h"

namespace tav::framework {

bgetkey::bgetkey(QWidget* parent) : QLineEdit(parent)
{
    pshowcol = 5;
    m_keyBox = std::make_unique<KeyBox>(this, KeyBoxKind::Bare, *this);
    setContextMenuPolicy(Qt::NoContextMenu);
}

bgetkey::~bgetkey() = default;

}  // namespace tav::framework
