#pragma once
// The path components tab: its page and the handlers of its controls.
#include "app/tabs/MethodHandlers.h"
#include "app/tabs/OptionTabPage.h"

class PathComponentsHandlers final : public MethodHandlers {
public:
    using MethodHandlers::MethodHandlers;
    void optionsChanged();
};

class PathComponentsTabPage : public OptionTabPage {
    Q_OBJECT
public:
    PathComponentsTabPage(OptionStore& store, PathComponentsHandlers& handlers, QWidget* parent = nullptr);
    QString helpPage() const override;
};
