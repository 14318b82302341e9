// The rules drawer through the window: editing the chain with its buttons,
// the busy state, the rule-chain preview, the rules menu and the rule
// library's open and save sheets.
#include "AppTestFixture.h"

#include "app/rules/RuleOpenWindowController.h"
#include "app/rules/RuleSaveWindowController.h"
#include "app/rules/RulesController.h"
#include "app/rules/RulesDrawerModel.h"
#include "app/rules/RulesMenu.h"
#include "app/tabs/OptionStore.h"
#include "platform/Strings.h"
#include "rules/RuleFile.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

RuleDictionary plainRule(const QString& kind, const QString& type, const QString& marker = QString())
{
    RuleDictionary r{{RuleKey::Rule, kind}, {RuleKey::Type, type}, {RuleKey::IsActive, QStringLiteral("1")}};
    if (!marker.isEmpty())
        r.insert(QStringLiteral("marker"), marker);
    return r;
}

} // namespace

class RulesDrawerTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The rule library starts empty in every test.
        QDir folder(rulesFolder());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            folder.remove(name);
    }

    RulesController* rc() const { return ctl->rulesController(); }
    QString rulesFolder() const { return ctl->preferences().defaultRulesFolderPath; }

    void set(const QString& key, const QVariant& v) { ctl->store().setValue(key, v); }

    // The current options of a tab as a new rule, through the drawer's Add.
    void addRule(int tab, const QList<QPair<QString, QVariant>>& values = {})
    {
        for (const auto& [key, v] : values)
            set(key, v);
        set(QStringLiteral("selectedTab"), tab);
        const int before = int(ctl->rules().size());
        rc()->addToRule();
        ASSERT_EQ(ctl->rules().size(), before + 1);
    }
    void addReplaceRule(const QString& find, const QString& with)
    {
        addRule(TabReplaceRemove,
                {{QStringLiteral("isReplaceRemoveReplace"), true},
                 {QStringLiteral("replaceRemoveThis"), find},
                 {QStringLiteral("replaceRemoveWith"), with}});
    }
    void addPrefixRule(const QString& prefix)
    {
        addRule(TabPrefixSuffix,
                {{QStringLiteral("isPrefixSuffixString"), true}, {QStringLiteral("prefixSuffixPrefix"), prefix}});
    }

    // The enabled state of the nine controls, by name.
    QHash<QString, bool> enabledStates() const
    {
        QHash<QString, bool> s;
        s.insert(QStringLiteral("ruleTableView"), rc()->ruleTableView()->isEnabled());
        s.insert(QStringLiteral("addButton"), rc()->addButton->isEnabled());
        s.insert(QStringLiteral("clearButton"), rc()->clearButton->isEnabled());
        s.insert(QStringLiteral("clearAllButton"), rc()->clearAllButton->isEnabled());
        s.insert(QStringLiteral("openRuleButton"), rc()->openRuleButton->isEnabled());
        s.insert(QStringLiteral("saveRuleButton"), rc()->saveRuleButton->isEnabled());
        s.insert(QStringLiteral("updateRuleButton"), rc()->updateRuleButton->isEnabled());
        s.insert(QStringLiteral("moveUp"), rc()->moveUp->isEnabled());
        s.insert(QStringLiteral("moveDown"), rc()->moveDown->isEnabled());
        return s;
    }

    QStringList chainMarkers() const
    {
        QStringList m;
        for (const RuleDictionary& r : ctl->rules())
            m << r.value(QStringLiteral("marker")).toString();
        return m;
    }

    void writeRuleFile(const QString& path, const RuleChain& chain)
    {
        QString error;
        ASSERT_TRUE(RuleFile::write(path, chain, &error)) << error.toStdString();
    }

    void openDrawer()
    {
        if (!rc()->isDrawerOpen())
            rc()->actionToggleRulesDrawer();
        ASSERT_TRUE(rc()->isDrawerOpen());
    }
};

