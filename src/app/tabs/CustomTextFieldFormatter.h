#pragma once
// Limits what can be typed into a line edit: a maximum length and, optionally,
// a small whole number (0 to 300) written without extra characters.
#include <QValidator>

#include <functional>

class CustomTextFieldFormatter : public QValidator {
    Q_OBJECT
public:
    // The largest number that number validation lets stand.
    static constexpr int largestNumber = 300;

    // The normal creation: at most 3 characters, number validation on.
    explicit CustomTextFieldFormatter(QObject* parent = nullptr);
    CustomTextFieldFormatter(int maximumLength, bool numberValidate, QObject* parent = nullptr);

    int maximumLength() const { return m_maxLength; }
    void setMaximumLength(int length) { m_maxLength = length; }
    bool numberValidate() const { return m_numberValidate; }
    void setNumberValidate(bool on) { m_numberValidate = on; }

    // Answers whether the proposed text may stand; beeps where a refusal or an
    // empty number field deserves one. A formatter made with its field as
    // parent beeps only while that field has the focus, that is for what the
    // user types, not for texts the program puts there.
    State validate(QString& text, int& pos) const override;
    // The same decision without side effects: accepted, and whether it beeps.
    bool isPartialStringValid(const QString& text, bool* beep) const;

    // Replaces the beep (tests count them).
    void setBeeper(std::function<void()> beeper) { m_beeper = std::move(beeper); }

private:
    int m_maxLength = 3;
    bool m_numberValidate = true;
    std::function<void()> m_beeper;
};
