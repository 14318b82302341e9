// The profile menu commands, the profile sheet and the preferences sheet,
// driven through the window with scripted answers and answering panels.
#include "AppTestFixture.h"

#include "app/ProfileCommands.h"
#include "app/sheets/PreferencesSheetController.h"
#include "app/sheets/ProfileSheetController.h"
#include "app/shell/DesktopShell.h"
#include "app/shell/HubIconWindow.h"
#include "app/tabs/OptionStore.h"
#include "engine/Constants.h"
#include "platform/Strings.h"
#include "rules/ProfileSession.h"
#include "rules/UserDefaults.h"
#include "TestNames.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>

namespace {

QString profileFolder()
{
    return AppFolder::path() + QStringLiteral("/Profiles");
}

} // namespace

class ProfilesTest : public AppTest {
protected:
    void SetUp() override
    {
        // The folder is emptied before the base class starts the application, so profiles left by
        // an earlier test are gone by then. Removing takes the folder itself away as well, which
        // is why it is made again.
        QDir(profileFolder()).removeRecursively();
        QDir().mkpath(profileFolder());
        AppTest::SetUp();
    }

    ProfileCommands& commands() { return *ctl->profileCommands(); }
    // The value goes in through the option store, while separator() reads it back from the
    // options. The tests use this one setting to tell which profile is in force.
    void setSeparator(const QString& text) { ctl->store().setValue(QStringLiteral("alphaNumericSeperator"), text); }
    QString separator() { return ctl->options().alphaNumericSeperator; }
    ProfileSheetController* openSheet()
    {
        commands().showProfiles();
        return commands().profileSheet();
    }
    QPushButton* button(QWidget* sheet, const char* name)
    {
        // The name must match the button's object name in the sheet. An unknown name gives a null
        // pointer, which the callers use without asking.
        return sheet->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // The file names in the sheet's own order, with their extension.
    QStringList rowNames(ProfileSheetController* sheet)
    {
        QStringList names;
        for (const auto& r : sheet->profiles())
            names << r.name;
        return names;
    }
};

// Follows one profile through a save without a name, a second save, the way back to the defaults
// and a load. The separator changes before each step, so its value shows which step supplied it.
TEST_F(ProfilesTest, MenuSaveWithoutProfileSavesAsThenOpenBringsItBack)
{
    setSeparator(QStringLiteral("~"));
    saveFileAnswer = profileFolder() + QStringLiteral("/mine"); // the extension is added
    commands().saveProfile();
    const QString path = profileFolder() + QStringLiteral("/mine.zvprofile");
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(ctl->currProfileFile(), path);
    EXPECT_TRUE(w()->windowTitle().contains(QStringLiteral("mine.zvprofile")));
    RenameSettings stored;
    ASSERT_TRUE(ProfileFile::read(path, &stored, nullptr));
    EXPECT_EQ(stored.value(QStringLiteral("appVersion")).toString(), Constants::appVersion());

    // Save rewrites the current profile without a panel.
    setSeparator(QStringLiteral("#"));
    // The count of panels is taken before the save and must be the same after it: with a current
    // profile there is a path to write to and nothing to ask.
    const int panels = panelCalls;
    commands().saveProfile();
    EXPECT_EQ(panelCalls, panels);

    commands().loadDefaultProfile();
    EXPECT_TRUE(ctl->currProfileFile().isEmpty());
    EXPECT_TRUE(w()->windowTitle().contains(zvText("DEFAULT")));
    // The file holds "#". Setting "+" first makes sure that the "#" found after the load was read
    // from the file and was not left over.
    setSeparator(QStringLiteral("+"));
    openFileAnswer = path;
    commands().loadProfile();
    EXPECT_EQ(separator(), QStringLiteral("#"));
    EXPECT_EQ(ctl->currProfileFile(), path);
    // The title follows although the options changed before the profile became current.
    EXPECT_TRUE(w()->windowTitle().contains(QStringLiteral("mine.zvprofile")));

    // A cancelled panel changes nothing.
    openFileAnswer.clear();
    // The panel now answers with an empty path, which stands for a cancel. The "-" just set must
    // survive it.
    setSeparator(QStringLiteral("-"));
    commands().loadProfile();
    EXPECT_EQ(separator(), QStringLiteral("-"));
}

// After the two saves b is current and a is the one to be opened. Automatic saving is on and the
// separator has changed, yet loading a must leave b byte for byte as it was.
TEST_F(ProfilesTest, OpenWhileAnotherIsCurrentNeverWritesTheOther)
{
    ctl->preferences().automaticSaveCurrProfile = true;
    saveFileAnswer = profileFolder() + QStringLiteral("/a.zvprofile");
    commands().saveAsProfile();
    saveFileAnswer = profileFolder() + QStringLiteral("/b.zvprofile");
    commands().saveAsProfile();
    // saveFileAnswer still names b at this point, here and in the final comparison.
    const QByteArray before = zvtest::readFile(saveFileAnswer);
    setSeparator(QStringLiteral("changed"));
    openFileAnswer = profileFolder() + QStringLiteral("/a.zvprofile");
    commands().loadProfile();
    EXPECT_EQ(zvtest::readFile(saveFileAnswer), before);
}

namespace {

// Whether the current profile is saved automatically.
class ProfilesAutomaticSaving : public ProfilesTest, public ::testing::WithParamInterface<bool> { };

} // namespace

// The file is saved with "first" and the options then change to "second". With automatic saving
// the file is written once more before the defaults come in and holds "second"; without it the
// file keeps "first". The current profile is dropped in both cases.
TEST_P(ProfilesAutomaticSaving, LoadDefaultProfileSavesTheCurrentOneOnlyWithAutomaticSaving)
{
    const bool automatic = GetParam();
    ctl->preferences().automaticSaveCurrProfile = automatic;
    setSeparator(QStringLiteral("first"));
    saveFileAnswer = profileFolder() + QStringLiteral("/auto.zvprofile");
    commands().saveAsProfile();
    setSeparator(QStringLiteral("second"));
    commands().loadDefaultProfile();
    RenameSettings stored;
    ASSERT_TRUE(ProfileFile::read(saveFileAnswer, &stored, nullptr));
    EXPECT_EQ(stored.value(QStringLiteral("alphaNumericSeperator")).toString(),
              automatic ? QStringLiteral("second") : QStringLiteral("first"));
    EXPECT_TRUE(ctl->currProfileFile().isEmpty());
}

TEST_F(ProfilesTest, LoadDefaultProfileRestoresTheStateOfTheLastQuit)
{
    setSeparator(QStringLiteral("at quit"));
    // The restart makes "at quit" the state of the last quit. The value "later", set afterwards
    // with a profile current, must not be what the default profile brings back.
    restart();
    saveFileAnswer = profileFolder() + QStringLiteral("/p.zvprofile");
    commands().saveAsProfile();
    setSeparator(QStringLiteral("later"));
    commands().loadDefaultProfile();
    EXPECT_EQ(separator(), QStringLiteral("at quit"));
}

TEST_F(ProfilesTest, SheetSavesUnderATypedNameAndSelectsIt)
{
    ProfileSheetController* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->profiles().isEmpty());
    // With no name typed there is nothing to save under, and with no rows there is nothing to
    // load, so both buttons are off.
    EXPECT_FALSE(button(sheet, "saveProfileButton")->isEnabled());
    EXPECT_FALSE(button(sheet, "loadProfileButton")->isEnabled());

