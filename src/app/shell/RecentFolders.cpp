/*
 * Keeps the recently used folders, shows them in a toolbar combo box and saves them as an XML
 * property list. Every change to m_recentItems ends in loadRecentFolders, which sorts the list and
 * rebuilds the combo box, so that row i + 1 always stands for item i. Choosing a row empties the
 * session and loads that folder in its place. The window's toolbar must exist before this object
 * is created.
 */
#include "app/shell/RecentFolders.h"

#include "app/DisplayText.h"
#include "app/ListActionsController.h"
#include "app/RunController.h"
#include "app/shell/MainWindow.h"
#include "app/table/FileTableModel.h"
#include "app/table/FileTableView.h"
#include "app/tabs/OptionStore.h"
#include "engine/RenameSession.h"
#include "platform/Plist.h"
#include "platform/Strings.h"

#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

RecentFolders::RecentFolders(Context context, QObject* parent) : QObject(parent), m_ctx(context)
{
    MainWindow* w = &m_ctx.window;
    m_popup = new QComboBox;
    m_popup->setObjectName(QStringLiteral("recentFoldersPopup"));
    m_popup->setToolTip(tr("Recent folders: choosing one lists its contents in place of the list"));
    m_popup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_popup->setMinimumContentsLength(24);
    // A toolbar item with its label under it, as the other items have.
    auto* item = new QWidget(w);
    item->setObjectName(QStringLiteral("recentFoldersItem"));
    auto* layout = new QVBoxLayout(item);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(item);
    label->setObjectName(QStringLiteral("recentFoldersLabel"));
    label->setAlignment(Qt::AlignCenter);
    DisplayText::setPlainText(label, zvText("RECENTFOLDERSLABEL"));
    m_popup->setAccessibleName(label->text());
    layout->addStretch(1);
    layout->addWidget(m_popup);
    layout->addWidget(label);
    w->toolbar->addSeparator();
    w->toolbar->addWidget(item);
    // Only a choice by the user is an action, never the rebuilding of the items.
    connect(m_popup, &QComboBox::activated, this, &RecentFolders::recentFolderChanged);
    loadRecentFolders();
}

// A path already in the list is skipped and keeps its date. Each new item joins the list before
// the next path is tested, so a path given twice is added once.
void RecentFolders::addRecentItem(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (std::any_of(m_recentItems.cbegin(), m_recentItems.cend(),
                        [&path](const RecentItem& item) { return item == path; }))
            continue;
        RecentItem item;
        item.initWithItem(path);
        m_recentItems.append(item);
    }
    loadRecentFolders();
}

void RecentFolders::loadRecentFolders()
{
    // Newest first; an entry stored without a date goes last.
    std::stable_sort(m_recentItems.begin(), m_recentItems.end(), [](const RecentItem& a, const RecentItem& b) {
        // Two undated items compare as equal, as the sort requires, and stay in their previous
        // order.
        if (!a.lastUsedDate().isValid() || !b.lastUsedDate().isValid())
            return a.lastUsedDate().isValid() && !b.lastUsedDate().isValid();
        return a.lastUsedDate() > b.lastUsedDate();
    });
    const QSignalBlocker block(m_popup);
    m_popup->clear();
    // The blank row 0 stands for no choice and shifts the items by one.
    m_popup->addItem(QString());
    for (const RecentItem& item : m_recentItems)
        m_popup->addItem(item.itemPath());
}

void RecentFolders::recentFolderChanged(int index)
{
    if (m_ctx.runs.isExecuting() || index <= 0 || index > m_recentItems.size())
        return;
    // Copied before the rebuild, because the new date moves the item: choosing row 3 normally
    // brings it to row 1, and `index` then means another folder.
    const QString path = m_recentItems[index - 1].itemPath();
    m_recentItems[index - 1].setLastUsedDate(QDateTime::currentDateTimeUtc());
    loadRecentFolders();
    {
        const QSignalBlocker block(m_popup);
        // The rebuild left the blank row current, so the folder is looked up again; if it isn't
        // found, -1 becomes row 0.
        m_popup->setCurrentIndex(std::max(0, m_popup->findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    }
    if (path.isEmpty())
        return; // a stored record without a path has nothing to list
    // The chosen folder replaces the list, without a question.
    m_ctx.runs.setLastActionTimeTaken(QString());
    RenameSession& session = m_ctx.session;
    // The old list is emptied and the model reloaded before the new folder is loaded, so no
    // earlier item remains.
    session.files = {};
    session.isHasFilesForRenaming = false;
    m_ctx.store.setValue(OptionKey::isIncludeSubFolders, true);
    session.resetFilesDic();
    m_ctx.model.reload();
    // Section -1 removes the sort arrow from the header.
    m_ctx.window.filesList->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_ctx.list.loadFiles({path});
}

// Replaces the current items. With no stored value, or one that can't be read, the list ends up
// empty.
void RecentFolders::restore(const QSettings& settings)
{
    m_recentItems.clear();
    const QVariant stored = settings.value(DefaultsKey);
    if (stored.isValid()) {
        Plist::Document doc;
        Plist::Error error;
        if (!Plist::readXml(stored.toString().toUtf8(), &doc, &error) || doc.root.typeId() != QMetaType::QVariantList) {
            // Text that parses but isn't a list sets no error, hence the message of its own.
            qWarning().noquote() << "Error in loadRecentFolders :"
                                 << (error.isError() ? error.message : u"not a list"_qs);
        } else {
            for (const QVariant& record : doc.root.toList()) {
                RecentItem item;
                // A record that isn't a map gives an empty map here and still adds an item.
                item.setData(record.toMap());
                m_recentItems.append(item);
            }
        }
    }
    loadRecentFolders();
}

// Saves the XML as a string, which is the form restore() reads. If writing fails, the value
// already in the settings is left untouched.
void RecentFolders::store(QSettings& settings) const
{
    QVariantList records;
    for (const RecentItem& item : m_recentItems)
        records.append(item.getData());
    Plist::Document doc;
    doc.root = records;
    QByteArray xml;
    Plist::Error error;
    if (!Plist::writeXml(doc, &xml, &error)) {
        qWarning().noquote() << "Error in storeRecentFolders :" << error.message;
        return;
    }
    settings.setValue(DefaultsKey, QString::fromUtf8(xml));
}
