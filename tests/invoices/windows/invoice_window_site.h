#pragma once
// What the tests of the purchase invoice and return windows share: texts from UTF-8,
// statements run on the connection (a failure fails the test), single values read back, and
// the start of an office whose date form is mark 31's "2", with whole quantities and amounts
// and prices of two decimals, the invoice windows registered.

#include "../../core/set_mark.h"
#include "core/init.h"
#include "core/window_registry.h"
#include "invoices/windows/register_windows.h"
#include "platform/store/database.h"

#include <QString>
#include <QVariantList>
#include <gtest/gtest.h>

namespace tav::test {

inline QString S(const char* s) { return QString::fromUtf8(s); }

inline void exec(const QString& sql, const QVariantList& params = {})
{
    ASSERT_TRUE(store::connection().exec(sql, params)) << sql.toStdString() << store::connection().lastError().toStdString();
}

inline QString scalar(const QString& sql, const QVariantList& params = {})
{
    return store::connection().scalar(sql, params).toString();
}

// The date form and decimals' marks, then the marks `more` as given, the program's start and
// the invoice windows registered.
inline void startInvoiceWindows(std::initializer_list<std::pair<int, const char*>> more = {})
{
    setMark(31, S("2"));
    setMark(201, S("0"));
    setMark(202, S("2"));
    setMark(203, S("0"));
    for (const auto& [position, value] : more)
        setMark(position, S(value));
    core::Init(2);
    invoices::windows::registerWindows(core::windowRegistry());
}

}  // namespace tav::test
