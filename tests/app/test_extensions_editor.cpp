// The extension editor of the photo and audio tabs, and the audio mask buttons
// up to a renamed MP3.
#include "AppTestFixture.h"
#include "MaskTestHelpers.h"

#include "app/sheets/ExtensionsEditorController.h"
#include "app/tabs/OptionStore.h"
#include "engine/test_metadata_fixtures.h"
#include "platform/Strings.h"
#include "TestNames.h"

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <taglib/id3v2tag.h>

namespace {

// Reads the first column as the table shows it, so a test can check that the view agrees with the
// editor's own list.
QStringList modelRows(const ExtensionsEditorController* editor)
{
    QStringList rows;
    const QAbstractItemModel* m = editor->ruleTableView()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->index(r, 0).data().toString();
    return rows;
}

} // namespace

namespace {

using EntryRow = std::pair<const char*, const char*>;

class ExtensionEntry : public ::testing::TestWithParam<EntryRow> { };

} // namespace

TEST_P(ExtensionEntry, IsTheUpperCaseExtensionWithItsDot)
{
    const auto& [path, entry] = GetParam();
    EXPECT_EQ(ExtensionsEditorController::entryOf(QString::fromUtf8(path)), QString::fromUtf8(entry));
}

// Only the last extension counts, so "a.tar.gz" gives ".GZ". The empty results cover a name
// without a dot, a leading dot that is part of the name, a dot that belongs to the folder, and a
// final dot with nothing after it.
INSTANTIATE_TEST_SUITE_P(, ExtensionEntry,
                         ::testing::ValuesIn(std::vector<EntryRow>{
                             {"/x/photo.jpeg", ".JPEG"},
                             {"/x/b.flac", ".FLAC"},
                             {"/x/a.tar.gz", ".GZ"},
                             {"/x/README", ""},
                             {"/x/.profile", ""},
                             {"/x.d/file", ""},
                             {"/x/name.", ""},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.first); });

TEST_F(AppTest, ExtensionEditorAddsFromChosenFiles)
{
    // A copy of the list at the start. It serves as the base for the expected entries and, after
    // Cancel, as the value that must still stand.
    const QStringList before = ctl->options().id3Extensions;
    ASSERT_TRUE(before.contains(QStringLiteral(".MP3")));
    w()->findChild<QPushButton*>(QStringLiteral("id3ExtensionEditorButton"))->click();
    ExtensionsEditorController* editor = audioHandlers().extensionsEditor();
    ASSERT_NE(editor, nullptr);
    // The audio tab's editor has type 1, the photo tab's has type 0.
    EXPECT_EQ(editor->itemType(), 1);
    EXPECT_EQ(editor->extensions(), before);
    EXPECT_EQ(modelRows(editor), before);
    EXPECT_EQ(editor->selectedRow(), 0);
    EXPECT_TRUE(editor->applyButton()->isEnabled());

    struct Case {
        QString chosen;
        const char* alerted; // the entry named by the alert, nullptr for none
        bool added;
    };
    // The order matters: "b.flac" adds ".FLAC", and that is why "c.FLAC" is refused right after
    // it. The comparison ignores case because entries are kept in upper case. A file without an
    // extension is passed over with no alert.
    const std::vector<Case> cases = {
        {tmp.path() + QStringLiteral("/a.mp3"), ".MP3", false},
        {QString(), nullptr, false}, // the panel was cancelled
        {tmp.path() + QStringLiteral("/README"), nullptr, false},
        {tmp.path() + QStringLiteral("/b.flac"), nullptr, true},
        {tmp.path() + QStringLiteral("/c.FLAC"), ".FLAC", false},
    };
    QStringList expected = before;
    for (const Case& c : cases) {
        // The chooser returns this value during the click below, so it has to be set first.
        openFileAnswer = c.chosen;
        // Forgets earlier alerts, so that shown() holds just what this click caused.
        prompter->clear();
        editor->addExtButton()->click();
        if (c.alerted) {
            ASSERT_EQ(prompter->shown().size(), 1) << c.chosen.toStdString();
            EXPECT_EQ(prompter->shown().first().title, zvText("ADDFILEEXTENSIONTITLE"));
            EXPECT_EQ(prompter->shown().first().message,
                      zvText("ADDFILEEXTENSIONALREADYEXISTS").arg(QString::fromLatin1(c.alerted)));
        } else {
            EXPECT_TRUE(prompter->shown().isEmpty()) << c.chosen.toStdString();
        }
        if (c.added) {
            expected << QStringLiteral(".FLAC");
            // The new entry goes to the end of the list and becomes the selected row.
            EXPECT_EQ(editor->selectedRow(), expected.size() - 1);
        }
        EXPECT_EQ(editor->extensions(), expected) << c.chosen.toStdString();
    }
    // Cancel: the tab's list and its view stay as they were.
    editor->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    // The editor's list had gained ".FLAC" by now; the tab's options did not change with it,
    // because additions stay in the editor until they are applied.
    EXPECT_EQ(ctl->options().id3Extensions, before);
    EXPECT_EQ(w()->findChild<QPlainTextEdit*>(QStringLiteral("id3ExtensionView"))->toPlainText(),
              before.join(QStringLiteral("; ")));
}

