/*
 * Fills a menu from the rules folder each time it is about to show, and hands the path of the
 * clicked file to a callback. An item carries only its file name; the folder is asked for again at
 * the click.
 */
#include "app/rules/RulesMenu.h"

#include "app/DisplayText.h"
#include "rules/RuleFile.h"
#include "rules/RuleLibrary.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QStyle>

RulesMenu::RulesMenu(QMenu* menuRules, std::function<QString()> rulesFolder, std::function<void(const QString&)> chosen,
                     QObject* parent)
    : QObject(parent), m_menu(menuRules), m_folder(std::move(rulesFolder)), m_chosen(std::move(chosen))
{
    m_menu->setObjectName(QStringLiteral("menuRules"));
    m_menu->setToolTipsVisible(true);
    connect(m_menu, &QMenu::aboutToShow, this, &RulesMenu::loadRulesMenu);
}

void RulesMenu::loadRulesMenu()
{
    // Clearing also deletes the actions the menu owns, along with their connections, so the item
    // captured below cannot outlive its handler.
    m_menu->clear();
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    const QString folder = m_folder();
    // By name: a directory listing has no order of its own on Linux.
    for (const DocumentLibrary::Row& row : RuleLibrary::listForMenu(folder)) {
        // Cuts the extension and one more character for the dot: with a four-letter extension, a
        // name of ten characters keeps five.
        const QString title = row.name.left(row.name.size() - RuleFile::Extension.size() - 1);
        QAction* item = m_menu->addAction(icon, DisplayText::menuText(title));
        item->setToolTip(row.name);
        // The click needs the unchanged file name, which the shown title no longer holds.
        item->setData(row.name);
        connect(item, &QAction::triggered, this, [this, item] { ruleMenuItemClick(item); });
    }
}

void RulesMenu::ruleMenuItemClick(QAction* item)
{
    if (!item || item->data().toString().isEmpty())
        return;
    m_chosen(QDir(m_folder()).filePath(item->data().toString()));
}
