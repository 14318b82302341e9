#include "app/ProfileCommands.h"

#include "app/FilePanels.h"
#include "app/RunController.h"
#include "app/sheets/PreferencesSheetController.h"
#include "app/sheets/ProfileSheetController.h"
#include "app/shell/MainWindow.h"
#include "engine/RenameSession.h"
#include "engine/options/RenameOptions.h"
#include "platform/Strings.h"
#include "rules/ProfileSession.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

ProfileCommands::ProfileCommands(Context context, QObject* parent) : QObject(parent), m_ctx(std::move(context))
{
    MainWindow* w = &m_ctx.window;
    m_menu = new QMenu(tr("&Profile"), w);
    m_menu->setObjectName(QStringLiteral("profileMenu"));
    auto add = [this, w](const QString& name, const QString& text, void (ProfileCommands::*action)()) {
        auto* a = new QAction(text, w);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, action);
        m_menu->addAction(a);
        return a;
    };
    add(QStringLiteral("loadProfileAction"), tr("Open Profile..."), &ProfileCommands::loadProfile);
    add(QStringLiteral("saveProfileAction"), tr("Save Profile"), &ProfileCommands::saveProfile);
    add(QStringLiteral("saveAsProfileAction"), tr("Save Profile As..."), &ProfileCommands::saveAsProfile);
    add(QStringLiteral("loadDefaultProfileAction"), tr("Load Default Profile"), &ProfileCommands::loadDefaultProfile);
    add(QStringLiteral("loadEmptyProfileAction"), tr("Load Empty Profile"), &ProfileCommands::loadEmptyProfile);
    m_menu->addSeparator();
    add(QStringLiteral("showProfilesAction"), tr("Profiles..."), &ProfileCommands::showProfiles);
    // Before the Help menu, which stays last.
    const QList<QAction*> menus = w->menuBar()->actions();
    w->menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), m_menu);

    auto* prefs = new QAction(tr("Preferences..."), w);
    prefs->setObjectName(QStringLiteral("showPreferencesAction"));
    prefs->setMenuRole(QAction::PreferencesRole);
    connect(prefs, &QAction::triggered, this, &ProfileCommands::showPreferences);
    // The Edit menu, where a Linux desktop keeps it.
    QMenu* edit = nullptr;
    for (QAction* m : menus) {
        if (m->menu() && m->text().remove(u'&') == u"Edit")
            edit = m->menu();
    }
    if (edit) {
        edit->addSeparator();
        edit->addAction(prefs);
    } else {
        m_menu->addAction(prefs);
    }
}

QString ProfileCommands::defaultProfileFolderPath() const
{
    return m_ctx.preferences.defaultProfileFolderPath;
}

QString ProfileCommands::fileFilter()
{
    return tr("Profiles (*.%1)").arg(ProfileFile::Extension);
}

QString ProfileCommands::withProfileExtension(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).suffix().compare(ProfileFile::Extension, Qt::CaseInsensitive) == 0)
        return path;
    return path + u'.' + ProfileFile::Extension;
}

void ProfileCommands::loadProfile()
{
    m_ctx.window.endEditing();
    const QString path
        = m_ctx.panels.openFile(&m_ctx.window, zvText("CHOOSEPROFILETITLE"), defaultProfileFolderPath(), fileFilter());
    if (!path.isEmpty())
        loadProfileFromSheet(path);
}

void ProfileCommands::saveProfile()
{
    m_ctx.window.endEditing();
    if (m_ctx.profiles().saveProfile() == ProfileSession::SaveOutcome::NeedsSaveAs)
        saveAsProfile();
}

void ProfileCommands::saveAsProfile()
{
    m_ctx.window.endEditing();
    // A proposed name that is a folder makes the panel start there, with no name.
    const QString chosen = m_ctx.panels.saveFile(&m_ctx.window, zvText("SAVEASPROFILETITLE"),
                                                 defaultProfileFolderPath() + u'/', fileFilter());
    const QString path = withProfileExtension(chosen);
    if (path.isEmpty())
        return;
    // The panel asked about replacing the name it was given, not the one with
    // the extension added: that one is asked about here.
    if (path != chosen && !DocumentLibrary::confirmReplace(path, ProfileLibrary::messages(), m_ctx.prompter))
        return;
    m_ctx.profiles().saveAsProfile(path);
    m_ctx.updateWindowTitle();
}

void ProfileCommands::loadDefaultProfile()
{
    m_ctx.window.endEditing();
    m_ctx.profiles().loadDefaultProfile();
    m_ctx.updateWindowTitle();
    // The chain of the last quit came back with it.
    m_ctx.chainReplaced();
}

void ProfileCommands::loadEmptyProfile()
{
    m_ctx.window.endEditing();
    const RenameOptions before = m_ctx.options;
    // Every option to its default, no profile current; the controls, the
    // title and the drawer follow. A change of the list mode empties the list.
    m_ctx.profiles().loadEmptyProfile();
    if (!m_ctx.runs.isExecuting())
        m_ctx.session.isCancelProcess = false;
    m_ctx.updateWindowTitle();
    // Not a loading: the options it changed start the live preview, as any change does.
    const RenameOptions& after = m_ctx.options;
    for (const OptionInfo& info : RenameOptions::allOptions()) {
        if (info.pulsesSettingsChange && before.value(info.key) != after.value(info.key)) {
            m_ctx.pulseSettingsChanged();
            break;
        }
    }
}

void ProfileCommands::showProfiles()
{
    // Every showing lists the folder afresh, in the default order.
    delete m_sheet.data();
    m_sheet = new ProfileSheetController(*this, &m_ctx.window);
    m_sheet->reset();
    m_sheet->open();
}

void ProfileCommands::showPreferences()
{
    if (m_preferencesSheet && m_preferencesSheet->isVisible())
        return;
    delete m_preferencesSheet.data();
    m_preferencesSheet
        = new PreferencesSheetController({m_ctx.preferences, m_ctx.prompter, m_ctx.panels}, &m_ctx.window);
    connect(m_preferencesSheet, &PreferencesSheetController::preferencesApplied, this,
            &ProfileCommands::preferencesApplied);
    m_preferencesSheet->open();
}

bool ProfileCommands::loadProfileFromSheet(const QString& path)
{
    m_ctx.profiles().setCurrentSettings(path);
    // The options were replaced before the profile became current.
    m_ctx.updateWindowTitle();
    return true;
}

bool ProfileCommands::saveNewProfile(const QString& path, QString* error)
{
    m_ctx.window.endEditing();
    return m_ctx.profiles().saveNewProfile(path, error);
}
