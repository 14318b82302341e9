#include "app/tabs/OptionTabPages.h"

#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionHandlers.h"
#include "app/tabs/OptionStore.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

RenameFromListTabPage::RenameFromListTabPage(OptionStore& store, OptionHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, handlers, parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(label(tr("Rename list file:")), row, 0);
    auto* file = new QLineEdit(this);
    file->setObjectName(QStringLiteral("renameFileView"));
    OptionBinder::bindDisplay(m_store, file, OptionKey::renameFile);
    grid->addWidget(file, row, 1);
    auto* choose = new QPushButton(tr("Choose..."), this);
    choose->setObjectName(QStringLiteral("browseRenameFileButton"));
    auto* load = new QPushButton(tr("Load"), this);
    load->setObjectName(QStringLiteral("loadRenameFileButton"));
    OptionHandlers* h = &m_handlers;
    connect(choose, &QPushButton::clicked, this, [h] { h->browseRenameFile(); });
    connect(load, &QPushButton::clicked, this, [h] { h->loadRenameFile(); });
    grid->addWidget(choose, row, 2);
    grid->addWidget(load, row++, 3);
    OptionStore* s = &m_store;
    OptionBinder::bindEnabled(m_store, load, [s] { return !s->text(OptionKey::renameFile).isEmpty(); });

    // The import type is run state of the import, not an option: it is kept
    // by the controller and told to no observer.
    auto* group = new QButtonGroup(this);
    group->setObjectName(QStringLiteral("importTypeGroup"));
    auto* files = new QRadioButton(tr("The list names files"), this);
    auto* folders = new QRadioButton(tr("The list names folders"), this);
    files->setObjectName(QStringLiteral("importTypeChoice0"));
    folders->setObjectName(QStringLiteral("importTypeChoice1"));
    group->addButton(files, 0);
    group->addButton(folders, 1);
    (h->importType() == 1 ? folders : files)->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [h](int id) { h->importTypeChanged(id); });
    grid->addWidget(files, row++, 1);
    grid->addWidget(folders, row++, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
}

QString RenameFromListTabPage::helpPage() const
{
    return QStringLiteral("Rename-from-list.html");
}