TEST_F(AppTest, ExtensionEditorRemovesAndAppliesThePhotoList)
{
    // Starts from three known entries. Removing row 2 leaves ".JPG" and ".TIFF" with row 1
    // selected; removing that leaves ".JPG" with row 0 selected; adding "x.png" then gives ".JPG"
    // and ".PNG".
    ctl->store().setValue(QStringLiteral("photoExtensions"),
                          QStringList{QStringLiteral(".JPG"), QStringLiteral(".TIFF"), QStringLiteral(".GIF")});
    photoHandlers().extensionEditor();
    ExtensionsEditorController* editor = photoHandlers().extensionsEditor();
    EXPECT_EQ(editor->itemType(), 0);
    editor->selectRow(2);
    editor->removeButton()->click();
    EXPECT_EQ(editor->selectedRow(), 1); // the row before the removed one
    editor->removeButton()->click();
    EXPECT_EQ(editor->extensions(), QStringList{QStringLiteral(".JPG")});
    EXPECT_EQ(editor->selectedRow(), 0);
    openFileAnswer = tmp.path() + QStringLiteral("/x.png");
    editor->addExtButton()->click();
    // Apply carries the edited list over to the tab's options, and the tab's text view follows,
    // with the entries joined by "; ".
    editor->applyButton()->click();
    EXPECT_EQ(ctl->options().photoExtensions, (QStringList{QStringLiteral(".JPG"), QStringLiteral(".PNG")}));
    EXPECT_EQ(w()->findChild<QPlainTextEdit*>(QStringLiteral("photoExtensionView"))->toPlainText(),
              QStringLiteral(".JPG; .PNG"));

    // The photo method now takes .png files.
    const QString png = tmp.path() + QStringLiteral("/shot.png");
    // QImage::save() picks the format from the file's suffix, so this writes a real PNG.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    addAndWait({png});
    ctl->store().setValue(QStringLiteral("selectedTab"), 7);
    // A custom field contributes its own text, so the expected name needs no metadata in the
    // picture: "Trip" plus the kept extension gives "Trip.png".
    ctl->store().setValue(QStringLiteral("photoMetaDataList"),
                          QVariant::fromValue(QList<MetaDataField>{MetaDataField::custom(QStringLiteral("Trip"))}));
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(newNames(), QStringList{QStringLiteral("Trip.png")});

    // Removing the only entry leaves nothing to apply.
    photoHandlers().extensionEditor();
    // Fetched again after the reopening, since the earlier pointer may refer to a window that is
    // gone.
    editor = photoHandlers().extensionsEditor();
    editor->selectRow(0);
    editor->removeButton()->click();
    // The list is already empty here. The second click must change nothing, and a disabled button
    // ignores click() anyway.
    editor->removeButton()->click();
    EXPECT_TRUE(editor->extensions().isEmpty());
    // Minus one means that no row is selected.
    EXPECT_EQ(editor->selectedRow(), -1);
    EXPECT_FALSE(editor->applyButton()->isEnabled());
    EXPECT_FALSE(editor->removeButton()->isEnabled());
}

