#include "app/tabs/OptionTabPages.h"

#include "engine/methods/RenameMethods.h"

#include <QObject>
#include <iterator>

namespace {

template <class Page> OptionTabPage* makePage(OptionStore& store, OptionHandlers& handlers, QWidget* parent)
{
    return new Page(store, handlers, parent);
}

struct TabPageEntry {
    OptionTabPage* (*make)(OptionStore&, OptionHandlers&, QWidget*);
    const char* title;
};

// In tab order: the index is the tab's number in selectedTab, as in the
// engine's list of methods.
constexpr TabPageEntry kTabPages[] = {
    {&makePage<SequenceTabPage>, "Sequence"},
    {&makePage<InsertDeleteTabPage>, "Insert / Delete"},
    {&makePage<ReplaceRemoveTabPage>, "Replace / Remove"},
    {&makePage<PrefixSuffixTabPage>, "Prefix / Suffix"},
    {&makePage<DateTimeTabPage>, "Date && Time"},
    {&makePage<GeneralTabPage>, "General"},
    {&makePage<AudioTabPage>, "Audio Tags"},
    {&makePage<PhotoTabPage>, "Photo"},
    {&makePage<PathComponentsTabPage>, "Path Components"},
    {&makePage<RenameFromListTabPage>, "From a List"},
};

const TabPageEntry* entry(int tab)
{
    return tab >= 0 && tab < int(std::size(kTabPages)) ? &kTabPages[tab] : nullptr;
}

} // namespace

OptionTabPage* createTabPage(int tab, OptionStore& store, OptionHandlers& handlers, QWidget* parent)
{
    const TabPageEntry* e = entry(tab);
    return e ? e->make(store, handlers, parent) : nullptr;
}

QString tabTitle(int tab)
{
    const TabPageEntry* e = entry(tab);
    return e ? QObject::tr(e->title) : QString();
}

int tabPageCount()
{
    return int(RenameMethods::all().size());
}
