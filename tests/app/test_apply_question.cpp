// Apply asks before it renames; the run takes the options as they stand once
// the question is answered (anything may have changed them while it was open,
// a profile handed over from outside for one).
#include "AppTestFixture.h"

#include "app/tabs/OptionStore.h"
#include "engine/methods/RenameMethods.h"
#include "usage/UsageStore.h"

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