TEST_F(AppTest, AudioMaskButtonsBuildTheTagList)
{
    auto button = [this](const QString& name) { return w()->findChild<QPushButton*>(name); };
    QLineEdit* maskView = w()->findChild<QLineEdit*>(QStringLiteral("id3RenamingMaskView"));
    // On the empty list: nothing to remove, nothing to clear, no error.
    button(QStringLiteral("id3RemoveLastButton"))->click();
    button(QStringLiteral("id3ClearMaskButton"))->click();
    EXPECT_TRUE(ctl->options().id3RenamingTagsList.isEmpty());
    EXPECT_TRUE(ctl->options().id3RenamingMask.isEmpty());

    button(QStringLiteral("id3TagButton1"))->click(); // Artist
    button(QStringLiteral("id3TagButton4"))->click(); // Title
    masktest::answerCustomTag(QStringLiteral("-"));
    button(QStringLiteral("id3TagButton9"))->click();
    masktest::answerCustomTag(QStringLiteral("x"), false); // cancelled: nothing added
    button(QStringLiteral("id3TagButton9"))->click();
    // Typed text is stored in angle brackets like the named tags, so "-" becomes "<->". The
    // cancelled dialog left no entry behind.
    EXPECT_EQ(ctl->options().id3RenamingTagsList,
              (QStringList{QStringLiteral("<Artist>"), QStringLiteral("<Title>"), QStringLiteral("<->")}));
    EXPECT_EQ(ctl->options().id3RenamingMask, QStringLiteral("<Artist><Title><->"));
    EXPECT_EQ(maskView->text(), QStringLiteral("<Artist><Title><->"));
    // Removes the last tag as a whole, not its last character: "<->" goes and "<Artist><Title>"
    // stays.
    button(QStringLiteral("id3RemoveLastButton"))->click();
    EXPECT_EQ(ctl->options().id3RenamingMask, QStringLiteral("<Artist><Title>"));

    // Each of the eight tag buttons, in order.
    button(QStringLiteral("id3ClearMaskButton"))->click();
    // Calls the handler directly, with the same numbers as the buttons: 1 is Artist and 4 is
    // Title, as above. It stops at 8 because number 9 asks for a custom text in a dialog.
    for (int tag = 1; tag <= 8; ++tag)
        audioHandlers().maskActions(tag);
    audioHandlers().maskActions(0); // no such button: only the text is rebuilt
    EXPECT_EQ(ctl->options().id3RenamingMask,
              QStringLiteral("<Artist><Year><Genre><Title><Album><Comments><TrackNumber><Composer>"));
    button(QStringLiteral("id3ClearMaskButton"))->click();
    EXPECT_TRUE(ctl->options().id3RenamingTagsList.isEmpty());
    EXPECT_TRUE(maskView->text().isEmpty());
}

TEST_F(AppTest, Mp3RenamedThroughTheMaskButtons)
{
    const QString song = tmp.path() + QStringLiteral("/track01.mp3");
    // Passing true to ID3v2Tag() creates the tag when the file has none, so the pointer can be
    // used directly.
    ASSERT_TRUE(metadatatest::writeMp3(song, [](TagLib::MPEG::File& f) {
        f.ID3v2Tag(true)->setArtist("Nina");
        f.ID3v2Tag(true)->setTitle("Blue");
    }));
    addAndWait({song});
    OptionStore& s = ctl->store();
    s.setValue(QStringLiteral("selectedTab"), 6);
    // With the separator switched on, it is placed between tags but not after the last one: Artist
    // and Title become "<Artist> - <Title>".
    s.setValue(QStringLiteral("isID3RenamingSeperator"), true);
    s.setValue(QStringLiteral("id3RenamingSeperator"), QStringLiteral(" - "));
    w()->findChild<QPushButton*>(QStringLiteral("id3TagButton1"))->click();
    w()->findChild<QPushButton*>(QStringLiteral("id3TagButton4"))->click();
    EXPECT_EQ(ctl->options().id3RenamingMask, QStringLiteral("<Artist> - <Title>"));
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(waitForIdle());
    // The tag values replace the mask: "Nina", " - " and "Blue", followed by the file's own
    // extension.
    EXPECT_EQ(newNames(), QStringList{QStringLiteral("Nina - Blue.mp3")});
    // Apply asks before it renames; this answers yes, without which the run would not start.
    prompter->setDefaultAnswer(true);
    ctl->renameActions().actionApply();
    ASSERT_TRUE(waitForIdle());
    // The folder holds this one name and nothing else, so "track01.mp3" was renamed and not
    // copied.
    EXPECT_EQ(diskNames(), QStringList{QStringLiteral("Nina - Blue.mp3")});
}