TEST_F(RulesDrawerTest, ToggleOpensAndClosesTheDrawerAndFollowsItsButton)
{
    EXPECT_FALSE(rc()->isDrawerOpen());
    EXPECT_FALSE(rc()->rulesButton()->isChecked());
    rc()->rulesButton()->trigger();
    EXPECT_TRUE(rc()->isDrawerOpen());
    EXPECT_TRUE(rc()->rulesButton()->isChecked());
    rc()->rulesButton()->trigger();
    EXPECT_FALSE(rc()->isDrawerOpen());
    EXPECT_FALSE(rc()->rulesButton()->isChecked());
    // The drawer's open state comes back with the window's state, and its table
    // shows the chain restored at launch without loading a rule into the options.
    openDrawer();
    ctl->rules().append(plainRule(RuleKind::General, RuleKind::GeneralType, QStringLiteral("kept")));
    set(QStringLiteral("selectedTab"), int(TabInsertDelete));
    restart();
    EXPECT_TRUE(rc()->isDrawerOpen());
    EXPECT_TRUE(rc()->rulesButton()->isChecked());
    EXPECT_EQ(chainMarkers(), QStringList({"kept"}));
    EXPECT_EQ(rc()->model()->rowCount(), 1);
    EXPECT_EQ(rc()->selectedRule(), -1);
    EXPECT_EQ(ctl->options().selectedTab, TabInsertDelete);
}

TEST_F(RulesDrawerTest, ButtonsFollowTheChainAndTheSelection)
{
    openDrawer();
    addReplaceRule(QStringLiteral("a"), QStringLiteral("b"));
    // One rule, selected after Add: remove and update on, both moves off.
    EXPECT_EQ(rc()->selectedRule(), 0);
    auto s = enabledStates();
    EXPECT_TRUE(s["clearButton"] && s["updateRuleButton"] && s["saveRuleButton"] && s["clearAllButton"]);
    EXPECT_FALSE(s["moveUp"] || s["moveDown"]);

    addPrefixRule(QStringLiteral("x-"));
    addReplaceRule(QStringLiteral("c"), QStringLiteral("d"));
    struct Case {
        int row;
        bool up;
        bool down;
    };
    for (const Case& c : std::vector<Case>{{0, false, true}, {1, true, true}, {2, true, false}, {-1, false, false}}) {
        SCOPED_TRACE(c.row);
        rc()->deselectAll();
        rc()->selectRow(c.row);
        EXPECT_EQ(rc()->selectedRule(), c.row);
        EXPECT_EQ(rc()->moveUp->isEnabled(), c.up);
        EXPECT_EQ(rc()->moveDown->isEnabled(), c.down);
        EXPECT_EQ(rc()->clearButton->isEnabled(), c.row >= 0);
        EXPECT_EQ(rc()->updateRuleButton->isEnabled(), c.row >= 0);
    }

    // Opening the drawer selects the first row, with remove and update on.
    rc()->toggleDrawer();
    EXPECT_EQ(rc()->selectedRule(), 0);
    EXPECT_TRUE(rc()->clearButton->isEnabled() && rc()->updateRuleButton->isEnabled());
}

TEST_F(RulesDrawerTest, SelectingARuleShowsItsOptionsAndATabClickDeselects)
{
    openDrawer();
    addReplaceRule(QStringLiteral("a"), QStringLiteral("b"));
    addPrefixRule(QStringLiteral("x-"));
    set(QStringLiteral("replaceRemoveThis"), QStringLiteral("zzz"));
    rc()->deselectAll();
    rc()->selectRow(0);
    EXPECT_EQ(ctl->options().selectedTab, TabReplaceRemove);
    EXPECT_EQ(ctl->options().replaceRemoveThis, u"a"_qs);
    EXPECT_EQ(w()->actionTabs->currentIndex(), TabReplaceRemove);
    // The user's own tab switch leaves the drawer without a selection.
    w()->actionTabs->setCurrentIndex(TabGeneral);
    EXPECT_EQ(rc()->selectedRule(), -1);
    EXPECT_FALSE(rc()->clearButton->isEnabled());
}

