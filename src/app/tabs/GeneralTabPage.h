#pragma once
// The general tab: its page and the handlers of its controls.
#include "app/tabs/MethodHandlers.h"
#include "app/tabs/OptionTabPage.h"

class GeneralHandlers final : public MethodHandlers {
public:
    using MethodHandlers::MethodHandlers;
    void generalOptionsChanged(int tag);
};

class GeneralTabPage : public OptionTabPage {
    Q_OBJECT
public:
    GeneralTabPage(OptionStore& store, GeneralHandlers& handlers, QWidget* parent = nullptr);
    QString helpPage() const override;
};
