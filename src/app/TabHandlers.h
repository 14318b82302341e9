#pragma once
// The handlers of the tab pages, one object per method, made with its page;
// and the list mode's choice, which belongs to no method.
#include "app/tabs/MethodHandlers.h"

#include <QList>
#include <QObject>
#include <QPointer>

class TabHandlers : public QObject {
    Q_OBJECT
public:
    explicit TabHandlers(MethodHandlers::Context context, QObject* parent = nullptr);

    // What the pages' handlers are made with.
    const MethodHandlers::Context& context() const { return m_ctx; }
    // The handlers of the page of `tab`, made with it.
    void add(int tab, MethodHandlers* handlers);
    // The handlers of a tab, as the page's own class; null when it has none.
    template <class Handlers> Handlers* of(int tab) const
    {
        return tab >= 0 && tab < m_byTab.size() ? dynamic_cast<Handlers*>(m_byTab[tab].data()) : nullptr;
    }

    // Any option changed: each page's texts and warnings follow theirs.
    void optionChanged(const QString& key);
    // The enabled states and warnings of every page, shown again.
    void refreshStates();
    // The same for the page of one tab (the one shown: the others follow when shown).
    void refreshStates(int tab);

    void filesFoldersOptionChanged(int tag);

private:
    MethodHandlers::Context m_ctx;
    QList<QPointer<MethodHandlers>> m_byTab;
};