// A rule holding a value that cannot be read is refused by the panel (which
// would show the values it had, for Update to write over the rule's) and stops
// the chain preview; a number where a text belongs reads as its text.
TEST_F(RulesDrawerTest, ARuleWithAnUnreadableValueIsRefusedByThePanelAndThePreview)
{
    addAndWait(makeFiles({"alpha.txt"}));
    openDrawer();
    addReplaceRule(QStringLiteral("a"), QStringLiteral("b"));
    addPrefixRule(QStringLiteral("x-"));
    ctl->rules()[0].insert(QStringLiteral("replaceRemoveWith"), QVariantList{QStringLiteral("5")});
    set(QStringLiteral("replaceRemoveWith"), QStringLiteral("typed"));
    prompter->clear();
    rc()->deselectAll();
    rc()->selectRow(0);
    ASSERT_EQ(prompter->alertCount(), 1);
    EXPECT_EQ(prompter->shown().last().message,
              zvText("RULEVALUESUNREADABLE").arg(u"1"_qs, RuleKind::ReplaceRemove, u"replaceRemoveWith"_qs));
    EXPECT_EQ(ctl->options().replaceRemoveWith, u"typed"_qs);
    EXPECT_EQ(rc()->selectedRule(), -1);
    EXPECT_FALSE(rc()->updateRuleButton->isEnabled());

    ctl->renameActions().actionPreviewRule();
    EXPECT_FALSE(ctl->runs().isExecuting());
    EXPECT_EQ(prompter->alertCount(), 2);
    EXPECT_EQ(newNames(), QStringList({""}));
    EXPECT_FALSE(ctl->session().isHasFilesForRenaming);

    // The same rule with a number as its replacement: read as "5" by both.
    ctl->rules()[0].insert(QStringLiteral("replaceRemoveWith"), qint64(5));
    rc()->selectRow(0);
    EXPECT_EQ(ctl->options().replaceRemoveWith, u"5"_qs);
    ctl->renameActions().actionPreviewRule();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(newNames(), QStringList({"x-5lpha.txt"}));
    EXPECT_EQ(prompter->alertCount(), 2);
}

TEST_F(RulesDrawerTest, RemoveSelectsThePreviousRowAndTheLastRemovalEmptiesEverything)
{
    openDrawer();
    for (const char* m : {"r0", "r1", "r2"})
        ctl->rules().append(plainRule(RuleKind::General, RuleKind::GeneralType, QString::fromLatin1(m)));
    rc()->resetData(true);

    rc()->clearSelected(); // row 0: the new row 0 is selected
    EXPECT_EQ(chainMarkers(), QStringList({"r1", "r2"}));
    EXPECT_EQ(rc()->selectedRule(), 0);
    rc()->selectRow(1);
    rc()->clearSelected(); // row k > 0: row k - 1
    EXPECT_EQ(chainMarkers(), QStringList({"r1"}));
    EXPECT_EQ(rc()->selectedRule(), 0);
    rc()->clearSelected();
    EXPECT_TRUE(ctl->rules().isEmpty());
    EXPECT_EQ(rc()->model()->rowCount(), 0);
    EXPECT_EQ(rc()->selectedRule(), -1);
    auto s = enabledStates();
    for (const char* name :
         {"saveRuleButton", "clearAllButton", "clearButton", "updateRuleButton", "moveUp", "moveDown"})
        EXPECT_FALSE(s[QString::fromLatin1(name)]) << name;
    // Clear all on an empty chain asks nothing.
    rc()->clearAll();
    EXPECT_TRUE(ctl->rules().isEmpty());
    EXPECT_TRUE(prompter->shown().isEmpty());
}

TEST_F(RulesDrawerTest, MovesReorderTheChainAndFollowWithTheSelection)
{
    openDrawer();
    for (const char* m : {"r0", "r1", "r2"})
        ctl->rules().append(plainRule(RuleKind::General, RuleKind::GeneralType, QString::fromLatin1(m)));
    rc()->resetData(false); // the last row
    EXPECT_EQ(rc()->selectedRule(), 2);
    rc()->moveUpAction();
    EXPECT_EQ(chainMarkers(), QStringList({"r0", "r2", "r1"}));
    EXPECT_EQ(rc()->selectedRule(), 1);
    rc()->moveUpAction();
    EXPECT_EQ(chainMarkers(), QStringList({"r2", "r0", "r1"}));
    EXPECT_EQ(rc()->selectedRule(), 0);
    EXPECT_FALSE(rc()->moveUp->isEnabled());
    rc()->moveUpAction(); // offered only below the first row
    EXPECT_EQ(chainMarkers(), QStringList({"r2", "r0", "r1"}));
    rc()->moveDownAction();
    EXPECT_EQ(chainMarkers(), QStringList({"r0", "r2", "r1"}));
    EXPECT_EQ(rc()->selectedRule(), 1);
}

