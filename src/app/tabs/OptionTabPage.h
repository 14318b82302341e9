#pragma once
// Base of the ten method pages: small builders that create a control, give it
// its object name and tag, and bind it to its option.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>

class OptionStore;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class ZVNumericTextField;

class OptionTabPage : public QWidget {
    Q_OBJECT
public:
    explicit OptionTabPage(OptionStore& store, QWidget* parent = nullptr);

    // The help page of the tab (empty: the start page of the help).
    virtual QString helpPage() const = 0;

protected:
    // A text field of a text option; tag 0 for none.
    QLineEdit* textField(const QString& key, int tag = 0, const QString& objectName = QString());
    // A number field with its stepper, in one row widget; *field receives the field.
    QWidget* numberField(const QString& key, ZVNumericTextField** field = nullptr, const QString& fieldName = QString(),
                         const QString& stepperName = QString());
    QCheckBox* check(const QString& title, const QString& key);
    QComboBox* popup(const QString& key, std::initializer_list<std::pair<QString, int>> items,
                     const QString& objectName = QString(), std::function<void()> handler = {});
    QComboBox* patternPopup(const QString& key, const QStringList& patterns);
    // Three pattern pop-ups with the two separator fields between them.
    class QHBoxLayout* patternRow(const QString& part1, const QString& separator1, const QString& part2,
                                  const QString& separator2, const QString& part3, const QStringList& patterns);
    QComboBox* directionPopup(const QString& key);
    // Radio buttons with the given ids, bound to an integer option.
    QButtonGroup* radioGroup(const QString& key, std::initializer_list<std::pair<QString, int>> choices,
                             std::function<void(int)> handler = {});
    QButtonGroup* radioGroupNoTag(const QString& key, std::initializer_list<std::pair<QString, int>> choices,
                                  std::function<void()> handler);
    // The five places of an inserted text (beginning, end, position, before and
    // after the n-th occurrence of a text) with their fields, from `row` on;
    // returns the next free row.
    struct PlaceKeys {
        QString index;
        QString position;
        QString direction;
        QString beforeText;
        QString beforeOccurrence;
        QString afterText;
        QString afterOccurrence;
    };
    int placeRows(QGridLayout* grid, int row, const PlaceKeys& keys, const std::function<void()>& handler);
    // Enables w exactly while the flag option is set.
    void enableWhen(QWidget* w, const QString& flagKey);
    void enableWhenIndex(QWidget* w, const QString& intKey, int value);
    QLabel* label(const QString& text);

    static QStringList datePatterns();
    static QStringList timePatterns();

    OptionStore& m_store;

private:
    QButtonGroup* makeGroup(const QString& key, std::initializer_list<std::pair<QString, int>> choices);
};
