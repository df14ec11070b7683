#pragma once
// Users for the lock-out checks: a user with the rights rows of the users window (10-05) and
// of the system-parameter window (10-06), written on the open connection.

#include "platform/store/database.h"

#include <QString>
#include <gtest/gtest.h>

namespace tav::test {

inline void addUserWithRights(const QString& logno, const QString& usersRight, const QString& paramsRight)
{
    store::Connection& c = store::connection();
    EXPECT_TRUE(c.exec("INSERT INTO usermark (logno, logid) VALUES (?, '')", {logno})) << c.lastError().toStdString();
    for (const auto& [funno, right] : {std::pair{QString("10-05"), usersRight}, std::pair{QString("10-06"), paramsRight}})
        if (!right.isNull())
            EXPECT_TRUE(c.exec("INSERT INTO useritem (logno, funno, usright) VALUES (?, ?, ?)", {logno, funno, right}))
                << c.lastError().toStdString();
}

}  // namespace tav::test