TEST_F(RulesDrawerTest, UpdateReplacesOnlyARuleOfTheSameKind)
{
    openDrawer();
    addReplaceRule(QStringLiteral("a"), QStringLiteral("b"));
    // Switched off with the check box: the number 0.
    const QModelIndex box = rc()->model()->index(0, 0);
    ASSERT_TRUE(rc()->model()->setData(box, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(ctl->rules()[0].value(RuleKey::IsActive), QVariant(0));

    // Same kind: the whole content is replaced, "isActive" included.
    set(QStringLiteral("replaceRemoveThis"), QStringLiteral("q"));
    rc()->updateRule();
    EXPECT_EQ(ctl->rules()[0].value(QStringLiteral("replaceRemoveThis")).toString(), u"q"_qs);
    EXPECT_TRUE(RuleValues::isActive(ctl->rules()[0]));

    // Another kind: neither the chain nor the options change, nothing is said.
    const RuleChain before = ctl->rules();
    set(QStringLiteral("prefixSuffixPrefix"), QStringLiteral("p-"));
    set(QStringLiteral("selectedTab"), int(TabPrefixSuffix));
    const RenameOptions options = ctl->options();
    rc()->updateRule();
    EXPECT_EQ(ctl->rules(), before);
    EXPECT_TRUE(ctl->options() == options);
    EXPECT_TRUE(prompter->shown().isEmpty());
}

TEST_F(RulesDrawerTest, AddIsOffOnTheRenameFromListTabAlsoAfterAReload)
{
    openDrawer();
    w()->actionTabs->setCurrentIndex(TabRenameFromList);
    EXPECT_FALSE(rc()->addButton->isEnabled());
    rc()->resetData(true);
    EXPECT_FALSE(rc()->addButton->isEnabled());
    w()->actionTabs->setCurrentIndex(TabGeneral);
    EXPECT_TRUE(rc()->addButton->isEnabled());
}

TEST_F(RulesDrawerTest, ABusyRunDisablesEveryControlAndRestoresEachOne)
{
    openDrawer();
    for (const char* m : {"r0", "r1"})
        ctl->rules().append(plainRule(RuleKind::General, RuleKind::GeneralType, QString::fromLatin1(m)));
    rc()->resetData(false); // last row: move down off, move up on
    const auto before = enabledStates();
    ASSERT_FALSE(before["moveDown"]);
    ASSERT_TRUE(before["moveUp"]);

    ctl->runs().setIsExecuting(true);
    const auto during = enabledStates();
    for (auto it = during.cbegin(); it != during.cend(); ++it)
        EXPECT_FALSE(it.value()) << it.key().toStdString();
    // The check box cannot change the chain either.
    EXPECT_FALSE(rc()->model()->setData(rc()->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    ctl->runs().setIsExecuting(false);
    EXPECT_EQ(enabledStates(), before);
}

TEST_F(RulesDrawerTest, PreviewWithTheDrawerOpenRunsTheChainAndWritesTheCountersBack)
{
    addAndWait(makeFiles({"apple.txt"}));
    // Drawer open with an empty chain: the plain preview.
    openDrawer();
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(ctl->session().previewType, PreviewType::Tab);
    rc()->actionToggleRulesDrawer();
    addReplaceRule(QStringLiteral("a"), QStringLiteral("b"));
    addPrefixRule(QStringLiteral("x-"));

    // Drawer closed: the current tab (the prefix) alone.
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(newNames(), QStringList({"x-apple.txt"}));
    EXPECT_EQ(ctl->session().previewType, PreviewType::Tab);

    openDrawer();
    ctl->renameActions().actionPreview();
    EXPECT_EQ(ctl->session().previewType, PreviewType::RuleChain);
    ASSERT_TRUE(QTest::qWaitFor([this] { return newNames() == QStringList({"x-bpple.txt"}); }, 20000));
    ASSERT_TRUE(waitForIdle());
    // The apply run renames by the chain's names.
    ctl->renameActions().actionApply();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(diskNames(), QStringList({"x-bpple.txt"}));

    // A sequence rule's counter comes back into the application's chain.
    addRule(TabSequence,
            {{QStringLiteral("isAlphaNumericNumeric"), true},
             {QStringLiteral("alphaNumericNumericStartWith"), QStringLiteral("5")}});
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return !ctl->runs().isExecuting() && ctl->rules().last().value(RuleKey::Sequence).toLongLong() != -1
                && ctl->rules().last().contains(RuleKey::Sequence);
        },
        20000));
    EXPECT_GT(ctl->rules().last().value(RuleKey::Sequence).toLongLong(), 5);
}

TEST_F(RulesDrawerTest, RulesMenuListsRuleFilesAndLoadsTheChosenOne)
{
    const QString folder = rulesFolder();
    writeRuleFile(folder + QStringLiteral("/Photos.zvrule"),
                  {plainRule(QStringLiteral("Rule - General"), RuleKind::GeneralType, QStringLiteral("p"))});
    writeRuleFile(folder + QStringLiteral("/Old.ZVRULE"), {plainRule(RuleKind::General, RuleKind::GeneralType)});
    zvtest::writeFile(folder + QStringLiteral("/notes.txt"), "x");

    RulesMenu* menu = rc()->rulesMenu();
    menu->loadRulesMenu();
    QStringList titles, tips;
    for (QAction* a : menu->menuRules()->actions()) {
        titles << a->text();
        tips << a->toolTip();
    }
    EXPECT_EQ(titles, QStringList({"Old", "Photos"}));
    EXPECT_EQ(tips, QStringList({"Old.ZVRULE", "Photos.zvrule"}));

    // A file saved while the menu is closed is there the next time it opens.
    writeRuleFile(folder + QStringLiteral("/New.zvrule"), {plainRule(RuleKind::General, RuleKind::GeneralType)});
    menu->loadRulesMenu();
    ASSERT_EQ(menu->menuRules()->actions().size(), 3);

    // Choosing replaces a non-empty chain without asking; the legacy prefix goes.
    ctl->rules().append(plainRule(RuleKind::General, RuleKind::GeneralType, QStringLiteral("old")));
    QAction* photos = menu->menuRules()->actions().last();
    ctl->runs().setIsExecuting(true);
    menu->ruleMenuItemClick(photos); // refused while busy
    EXPECT_EQ(chainMarkers(), QStringList({"old"}));
    ctl->runs().setIsExecuting(false);
    menu->ruleMenuItemClick(photos);
    EXPECT_EQ(chainMarkers(), QStringList({"p"}));
    EXPECT_EQ(RuleValues::kind(ctl->rules()[0]), RuleKind::General);
    EXPECT_TRUE(prompter->shown().isEmpty());
    EXPECT_TRUE(rc()->isDrawerOpen());
    EXPECT_EQ(rc()->selectedRule(), 0);

    // A file that is not a rule file is reported and leaves the chain as it was.
    zvtest::writeFile(folder + QStringLiteral("/Broken.zvrule"), "not a property list");
    menu->loadRulesMenu();
    menu->ruleMenuItemClick(menu->menuRules()->actions().first());
    EXPECT_EQ(chainMarkers(), QStringList({"p"}));
    EXPECT_EQ(prompter->alertCount(), 1);
}

TEST_F(RulesDrawerTest, OpenSheetLoadsDeletesAndKeepsItsSelectionSensible)
{
    const QString folder = rulesFolder();
    for (const char* name : {"a", "b", "c"})
        writeRuleFile(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".zvrule"),
                      {plainRule(RuleKind::General, RuleKind::GeneralType, QString::fromLatin1(name))});
    rc()->openRule();
    RuleOpenWindowController* sheet = rc()->rulesPanel();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->ruleNames().size(), 3);
    EXPECT_EQ(sheet->selectedRow(), 0);
    EXPECT_TRUE(sheet->loadRuleButton()->isEnabled());

    // Deleting the last row selects row 0; "NO" deletes nothing.
    const QStringList names = sheet->ruleNames();
    sheet->selectRow(2);
    prompter->script({false});
    sheet->deleteRule();
    EXPECT_EQ(sheet->ruleNames(), names);
    prompter->script({true});
    sheet->deleteRule();
    EXPECT_FALSE(QFile::exists(folder + u'/' + names[2]));
    EXPECT_EQ(sheet->ruleNames().size(), 2);
    EXPECT_EQ(sheet->selectedRow(), 0);

    // Load: the chain is the file's, the drawer opens on its first rule, the sheet closes.
    const QString chosen = sheet->ruleNames()[1];
    sheet->selectRow(1);
    sheet->loadRule();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(chainMarkers(), QStringList({QFileInfo(chosen).completeBaseName()}));
    EXPECT_TRUE(rc()->isDrawerOpen());
    EXPECT_EQ(rc()->selectedRule(), 0);

    // The same sheet again, read anew; deleting the only files empties the selection.
    rc()->openRule();
    EXPECT_EQ(rc()->rulesPanel(), sheet);
    prompter->setDefaultAnswer(true);
    sheet->deleteRule();
    sheet->deleteRule();
    EXPECT_TRUE(sheet->ruleNames().isEmpty());
    EXPECT_EQ(sheet->selectedRow(), -1);
    EXPECT_FALSE(sheet->loadRuleButton()->isEnabled());
    EXPECT_FALSE(sheet->deleteRuleButton()->isEnabled());
    prompter->clear();
    sheet->deleteRule(); // no selection: asks for one, deletes nothing
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_FALSE(prompter->shown()[0].isQuestion);

    // Load from disk takes a file from anywhere.
    const QString elsewhere = tmp.path() + QStringLiteral("/mine.zvrule");
    writeRuleFile(elsewhere, {plainRule(RuleKind::General, RuleKind::GeneralType, QStringLiteral("disk"))});
    openFileAnswer = elsewhere;
    sheet->loadRuleFromDisk();
    EXPECT_EQ(chainMarkers(), QStringList({"disk"}));
    EXPECT_FALSE(sheet->isVisible());
    sheet->sheetClosed();
}

