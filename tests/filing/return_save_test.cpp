// The save of a return: a blank serial and a taken one refused, and two workstations saving
// one serial at the same moment: one of them is refused.
#include "return_fixture.h"

#include "filing/return_save.h"
#include "platform/store/data_session.h"
#include "platform/store/database.h"
#include "platform/ui/answerer.h"
#include "support/boxes.h"
#include "support/child_process.h"
#include "support/two_workstations.h"

#include <QTemporaryDir>

namespace tav::filing::test {
namespace {

// A new buffered row of the table with the serial, saved.
SaveOutcome saveNew(store::DataSession& session, const QString& table, const QString& appno)
{
    store::Cursor* row = session.openTable(table, table, store::Buffering::Row);
    EXPECT_NE(row, nullptr);
    if (!row)
        return SaveOutcome::Failed;
    EXPECT_TRUE(row->append());
    EXPECT_TRUE(row->replace("appno", appno));
    EXPECT_TRUE(row->replace("on1", 100));
    return saveReturn(table == QLatin1String("business") ? ReturnForm::f403 : ReturnForm::f401, *row);
}

qint64 rowsOf(const QString& table, const QString& appno)
{
    return store::connection().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE appno = ?").arg(table), {appno}).toLongLong();
}

class ReturnSave : public ReturnSite {};

TEST_F(ReturnSave, BlankAndTakenSerialsAreRefusedAndNothingIsWritten)
{
    tav::test::Boxes boxes;
    boxes.expect("序號不可空白").expect("此編號已存在檔內");
    store::DataSession one, two, three, four;
    EXPECT_EQ(saveNew(one, "business", "   "), SaveOutcome::BlankSerial);
    EXPECT_EQ(saveNew(two, "business", "R001"), SaveOutcome::Saved);
    EXPECT_EQ(saveNew(three, "business", "R001"), SaveOutcome::SerialTaken);
    EXPECT_EQ(saveNew(four, "busi401", "R001"), SaveOutcome::Saved);   // the other form's table
    EXPECT_EQ(rowsOf("business", "R001"), 1);
    EXPECT_EQ(rowsOf("business", ""), 0);
    EXPECT_EQ(rowsOf("busi401", "R001"), 1);
}

TEST_F(ReturnSave, SavingAnEditedReturnKeepsItsOwnSerial)
{
    store::DataSession session;
    ASSERT_EQ(saveNew(session, "business", "R001"), SaveOutcome::Saved);
    store::Cursor* row = session.cursor("business");
    ASSERT_TRUE(row->replace("on1", 200));
    EXPECT_EQ(saveReturn(ReturnForm::f403, *row), SaveOutcome::Saved);
    EXPECT_EQ(store::connection().scalar("SELECT on1 FROM business WHERE appno = 'R001'").toLongLong(), 200);
}

// Child: args site root, barrier folder, workstation name. Saves a new 403 return "R777".
TEST(ReturnSaveChild, SaveOneSerial)
{
    const auto args = tav::test::childArgs();
    if (!args)
        return;
    ASSERT_TRUE(tav::test::openSite(args->at(0)));
    ui::Answerer answers;   // the refused one's box is answered, never shown
    store::DataSession session;
    store::Cursor* row = session.openTable("business", "business", store::Buffering::Row);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->append());
    ASSERT_TRUE(row->replace("appno", QStringLiteral("R777")));
    ASSERT_TRUE(tav::test::FileBarrier(args->at(1), QStringLiteral("save"), 2).arriveAndWait(args->at(2)));
    const SaveOutcome outcome = saveReturn(ReturnForm::f403, *row);
    ASSERT_NE(outcome, SaveOutcome::Failed);
    if (outcome == SaveOutcome::SerialTaken) {
        ASSERT_EQ(answers.shown().size(), 1);
    }
    tav::test::childSay(outcome == SaveOutcome::Saved ? QStringLiteral("saved") : QStringLiteral("refused"));
}

TEST_F(ReturnSave, TwoWorkstationsSavingOneSerialAtOnceOneIsRefused)
{
    QTemporaryDir barrier;
    ASSERT_NO_FATAL_FAILURE(tav::test::expectOneWinsOneRefused("ReturnSaveChild.SaveOneSerial", {site.root(), barrier.path()},
                                                               "saved", "refused"));
    EXPECT_EQ(rowsOf("business", "R777"), 1);
}

}  // namespace
}  // namespace tav::filing::test
