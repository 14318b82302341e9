#pragma once
// The sheet in which the extension list of the photo or the audio method is
// edited by picking sample files. It works on its own copy of the list; Apply
// hands the list to the owner, Cancel drops it.
#include <QDialog>
#include <QStringList>
#include <functional>

class Prompter;
class QPushButton;
class QStringListModel;
class QTableView;

class ExtensionsEditorController : public QDialog {
    Q_OBJECT
public:
    enum ItemType { PhotoExtensions = 0, AudioExtensions = 1 };

    struct Delegate {
        // ExtensionsEditorControllerDidFinish: Apply was pressed.
        std::function<void(ExtensionsEditorController&)> didFinish;
        // One existing file; "" when cancelled.
        std::function<QString(QWidget*, const QString& title, const QString& folder, const QString& filter)> openFile;
    };

    ExtensionsEditorController(Prompter& prompter, int itemType, QStringList extensions, Delegate delegate,
                               QWidget* parent = nullptr);

    int itemType() const { return m_itemType; }
    const QStringList& extensions() const { return m_extensions; }

    QTableView* ruleTableView() const { return m_table; }
    QPushButton* addExtButton() const { return m_add; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* applyButton() const { return m_apply; }
    int selectedRow() const;
    void selectRow(int row);

    // The entry of a file name: "." and its extension in upper case; "" without one.
    static QString entryOf(const QString& fileName);

    // Actions.
    void addExtension();
    void removeExtension();
    void applyExtensions();
    void sheetClosed();
    void showHelp();

private:
    void reload();
    void tableViewSelectionDidChange();

    Prompter& m_prompter;
    int m_itemType;
    QStringList m_extensions;
    Delegate m_delegate;
    QStringListModel* m_model;
    QTableView* m_table;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_apply;
};
