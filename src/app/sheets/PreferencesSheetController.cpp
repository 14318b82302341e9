/*
 * Shows three folder paths and three switches and writes each change into the shared preferences
 * at once, not when Apply is pressed. Apply then asks the session object to accept the values and
 * can be refused, while Cancel calls the session's cancel() and fills the controls again from the
 * preferences. Picked folders go through the text fields, so typed and picked paths take the same
 * route.
 */
#include "app/sheets/PreferencesSheetController.h"

#include "app/FilePanels.h"
#include "engine/Constants.h"
#include "platform/Strings.h"
#include "rules/AppFolder.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

PreferencesSheetController::PreferencesSheetController(Context context, QWidget* parent)
    : QDialog(parent),
      m_ctx(context),
      m_session(
          std::make_unique<PreferencesSheetSession>(context.preferences, PreferencesFile::pathIn(AppFolder::path()))),
      m_logFolder(new QLineEdit(this)),
      m_profileFolder(new QLineEdit(this)),
      m_rulesFolder(new QLineEdit(this)),
      m_automaticSave(new QCheckBox(tr("Save the current profile automatically"), this)),
      m_showHubIcon(new QCheckBox(tr("Show the hub icon"), this)),
      m_showImagePreview(new QCheckBox(tr("Show image previews over the list"), this))
{
    setObjectName(QStringLiteral("preferencesSheet"));
    setWindowTitle(Constants::getAppTitle(zvText("PREFERENCESTITLE")));
    setWindowModality(Qt::WindowModal);
    // The height of 0 leaves it to the layout's minimum size to set the real height.
    resize(620, 0);

    // The change handlers below capture this reference, so the preferences must outlive the
    // sheet's controls.
    Preferences& prefs = context.preferences;
    auto* form = new QFormLayout;
    // Builds one row around a pointer to a preference member, so the three folders share the same
    // wiring. The lambda itself is used only inside this constructor; the handlers it connects
    // copy the field and member pointers they need.
    auto folderRow = [&](QLineEdit* field, const QString& name, const QString& label, QString Preferences::*member,
                         void (PreferencesSheetController::*reveal)()) {
        field->setObjectName(name);
        // Runs on each change of the text, so the preference holds half-typed paths too while the
        // user is typing.
        connect(field, &QLineEdit::textChanged, this, [&prefs, member](const QString& t) { prefs.*member = t; });
        auto* choose = new QPushButton(tr("Choose..."), this);
        choose->setObjectName(name + QStringLiteral("Choose"));
        choose->setAutoDefault(false);
        connect(choose, &QPushButton::clicked, this, [this, field] { chooseFolder(field); });
        auto* show = new QPushButton(tr("Show"), this);
        show->setObjectName(name + QStringLiteral("Reveal"));
        show->setAutoDefault(false);
        connect(show, &QPushButton::clicked, this, reveal);
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(choose);
        row->addWidget(show);
        form->addRow(label, row);
    };
    folderRow(m_logFolder, QStringLiteral("defaultLogFolderPath"), tr("Rename logs:"),
              &Preferences::defaultLogFolderPath, &PreferencesSheetController::browseLogFolderPath);
    folderRow(m_profileFolder, QStringLiteral("defaultProfileFolderPath"), tr("Profiles:"),
              &Preferences::defaultProfileFolderPath, &PreferencesSheetController::browseProfileFolderPath);
    folderRow(m_rulesFolder, QStringLiteral("defaultRulesFolderPath"), tr("Rule files:"),
              &Preferences::defaultRulesFolderPath, &PreferencesSheetController::browseRulesFolderPath);
    // toggled() comes only when the state really changes, so setting a box to the value it already
    // has writes nothing.
    auto flag = [&](QCheckBox* box, const QString& name, bool Preferences::*member) {
        box->setObjectName(name);
        connect(box, &QCheckBox::toggled, this, [&prefs, member](bool on) { prefs.*member = on; });
        form->addRow(QString(), box);
    };
    flag(m_automaticSave, QStringLiteral("automaticSaveCurrProfile"), &Preferences::automaticSaveCurrProfile);
    flag(m_showHubIcon, QStringLiteral("isShowHubIcon"), &Preferences::isShowHubIcon);
    flag(m_showImagePreview, QStringLiteral("isShowImagePreview"), &Preferences::isShowImagePreview);

    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(tr("Help"), this);
    help->setObjectName(QStringLiteral("helpButton"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [] { Constants::showHelpPage(QStringLiteral("Preferences.html")); });
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &PreferencesSheetController::closePreferences);
    auto* apply = new QPushButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("applyButton"));
    // The other buttons have autoDefault off, so Return in a text field leads to Apply.
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, &PreferencesSheetController::applyPreferences);
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(apply);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Comes last, when the controls are connected.
    showValues();
}

PreferencesSheetController::~PreferencesSheetController() = default;

void PreferencesSheetController::showValues()
{
    const Preferences& prefs = m_ctx.preferences;
    // The controls' change signals write the same values back.
    m_logFolder->setText(prefs.defaultLogFolderPath);
    m_profileFolder->setText(prefs.defaultProfileFolderPath);
    m_rulesFolder->setText(prefs.defaultRulesFolderPath);
    m_automaticSave->setChecked(prefs.automaticSaveCurrProfile);
    m_showHubIcon->setChecked(prefs.isShowHubIcon);
    m_showImagePreview->setChecked(prefs.isShowImagePreview);
}

void PreferencesSheetController::applyPreferences()
{
    // Leaving the field commits what is being typed.
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    // The values are already in the preferences by now; a false result skips the signal and the
    // closing below.
    if (!m_session->apply(m_ctx.prompter))
        return; // told why; the sheet stays open
    // Sent before hiding and accepting, so listeners run ahead of the dialog's own accepted() and
    // finished() signals.
    emit preferencesApplied();
    hide();
    QDialog::accept();
}

void PreferencesSheetController::closePreferences()
{
    // Has to come before showValues(), which reads the preferences as the session leaves them.
    m_session->cancel();
    {
        // Blocked so that refilling the controls writes nothing back into the preferences. The
        // inner scope ends the blocking before the sheet is hidden.
        const QSignalBlocker a(m_logFolder), b(m_profileFolder), c(m_rulesFolder);
        const QSignalBlocker d(m_automaticSave), e(m_showHubIcon), f(m_showImagePreview);
        showValues();
    }
    hide();
    // The base version is named on purpose: a plain reject() would call the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void PreferencesSheetController::reject()
{
    // Escape and closing the window arrive here through QDialog, so they take the same path as the
    // Cancel button.
    closePreferences();
}

void PreferencesSheetController::browseLogFolderPath()
{
    // Read from the preference, which follows the field as it is typed, so this opens the path now
    // shown even before Apply.
    revealFolder(m_ctx.preferences.defaultLogFolderPath);
}

void PreferencesSheetController::browseProfileFolderPath()
{
    revealFolder(m_ctx.preferences.defaultProfileFolderPath);
}

void PreferencesSheetController::browseRulesFolderPath()
{
    revealFolder(m_ctx.preferences.defaultRulesFolderPath);
}

void PreferencesSheetController::revealFolder(const QString& path)
{
    // An empty path names no folder, so nothing is opened.
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void PreferencesSheetController::chooseFolder(QLineEdit* field)
{
    const QStringList chosen = m_ctx.panels.openPaths(this, tr("Choose a Folder"), false, true);
    // With nothing chosen the field keeps its path. Otherwise setText() fires textChanged, which
    // stores the new path in the preference.
    if (!chosen.isEmpty())
        field->setText(chosen.first());
}
