#pragma once
// The preferences sheet: the folders of rename logs, profiles and rule files
// (typed, or chosen in a folder panel, and each revealed in the file manager),
// automatic saving of the current profile, the hub icon and image previews.
// The controls change the preferences at once; Apply saves them, Cancel puts
// back the values of the moment the sheet opened.
#include "rules/Preferences.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class Prompter;
struct FilePanels;
struct Preferences;

class PreferencesSheetController : public QDialog {
    Q_OBJECT
public:
    struct Context {
        Preferences& preferences;
        Prompter& prompter;
        const FilePanels& panels;
    };
    PreferencesSheetController(Context context, QWidget* parent = nullptr);
    ~PreferencesSheetController() override;

    void applyPreferences();
    void closePreferences();
    // Each folder shown in the file manager.
    void browseLogFolderPath();
    void browseProfileFolderPath();
    void browseRulesFolderPath();

signals:
    // The preferences were saved: the hub icon and the preview button follow.
    void preferencesApplied();

protected:
    void reject() override;

private:
    void revealFolder(const QString& path);
    void chooseFolder(QLineEdit* field);
    // The controls show the values of the preferences.
    void showValues();

    Context m_ctx;
    std::unique_ptr<PreferencesSheetSession> m_session;
    QLineEdit* m_logFolder;
    QLineEdit* m_profileFolder;
    QLineEdit* m_rulesFolder;
    QCheckBox* m_automaticSave;
    QCheckBox* m_showHubIcon;
    QCheckBox* m_showImagePreview;
};
