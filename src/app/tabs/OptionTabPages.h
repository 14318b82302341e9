#pragma once
// The method pages of the options panel, in tab order: each made with its
// handlers, and its title.
#include "app/tabs/MethodHandlers.h"
#include "app/tabs/OptionTabPage.h"

// Creates the page of a tab with its handlers (*handlers, owned by the page);
// null for a number that names no tab.
OptionTabPage* createTabPage(int tab, const MethodHandlers::Context& context, QWidget* parent,
                             MethodHandlers** handlers);
// The title of a tab; "" for a number that names no tab.
QString tabTitle(int tab);
// The number of tabs: one per renaming method of the engine.
int tabPageCount();
