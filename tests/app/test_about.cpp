/*
 * These tests cover the support link, the addresses that settings can override, the about box, the
 * license agreement window and the menu items that open the last two. subjectOf() takes a mail
 * link apart again, so the checks see the decoded subject and not its escaped form. Tests that
 * open addresses first create an OpenedUrls, which receives them in call order until it goes out
 * of scope. The window tests reach their windows through the controller's shell and answer the
 * save chooser through saveFileAnswer.
 */
#include "AppTestFixture.h"
#include "test_about_links.h"
#include "TestNames.h"

#include "app/sheets/AboutWindowController.h"
#include "app/sheets/EULAWindowController.h"
#include "app/shell/AppLinks.h"
#include "app/shell/DesktopShell.h"
#include "engine/Constants.h"
#include "usage/UsageStore.h"

#include <QAction>
#include <QLabel>
#include <QTextBrowser>
#include <QUrlQuery>

namespace {

// Returns the decoded subject after checking the link's shape. The item counts catch a title that
// leaks out of its value: a bare "&" in "A & B" would start another query item and give three
// instead of two.
QString subjectOf(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    EXPECT_TRUE(url.isValid()) << link.toStdString();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.allQueryItemValues(QStringLiteral("subject")).size(), 1) << link.toStdString();
    EXPECT_EQ(query.queryItems().size(), 2) << link.toStdString(); // subject and body only
    return query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
}

} // namespace

namespace {

class AppLinksSupportTitle : public ::testing::TestWithParam<const char*> { };

} // namespace

TEST_P(AppLinksSupportTitle, SupportLinkKeepsEveryTitleInsideItsSubject)
{
    // This test does not use the AppTest fixture, so nothing else clears an address override left
    // in the settings.
    QSettings().remove(QStringLiteral("AppLinks"));
    const QString title = QString::fromUtf8(GetParam());
    const QString link = AppLinks::supportMailLink(title);
    EXPECT_TRUE(link.startsWith(QStringLiteral("mailto:") + AppLinks::supportMail())) << link.toStdString();
    EXPECT_EQ(subjectOf(link), QStringLiteral("Support for [%1]").arg(title));
    // Letters outside ASCII have to be percent-encoded: "ö" must arrive as %C3%B6, six plain
    // characters.
    for (QChar c : link)
        EXPECT_LT(c.unicode(), 128) << link.toStdString();
}

// Each title carries characters with a meaning in a link: spaces and brackets, "&" and "=" which
// divide query items, "#" which would start a fragment and cut the subject short, and "%" which
// would begin an escape.
INSTANTIATE_TEST_SUITE_P(, AppLinksSupportTitle,
                         ::testing::Values("Zorvane (4.0.1)", "Zor vane [beta] (4)", "A & B = C (1.0)",
                                           "Zörvane #2 ? (5%)"),
                         [](const auto& info) { return zvtest::testName(info.param); });

TEST(AppLinks, SettingsOverrideTheAddressesAndOnlyValidAddressesOpen)
{
    // Declared first, so the handlers are in place before the first open() and are taken off again
    // when the test returns.
    OpenedUrls opened;
    QSettings().setValue(QStringLiteral("AppLinks/webPage"), QStringLiteral("https://example.org/zv"));
    QSettings().setValue(QStringLiteral("AppLinks/reviewPage"), QStringLiteral("   "));
    EXPECT_EQ(AppLinks::webPage(), QStringLiteral("https://example.org/zv"));
    EXPECT_FALSE(AppLinks::reviewPage().trimmed().isEmpty()); // a blank setting keeps the default
    EXPECT_TRUE(AppLinks::open(AppLinks::webPage()));
    EXPECT_FALSE(AppLinks::open(QString()));
    EXPECT_FALSE(AppLinks::open(QStringLiteral("no address at all")));
    // Three calls were made and one address arrived: the empty string and the text without a
    // scheme never reached the desktop. The assertion also guards the index below.
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl(QStringLiteral("https://example.org/zv")));
    // The settings are shared by the whole process, so the overrides must not reach later tests.
    QSettings().remove(QStringLiteral("AppLinks"));
}

