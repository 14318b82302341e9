#pragma once
// The panel that chooses what to add to the list: several items at once, and
// folders chosen like files. Qt's file dialog enters a folder that is selected
// when Open is pressed, and chooses a single folder in folder mode; this one
// takes every selected item, folders included, as the choice. A double click
// on a folder still opens it.
#include <QFileDialog>
#include <QStringList>

class QAbstractItemView;

class AddItemsDialog : public QFileDialog {
    Q_OBJECT
public:
    // Files and/or folders selectable; never both false.
    AddItemsDialog(QWidget* parent, const QString& title, bool files, bool folders);

    bool filesSelectable() const { return m_files; }
    bool foldersSelectable() const { return m_folders; }
    // The list and detail views of the panel (none when the platform's own panel is used).
    QList<QAbstractItemView*> itemViews() const;
    // What was chosen, once the panel was accepted.
    QStringList chosenPaths() const;

    // Runs the panel; the chosen paths, or none when it was cancelled.
    static QStringList choose(QWidget* parent, const QString& title, bool files, bool folders);

public slots:
    void accept() override;

private:
    QStringList selectedInViews() const;

    bool m_files;
    bool m_folders;
    QStringList m_chosen;
};
