// The photo mask editor on its own (catalogue outline, chosen fields, search,
// drag and drop, custom texts), the custom tag dialog, and the mask editor
// driven through the window up to a renamed JPEG.
#include "AppTestFixture.h"
#include "MaskTestHelpers.h"
#include "TestNames.h"

#include "app/sheets/CustomTagValueWindowController.h"
#include "app/sheets/PhotoRenamingMaskEditorController.h"
#include "app/tabs/OptionStore.h"
#include "engine/metadata/MetaDataFieldArchive.h"
#include "engine/metadata/MetadataCatalogue.h"
#include "engine/test_metadata_fixtures.h"
#include "platform/Strings.h"

#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>

#include <memory>

namespace {

// The catalogue position of a field by its tag code.
std::pair<int, int> whereIs(const QString& tagCode)
{
    // The scan goes group by group and stops at the first equal tag code, comparing the whole
    // string with its angle brackets.
    const QList<MetaDataGroup>& groups = MetadataCatalogue::groups();
    for (int g = 0; g < groups.size(); ++g)
        for (int f = 0; f < groups[g].fields.size(); ++f)
            if (groups[g].fields[f].tagCode == tagCode)
                return {g, f};
    // The pair is negative when no entry matches, so a caller that indexes with it must pass a tag
    // the catalogue holds or check it first, as selectInOutline() does.
    return {-1, -1};
}

// Fixture that runs the editor without a main window. A test queues replies in `answers`, calls
// open(), then drives the editor through its action methods or key events. The delegate takes one
// reply per question and logs the text each question started with in `asked`, so a test can tell a
// question that was never put from one that was cancelled.
class MaskEditorTest : public ::testing::Test {
protected:
    // An editor over the real catalogue whose custom tag answers come from `answers`.
    void open(QList<MetaDataField> fields = {})
    {
        PhotoRenamingMaskEditorController::Delegate d;
        d.didFinish = [this](PhotoRenamingMaskEditorController&) { ++finished; };
        // Replies are used up from the front. With an empty queue the question gets a null string,
        // which the editor treats as cancelled, so a test that expects no question need not queue
        // anything.
        d.askCustomTag = [this](QWidget*, const QString& initial) {
            asked << initial;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        // A second call in the same test replaces the editor, so selection and fields start
        // afresh, while `answers` and `asked` carry over.
        editor = std::make_unique<PhotoRenamingMaskEditorController>(MetadataCatalogue::groups(), std::move(fields),
                                                                     std::move(d));
        editor->show();
    }

    // Makes a catalogue field the current one in the outline, which is what outlineDoubleAction()
    // and the Return key act on.
    void selectInOutline(const QString& tagCode)
    {
        const auto [g, f] = whereIs(tagCode);
        // A fatal assertion leaves only this helper, not the test that called it. An unknown tag
        // is therefore reported here, and the caller carries on with whatever was selected before.
        ASSERT_GE(g, 0) << tagCode.toStdString();
        editor->outlineView()->setCurrentIndex(editor->catalogueIndex(g, f));
    }

    // Goes through the same action as a double click, so where the field lands depends on the row
    // selected in the table at that moment.
    void add(const QString& tagCode)
    {
        selectInOutline(tagCode);
        editor->outlineDoubleAction();
    }

    QStringList tags() const { return MetaDataField::getTagsList(editor->metadataFields()); }

    // Builds the expected or dropped value from the catalogue entry itself. The copy keeps a test
    // from touching the shared entry, and the tag must exist because the position is used
    // unchecked.
    static MetaDataField field(const QString& tagCode)
    {
        const auto [g, f] = whereIs(tagCode);
        return MetadataCatalogue::groups()[g].fields[f].copy();
    }

    // Null until open() has run.
    std::unique_ptr<PhotoRenamingMaskEditorController> editor;
    QStringList answers;
    // One element per question, holding the text offered for editing. An empty list means nothing
    // was asked, while a list with one empty string means a new text was asked for.
    QStringList asked;
    int finished = 0;
};

const QString kDate = QStringLiteral("<EXIF_Date>");
const QString kTime = QStringLiteral("<EXIF_Time>");
const QString kMake = QStringLiteral("<EXIF_Device_Make>");
const QString kModel = QStringLiteral("<EXIF_Device_Model>");
const QString kFilename = QStringLiteral("<FILEINFO_Filename>");

} // namespace

TEST_F(MaskEditorTest, DoubleActionAppendsOrInsertsBeforeTheSelectedField)
{
    open();
    add(kDate);
    EXPECT_EQ(tags(), QStringList{kDate});
    EXPECT_EQ(editor->selectedRow(), 0);

    // With nothing or the first row selected the field goes to the end, and row 0 is selected.
    editor->selectRow(-1);
    // Nothing is selected here, so the time goes to the end and row 0 becomes selected. The make
    // is then added with row 0 selected and still goes to the end, which covers both cases with
    // one list.
    add(kTime);
    add(kMake);
    EXPECT_EQ(tags(), (QStringList{kDate, kTime, kMake}));
    EXPECT_EQ(editor->selectedRow(), 0);

    // Row 2 holds the make. The model is inserted before it at index 2, the make moves to 3, and
    // the selection stays on 2, now the new field.
    editor->selectRow(2);
    add(kModel);
    EXPECT_EQ(tags(), (QStringList{kDate, kTime, kModel, kMake}));
    EXPECT_EQ(editor->selectedRow(), 2);

    // The catalogue hands out copies: it is never changed.
    EXPECT_EQ(MetadataCatalogue::findByTagCode(kModel)->label, QStringLiteral("Device Model"));
}

TEST_F(MaskEditorTest, GroupsAreNeitherAddedNorDragged)
{
    open();
    // With one argument catalogueIndex() gives the index of a group rather than of a field.
    editor->outlineView()->setCurrentIndex(editor->catalogueIndex(3));
    editor->outlineDoubleAction();
    EXPECT_TRUE(editor->metadataFields().isEmpty());
    const auto [g, f] = whereIs(kDate);
    // The last index of the list decides: with the group last there is nothing to drag, and with
    // the field last, as below, the data holds that field alone.
    EXPECT_EQ(editor->dragData({editor->catalogueIndex(g, f), editor->catalogueIndex(g)}), nullptr);

    // The caller owns the returned data, hence the smart pointer.
    std::unique_ptr<QMimeData> data(editor->dragData({editor->catalogueIndex(g), editor->catalogueIndex(g, f)}));
    ASSERT_NE(data, nullptr);
    QList<MetaDataField> dragged;
    QString error;
    // Reads the archive back through the same type and format a drop uses, so this covers the
    // whole way from drag to bytes to fields.
    ASSERT_TRUE(MetaDataFieldArchive::unarchive(data->data(PhotoRenamingMaskEditorController::metaDataMimeType()),
                                                &dragged, &error));
    EXPECT_EQ(dragged, QList<MetaDataField>{field(kDate)});
}

namespace {

struct CustomAnswerCase {
    const char* what;
    const char* answer;
    // The tag is written with its angle brackets, as it appears in the mask.
    const char* tag; // nullptr: nothing is added
};

// Joins the editor fixture with a parameter, so the rows below can use open(), `answers` and
// `asked`.
class MaskEditorCustomEntry : public MaskEditorTest, public ::testing::WithParamInterface<CustomAnswerCase> { };

} // namespace

TEST_P(MaskEditorCustomEntry, CustomEntryAsksForItsText)
{
    const MetaDataField custom = MetadataCatalogue::groups()[0].fields[0];
    // The test relies on the first entry of the first group being the custom one. If the catalogue
    // order changed, this stops the test before it checks the wrong field.
    ASSERT_TRUE(custom.isCustom());
    const CustomAnswerCase& c = GetParam();
    open();
    answers = {QString::fromUtf8(c.answer)};
    editor->outlineView()->setCurrentIndex(editor->catalogueIndex(0, 0));
    editor->outlineDoubleAction();
    // The question is put exactly once and starts empty, also in the rows where nothing is added
    // afterwards.
    EXPECT_EQ(asked, QStringList{QString()});
    if (!c.tag) {
        EXPECT_TRUE(editor->metadataFields().isEmpty());
        return;
    }
    ASSERT_EQ(editor->metadataFields().size(), 1);
    const MetaDataField& f = editor->metadataFields().first();
    EXPECT_EQ(f.prefix, QStringLiteral("CUSTOM"));
    EXPECT_EQ(f.label, QString::fromUtf8(c.tag));
    EXPECT_EQ(f.tagCode, QString::fromUtf8(c.tag));
    // The metadata code is the text without its brackets: for "<a:b>" mid(1) leaves "a:b>" and
    // chopped(1) leaves "a:b".
    EXPECT_EQ(f.metadataCode, QString::fromUtf8(c.tag).mid(1).chopped(1));
}

// The description of each row becomes its test name, so descriptions have to stay distinct.
INSTANTIATE_TEST_SUITE_P(, MaskEditorCustomEntry,
                         ::testing::ValuesIn(std::vector<CustomAnswerCase>{
                             {"cancelled or empty", "", nullptr}, // cancelled, or OK with an empty text
                             {"a text", "Trip", "<Trip>"},
                             {"a slash", "a/b", "<a:b>"}, // a slash never reaches a name
                             {"control characters only", "\t\n", nullptr},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST_F(MaskEditorTest, TableDoubleActionAndForwardDeleteEditACustomText)
{
    // Row 0 is a catalogue field and row 1 a custom one, so the same action can be tried on both
    // kinds.
    open({field(kDate), MetaDataField::custom(QStringLiteral("Trip"))});
    editor->selectRow(0);
    editor->tableDoubleAction(); // not a custom field: nothing asked
    EXPECT_TRUE(asked.isEmpty());

    editor->selectRow(1);
    answers = {QStringLiteral("Holiday")};
    editor->tableDoubleAction();
    // The question starts from the bare text "Trip", not from the tag "<Trip>", so the brackets
    // never reach the person who edits it.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Trip")});
    EXPECT_EQ(tags(), (QStringList{kDate, QStringLiteral("<Holiday>")}));

    answers = {QStringLiteral("Rome")};
    // On a custom field the Delete key opens the same question as a double click, and the reply
    // replaces the text in place.
    QTest::keyClick(editor->fieldsTableView(), Qt::Key_Delete);
    EXPECT_EQ(tags(), (QStringList{kDate, QStringLiteral("<Rome>")})); // edited, not removed

    answers = {QString()}; // cancelled: the text stays
    editor->tableDoubleAction();
    EXPECT_EQ(tags(), (QStringList{kDate, QStringLiteral("<Rome>")}));
}

TEST_F(MaskEditorTest, DropsInsertTheLastDraggedField)
{
    open();
    const QString type = PhotoRenamingMaskEditorController::metaDataMimeType();
    // Calls the model directly instead of moving a mouse. An invalid parent means a drop between
    // rows, with -1 for the space below them, while a valid parent means a drop onto that row.
    auto drop = [&](const QList<MetaDataField>& fields, int row, const QModelIndex& parent = QModelIndex()) {
        QMimeData data;
        data.setData(type, MetaDataFieldArchive::archive(fields));
        return editor->fieldsTableView()->model()->dropMimeData(&data, Qt::CopyAction, row, 0, parent);
    };
    // On the empty table: row 0, enabled and selected.
    EXPECT_TRUE(drop({field(kTime), field(kDate)}, -1));
    // Two fields were dragged, time and then date, and only the date arrives.
    EXPECT_EQ(tags(), QStringList{kDate});
    EXPECT_EQ(editor->selectedRow(), 0);
    EXPECT_TRUE(editor->fieldsTableView()->isEnabled());

    // Starting from the date alone, the make at row 0 gives make, date, and the model at -1 goes
    // to the end. The filename dropped onto row 1, the date, is inserted before it, giving make,
    // filename, date, model with the new row 1 selected.
    EXPECT_TRUE(drop({field(kMake)}, 0));
    EXPECT_TRUE(drop({field(kModel)}, -1));
    QAbstractItemModel* model = editor->fieldsTableView()->model();
    EXPECT_TRUE(drop({field(kFilename)}, -1, model->index(1, 0))); // onto a row: before it
    EXPECT_EQ(tags(), (QStringList{kMake, kFilename, kDate, kModel}));
    EXPECT_EQ(editor->selectedRow(), 1);

    // A custom field asks for its text; without one nothing is added.
    answers = {QString(), QStringLiteral("x")};
    // The drop still reports true although the empty reply adds nothing, so the return value says
    // that the data was taken, not that the list grew.
    EXPECT_TRUE(drop({MetadataCatalogue::groups()[0].fields[0]}, 0));
    EXPECT_EQ(tags().size(), 4);
    EXPECT_TRUE(drop({MetadataCatalogue::groups()[0].fields[0]}, 0));
    EXPECT_EQ(tags().first(), QStringLiteral("<x>"));

    // An empty archive is accepted and changes nothing; other data and broken bytes are not taken.
    EXPECT_TRUE(drop({}, 0));
    QMimeData text;
    // The text equals a valid tag, which shows that the type of the data decides and not what it
    // says.
    text.setText(QStringLiteral("<EXIF_Date>"));
    EXPECT_FALSE(model->canDropMimeData(&text, Qt::CopyAction, 0, 0, QModelIndex()));
    EXPECT_FALSE(model->dropMimeData(&text, Qt::CopyAction, 0, 0, QModelIndex()));
    QMimeData broken;
    broken.setData(type, "not an archive");
    // Only the list is checked after this call, and the returned value is left open.
    model->dropMimeData(&broken, Qt::CopyAction, 0, 0, QModelIndex());
    // The four fields from before plus "<x>".
    EXPECT_EQ(tags().size(), 5);
}

TEST_F(MaskEditorTest, ButtonsFollowTheSelection)
{
    open();
    EXPECT_FALSE(editor->clearButton()->isEnabled());
    EXPECT_FALSE(editor->moveUpButton()->isEnabled());
    EXPECT_FALSE(editor->moveDownButton()->isEnabled());
    // Must be harmless on an empty list, since the method can be called while its button is
    // disabled.
    editor->clearSelected(); // nothing to remove
    open({field(kDate), field(kTime), field(kMake)});
    EXPECT_EQ(editor->selectedRow(), 0); // as the sheet comes up
    // The expected state of the two move buttons for a selected row, where -1 stands for no
    // selection.
    struct Case {
        int row;
        bool up, down;
    };
    for (const Case& c : std::vector<Case>{{0, false, true}, {1, true, true}, {2, true, false}, {-1, false, false}}) {
        editor->selectRow(c.row);
        EXPECT_EQ(editor->moveUpButton()->isEnabled(), c.up) << c.row;
        EXPECT_EQ(editor->moveDownButton()->isEnabled(), c.down) << c.row;
        // The clear button stays enabled even with no row selected, as long as the list has
        // fields. It is off only for the empty list, before and after.
        EXPECT_TRUE(editor->clearButton()->isEnabled());
    }
    editor->selectRow(0);
    // The method is called directly, past the disabled button, so the list staying as it is shows
    // that moveUp() itself stops at the first row.
    editor->moveUp(); // disabled on the first row
    EXPECT_EQ(tags(), (QStringList{kDate, kTime, kMake}));
    // The selection travels with the moved field. The date goes from row 0 to 1 and then to 2, so
    // the later moveUp() brings the same date back to row 1.
    editor->moveDown();
    EXPECT_EQ(tags(), (QStringList{kTime, kDate, kMake}));
    EXPECT_EQ(editor->selectedRow(), 1);
    editor->moveDown();
    editor->moveDown(); // disabled on the last row
    EXPECT_EQ(tags(), (QStringList{kTime, kMake, kDate}));
    editor->moveUp();
    EXPECT_EQ(tags(), (QStringList{kTime, kDate, kMake}));

    // Removing the make at row 2 selects row 0, not the neighbouring row. The two calls further
    // down therefore remove the time first and then the date, leaving no selection.
    editor->selectRow(2);
    editor->clearSelected();
    EXPECT_EQ(tags(), (QStringList{kTime, kDate}));
    EXPECT_EQ(editor->selectedRow(), 0);
    editor->clearSelected();
    editor->clearSelected();
    EXPECT_TRUE(tags().isEmpty());
    EXPECT_EQ(editor->selectedRow(), -1);
    EXPECT_FALSE(editor->clearButton()->isEnabled());
}

TEST_F(MaskEditorTest, SearchSelectsTheFirstMatchAndReturnAddsIt)
{
    open();
    QLineEdit* search = editor->searchFieldView();
    QTest::keyClicks(search, QStringLiteral("coun"));
    // The flag reads 2 while a match waits to be added. It reads 1 once Return has added it, and
    // also when the search text matches nothing.
    EXPECT_EQ(editor->foundFlag(), 2);
    const QModelIndexList selected = editor->outlineView()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().data().toString(), QStringLiteral("Country"));
    EXPECT_EQ(selected.first().parent().data().toString(), QStringLiteral("IPTC - Contact"));
    // The group has to be open, or the match would be selected but hidden.
    EXPECT_TRUE(editor->outlineView()->isExpanded(selected.first().parent()));
    QTest::keyClick(search, Qt::Key_Down); // consumed: the found field stays selected
    EXPECT_EQ(editor->outlineView()->selectionModel()->selectedRows(), selected);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(tags(), QStringList{QStringLiteral("<IPTC_Contact_Country>")});
    EXPECT_EQ(editor->foundFlag(), 1);

    search->clear();
    QTest::keyClicks(search, QStringLiteral("zzq"));
    EXPECT_EQ(editor->foundFlag(), 1);
    // A search without a match also clears the old selection, so Return cannot add the previously
    // found field again.
    EXPECT_TRUE(editor->outlineView()->selectionModel()->selectedRows().isEmpty());
    QTest::keyClick(search, Qt::Key_Return);
    // Still the country alone from the first search.
    EXPECT_EQ(tags().size(), 1);

    // Return in the outline adds its selected field.
    selectInOutline(kDate);
    QTest::keyClick(editor->outlineView(), Qt::Key_Return);
    EXPECT_EQ(tags().last(), kDate);
    // The result is still zero, so pressing Return in the search field or the outline added fields
    // without accepting the sheet.
    EXPECT_EQ(editor->result(), 0);
}

namespace {

struct TypedTagCase {
    const char* typed;
    const char* value;
};

// Needs no editor, because the dialog is created on its own in each row.
class CustomTagDialogTyped : public ::testing::TestWithParam<TypedTagCase> { };

} // namespace

TEST_P(CustomTagDialogTyped, KeepsAShortPlainText)
{
    const TypedTagCase& c = GetParam();
    CustomTagValueWindowController dialog;
    EXPECT_TRUE(dialog.value().isEmpty());
    // The text is typed key by key, as a person would, and the value is read only after OK.
    QTest::keyClicks(dialog.valueTextField(), QString::fromUtf8(c.typed));
    dialog.okAction();
    EXPECT_EQ(dialog.value(), QString::fromUtf8(c.value));
}

// The 26 letters are cut after the twentieth, "t". A slash is turned into a colon rather than
// refused, so "2024/06" keeps its length.
INSTANTIATE_TEST_SUITE_P(, CustomTagDialogTyped,
                         ::testing::ValuesIn(std::vector<TypedTagCase>{
                             {"Trip", "Trip"},
                             {"2024/06", "2024:06"},
                             {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"}, // at most 20 characters
                             {"", ""},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.typed); });

TEST(CustomTagDialog, PastedTextIsCheckedAsAWhole)
{
    // Pasted text is checked as a whole: control characters are refused.
    CustomTagValueWindowController dialog(QStringLiteral("old"));
    EXPECT_EQ(dialog.valueTextField()->text(), QStringLiteral("old"));
    dialog.valueTextField()->selectAll();
    // The insertion would replace the selected "old". Because the result holds a line break the
    // whole edit is undone, rather than the break being dropped and "ab" kept.
    dialog.valueTextField()->insert(QStringLiteral("a\nb"));
    EXPECT_EQ(dialog.valueTextField()->text(), QStringLiteral("old"));
    // Closing yields an empty value although the field still shows "old", and the editor reads an
    // empty value as no answer.
    dialog.closeAction();
    EXPECT_TRUE(dialog.value().isEmpty());
    // The cleaner, unlike the field, removes what it does not accept: the tab and the invisible
    // direction mark go, and the slash becomes a colon.
    EXPECT_EQ(CustomTagValueWindowController::cleanText(QStringLiteral("a\tb/c\u200e")), QStringLiteral("ab:c"));
}

// Through the window: the sheet edits a copy; OK hands it over and the mask text follows.
TEST_F(AppTest, MaskEditorChangesTheMaskOnlyOnOk)
{
    OptionStore& s = ctl->store();
    // Storing the list also rebuilds the mask text, which the next check reads without any further
    // call.
    s.setValue(QStringLiteral("photoMetaDataList"),
               QVariant::fromValue(QList<MetaDataField>{MetaDataField::custom(QStringLiteral("Trip"))}));
    EXPECT_EQ(ctl->options().photoRenamingMask, QStringLiteral("<Trip>"));

    w()->findChild<QPushButton*>(QStringLiteral("photoMaskEditorButton"))->click();
    PhotoRenamingMaskEditorController* editor = photoHandlers().photoMaskEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    editor->selectRow(0);
    // The reply has to be arranged before the action, which returns only when the dialog has been
    // answered, as the check right after it shows.
    masktest::answerCustomTag(QStringLiteral("Rome"));
    editor->tableDoubleAction();
    EXPECT_EQ(editor->metadataFields().first().tagCode, QStringLiteral("<Rome>"));
    editor->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    // The sheet showed "<Rome>" before Cancel, yet the options keep the list and the mask they
    // had.
    EXPECT_EQ(ctl->options().photoMetaDataList.first().metadataCode, QStringLiteral("Trip"));
    EXPECT_EQ(ctl->options().photoRenamingMask, QStringLiteral("<Trip>"));

    photoHandlers().maskEditor();
    // The pointer is fetched again after the sheet is reopened, as the one from the cancelled
    // sheet must not be relied on.
    editor = photoHandlers().photoMaskEditor();
    const auto [g, f] = whereIs(kDate);
    editor->outlineView()->setCurrentIndex(editor->catalogueIndex(g, f));
    // The reopened sheet comes up with row 0 selected, so the date is put after "<Trip>" and not
    // before it.
    editor->outlineDoubleAction();
    editor->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    EXPECT_EQ(MetaDataField::getTagsList(ctl->options().photoMetaDataList),
              (QStringList{QStringLiteral("<Trip>"), kDate}));
    EXPECT_EQ(ctl->options().photoRenamingMask, QStringLiteral("<Trip><EXIF_Date>"));
    EXPECT_EQ(w()->findChild<QLineEdit*>(QStringLiteral("photoRenamingMaskView"))->text(),
              QStringLiteral("<Trip><EXIF_Date>"));

    w()->findChild<QPushButton*>(QStringLiteral("photoClearMaskButton"))->click();
    EXPECT_TRUE(ctl->options().photoMetaDataList.isEmpty());
    EXPECT_TRUE(ctl->options().photoRenamingMask.isEmpty());
    // Clearing leaves an empty string that is not null, a difference isEmpty() alone does not
    // show.
    EXPECT_FALSE(ctl->options().photoRenamingMask.isNull());

    // A preview then reports the empty mask.
    addAndWait(makeFiles({"a.jpg"}));
    ctl->store().setValue(QStringLiteral("selectedTab"), 7);
    // Drops earlier messages, so the count below covers this preview alone.
    prompter->clear();
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown().first().message, zvText("INVALIDPHOTORENAMINGMASK"));
}

// The separator setters rebuild the text of both masks.
TEST_F(AppTest, SeparatorOptionsRebuildTheMasks)
{
    OptionStore& s = ctl->store();
    s.setValue(QStringLiteral("photoMetaDataList"),
               QVariant::fromValue(
                   QList<MetaDataField>{MetaDataField::make(QStringLiteral("EXIF"), QStringLiteral("Date"), kDate,
                                                            QStringLiteral("Date")),
                                        MetaDataField::make(QStringLiteral("EXIF"), QStringLiteral("Time"), kTime,
                                                            QStringLiteral("Time"))}));
    s.setValue(QStringLiteral("id3RenamingTagsList"),
               QStringList{QStringLiteral("<Artist>"), QStringLiteral("<Title>")});
    // One option change with both masks expected after it. The rows build on each other, so their
    // order is part of the test.
    struct Case {
        const char* key;
        QVariant value;
        const char* photoMask;
        const char* audioMask;
    };
    // A separator text shows only while its switch is on: "_" changes nothing until the second
    // row. In the third row the audio switch is on but its text is still empty, so that mask stays
    // as it is until " - " arrives. Switching one off leaves the other mask alone.
    const std::vector<Case> cases = {
        {"photoRenamingSeperator", QStringLiteral("_"), "<EXIF_Date><EXIF_Time>", "<Artist><Title>"},
        {"isPhotoRenamingSeperator", true, "<EXIF_Date>_<EXIF_Time>", "<Artist><Title>"},
        {"isID3RenamingSeperator", true, "<EXIF_Date>_<EXIF_Time>", "<Artist><Title>"},
        {"id3RenamingSeperator", QStringLiteral(" - "), "<EXIF_Date>_<EXIF_Time>", "<Artist> - <Title>"},
        {"isPhotoRenamingSeperator", false, "<EXIF_Date><EXIF_Time>", "<Artist> - <Title>"},
        {"isID3RenamingSeperator", false, "<EXIF_Date><EXIF_Time>", "<Artist><Title>"},
    };
    for (const Case& c : cases) {
        // A refused change ends the test here, since every later row assumes that this one took
        // effect.
        ASSERT_TRUE(s.setValue(QString::fromLatin1(c.key), c.value)) << c.key;
        EXPECT_EQ(ctl->options().photoRenamingMask, QString::fromLatin1(c.photoMask)) << c.key;
        EXPECT_EQ(ctl->options().id3RenamingMask, QString::fromLatin1(c.audioMask)) << c.key;
    }
}

// A JPEG written by Exiv2 renamed through a mask built in the editor, the
// custom text answered in the real dialog.
TEST_F(AppTest, PhotoRenamedThroughAMaskBuiltInTheEditor)
{
    const QString photo = tmp.path() + QStringLiteral("/IMG_0001.jpg");
    ASSERT_TRUE(metadatatest::writeJpeg(photo, [](Exiv2::Image& image) {
        // The two tags supply the date and model parts of the expected name, so the values here
        // and the name further down must change together.
        image.exifData()["Exif.Photo.DateTimeOriginal"] = "2010:05:17 13:45:10";
        image.exifData()["Exif.Image.Model"] = "X100";
    }));
    addAndWait({photo});
    OptionStore& s = ctl->store();
    s.setValue(QStringLiteral("selectedTab"), 7);
    // The separator is set before the sheet opens, so the mask handed over on OK already has "_"
    // between its tags.
    s.setValue(QStringLiteral("isPhotoRenamingSeperator"), true);
    s.setValue(QStringLiteral("photoRenamingSeperator"), QStringLiteral("_"));

    w()->findChild<QPushButton*>(QStringLiteral("photoMaskEditorButton"))->click();
    PhotoRenamingMaskEditorController* editor = photoHandlers().photoMaskEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor->searchFieldView(), QStringLiteral("date"));
    QTest::keyClick(editor->searchFieldView(), Qt::Key_Return);
    // Without this the second search text would be added to "date" and match nothing useful.
    editor->searchFieldView()->clear();
    // Typed as far as "mo" so that the model is found and not the make, whose label also starts
    // with "Device".
    QTest::keyClicks(editor->searchFieldView(), QStringLiteral("device mo"));
    QTest::keyClick(editor->searchFieldView(), Qt::Key_Return);
    editor->outlineView()->setCurrentIndex(editor->catalogueIndex(0, 0));
    // Counts the dialogs answered, which proves the question was put exactly once and that the
    // text did not come from elsewhere.
    int answered = 0;
    masktest::answerCustomTag(QStringLiteral("Trip"), true, &answered);
    QTest::keyClick(editor->outlineView(), Qt::Key_Return);
    EXPECT_EQ(answered, 1);
    editor->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    EXPECT_EQ(ctl->options().photoRenamingMask, QStringLiteral("<EXIF_Date>_<EXIF_Device_Model>_<Trip>"));

    ctl->renameActions().actionPreview();
    ASSERT_TRUE(waitForIdle());
    // The stored date 2010:05:17 becomes 17052010, day first, followed by the model and the custom
    // text. The original name disappears and its extension stays.
    EXPECT_EQ(newNames(), QStringList{QStringLiteral("17052010_X100_Trip.jpg")});
    // Any question put while the names are applied is answered with yes, so the run is not held
    // up.
    prompter->setDefaultAnswer(true);
    ctl->renameActions().actionApply();
    ASSERT_TRUE(waitForIdle());
    // Reads the folder itself, because the preview above shows only the planned name.
    EXPECT_EQ(diskNames(), QStringList{QStringLiteral("17052010_X100_Trip.jpg")});
}
