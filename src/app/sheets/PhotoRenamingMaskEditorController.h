#pragma once
// The photo mask editor sheet: the metadata catalogue as an outline of groups
// and fields on the left, the fields chosen for the mask on the right. Fields
// are added by double-click, Return, the search field or drag and drop,
// reordered, removed, and custom texts are asked for by the custom tag dialog.
// The sheet works on its own copy of the mask; OK hands it to the owner.
#include "engine/metadata/MetadataCatalogue.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QMimeData;
class QModelIndex;
class QPushButton;
class QTableView;
class QTreeView;

class PhotoRenamingMaskEditorController : public QDialog {
    Q_OBJECT
public:
    // The drag type of catalogue fields: the keyed archive of MetaDataFieldArchive.
    static const QString& metaDataMimeType();

    struct Delegate {
        // PhotoRenamingMaskEditorControllerDidFinish: OK was pressed.
        std::function<void(PhotoRenamingMaskEditorController&)> didFinish;
        // Asks for a custom text (filled with the second argument); "" for none.
        // Unset: the custom tag dialog.
        std::function<QString(QWidget*, const QString&)> askCustomTag;
    };

    PhotoRenamingMaskEditorController(const QList<MetaDataGroup>& categories, QList<MetaDataField> fields,
                                      Delegate delegate, QWidget* parent = nullptr);

    const QList<MetaDataGroup>& categories() const { return m_categories; }
    const QList<MetaDataField>& metadataFields() const { return m_fields; }

    QTreeView* outlineView() const { return m_outline; }
    QTableView* fieldsTableView() const { return m_table; }
    QLineEdit* searchFieldView() const { return m_search; }
    QPushButton* moveUpButton() const { return m_moveUp; }
    QPushButton* moveDownButton() const { return m_moveDown; }
    QPushButton* clearButton() const { return m_clear; }

    // The outline row of a group (field -1) or of one of its fields.
    QModelIndex catalogueIndex(int group, int field = -1) const;
    // The chosen-field table's selected row, -1 when none.
    int selectedRow() const;
    void selectRow(int row);

    // Actions.
    void sheetClosed(); // OK
    void sheetClosedWithCancel(); // Cancel
    void clearSelected();
    void moveUp();
    void moveDown();
    // The double action of the outline (add the selected catalogue field) and
    // of the table (edit the selected custom field's text).
    void outlineDoubleAction();
    void tableDoubleAction();

    // Drag and drop: the drag data of outline rows (nullptr when refused) and
    // the drop of such data on the table before `row` (-1: at the end).
    QMimeData* dragData(const QList<QModelIndex>& outlineRows) const;
    bool acceptDrop(const QMimeData* data, int row);

    // The search: selects the first field whose label holds the text.
    void filterItems(const QString& text);
    // 1: nothing found, 2: a field is found and selected.
    int foundFlag() const { return m_foundFlag; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reloadTable();
    void afterInsert(int selectRow);
    void updateButtons();
    QString askCustomTag(const QString& initial);
    // A copy of the field with its custom text asked for; false when none was given.
    bool takeCustomText(MetaDataField& field, const QString& initial);

    QList<MetaDataGroup> m_categories;
    QList<MetaDataField> m_fields;
    Delegate m_delegate;
    int m_foundFlag = 1;
    QTreeView* m_outline;
    QTableView* m_table;
    QLineEdit* m_search;
    QPushButton* m_moveUp;
    QPushButton* m_moveDown;
    QPushButton* m_clear;
    class MaskCatalogueModel* m_catalogueModel;
    class MaskFieldsModel* m_fieldsModel;
};
