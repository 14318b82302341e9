#pragma once
// The insert and delete tab: its page and the handlers of its controls.
#include "app/tabs/MethodHandlers.h"
#include "app/tabs/OptionTabPage.h"

class InsertDeleteHandlers final : public MethodHandlers {
public:
    using MethodHandlers::MethodHandlers;
    void insertDeleteChanged(int tag);
    void insertOptionsChanged();
};

class InsertDeleteTabPage : public OptionTabPage {
    Q_OBJECT
public:
    InsertDeleteTabPage(OptionStore& store, InsertDeleteHandlers& handlers, QWidget* parent = nullptr);
    QString helpPage() const override;
};
