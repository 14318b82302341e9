/*
 * Lets the user choose a rename list file and imports its rows into the file list. Choosing only
 * stores the path; loading reads and parses the file, builds a batch of items from the rows,
 * reports the rows it had to refuse and hands the import to the run controller. Checks that can
 * refuse the whole file come before the list is cleared, so a refused file leaves the list as it
 * was. The import type lives in the session, where the radio buttons write it and the load reads
 * it.
 */
#include "app/tabs/RenameFromListTabPage.h"

#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionStore.h"
#include "app/AppProgressSink.h"
#include "app/FilePanels.h"
#include "app/ListActionsController.h"
#include "app/RunController.h"
#include "app/shell/MainWindow.h"
#include "app/table/FileTableView.h"
#include "engine/RenameSession.h"
#include "engine/collect/ImportRun.h"
#include "engine/collect/RenameListFile.h"
#include "engine/options/OptionDerivedState.h"
#include "platform/Prompter.h"
#include "platform/RegularFile.h"
#include "platform/Strings.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <memory>

RenameFromListTabPage::RenameFromListTabPage(OptionStore& store, RenameFromListHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, parent)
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
    RenameFromListHandlers* h = &handlers;
    connect(choose, &QPushButton::clicked, this, [h] { h->browseRenameFile(); });
    connect(load, &QPushButton::clicked, this, [h] { h->loadRenameFile(); });
    grid->addWidget(choose, row, 2);
    grid->addWidget(load, row++, 3);
    OptionStore* s = &m_store;
    // Without a file name there is nothing to load. A refused file empties the option and so
    // disables the button again.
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
    // The signal idClicked comes from clicks and not from setChecked, so presetting a button does
    // not write the type back.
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

void RenameFromListHandlers::browseRenameFile()
{
    m_ctx.window.endEditing();
    const QString path = m_ctx.panels.openFile(&m_ctx.window, zvText("CHOOSETABDELIMITEDTEXTFILE"), QString(),
                                               QObject::tr("Text files (*.txt);;All files (*)"));
    // An empty path clears the option instead of keeping the former file.
    m_ctx.store.setValue(OptionKey::renameFile, path.isEmpty() ? QString() : path);
    m_ctx.list.updatePreviewEnabledForTab();
}

void RenameFromListHandlers::loadRenameFile()
{
    // An import changes the list, so nothing is done while another run is executing.
    if (m_ctx.runs.isExecuting())
        return;
    m_ctx.window.endEditing();
    const QString title = zvText("RENAMEFROMFILETITLE");
    // Forgets the file before it shows the alert. The title is captured by reference, which is
    // fine only because the lambda is not used beyond this function.
    auto refuse = [this, &title](const char* key) {
        m_ctx.store.setValue(OptionKey::renameFile, QString());
        m_ctx.prompter.alert(title, zvText(key), Prompter::Style::Critical);
    };
    const QString renameFile = options().renameFile;
    // Only a regular file is opened, and without blocking: a FIFO named here
    // would hold the window for ever.
    QByteArray bytes;
    bool notRegular = false;
    if (!RegularFile::readWhole(renameFile, &bytes, nullptr, &notRegular)) {
        refuse(notRegular ? "RENAMEFILENOTREGULAR" : "UNABLETOOPENFILE");
        return;
    }
    const RenameListFile::ParseResult parsed = RenameListFile::parse(bytes);
    if (!parsed.readable) {
        refuse("UNABLETOOPENFILE");
        return;
    }
    // The rows are interpreted by the import type at the time of loading; a later change of the
    // type takes effect with the next load.
    const RenameListFile::Batch batch = RenameListFile::buildBatch(parsed.rows, m_ctx.session.importType);
    // No usable row at all refuses the whole file, while single bad rows are only reported and the
    // others are still imported.
    if (batch.item.paths().isEmpty()) {
        refuse("RENAMEFROMFILEMESSAGE");
        return;
    }
    QList<RenameListFile::Problem> problems = parsed.problems + batch.problems;
    if (!problems.isEmpty()) {
        // The problems come from two passes, parsing and building, and are merged by line number
        // so that they read in the order of the file.
        std::sort(problems.begin(), problems.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
        QStringList lines;
        for (const auto& p : problems) {
            // Lists at most 20 problems: with 25 the alert shows 20 lines and "...", but still
            // gives the full count of 25. With exactly 20 no dots are added.
            if (lines.size() == 20) {
                lines.append(QStringLiteral("..."));
                break;
            }
            lines.append(QObject::tr("line %1: %2").arg(p.line).arg(p.reason));
        }
        m_ctx.prompter.alert(title, zvText("RENAMEFROMFILEROWSREFUSED").arg(problems.size()).arg(lines.join(u'\n')));
    }
    // The list is cleared when the user agrees; otherwise the import appends to it.
    m_ctx.list.clearFilesFolders();
    // The list mode follows the import type, without the mode switch's clearing.
    const int type = batch.item.importType();
    changeDerived([type](RenameOptions& o) { OptionDerivedState::chooseFilesFolders(o, type); });
    RunController::RunSpec run;
    run.progressText = zvText("LOADINGMESSAGE").arg(QString());
    run.timeTakenKey = QStringLiteral("LOADINGTIME");
    run.isLoading = true;
    // Shared by the work, which sets it, and the ending, which reads it; it lives as long as one
    // of the two lambdas does.
    auto added = std::make_shared<bool>(false);
    const FileRenameItem item = batch.item;
    RenameSession* session = &m_ctx.session;
    AppProgressSink* sink = &m_ctx.sink;
    // Takes the item by copy and the session and sink as pointers, so it does not depend on the
    // locals of this function.
    run.work = [session, sink, item, added] { *added = ImportRun::importFiles(*session, item, *sink); };
    run.ending = [this, added] {
        if (*added)
            m_ctx.window.filesList->setFocus();
        m_ctx.list.showDropHintForList();
    };
    // Looks at the session's files and not at the result of this import: if the earlier files were
    // kept, a preview is possible even when nothing was added.
    run.after = [this] { m_ctx.window.previewAction->setEnabled(!m_ctx.session.files.isEmpty()); };
    // The run is moved from here and must not be used afterwards.
    m_ctx.runs.start(std::move(run));
}

// Only stores the type: 0 for files, 1 for folders. The list and the options stay as they are
// until the next load.
void RenameFromListHandlers::importTypeChanged(int tag)
{
    m_ctx.session.importType = tag;
}

int RenameFromListHandlers::importType() const
{
    return m_ctx.session.importType;
}
