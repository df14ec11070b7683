#pragma once
// Sets positions of a parameter string in the globals (after a TempSite was made).

#include "core/globals.h"

#include <QString>

namespace tav::test {

inline void setMark(int position, const QString& value, const QString& string = QStringLiteral("_xsysmark"))
{
    QString s = core::globals().text(string).leftJustified(500, QLatin1Char(' '));
    s.replace(position - 1, value.size(), value);
    core::globals().setText(string, s);
}

}  // namespace tav::test
