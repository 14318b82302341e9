#pragma once
// The prefix and suffix tab: its page and the handlers of its controls.
#include "app/tabs/MethodHandlers.h"
#include "app/tabs/OptionTabPage.h"

class PrefixSuffixHandlers final : public MethodHandlers {
public:
    using MethodHandlers::MethodHandlers;
    void prefixSuffixChanged(int tag);
};

class PrefixSuffixTabPage : public OptionTabPage {
    Q_OBJECT
public:
    PrefixSuffixTabPage(OptionStore& store, PrefixSuffixHandlers& handlers, QWidget* parent = nullptr);
    QString helpPage() const override;
};
