/*
 * Makes the page of a tab, or gives its title, by looking up the tab number in one table. A table
 * entry holds a makePage instance for one pair of page and handler types, and entry() guards the
 * access by index. The tab count comes from the engine's list of methods and not from the table,
 * so the two must agree in length and order.
 */
#include "app/tabs/OptionTabPages.h"

#include "app/tabs/AudioTabPage.h"
#include "app/tabs/DateTimeTabPage.h"
#include "app/tabs/GeneralTabPage.h"
#include "app/tabs/InsertDeleteTabPage.h"
#include "app/tabs/PathComponentsTabPage.h"
#include "app/tabs/PhotoTabPage.h"
#include "app/tabs/PrefixSuffixTabPage.h"
#include "app/tabs/RenameFromListTabPage.h"
#include "app/tabs/ReplaceRemoveTabPage.h"
#include "app/tabs/SequenceTabPage.h"
#include "engine/methods/RenameMethods.h"

#include <QObject>
#include <iterator>

namespace {

// A page and its handlers, which the page owns.
template <class Page, class Handlers>
OptionTabPage* makePage(const MethodHandlers::Context& context, QWidget* parent, MethodHandlers** handlers)
{
    // The handlers come first because the page's constructor needs them; they are then made a
    // child of the page, which deletes them with itself.
    auto* h = new Handlers(context);
    auto* page = new Page(context.store, *h, parent);
    h->setParent(page);
    *handlers = h;
    return page;
}

struct TabPageEntry {
    OptionTabPage* (*make)(const MethodHandlers::Context&, QWidget*, MethodHandlers**);
    const char* title;
};

// In tab order: the index is the tab's number in selectedTab, as in the
// engine's list of methods.
constexpr TabPageEntry kTabPages[] = {
    {&makePage<SequenceTabPage, SequenceHandlers>, "Sequence"},
    {&makePage<InsertDeleteTabPage, InsertDeleteHandlers>, "Insert / Delete"},
    {&makePage<ReplaceRemoveTabPage, ReplaceRemoveHandlers>, "Replace / Remove"},
    {&makePage<PrefixSuffixTabPage, PrefixSuffixHandlers>, "Prefix / Suffix"},
    {&makePage<DateTimeTabPage, DateTimeHandlers>, "Date && Time"},
    {&makePage<GeneralTabPage, GeneralHandlers>, "General"},
    {&makePage<AudioTabPage, AudioHandlers>, "Audio Tags"},
    {&makePage<PhotoTabPage, PhotoHandlers>, "Photo"},
    {&makePage<PathComponentsTabPage, PathComponentsHandlers>, "Path Components"},
    {&makePage<RenameFromListTabPage, RenameFromListHandlers>, "From a List"},
};

const TabPageEntry* entry(int tab)
{
    // With ten entries 0 to 9 are valid; -1 and 10 both give null.
    return tab >= 0 && tab < int(std::size(kTabPages)) ? &kTabPages[tab] : nullptr;
}

} // namespace

// When it returns null, *handlers is left untouched.
OptionTabPage* createTabPage(int tab, const MethodHandlers::Context& context, QWidget* parent,
                             MethodHandlers** handlers)
{
    const TabPageEntry* e = entry(tab);
    return e ? e->make(context, parent, handlers) : nullptr;
}

// A title may contain "&&", which Qt shows as a single ampersand in tab and button texts but not
// in plain text.
QString tabTitle(int tab)
{
    const TabPageEntry* e = entry(tab);
    return e ? QObject::tr(e->title) : QString();
}

int tabPageCount()
{
    return int(RenameMethods::all().size());
}
