#pragma once
// The replace and remove tab: its page and the handlers of its controls.
#include "app/tabs/MethodHandlers.h"
#include "app/tabs/OptionTabPage.h"

class ReplaceRemoveHandlers final : public MethodHandlers {
public:
    using MethodHandlers::MethodHandlers;
    void replaceRemoveChanged(int tag);
    // The occurrence fields are enabled only where they apply, and never during a run.
    void removeTypeChanged();
    void refreshStates() override { removeTypeChanged(); }
};

class ReplaceRemoveTabPage : public OptionTabPage {
    Q_OBJECT
public:
    ReplaceRemoveTabPage(OptionStore& store, ReplaceRemoveHandlers& handlers, QWidget* parent = nullptr);
    QString helpPage() const override;
};