    sheet->setNewProfileName(QStringLiteral("holiday"));
    EXPECT_TRUE(button(sheet, "saveProfileButton")->isEnabled());
    EXPECT_TRUE(button(sheet, "saveAsProfileButton")->isEnabled());
    button(sheet, "saveProfileButton")->click();
    EXPECT_EQ(rowNames(sheet), QStringList{QStringLiteral("holiday.zvprofile")});
    EXPECT_EQ(sheet->selectedRow(), 0);
    // This is the path of the row selected in the sheet. It is not the application's current
    // profile, which is still empty after this save.
    EXPECT_EQ(sheet->currProfileFilePath(), profileFolder() + QStringLiteral("/holiday.zvprofile"));
    // A successful save uses up the typed name. The field is emptied, and with it both save
    // buttons go off again.
    EXPECT_TRUE(sheet->newProfileName().isEmpty());
    EXPECT_FALSE(button(sheet, "saveProfileButton")->isEnabled());
    EXPECT_FALSE(button(sheet, "saveAsProfileButton")->isEnabled());
    EXPECT_TRUE(ctl->currProfileFile().isEmpty()); // saving in the sheet makes nothing current
    EXPECT_TRUE(sheet->isVisible());

    // The same name again, answered "NO": nothing is written, the name stays.
    const QByteArray before = zvtest::readFile(sheet->currProfileFilePath());
    setSeparator(QStringLiteral("other"));
    // The separator has changed since the first save, so a write despite the "NO" would show in
    // the bytes of the file.
    sheet->setNewProfileName(QStringLiteral("holiday"));
    prompter->clear();
    prompter->script({false});
    button(sheet, "saveProfileButton")->click();
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown().first().message, zvText("PROFILEOVERWRITECONFIRM"));
    EXPECT_EQ(zvtest::readFile(sheet->currProfileFilePath()), before);
    EXPECT_EQ(sheet->newProfileName(), QStringLiteral("holiday"));
}

namespace {

// An action of the sheet, called through a member pointer, and the message expected when it is
// refused. The message is a key that is looked up with zvText, not the text on the screen.
struct RefusedActionCase {
    const char* name;
    void (ProfileSheetController::*action)();
    const char* message;
};

class ProfileSheetRefusal : public ProfilesTest, public ::testing::WithParamInterface<RefusedActionCase> { };

} // namespace

// The actions are called directly because clicking a disabled button does nothing, and without a
// name or a row the save and load buttons are disabled. The profile folder is empty here, so there
// is no row to select.
TEST_P(ProfileSheetRefusal, SheetRefusesActionsWithoutNameOrSelection)
{
    const RefusedActionCase& c = GetParam();
    ProfileSheetController* sheet = openSheet();
    prompter->clear();
    const int panels = panelCalls;
    (sheet->*c.action)();
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown().first().message, zvText(c.message));
    // The refusal has to come before a panel is opened, which matters for "save as".
    EXPECT_EQ(panelCalls, panels);
    EXPECT_TRUE(sheet->isVisible());
}

INSTANTIATE_TEST_SUITE_P(, ProfileSheetRefusal,
                         ::testing::ValuesIn(std::vector<RefusedActionCase>{
                             {"save", &ProfileSheetController::saveProfile, "PROFILEENTERNEWNAME"},
                             {"save as", &ProfileSheetController::saveAsProfile, "PROFILEENTERNEWNAME"},
                             {"load", &ProfileSheetController::loadProfile, "PROFILESELECT"},
                             {"delete", &ProfileSheetController::deleteProfile, "PROFILESELECT"},
                         }),
                         zvtest::RowName());

TEST_F(ProfilesTest, SheetRefusesANameThatWouldLeaveTheFolder)
{
    ProfileSheetController* sheet = openSheet();
    // A name that would leave the folder is refused too.
    sheet->setNewProfileName(QStringLiteral("../outside"));
    prompter->clear();
    sheet->saveProfile();
    // From the Profiles folder "../outside" leads one level up, to the application's own folder.
    // That is the place to look for a file that must not exist.
    EXPECT_FALSE(QFileInfo::exists(AppFolder::path() + QStringLiteral("/outside.zvprofile")));
    EXPECT_EQ(prompter->alertCount(), 1);
}

TEST_F(ProfilesTest, SheetLoadMakesTheProfileCurrentAndCloses)
{
    // The file gets "saved" and the options end up with "now", with no profile current. After the
    // load the separator, the path and the title must come from the file.
    setSeparator(QStringLiteral("saved"));
    saveFileAnswer = profileFolder() + QStringLiteral("/x.zvprofile");
    commands().saveAsProfile();
    commands().loadDefaultProfile();
    setSeparator(QStringLiteral("now"));
    ProfileSheetController* sheet = openSheet();
    ASSERT_EQ(sheet->profiles().size(), 1);
    EXPECT_TRUE(button(sheet, "loadProfileButton")->isEnabled()); // row 0 is selected
    button(sheet, "loadProfileButton")->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(separator(), QStringLiteral("saved"));
    EXPECT_EQ(ctl->currProfileFile(), saveFileAnswer);
    EXPECT_TRUE(w()->windowTitle().contains(QStringLiteral("x.zvprofile")));
}

TEST_F(ProfilesTest, DeletingAnyProfileLeavesNoneCurrent)
{
    // Each save makes its profile the current one, so "three" is current when the loop ends.
    for (const char* name : {"one", "two", "three"}) {
        saveFileAnswer = profileFolder() + u'/' + QLatin1String(name) + QStringLiteral(".zvprofile");
        commands().saveAsProfile();
    }
    EXPECT_TRUE(ctl->currProfileFile().endsWith(QStringLiteral("three.zvprofile")));
    ProfileSheetController* sheet = openSheet();
    ASSERT_EQ(sheet->profiles().size(), 3);
    int row = -1;
    // The row is looked up by name, so the test does not rely on how the sheet sorts its list. It
    // stays -1 if the name is missing.
    for (int i = 0; i < 3; ++i)
        row = sheet->profiles()[i].name == u"one.zvprofile" ? i : row;
    sheet->selectRow(row);
    // "NO" keeps the file.
    prompter->script({false});
    sheet->deleteProfile();
    EXPECT_EQ(sheet->profiles().size(), 3);
    prompter->script({true});
    sheet->deleteProfile();
    EXPECT_FALSE(QFileInfo::exists(profileFolder() + QStringLiteral("/one.zvprofile")));
    EXPECT_EQ(sheet->profiles().size(), 2);
    // A row is still selected after the deletion, so the next command has something to work on.
    EXPECT_GE(sheet->selectedRow(), 0);
    // The deleted profile is "one" while "three" was current and still has its file. The current
    // profile is cleared all the same.
    EXPECT_TRUE(ctl->currProfileFile().isEmpty());
    EXPECT_TRUE(w()->windowTitle().contains(zvText("DEFAULT")));
    EXPECT_TRUE(sheet->isVisible());
}

namespace {

struct SaveAsPlaceCase {
    const char* what;
    bool inProfileFolder; // else a folder of the test's own
    const char* name;
    // Whether the sheet's list contains the new file afterwards. It shows the profile folder
    // alone, so a file saved elsewhere does not appear.
    bool listed;
};

class ProfileSheetSaveAs : public ProfilesTest, public ::testing::WithParamInterface<SaveAsPlaceCase> { };

} // namespace

TEST_P(ProfileSheetSaveAs, SheetSaveAsListsAgainOnlyForTheProfileFolder)
{
    const SaveAsPlaceCase& c = GetParam();
    QDir().mkpath(tmp.path() + QStringLiteral("/elsewhere"));
    const QString chosen = (c.inProfileFolder ? profileFolder() : tmp.path() + QStringLiteral("/elsewhere")) + u'/'
        + QLatin1String(c.name);
    ProfileSheetController* sheet = openSheet();
    // The typed name is needed to enable the button. Where the file goes and what it is called is
    // decided by the panel's answer, not by "typed".
    sheet->setNewProfileName(QStringLiteral("typed"));
    saveFileAnswer = chosen;
    button(sheet, "saveAsProfileButton")->click();
    // The extension is added where it is missing: "away" becomes "away.zvprofile", while
    // "here.zvprofile" stays as it is.
    EXPECT_TRUE(QFileInfo::exists(ProfileCommands::withProfileExtension(chosen)));
    EXPECT_EQ(rowNames(sheet).contains(QFileInfo(ProfileCommands::withProfileExtension(chosen)).fileName()), c.listed);
    EXPECT_TRUE(sheet->newProfileName().isEmpty());
    EXPECT_TRUE(ctl->currProfileFile().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, ProfileSheetSaveAs,
                         ::testing::ValuesIn(std::vector<SaveAsPlaceCase>{
                             {"another folder", false, "away", false},
                             {"the profile folder", true, "here.zvprofile", true},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST_F(ProfilesTest, PreferencesApplySavesAndCancelPutsBackTheOpeningValues)
{
    // This has to be a copy. The sheet writes into the live preferences while it is open, and a
    // reference would change along with them.
    const Preferences opening = ctl->preferences();
    const QString file = PreferencesFile::pathIn(AppFolder::path());
    commands().showPreferences();
    PreferencesSheetController* sheet = commands().preferencesSheet();
    ASSERT_NE(sheet, nullptr);
    auto* logs = sheet->findChild<QLineEdit*>(QStringLiteral("defaultLogFolderPath"));
    logs->setText(tmp.path() + QStringLiteral("/logs elsewhere"));
    // The typed folder is in force at once, before "apply" is pressed. That is why a cancel has to
    // put the opening values back and cannot simply close the sheet.
    EXPECT_EQ(ctl->preferences().defaultLogFolderPath, tmp.path() + QStringLiteral("/logs elsewhere"));
    sheet->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(ctl->preferences(), opening);

    commands().showPreferences();
    sheet = commands().preferencesSheet();
    // Opened again, the sheet must show the restored folder and not the text typed before the
    // cancel.
    EXPECT_EQ(sheet->findChild<QLineEdit*>(QStringLiteral("defaultLogFolderPath"))->text(),
              opening.defaultLogFolderPath);
    // The signal tells a refused apply from a successful one: it is not sent with the relative
    // folder and is sent once when the sheet closes.
    QSignalSpy applied(sheet, &PreferencesSheetController::preferencesApplied);
    // A folder that is not a full path is refused and the sheet stays open.
    sheet->findChild<QLineEdit*>(QStringLiteral("defaultRulesFolderPath"))->setText(QStringLiteral("rules"));
    prompter->clear();
    sheet->findChild<QPushButton*>(QStringLiteral("applyButton"))->click();
    EXPECT_EQ(prompter->alertCount(), 1);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(applied.count(), 0);
    // The valid folder goes back in, or the second apply would be refused as the first was.
    sheet->findChild<QLineEdit*>(QStringLiteral("defaultRulesFolderPath"))->setText(opening.defaultRulesFolderPath);
    sheet->findChild<QCheckBox*>(QStringLiteral("isShowHubIcon"))->setChecked(false);
    sheet->findChild<QCheckBox*>(QStringLiteral("automaticSaveCurrProfile"))->setChecked(true);
    // The box is set to the opposite of its opening value, so the picture on the toolbar button
    // has to change whatever that value was.
    sheet->findChild<QCheckBox*>(QStringLiteral("isShowImagePreview"))->setChecked(!opening.isShowImagePreview);
    sheet->findChild<QPushButton*>(QStringLiteral("applyButton"))->click();
    // The toolbar button shows the new image-preview choice at once.
    const auto* previewButton = ctl->window()->findChild<QAction*>(QStringLiteral("showImagePreviewButton"));
    ASSERT_NE(previewButton, nullptr);
    EXPECT_EQ(previewButton->property("imageName").toString(),
              opening.isShowImagePreview ? QStringLiteral("ImagePreviewDisabled.png")
                                         : QStringLiteral("ImagePreview.png"));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(applied.count(), 1);
    // Loaded from the file over fresh defaults, so the checks are about what was written and not
    // about the preferences in memory.
    Preferences stored = Preferences::defaults(AppFolder::path());
    PreferencesFile::load(file, stored);
    EXPECT_FALSE(stored.isShowHubIcon);
    EXPECT_TRUE(stored.automaticSaveCurrProfile);
    // There may be no hub window at all. If there is one, it must have become fully transparent
    // now that its icon is switched off.
    if (HubIconWindow* hub = ctl->shell()->hubWindow()) {
        EXPECT_EQ(hub->alpha(), 0.0);
    }
    EXPECT_EQ(stored.defaultRulesFolderPath, opening.defaultRulesFolderPath);
}

TEST_F(ProfilesTest, SheetKeepsAColumnOrderTheUserChoseAcrossAListing)
{
    // The profiles are saved in the order b, c, a, so the order they were made in cannot pass for
    // a sorted one.
    for (const char* name : {"b", "c", "a"}) {
        saveFileAnswer = profileFolder() + u'/' + QLatin1String(name);
        commands().saveAsProfile();
    }
    ProfileSheetController* sheet = openSheet();
    QTableView* table = sheet->profileListView();
    // Reads the first column through the table's model, row by row, and so gets the names in the
    // order the user sees.
    auto shown = [table] {
        QStringList names;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            names << table->model()->index(r, 0).data().toString();
        return names;
    };
    // Sorts by name through the header, as a click on the column would. The new profile "0 first"
    // must then appear at the top and not at the end of the list.
    table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    sheet->setNewProfileName(QStringLiteral("0 first"));
    sheet->saveProfile();
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("0 first.zvprofile"), QStringLiteral("a.zvprofile"),
                           QStringLiteral("b.zvprofile"), QStringLiteral("c.zvprofile")}));
    // The selection follows the new profile to its sorted place, so the sheet's path names that
    // file and not the one whose row it took.
    EXPECT_EQ(sheet->currProfileFilePath(), profileFolder() + QStringLiteral("/0 first.zvprofile"));
}

TEST_F(ProfilesTest, AProfileOfTheOtherModeLoadedDuringALoadClearsTheListOnceTheRunEnds)
{
    // The mode flags are set directly, only to have them written into a folders profile. They are
    // put back before the files are loaded, so the profile differs in mode from the list that is
    // coming in.
    ctl->options().isFiles = false;
    ctl->options().isFolders = true;
    saveFileAnswer = profileFolder() + QStringLiteral("/folders.zvprofile");
    commands().saveAsProfile();
    ctl->options().isFiles = true;
    ctl->options().isFolders = false;
    QStringList names;
    for (int i = 0; i < 400; ++i)
        names << QStringLiteral("m%1.txt").arg(i);
    ctl->list().loadFiles(makeFiles(names));
    // The case exists only while the load is running, so the test stops here if the run is already
    // over.
    ASSERT_TRUE(ctl->runs().isExecuting());
    // A default answer replaces a script here: whatever is asked on the way gets a yes, however
    // many questions there are and whenever they come.
    prompter->setDefaultAnswer(true);
    openFileAnswer = saveFileAnswer;
    commands().loadProfile();
    ASSERT_TRUE(waitForIdle());
    // A folders profile cannot keep a list of files, even one loaded while it came in.
    EXPECT_TRUE(ctl->options().isFolders);
    EXPECT_TRUE(ctl->session().files.isEmpty());
}

namespace {

struct MenuSaveAsCase {
    const char* typed; // what the panel answers
    bool answer; // to the replace question
    // Whether the replace question is expected to appear.
    bool asked;
    // Whether the new settings are expected in the file. This is true for "/other" as well, where
    // nothing was there before.
    bool replaced;
};

class ProfileMenuSaveAs : public ProfilesTest, public ::testing::WithParamInterface<MenuSaveAsCase> { };

} // namespace

TEST_P(ProfileMenuSaveAs, MenuSaveAsAsksBeforeReplacingAProfileNamedWithoutItsExtension)
{
    const QString existing = profileFolder() + QStringLiteral("/mine.zvprofile");
    const MenuSaveAsCase& c = GetParam();
    QFile::remove(profileFolder() + QStringLiteral("/other.zvprofile"));
    // The content is not a valid profile, so a rewrite of any kind would show in the comparison of
    // the bytes.
    ASSERT_TRUE(zvtest::writeFile(existing, "the profile as it was"));
    commands().loadDefaultProfile();
    const QByteArray before = zvtest::readFile(existing);
    setSeparator(QStringLiteral("new"));
    saveFileAnswer = profileFolder() + QString::fromLatin1(c.typed);
    // The path after the extension is added. For "/mine" this is the existing file, although the
    // panel was given a name that does not exist. That is why the command itself has to ask.
    const QString written = ProfileCommands::withProfileExtension(saveFileAnswer);
    prompter->clear();
    prompter->script({c.answer});
    commands().saveAsProfile();
    const auto shown = prompter->shown();
    ASSERT_EQ(shown.size(), c.asked ? 1 : 0);
    if (c.asked) {
        EXPECT_TRUE(shown.first().isQuestion);
        EXPECT_EQ(shown.first().message, zvText("PROFILEOVERWRITECONFIRM"));
    }
    // Only the "/mine" case answered with no comes here: the file is untouched and no profile
    // becomes current. In the other cases the written file is read back and must be current.
    if (written == existing && !c.replaced) {
        EXPECT_EQ(zvtest::readFile(existing), before); // byte for byte
        EXPECT_TRUE(ctl->currProfileFile().isEmpty());
    } else {
        RenameSettings stored;
        ASSERT_TRUE(ProfileFile::read(written, &stored, nullptr));
        EXPECT_EQ(stored.value(QStringLiteral("alphaNumericSeperator")).toString(), QStringLiteral("new"));
        EXPECT_EQ(ctl->currProfileFile(), written);
    }
}

INSTANTIATE_TEST_SUITE_P(, ProfileMenuSaveAs,
                         ::testing::ValuesIn(std::vector<MenuSaveAsCase>{
                             {"/mine", false, true, false},
                             {"/mine", true, true, true},
                             // The panel itself asked about a name it was given with the extension.
                             {"/mine.zvprofile", false, false, true},
                             {"/other", false, false, true}, // nothing there to replace
                         }),
                         [](const auto& info) {
                             const MenuSaveAsCase& c = info.param;
                             return zvtest::testName(std::string(c.typed)
                                                     + (c.asked ? (c.answer ? " replace" : " keep") : ""));
                         });

namespace {

// Looks an entry of the profile menu up by its object name, which does not depend on the language.
// Null means that there is none, and the callers assert on it.
QAction* menuItem(ProfileCommands& commands, const char* name)
{
    for (QAction* a : commands.profileMenu()->actions()) {
        if (a->objectName() == QLatin1String(name))
            return a;
    }
    return nullptr;
}

} // namespace

// The options are moved away from their defaults first, among them both extension lists and the
// tab, so that a setting left out of the reset would show.
TEST_P(ProfilesAutomaticSaving, TheProfileMenuLoadsTheEmptyProfile)
{
    QAction* item = menuItem(commands(), "loadEmptyProfileAction");
    ASSERT_NE(item, nullptr);
    const bool automatic = GetParam();
    ctl->preferences().automaticSaveCurrProfile = automatic;
    setSeparator(QStringLiteral("saved"));
    ctl->store().setValue(QStringLiteral("photoExtensions"), QStringList{QStringLiteral(".PNG")});
    ctl->store().setValue(QStringLiteral("id3Extensions"), QStringList{QStringLiteral(".OGG")});
    ctl->store().setValue(QStringLiteral("selectedTab"), 3);
    saveFileAnswer = profileFolder() + QStringLiteral("/before.zvprofile");
    commands().saveAsProfile();
    ASSERT_EQ(ctl->currProfileFile(), saveFileAnswer);
    // This change comes after the save. With automatic saving it must reach the file before the
    // empty profile takes over, and without it the file keeps "saved".
    setSeparator(QStringLiteral("typed since"));

    item->trigger();

    RenameSettings stored;
    ASSERT_TRUE(ProfileFile::read(saveFileAnswer, &stored, nullptr));
    EXPECT_EQ(stored.value(QStringLiteral("alphaNumericSeperator")).toString(),
              automatic ? QStringLiteral("typed since") : QStringLiteral("saved"));
    EXPECT_TRUE(ctl->currProfileFile().isEmpty());
    // Compared as an optional, so an entry that is missing altogether would fail the check as
    // well.
    EXPECT_EQ(UserDefaults().lastProfile(), std::optional<QString>(QString()));
    EXPECT_EQ(w()->windowTitle(), QStringLiteral("Zorvane - Profile [%1]").arg(zvText("DEFAULT")));
    const RenameOptions& o = ctl->options();
    EXPECT_TRUE(o.alphaNumericSeperator.isEmpty());
    EXPECT_EQ(o.selectedTab, 0);
    // The option and the tab widget are checked separately, because a reset of the options alone
    // would leave the old tab on the screen.
    EXPECT_EQ(w()->actionTabs->currentIndex(), 0);
    EXPECT_TRUE(o.isFiles);
    EXPECT_TRUE(o.renameFile.isNull());
    EXPECT_TRUE(o.photoRenamingMask.isEmpty());
    EXPECT_TRUE(o.id3RenamingMask.isEmpty());
    EXPECT_TRUE(o.photoMetaDataList.isEmpty());
    EXPECT_TRUE(o.id3RenamingTagsList.isEmpty());
    auto* photoView = w()->findChild<QPlainTextEdit*>(QStringLiteral("photoExtensionView"));
    auto* audioView = w()->findChild<QPlainTextEdit*>(QStringLiteral("id3ExtensionView"));
    ASSERT_TRUE(photoView && audioView);
    // The lists are read from the text fields in the window. The ".PNG" and ".OGG" set above must
    // be gone and the built-in extensions shown in their place.
    EXPECT_EQ(photoView->toPlainText(), QStringLiteral(".JPG; .JPEG; .EXIF; .TIF; .TIFF"));
    EXPECT_EQ(audioView->toPlainText(), QStringLiteral(".MP3; .M4A; .AAC; .M4B"));
}

// This one instantiation serves both tests written for the fixture, so four tests come from it.
INSTANTIATE_TEST_SUITE_P(, ProfilesAutomaticSaving, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "automatic_saving" : "no_automatic_saving");
});

TEST_F(ProfilesTest, TheEmptyProfileStartsTheLivePreviewAndEmptiesAListOfTheOtherMode)
{
    QAction* item = menuItem(commands(), "loadEmptyProfileAction");
    ASSERT_NE(item, nullptr);
    addAndWait(makeFiles({"a.txt"}));
    ctl->store().setValue(QStringLiteral("insertDeleteInsert"), QStringLiteral("x_"));
    // The preview started by the new option has to finish first. Otherwise the one found pending
    // after the trigger could still be the old one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ctl->livePreview().isPending(); }, 5000));
    // Created after that wait, so a pass it records belongs to the empty profile.
    QSignalSpy passes(ctl.get(), &ZorvaneAppController::livePreviewDone);
    item->trigger();
    EXPECT_TRUE(ctl->livePreview().isPending());
    ASSERT_TRUE(passes.wait(5000));
    EXPECT_EQ(ctl->session().files.size(), 1); // same mode: the list stays

    // From folders mode the list of folders goes, after the clear question.
    ctl->handlers().filesFoldersOptionChanged(1);
    QDir().mkpath(tmp.path() + QStringLiteral("/top/sub"));
    addAndWait({tmp.path() + QStringLiteral("/top")});
    ASSERT_FALSE(ctl->session().files.isEmpty());
    prompter->clear();
    prompter->script({true});
    // The same entry now meets a list of folders. The empty profile works on files, so that list
    // cannot stay: one question is asked, and after the yes the list is empty.
    item->trigger();
    EXPECT_TRUE(ctl->options().isFiles);
    EXPECT_TRUE(ctl->session().files.isEmpty());
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_TRUE(prompter->shown().first().isQuestion);
}