TEST_F(AppTest, AboutBoxIsFilledAfreshAtEveryOpening)
{
    ctl->shell()->aboutAction();
    // A QPointer turns null when its object is deleted, which is how the check after the second
    // opening can tell that this box is gone.
    QPointer<AboutWindowController> first = ctl->shell()->aboutWindow();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    const QString title = Constants::getAppTitle();
    EXPECT_EQ(first->titleLabel->text(), QStringLiteral("%1 (%2)").arg(title, Constants::appVersion()));
    EXPECT_EQ(first->headerLabel->text(), QStringLiteral("Thank you for using %1.").arg(title));
    EXPECT_EQ(subjectOf(first->emailLinkUrl()), QStringLiteral("Support for [%1]").arg(first->titleLabel->text()));
    // A mark on the old label: if the second opening showed the same text again, the box would not
    // have been filled afresh.
    first->titleLabel->setText(QStringLiteral("changed"));
    first->okAction();
    EXPECT_FALSE(first->isVisible());

    ctl->shell()->aboutAction();
    AboutWindowController* second = ctl->shell()->aboutWindow();
    EXPECT_FALSE(first); // the previous box was dropped
    ASSERT_TRUE(second);
    EXPECT_EQ(second->titleLabel->text(), QStringLiteral("%1 (%2)").arg(title, Constants::appVersion()));
    second->okAction();
}

TEST_F(AppTest, AgreementShowsTheTitleAndSavesAWholePdf)
{
    ctl->shell()->showLicenseAgreement();
    EULAWindowController* eula = ctl->shell()->licenseWindow();
    ASSERT_TRUE(eula);
    const QString title = Constants::getAppTitle();
    EXPECT_EQ(eula->headerLabel->text(), QStringLiteral("%1 End-User License Agreement:").arg(title));
    const QString text = eula->descriptionTextView->toPlainText();
    EXPECT_FALSE(text.contains(QStringLiteral("##APPTITLE##")));
    // Needed beside the placeholder check, which an empty text would pass as well.
    EXPECT_TRUE(text.contains(title));
    EXPECT_EQ(EULAWindowController::proposedFileName(), title + QStringLiteral(" End-User License Agreement.pdf"));

    // Cancelled: nothing is written.
    saveFileAnswer.clear();
    eula->saveAsAction();
    // The temporary folder is new for this test, so any file in it would come from the cancelled
    // save.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 0);

    saveFileAnswer = tmp.filePath(QStringLiteral("agreement.pdf"));
    eula->saveAsAction();
    const QByteArray pdf = zvtest::readFile(saveFileAnswer);
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(16).toStdString();
    // The end marker shows that the document was written through to its end; the header alone
    // would also be there in a file cut short.
    EXPECT_TRUE(pdf.contains("%%EOF"));
    // Still zero after a cancel and a good save, so the single alert counted below belongs to the
    // failed one.
    EXPECT_EQ(prompter->alertCount(), 0);

    // A folder that does not exist: reported, nothing left behind.
    saveFileAnswer = tmp.filePath(QStringLiteral("missing/agreement.pdf"));
    eula->saveAsAction();
    EXPECT_EQ(prompter->alertCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("missing"))));
    eula->closeAction();
    EXPECT_FALSE(eula->isVisible());
}

TEST_F(AppTest, WebsiteAndRateActionsOpenTheirAddresses)
{
    OpenedUrls opened;
    ctl->shell()->websiteAction();
    // rateUs() opens the review address held in the usage store, so the test puts a recognisable
    // one there first.
    ctl->usagesReport()->setReviewURL(QStringLiteral("https://example.org/review"));
    ctl->shell()->rateUs();
    ASSERT_EQ(opened.urls.size(), 2);
    EXPECT_EQ(opened.urls[0], QUrl(AppLinks::webPage()));
    EXPECT_EQ(opened.urls[1], QUrl(QStringLiteral("https://example.org/review")));
}

TEST_F(AppTest, HelpMenuOpensTheAgreementAndTheAboutMenuItemTheBox)
{
    // Found by object name, so renaming the action in the window breaks this lookup.
    auto* item = w()->findChild<QAction*>(QStringLiteral("licenseAgreementMenuItem"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), QStringLiteral("End-User License Agreement..."));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    item->trigger();
    ASSERT_TRUE(ctl->shell()->licenseWindow());
    EXPECT_TRUE(ctl->shell()->licenseWindow()->isVisible());
    ctl->shell()->licenseWindow()->closeAction();

    w()->aboutMenuItem->trigger();
    ASSERT_TRUE(ctl->shell()->aboutWindow());
    EXPECT_TRUE(ctl->shell()->aboutWindow()->isVisible());
    EXPECT_EQ(prompter->alertCount(), 0); // a box of its own, no alert
    ctl->shell()->aboutWindow()->okAction();
}
