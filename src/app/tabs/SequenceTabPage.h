#pragma once
// The sequence tab: its page and the handlers of its controls.
#include "app/tabs/MethodHandlers.h"
#include "app/tabs/OptionTabPage.h"

class SequenceHandlers final : public MethodHandlers {
public:
    using MethodHandlers::MethodHandlers;
    void incrementDecrementChanged(int tag);
    void numericAlphabeticChanged(int tag);
    // The warning that the start value is longer than the padding mask.
    void validatePaddingMask();
    void optionChanged(const QString& key) override;
    void refreshStates() override { validatePaddingMask(); }
};

class SequenceTabPage : public OptionTabPage {
    Q_OBJECT
public:
    SequenceTabPage(OptionStore& store, SequenceHandlers& handlers, QWidget* parent = nullptr);
    QString helpPage() const override;
};
