#pragma once
// The ten method pages of the options panel, in tab order.
#include "app/tabs/OptionTabPage.h"

#define ZV_DECLARE_TAB_PAGE(Name)                                                                                      \
    class Name : public OptionTabPage {                                                                                \
    public:                                                                                                            \
        Name(OptionStore& store, OptionHandlers& handlers, QWidget* parent = nullptr);                                 \
        QString helpPage() const override;                                                                             \
    };

ZV_DECLARE_TAB_PAGE(SequenceTabPage)
ZV_DECLARE_TAB_PAGE(InsertDeleteTabPage)
ZV_DECLARE_TAB_PAGE(ReplaceRemoveTabPage)
ZV_DECLARE_TAB_PAGE(PrefixSuffixTabPage)
ZV_DECLARE_TAB_PAGE(DateTimeTabPage)
ZV_DECLARE_TAB_PAGE(GeneralTabPage)
ZV_DECLARE_TAB_PAGE(AudioTabPage)
ZV_DECLARE_TAB_PAGE(PhotoTabPage)
ZV_DECLARE_TAB_PAGE(PathComponentsTabPage)
ZV_DECLARE_TAB_PAGE(RenameFromListTabPage)

#undef ZV_DECLARE_TAB_PAGE

// Creates the page of a tab and its title; null and "" for a number that names no tab.
OptionTabPage* createTabPage(int tab, OptionStore& store, OptionHandlers& handlers, QWidget* parent);
QString tabTitle(int tab);
// The number of tabs: one per renaming method of the engine.
int tabPageCount();
