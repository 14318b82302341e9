#pragma once
// The date and time tab: its page and the handlers of its controls.
#include "app/tabs/MethodHandlers.h"
#include "app/tabs/OptionTabPage.h"

class DateTimeHandlers final : public MethodHandlers {
public:
    using MethodHandlers::MethodHandlers;
    void dateTypeChanged();
    void optionsChanged();
};

class DateTimeTabPage : public OptionTabPage {
    Q_OBJECT
public:
    DateTimeTabPage(OptionStore& store, DateTimeHandlers& handlers, QWidget* parent = nullptr);
    QString helpPage() const override;
};
