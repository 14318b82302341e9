#include "app/ProfileCommands.h"

#include "app/DesktopShell.h"
#include "app/MainWindow.h"
#include "app/PreferencesSheetController.h"
#include "app/ProfileSheetController.h"
#include "app/RulesController.h"
#include "app/ZorvaneAppController.h"
#include "platform/Strings.h"
#include "rules/ProfileSession.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

ProfileCommands::ProfileCommands(ZorvaneAppController& app) : QObject(&app), m_app(app)
{
    MainWindow* w = app.window();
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
    return m_app.preferences().defaultProfileFolderPath;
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
    m_app.endEditing();
    const QString path = m_app.panels().openFile(m_app.window(), zvText("CHOOSEPROFILETITLE"),
                                                 defaultProfileFolderPath(), fileFilter());
    if (!path.isEmpty())
        loadProfileFromSheet(path);
}

void ProfileCommands::saveProfile()
{
    m_app.endEditing();
    if (m_app.profiles().saveProfile() == ProfileSession::SaveOutcome::NeedsSaveAs)
        saveAsProfile();
}

void ProfileCommands::saveAsProfile()
{
    m_app.endEditing();
    // A proposed name that is a folder makes the panel start there, with no name.
    const QString chosen = m_app.panels().saveFile(m_app.window(), zvText("SAVEASPROFILETITLE"),
                                                   defaultProfileFolderPath() + u'/', fileFilter());
    const QString path = withProfileExtension(chosen);
    if (path.isEmpty())
        return;
    // The panel asked about replacing the name it was given, not the one with
    // the extension added: that one is asked about here.
    if (path != chosen && !DocumentLibrary::confirmReplace(path, ProfileLibrary::messages(), m_app.prompter()))
        return;
    m_app.profiles().saveAsProfile(path);
    m_app.updateWindowTitle();
}

void ProfileCommands::loadDefaultProfile()
{
    m_app.endEditing();
    m_app.profiles().loadDefaultProfile();
    m_app.updateWindowTitle();
    // The chain of the last quit came back with it.
    if (RulesController* drawer = m_app.rulesController())
        drawer->chainReplaced();
}

void ProfileCommands::loadEmptyProfile()
{
    m_app.endEditing();
    const RenameOptions before = m_app.options();
    // Every option to its default, no profile current; the controls, the
    // title and the drawer follow. A change of the list mode empties the list.
    m_app.profiles().loadEmptyProfile();
    if (!m_app.isExecuting())
        m_app.session().isCancelProcess = false;
    m_app.updateWindowTitle();
    // Not a loading: the options it changed start the live preview, as any change does.
    const RenameOptions& after = m_app.options();
    for (const OptionInfo& info : RenameOptions::allOptions()) {
        if (info.pulsesSettingsChange && before.value(info.key) != after.value(info.key)) {
            m_app.pulseSettingsChanged();
            break;
        }
    }
}

void ProfileCommands::showProfiles()
{
    // Every showing lists the folder afresh, in the default order.
    delete m_sheet.data();
    m_sheet = new ProfileSheetController(*this, m_app.window());
    m_sheet->reset();
    m_sheet->open();
}

void ProfileCommands::showPreferences()
{
    if (m_preferencesSheet && m_preferencesSheet->isVisible())
        return;
    delete m_preferencesSheet.data();
    m_preferencesSheet = new PreferencesSheetController(m_app, m_app.window());
    connect(m_preferencesSheet, &PreferencesSheetController::preferencesApplied, this, [this] {
        // The hub icon and the image-preview button follow their preferences at once.
        if (DesktopShell* shell = m_app.shell()) {
            shell->mainWindowChanged(m_app.window()->isActiveWindow());
            shell->updatePreviewButton();
        }
        emit preferencesApplied();
    });
    m_preferencesSheet->open();
}

bool ProfileCommands::loadProfileFromSheet(const QString& path)
{
    m_app.profiles().setCurrentSettings(path);
    // The options were replaced before the profile became current.
    m_app.updateWindowTitle();
    return true;
}

bool ProfileCommands::saveNewProfile(const QString& path, QString* error)
{
    m_app.endEditing();
    return m_app.profiles().saveNewProfile(path, error);
}
