#pragma once
// The answerer for tests: every box shown while it lives must have been expected, and
// every expected box must have been shown.

#include "platform/ui/answerer.h"

#include <gtest/gtest.h>

namespace tav::test {

class Boxes : public ui::Answerer {
public:
    ~Boxes()
    {
        EXPECT_TRUE(unexpected().isEmpty()) << "unexpected boxes: " << unexpected().join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(pending().isEmpty()) << "boxes never shown: " << pending().join(QLatin1String(" | ")).toStdString();
    }
};

}  // namespace tav::test
