// File and profile names shown in menus, buttons and labels read exactly as
// typed: no "&" taken for a shortcut, no text taken for markup.
#include "AppTestFixture.h"

#include "app/DisplayText.h"
#include "app/rules/RulesController.h"
#include "app/rules/RulesMenu.h"
#include "app/shell/MessageBoxPrompter.h"
#include "platform/Strings.h"
#include "TestNames.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace {

// Each name puts "&" in a place that Qt treats differently: between spaces, doubled, leading and
// trailing. The last one looks like markup instead.
const QStringList kNames = {QStringLiteral("Tom & Jerry"), QStringLiteral("A&&B"), QStringLiteral("&first"),
                            QStringLiteral("last&"), QStringLiteral("<i>not italic")};

} // namespace

namespace {

class DisplayTextMenu : public ::testing::TestWithParam<QString> { };

} // namespace

TEST_P(DisplayTextMenu, MenuTextShowsTheNameWithoutAShortcut)
{
    const QString& name = GetParam();
    // Qt draws a doubled "&" as one and takes a single one as a shortcut mark, so A&&B has to
    // become A&&&&B to be shown unchanged.
    QAction action(DisplayText::menuText(name));
    // What a menu draws: the text with its mnemonics taken out.
    EXPECT_EQ(action.iconText(), name);
    // The right text alone is not enough, because a leftover mark could still claim a key.
    EXPECT_TRUE(QKeySequence::mnemonic(action.text()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, DisplayTextMenu, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return zvtest::testName(info.param); });

TEST(DisplayText, CountsOfOneReadInTheSingular)
{
    EXPECT_EQ(DisplayText::countText("TOTALLOGFILES", 1), QStringLiteral("1 rename log"));
    // Zero takes the plural form, so the singular is for exactly one.
    EXPECT_EQ(DisplayText::countText("TOTALLOGFILES", 0), QStringLiteral("0 rename logs"));
    EXPECT_EQ(DisplayText::countText("TOTALLOGFILES", 2), QStringLiteral("2 rename logs"));
    // A key without a singular form keeps its one text.
    EXPECT_EQ(DisplayText::countText("TOTALFILESFOUND", 1), zvText("TOTALFILESFOUND").arg(1));
}

TEST_F(AppTest, TheRulesMenuShowsRuleFileNamesAsTyped)
{
    const QString folder = ctl->preferences().defaultRulesFolderPath;
    // Rule files already in the folder would appear in the menu too and upset the comparison, so
    // they are removed first.
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        QFile::remove(folder + u'/' + name);
    for (const QString& name : kNames)
        ASSERT_TRUE(zvtest::writeFile(folder + u'/' + name + QStringLiteral(".zvrule"), "x"));
    RulesMenu* menu = ctl->rulesController()->rulesMenu();
    // The menu is loaded after the files are written. It shows their names without the .zvrule
    // ending, and the content "x" plays no part in that.
    menu->loadRulesMenu();
    QStringList shown;
    for (QAction* a : menu->menuRules()->actions()) {
        shown << a->iconText();
        EXPECT_TRUE(QKeySequence::mnemonic(a->text()).isEmpty()) << a->text().toStdString();
    }
    QStringList expected = kNames;
    // Both lists are sorted since the test is about the texts and not about their order in the
    // menu.
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);
}

namespace {

// Whether the box asks a question or only tells.
class MessageBoxKind : public AppTest, public ::testing::WithParamInterface<bool> { };

} // namespace

TEST_P(MessageBoxKind, MessageBoxesShowNamesAsPlainText)
{
    const QString message = QStringLiteral("Cannot load <i>not italic.zvprofile & more");
    const bool question = GetParam();
    MessageBoxPrompter boxes(w());
    QStringList texts;
    QList<Qt::TextFormat> formats;
    // The box blocks its caller in an event loop of its own, so the inspection is scheduled
    // beforehand and runs once that loop starts. Capturing locals by reference works because the
    // call returns only after the box is closed.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // These are the object names QMessageBox gives its two labels, the main text first and the
        // informative text second, which fixes the order of the results below.
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr) << name;
            texts << label->text();
            formats << label->textFormat();
        }
        // Closing the box ends its event loop; otherwise the test would wait here forever.
        box->done(0);
    });
    if (question)
        boxes.confirm(QStringLiteral("Title & <b>x"), message, QStringLiteral("Yes"), QStringLiteral("No"));
    else
        boxes.alert(QStringLiteral("Title & <b>x"), message);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Title & <b>x"), message}));
    // The format is checked besides the text because a label left to detect it could read <i> or
    // <b> as markup while text() still returned the same string.
    EXPECT_EQ(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
}

INSTANTIATE_TEST_SUITE_P(, MessageBoxKind, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "question" : "alert"); });
