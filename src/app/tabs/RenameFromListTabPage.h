#pragma once
// The rename-from-a-list tab: its page and the handlers of its controls.
#include "app/tabs/MethodHandlers.h"
#include "app/tabs/OptionTabPage.h"

class RenameFromListHandlers final : public MethodHandlers {
public:
    using MethodHandlers::MethodHandlers;
    // Choose the list file, then load it (an import run).
    void browseRenameFile();
    void loadRenameFile();
    // The import type is run state of the import, not an option.
    void importTypeChanged(int tag);
    int importType() const;
};

class RenameFromListTabPage : public OptionTabPage {
    Q_OBJECT
public:
    RenameFromListTabPage(OptionStore& store, RenameFromListHandlers& handlers, QWidget* parent = nullptr);
    QString helpPage() const override;
};
