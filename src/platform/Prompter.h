#pragma once
// How the engine and the windows talk to the user: alerts and confirmations.
// The application implements it with message boxes; tests use ScriptedPrompter.
#include <QString>

class Prompter {
public:
    enum class Style { Informational, Warning, Critical };
    virtual ~Prompter() = default;

    // Shows a message with one OK button and waits until it is dismissed.
    virtual void alert(const QString& title, const QString& message, Style style = Style::Warning) = 0;
    // Asks a yes/no question; true when the user chose the default (yes) button.
    virtual bool confirm(const QString& title, const QString& message, const QString& yesText, const QString& noText)
        = 0;
};
