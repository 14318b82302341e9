// Apply asks before it renames; the run takes the options as they stand once
// the question is answered (anything may have changed them while it was open,
// a profile handed over from outside for one).
#include "AppTestFixture.h"

#include "app/sheets/LivePreviewSheet.h"
#include "app/tabs/OptionStore.h"
#include "engine/apply/ApplyRun.h"
#include "engine/methods/RenameMethods.h"
#include "platform/Strings.h"
#include "usage/UsageStore.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QSignalSpy>

#include <functional>
#include <utility>

namespace {

// Runs a step while the question is open, then answers as scripted.
class AskingPrompter : public ScriptedPrompter {
public:
    bool confirm(const QString& title, const QString& message, const QString& yes, const QString& no) override
    {
        if (whileAsked)
            std::exchange(whileAsked, {})();
        return ScriptedPrompter::confirm(title, message, yes, no);
    }
    std::function<void()> whileAsked;
};

int64_t usagesOf(const UsageStore& store, const QString& feature)
{
    for (const FeatureUsages& f : store.features())
        if (f.name() == feature)
            return f.usagesCount();
    return -1;
}

} // namespace

class ApplyQuestionTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Started again with a prompter that can act while it asks.
        ctl->applicationShouldTerminate();
        ctl.reset();
        auto asking = std::make_unique<AskingPrompter>();
        asker = asking.get();
        prompter = std::move(asking);
        start();
    }
    AskingPrompter* asker = nullptr;
};

TEST_F(ApplyQuestionTest, TheRunTakesTheOptionsAsTheyStandOnceTheQuestionIsAnswered)
{
    addAndWait(makeFiles({"ab.txt", "cd.txt"}));
    ctl->store().setValue(OptionKey::selectedTab, int(TabGeneral));
    ctl->store().setValue(OptionKey::generalOptionIndex, 4); // reverse the name
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(ctl->session().isHasFilesForRenaming);

    UsageStore* usage = ctl->usagesReport();
    ASSERT_NE(usage, nullptr);
    const QString previewed = RenameMethods::forTab(TabGeneral)->usageName(4);
    const QString changed = RenameMethods::forTab(TabGeneral)->usageName(5);
    const int64_t previewedBefore = usagesOf(*usage, previewed);
    const int64_t changedBefore = usagesOf(*usage, changed);
    ASSERT_GE(previewedBefore, 0);
    ASSERT_GE(changedBefore, 0);

    asker->whileAsked = [this] { ctl->store().setValue(OptionKey::generalOptionIndex, 5); };
    prompter->setDefaultAnswer(true);
    ctl->renameActions().actionApply();
    ASSERT_TRUE(waitForIdle());

    // The names are those of the preview; the run reports the operation that stands.
    EXPECT_EQ(diskNames(), (QStringList{"ba.txt", "dc.txt"}));
    EXPECT_EQ(usagesOf(*usage, changed), changedBefore + 1);
    EXPECT_EQ(usagesOf(*usage, previewed), previewedBefore);
}

namespace {

struct ApplyCountCase {
    const char* name;
    QStringList files;
    QString liveLimit; // empty: a full preview instead of the live preview
    int renamed;
    int leftOut; // by the live preview's limit
};

class ApplyCounts : public AppTest, public ::testing::WithParamInterface<ApplyCountCase> { };

} // namespace

// The question says how many items the run renames and, when the live preview
// stopped at its limit, how many it left out and why; the run renames those it said.
TEST_P(ApplyCounts, TheQuestionSaysWhatTheRunRenames)
{
    const ApplyCountCase& c = GetParam();
    addAndWait(makeFiles(c.files));
    ctl->store().setValue(OptionKey::selectedTab, int(TabGeneral));
    if (c.liveLimit.isEmpty()) {
        ctl->store().setValue(OptionKey::generalOptionIndex, 4); // reverse the name
        ctl->renameActions().actionPreview();
        ASSERT_TRUE(waitForIdle());
    } else {
        ctl->livePreview().toggle(); // on -> off
        ctl->livePreview().toggle(); // off -> sheet
        LivePreviewSheet* sheet = ctl->livePreview().sheet();
        sheet->limitField()->setText(c.liveLimit);
        sheet->filesLimitOptions()->button(0)->click();
        QSignalSpy passes(ctl.get(), &ZorvaneAppController::livePreviewDone);
        ctl->store().setValue(OptionKey::generalOptionIndex, 4);
        emit sheet->applyLivePreview();
        ASSERT_TRUE(QTest::qWaitFor([&] { return passes.count() >= 1; }, 10000));
    }
    ASSERT_TRUE(ctl->session().isHasFilesForRenaming);
    prompter->clear();
    prompter->setDefaultAnswer(true);
    ctl->renameActions().actionApply();
    ASSERT_TRUE(waitForIdle());

    ASSERT_FALSE(prompter->shown().isEmpty());
    const ScriptedPrompter::Shown asked = prompter->shown().first();
    ASSERT_TRUE(asked.isQuestion);
    QString expected = zvText("ITEMRENAMINGMESSAGEFILES").arg(c.renamed).arg(c.files.size());
    if (c.leftOut > 0)
        expected += QStringLiteral("\n\n")
            + zvText("ITEMRENAMINGLEFTOUTBYLIVEPREVIEW").arg(c.files.size() - c.leftOut).arg(c.leftOut);
    EXPECT_EQ(asked.message, expected);
    EXPECT_TRUE(asked.message.contains(QStringLiteral("%1 of the %2 listed files").arg(c.renamed).arg(c.files.size())))
        << asked.message.toStdString();
    int renamedOnDisk = 0;
    for (const QString& f : c.files)
        renamedOnDisk += diskNames().contains(f) ? 0 : 1;
    EXPECT_EQ(renamedOnDisk, c.renamed);
}

INSTANTIATE_TEST_SUITE_P(, ApplyCounts,
                         ::testing::ValuesIn(std::vector<ApplyCountCase>{
                             // "aba" reads the same backwards: no change, not counted.
                             {"FullPreview", {"ab.txt", "cd.txt", "aba.txt"}, QString(), 2, 0},
                             {"LivePreviewAtItsLimit", {"ab.txt", "cd.txt", "ef.txt", "gh.txt", "ij.txt"}, "2", 2, 3},
                             {"LivePreviewBelowItsLimit", {"ab.txt", "cd.txt"}, "5", 2, 0},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });
