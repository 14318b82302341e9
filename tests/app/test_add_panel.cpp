// The real panel of Add Files or Folders, Add Files and Add Folder, offscreen:
// how it is set up for each choice, and that a selected folder is taken as
// the choice (several items at once) rather than entered.
#include "app/sheets/AddItemsDialog.h"
#include "common/TestEnv.h"
#include "TestNames.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The first two fields are the arguments given to the dialog; the other three are the set-up
// expected from them.
struct PanelCase {
    bool files;
    bool folders;
    QFileDialog::FileMode mode;
    bool qtOwnPanel;
    bool dirsOnly;
};

// Gives each test a new folder with two subfolders, "one" and "two", and one file, "a.txt", which
// the cases refer to by name.
class AddPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        for (const char* d : {"one", "two"})
            ASSERT_TRUE(QDir(tmp.path()).mkpath(QString::fromLatin1(d)));
        ASSERT_TRUE(zvtest::writeFile(path("a.txt"), "a"));
    }
    QString path(const char* name) const { return QDir(tmp.path()).filePath(QString::fromLatin1(name)); }

    // Selects the items in the panel's views, as a user's clicks would.
    void select(AddItemsDialog& panel, const QStringList& paths)
    {
        // The folder must be shown before anything is selected, since the views select among the
        // entries of the current folder.
        panel.setDirectory(tmp.path());
        auto* model = panel.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        QAbstractItemView* view = panel.itemViews().first();
        // QFileSystemModel gathers entries in the background, so the selection waits until each
        // path has a valid index. With no paths the condition holds at once.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const QString& p : paths)
                    if (!model->index(p).isValid())
                        return false;
                return true;
            },
            5000));
        // Drops whatever the panel selected on its own, so that an empty list of paths really
        // means nothing is selected.
        view->selectionModel()->clearSelection();
        // Select adds to the selection, so the paths pile up one after another; Rows covers each
        // column of an entry.
        for (const QString& p : paths)
            view->selectionModel()->select(model->index(p), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Lets two lists be compared without regard to order, because the order of the chosen paths is
    // not part of what is tested.
    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }

    QTemporaryDir tmp;
};

} // namespace

namespace {

class AddPanelChoice : public AddPanelTest, public ::testing::WithParamInterface<PanelCase> { };

} // namespace

TEST_P(AddPanelChoice, EachChoiceSetsUpThePanelItNeeds)
{
    const PanelCase& c = GetParam();
    AddItemsDialog panel(nullptr, QStringLiteral("Choose"), c.files, c.folders);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Choose"));
    EXPECT_EQ(panel.fileMode(), c.mode);
    EXPECT_TRUE(panel.testOption(QFileDialog::DontResolveSymlinks));
    EXPECT_TRUE(panel.testOption(QFileDialog::ReadOnly)); // no new folders from here
    // Choosing files alone leaves the desktop's native dialog allowed; both choices that include
    // folders need Qt's own panel.
    EXPECT_EQ(panel.testOption(QFileDialog::DontUseNativeDialog), c.qtOwnPanel);
    EXPECT_EQ(panel.testOption(QFileDialog::ShowDirsOnly), c.dirsOnly);
    // The views are checked just for Qt's own panel. Extended selection is what lets several items
    // be taken at once.
    if (c.qtOwnPanel) {
        const QList<QAbstractItemView*> views = panel.itemViews();
        ASSERT_EQ(views.size(), 2); // the list and the detail view
        for (QAbstractItemView* view : views)
            EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , AddPanelChoice,
    ::testing::ValuesIn(std::vector<PanelCase>{
        {true, true, QFileDialog::ExistingFiles, true, false}, // Add Files or Folders, Add Files with subfolders
        {false, true, QFileDialog::Directory, true, true}, // Add Folder
        {true, false, QFileDialog::ExistingFiles, false, false}, // Add Files without subfolders
    }),
    [](const auto& info) {
        const PanelCase& c = info.param;
        // Builds the test name from the two flags: both set give "files and folders", one alone
        // gives just its own word. The names must differ within the suite.
        return zvtest::testName(std::string(c.files ? "files" : "") + (c.files && c.folders ? " and " : "")
                                + (c.folders ? "folders" : ""));
    });

namespace {

// Folders can be chosen in all these cases; `files` decides whether files can be chosen as well.
struct SelectionCase {
    const char* what;
    bool files;
    std::vector<const char*> selected; // names in the test's folder
};

class AddPanelSelection : public AddPanelTest, public ::testing::WithParamInterface<SelectionCase> { };

} // namespace

TEST_P(AddPanelSelection, SelectedFoldersAreTakenNotEntered)
{
    const SelectionCase& c = GetParam();
    QStringList selected;
    for (const char* name : c.selected)
        selected << path(name);
    AddItemsDialog panel(nullptr, QStringLiteral("Choose"), c.files, true);
    panel.show();
    select(panel, selected);
    // A stock QFileDialog in ExistingFiles mode answers a selected folder by entering it and
    // staying open. The result, the visibility and the current folder are therefore all checked
    // afterwards.
    panel.accept();
    EXPECT_EQ(panel.result(), QDialog::Accepted);
    EXPECT_FALSE(panel.isVisible());
    // Compared in canonical form, because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(panel.directory()).canonicalPath(), QDir(tmp.path()).canonicalPath()); // not entered
    EXPECT_EQ(sorted(panel.chosenPaths()), sorted(selected));
}

INSTANTIATE_TEST_SUITE_P(, AddPanelSelection,
                         ::testing::ValuesIn(std::vector<SelectionCase>{
                             {"a folder alone with Open", true, {"one"}},
                             {"files and folders together", true, {"one", "two", "a.txt"}},
                             {"several folders", false, {"one", "two"}},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

// With an empty selection the answer is not empty: accepting yields exactly one path, that of the
// folder on display.
TEST_F(AddPanelTest, FolderModeWithNothingSelectedTakesTheFolderShown)
{
    AddItemsDialog panel(nullptr, QStringLiteral("Choose"), false, true);
    panel.show();
    select(panel, {});
    panel.accept();
    EXPECT_EQ(panel.result(), QDialog::Accepted);
    ASSERT_EQ(panel.chosenPaths().size(), 1);
    EXPECT_EQ(QDir(panel.chosenPaths().first()).canonicalPath(), QDir(tmp.path()).canonicalPath());
}