TEST_F(RulesDrawerTest, SaveSheetWritesTheChainAndStartsEmptyEachTime)
{
    ctl->rules() = {plainRule(RuleKind::General, RuleKind::GeneralType, QStringLiteral("one")),
                    plainRule(RuleKind::General, RuleKind::GeneralType, QStringLiteral("two"))};
    ctl->rules()[1].insert(RuleKey::IsActive, 0);
    rc()->saveRule();
    RuleSaveWindowController* sheet = rc()->saveRulePanel();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->saveRuleButton()->isEnabled());
    QTest::keyClicks(sheet->newRuleNameTextField(), QStringLiteral("x"));
    EXPECT_TRUE(sheet->saveRuleButton()->isEnabled() && sheet->saveAsRuleButton()->isEnabled());
    QTest::keyClick(sheet->newRuleNameTextField(), Qt::Key_Backspace);
    EXPECT_FALSE(sheet->saveRuleButton()->isEnabled() || sheet->saveAsRuleButton()->isEnabled());

    // An existing file and "NO": untouched, the sheet stays open.
    const QString path = rulesFolder() + QStringLiteral("/Mine.zvrule");
    zvtest::writeFile(path, "old");
    sheet->setNewRuleName(QStringLiteral("Mine"));
    prompter->script({false});
    sheet->saveRule();
    EXPECT_EQ(zvtest::readFile(path), QByteArray("old"));
    EXPECT_TRUE(sheet->isVisible());

    // "YES": the file reads back as the same chain, the inactive rule still inactive.
    prompter->script({true});
    sheet->saveRule();
    EXPECT_FALSE(sheet->isVisible());
    const RuleFile::ReadResult back = RuleFile::read(path);
    ASSERT_TRUE(back.chain);
    EXPECT_EQ(*back.chain, ctl->rules());
    EXPECT_FALSE(RuleValues::isActive(back.chain->at(1)));

    rc()->saveRule();
    EXPECT_EQ(rc()->saveRulePanel(), sheet);
    EXPECT_TRUE(sheet->newRuleName().isEmpty());
    EXPECT_FALSE(sheet->saveRuleButton()->isEnabled() || sheet->saveAsRuleButton()->isEnabled());
    sheet->sheetClosed();
}

TEST_F(RulesDrawerTest, SaveAsAddsTheExtensionAndAsksBeforeReplacingThatName)
{
    ctl->rules() = {plainRule(RuleKind::General, RuleKind::GeneralType, QStringLiteral("one"))};
    rc()->saveRule();
    RuleSaveWindowController* sheet = rc()->saveRulePanel();
    sheet->setNewRuleName(QStringLiteral("Chain"));

    // Cancelled panel: nothing written, the sheet stays.
    saveFileAnswer.clear();
    sheet->saveAsRule();
    EXPECT_TRUE(sheet->isVisible());

    // The panel's answer lacks the extension: the file with it exists, so the user is asked.
    const QString target = tmp.path() + QStringLiteral("/chain.zvrule");
    zvtest::writeFile(target, "old");
    saveFileAnswer = tmp.path() + QStringLiteral("/chain");
    prompter->script({false});
    sheet->saveAsRule();
    EXPECT_EQ(zvtest::readFile(target), QByteArray("old"));
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_TRUE(prompter->shown()[0].isQuestion);
    prompter->script({true});
    sheet->saveAsRule();
    ASSERT_TRUE(RuleFile::read(target).chain);
    EXPECT_FALSE(sheet->isVisible());
}
