#pragma once
// A table plan over seeded dining-room tables: the plan, its host's forms as recorders, a
// fixed clock, and settings with distinct state colours.

#include "ordering_fixture.h"
#include "support/boxes.h"
#include "touch/table_plan.h"


namespace tav::test {

inline touch::TablePlanSettings planSettings()
{
    touch::TablePlanSettings s;
    s.emptyColour = 1;
    s.useColour = 2;
    s.payColour = 3;
    s.saveColour = 4;
    return s;
}

class TablePlanTest : public ::testing::TestWithParam<Tables> {
protected:
    Boxes unexpectedBoxes;   // a box no test expects fails the test instead of waiting
    OrderingDb db{GetParam()};
    touch::TablePlan plan;
    touch::TablePlanSettings settings = planSettings();
    touch::TablePlanHost host;
    QDateTime now{QDate(2026, 12, 26), QTime(13, 48)};
    std::vector<touch::OrderingCall> orders;
    std::vector<QString> verifyForms;
    int displayStarts = 0;

    TablePlanTest()
    {
        plan.pNowareano = QStringLiteral("A");
        host.workstation = QStringLiteral("POS1");
        host.now = [this] { return now; };
        host.order = [this](const touch::OrderingCall& c) { orders.push_back(c); };
        host.verify = [this](const QString& form) {
            verifyForms.push_back(form);
            return touch::Verification{QStringLiteral("S01"), QStringLiteral("SCH")};
        };
        host.startDisplay = [this] { ++displayStarts; };
        host.secondScreen = db.site().path(QStringLiteral("Scr2_data.DBF"));
        settings.verifyOpening = true;
    }

    // A table of area A at (top 10, left 20, 80 x 60), free unless the extra fields say otherwise.
    void addTable(int key, const QString& tableno, touch::Row extra = {})
    {
        touch::Row row = {{"areano", "A"},  {"pkno", key},    {"line_no", key},  {"tableno", tableno}, {"tablename", S("桌")},
                          {"tbtype", 2},    {"tbtop", 10},    {"tbleft", 20},    {"tbwidth", 80},      {"tbheight", 60},
                          {"tbfont", "Sans,12,"}, {"usetime", 120}, {"opmark", 0}, {"opuser", ""}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            row.insert(it.key(), it.value());
        db.add("tstable", row);
    }
    void place() { ASSERT_TRUE(touch::placeTables(plan, db.source(), settings, now)); }
    bool touch(int key) { return touch::touchTable(plan, key, db.source(), settings, host); }
    touch::TableButton& button(int key)
    {
        static touch::TableButton none;
        touch::TableButton* b = plan.button(key);
        EXPECT_TRUE(b) << "no button " << key;
        return b ? *b : none;
    }
    touch::Row row(int key) { return db.source().first({"tstable", {{"areano", "A"}, {"pkno", key}}}).value_or(touch::Row{}); }
    int rowCount() { return db.source().count({"tstable"}).value_or(-1); }
};

}  // namespace tav::test
