/*
 * Passes option and state changes on to the handlers of the tab pages, held in a list indexed by
 * tab number, and applies the choice between files and folders, which empties the list.
 */
#include "app/TabHandlers.h"

#include "app/ListActionsController.h"
#include "app/RunController.h"
#include "app/tabs/OptionStore.h"
#include "engine/options/OptionDerivedState.h"

TabHandlers::TabHandlers(MethodHandlers::Context context, QObject* parent) : QObject(parent), m_ctx(std::move(context))
{
}

void TabHandlers::add(int tab, MethodHandlers* handlers)
{
    if (tab < 0)
        return;
    // Adding tab 5 to an empty list grows it to six entries; the gaps are null, as is a handler
    // destroyed with its page, and the loops below skip both.
    if (tab >= m_byTab.size())
        m_byTab.resize(tab + 1);
    m_byTab[tab] = handlers;
}

void TabHandlers::optionChanged(const QString& key)
{
    for (const QPointer<MethodHandlers>& h : std::as_const(m_byTab))
        if (h)
            h->optionChanged(key);
}

void TabHandlers::refreshStates()
{
    for (const QPointer<MethodHandlers>& h : std::as_const(m_byTab))
        if (h)
            h->refreshStates();
}

void TabHandlers::refreshStates(int tab)
{
    if (tab >= 0 && tab < m_byTab.size() && m_byTab[tab])
        m_byTab[tab]->refreshStates();
}

void TabHandlers::filesFoldersOptionChanged(int tag)
{
    if (m_ctx.runs.isExecuting()) {
        m_ctx.store.reloadAll(); // the group shows the mode that stands
        return;
    }
    m_ctx.store.change([tag](RenameOptions& o) {
        OptionDerivedState::chooseFilesFolders(o, tag);
        if (o.isFolders)
            o.isIncludeSubFolders = true;
    });
    m_ctx.list.emptyList();
}
