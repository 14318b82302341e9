#pragma once
// The rules menu: one item per rule file of the rules folder, rebuilt each
// time the menu is about to open, so that a file saved meanwhile is listed.
// Choosing an item loads that file as the rule chain.
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;

class RulesMenu : public QObject {
    Q_OBJECT
public:
    // `rulesFolder` is asked anew each time; `chosen` gets the chosen file's full path.
    RulesMenu(QMenu* menuRules, std::function<QString()> rulesFolder, std::function<void(const QString& path)> chosen,
              QObject* parent = nullptr);

    QMenu* menuRules() const { return m_menu; }
    void loadRulesMenu();
    void ruleMenuItemClick(QAction* item);

private:
    QMenu* m_menu;
    std::function<QString()> m_folder;
    std::function<void(const QString&)> m_chosen;
};
