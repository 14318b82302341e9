/*
 * Builds a renaming mask by copying metadata fields from a catalogue tree on the left into an
 * ordered table on the right. Fields arrive by double click, by Return or by drag and drop, and
 * custom fields first ask for their text. Both item models are thin views that refer to the
 * editor's own data, so each change is made to m_fields and followed by a model reset and a new
 * selection. Drags are packed by dragData() and unpacked by acceptDrop(), with the models only
 * passing the calls on. OK hands the controller to the owner through didFinish, while Cancel just
 * rejects the dialog.
 */
#include "app/sheets/PhotoRenamingMaskEditorController.h"

#include "app/sheets/CustomTagValueWindowController.h"
#include "engine/metadata/MetaDataFieldArchive.h"
#include "platform/Strings.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>

namespace {
// Each pane of the split view keeps at least this width.
constexpr int kMinimumPaneWidth = 120;
// internalId of group rows; a field row stores its group's index + 1.
constexpr quintptr kGroupRow = 0;
} // namespace

// The catalogue as an outline: groups at the root, their fields below.
class MaskCatalogueModel : public QAbstractItemModel {
public:
    // The groups are held by reference, so they must outlive the model and must not change while
    // it is in use: no reset or row signals are sent for them.
    MaskCatalogueModel(const QList<MetaDataGroup>& groups, const PhotoRenamingMaskEditorController& editor,
                       QObject* parent)
        : QAbstractItemModel(parent), m_groups(groups), m_editor(editor)
    {
    }

    // The field of a row, nullptr for a group row.
    const MetaDataField* fieldAt(const QModelIndex& index) const
    {
        if (!index.isValid() || index.internalId() == kGroupRow)
            return nullptr;
        // The internalId names the group and the row names the field: internalId 1 with row 2 is
        // the third field of group 0.
        const MetaDataGroup& g = m_groups[int(index.internalId() - 1)];
        return index.row() < g.fields.size() ? &g.fields[index.row()] : nullptr;
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (row < 0 || column != 0)
            return QModelIndex();
        if (!parent.isValid())
            return row < m_groups.size() ? createIndex(row, 0, kGroupRow) : QModelIndex();
        // The tree has two levels, so a field row has no children and a request below one gets an
        // invalid index.
        if (parent.internalId() != kGroupRow || row >= m_groups[parent.row()].fields.size())
            return QModelIndex();
        // The + 1 keeps group 0 apart from kGroupRow, which is 0; without it the fields of the
        // first group would look like groups.
        return createIndex(row, 0, quintptr(parent.row() + 1));
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid() || child.internalId() == kGroupRow)
            return QModelIndex();
        // Undoes the + 1 of index(): a field with internalId 3 belongs to the group in row 2. The
        // index made here must equal the one index() makes for that group, or views would lose
        // track of the tree.
        return createIndex(int(child.internalId() - 1), 0, kGroupRow);
    }

    // An invalid parent stands for the root, which holds the groups; a field row has no rows below
    // it.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (!parent.isValid())
            return int(m_groups.size());
        if (parent.internalId() == kGroupRow)
            return int(m_groups[parent.row()].fields.size());
        return 0;
    }

    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }

    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override { return rowCount(parent) > 0; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return QVariant();
        const MetaDataField* f = fieldAt(index);
        if (role == Qt::DisplayRole)
            return f ? f->label : m_groups[index.row()].name;
        // Groups are headings: drawn dimmed, though they can be clicked to open them.
        if (role == Qt::ForegroundRole && !f)
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Groups stay enabled and selectable, but without the drag flag a drag cannot start from
        // one.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (fieldAt(index))
            f |= Qt::ItemIsDragEnabled;
        return f;
    }

    QStringList mimeTypes() const override { return {PhotoRenamingMaskEditorController::metaDataMimeType()}; }

    // The packing is left to the editor, which may return nullptr; the view then starts no drag.
    QMimeData* mimeData(const QModelIndexList& indexes) const override { return m_editor.dragData(indexes); }

    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    const QList<MetaDataGroup>& m_groups;
    const PhotoRenamingMaskEditorController& m_editor;
};

// The chosen fields: label, group code and tag code; drops of catalogue fields.
class MaskFieldsModel : public QAbstractTableModel {
public:
    // The model reads the editor's live list and keeps no copy, so the list must outlive it and
    // every change to the list must be followed by reload().
    MaskFieldsModel(const QList<MetaDataField>& fields, PhotoRenamingMaskEditorController& editor, QObject* parent)
        : QAbstractTableModel(parent), m_fields(fields), m_editor(editor)
    {
    }

    // The list has already changed when this runs, so a full reset tells the views to forget all
    // indexes instead of describing single inserts or moves. The selection is lost with it, which
    // is why the editor selects a row again afterwards.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_fields.size());
    }
    // Rows have no children, so a valid parent reports no columns, as rowCount() reports no rows.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_fields.size())
            return QVariant();
        const MetaDataField& f = m_fields[index.row()];
        switch (index.column()) {
        case 0:
            return f.label;
        case 1:
            return f.prefix;
        case 2:
            return f.tagCode;
        default:
            return QString();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const char* const keys[]
            = {"MASKEDITORLABELCOLUMN", "MASKEDITORCATEGORYCOLUMN", "MASKEDITORTAGCODECOLUMN"};
        return section >= 0 && section < 3 ? zvText(keys[section]) : QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // The empty area takes drops too, so that the first field can be dropped.
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    }

    QStringList mimeTypes() const override { return {PhotoRenamingMaskEditorController::metaDataMimeType()}; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }

    // The position and the action are ignored: a drop is possible anywhere in the table as long as
    // the data has the private format.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const override
    {
        return data && data->hasFormat(PhotoRenamingMaskEditorController::metaDataMimeType());
    }

    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override
    {
        if (!canDropMimeData(data, action, row, column, parent))
            return false;
        // Dropped onto a row: before that row.
        if (row < 0 && parent.isValid())
            row = parent.row();
        // Between two rows Qt passes the insertion row itself. On a row it passes -1 with that row
        // as parent, so a drop on row 2 inserts at 2. On the empty area the row stays -1, which
        // acceptDrop() turns into an append.
        return m_editor.acceptDrop(data, row);
    }

private:
    const QList<MetaDataField>& m_fields;
    PhotoRenamingMaskEditorController& m_editor;
};

// Drag source, drop target and both models share this one name; a drag is recognised by it alone.
const QString& PhotoRenamingMaskEditorController::metaDataMimeType()
{
    static const QString type = QStringLiteral("application/x-zorvane-metadatafields");
    return type;
}

PhotoRenamingMaskEditorController::PhotoRenamingMaskEditorController(const QList<MetaDataGroup>& categories,
                                                                     QList<MetaDataField> fields, Delegate delegate,
                                                                     QWidget* parent)
    : QDialog(parent),
      m_categories(categories),
      m_fields(std::move(fields)),
      m_delegate(std::move(delegate)),
      m_outline(new QTreeView(this)),
      m_table(new QTableView(this)),
      m_search(new QLineEdit(this))
{
    setObjectName(QStringLiteral("PhotoRenamingMaskEditorSheet"));
    setWindowTitle(zvText("MASKEDITORTITLE"));
    setWindowModality(Qt::WindowModal);
    resize(720, 440);

    m_catalogueModel = new MaskCatalogueModel(m_categories, *this, this);
    m_outline->setObjectName(QStringLiteral("outlineView"));
    m_outline->setModel(m_catalogueModel);
    m_outline->setHeaderHidden(true);
    m_outline->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outline->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outline->setDragEnabled(true);
    m_outline->setDragDropMode(QAbstractItemView::DragOnly);
    m_outline->setExpandsOnDoubleClick(true);
    // The two views and the search field send their key presses through eventFilter(), which sees
    // them before the widgets do.
    m_outline->installEventFilter(this);
    connect(m_outline, &QTreeView::doubleClicked, this, [this] { outlineDoubleAction(); });

    // The member is passed, not the constructor's argument, which was moved from and ends with the
    // constructor.
    m_fieldsModel = new MaskFieldsModel(m_fields, *this, this);
    m_table->setObjectName(QStringLiteral("fieldsTableView"));
    m_table->setModel(m_fieldsModel);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setAcceptDrops(true);
    m_table->setDragDropMode(QAbstractItemView::DropOnly);
    m_table->setDefaultDropAction(Qt::CopyAction);
    m_table->setDropIndicatorShown(true);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->installEventFilter(this);
    connect(m_table, &QTableView::doubleClicked, this, [this] { tableDoubleAction(); });
    // The selection model exists once setModel() has run. The slot uses the row buttons created
    // further down, so no row may be selected before they exist.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PhotoRenamingMaskEditorController::updateButtons);

    m_search->setObjectName(QStringLiteral("searchFieldView"));
    m_search->setPlaceholderText(zvText("MASKEDITORSEARCH"));
    m_search->setClearButtonEnabled(true);
    m_search->installEventFilter(this);
    // Any edit of the text cancels an earlier match before the new search runs; m_foundFlag is 2
    // only while the current text has a found field.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_foundFlag = 1;
        filterItems(text);
    });

    auto button = [this](const char* name, const char* key, void (PhotoRenamingMaskEditorController::*act)()) {
        auto* b = new QPushButton(zvText(key), this);
        b->setObjectName(QString::fromLatin1(name));
        // Return belongs to the outline and the search field, never to a default button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, act);
        return b;
    };
    m_moveUp = button("moveUp", "MASKEDITORMOVEUP", &PhotoRenamingMaskEditorController::moveUp);
    m_moveDown = button("moveDown", "MASKEDITORMOVEDOWN", &PhotoRenamingMaskEditorController::moveDown);
    m_clear = button("clearButton", "MASKEDITORREMOVE", &PhotoRenamingMaskEditorController::clearSelected);
    QPushButton* ok = button("okButton", "MASKEDITOROK", &PhotoRenamingMaskEditorController::sheetClosed);
    QPushButton* cancel
        = button("cancelButton", "MASKEDITORCANCEL", &PhotoRenamingMaskEditorController::sheetClosedWithCancel);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_search);
    leftLayout->addWidget(m_outline);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(new QLabel(zvText("MASKEDITORCHOSEN"), right));
    rightLayout->addWidget(m_table);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(m_moveUp);
    rowButtons->addWidget(m_moveDown);
    rowButtons->addWidget(m_clear);
    rowButtons->addStretch(1);
    rightLayout->addLayout(rowButtons);
    left->setMinimumWidth(kMinimumPaneWidth);
    right->setMinimumWidth(kMinimumPaneWidth);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splitView"));
    split->addWidget(left);
    split->addWidget(right);
    // Without this the user could drag the divider past the minimum width and fold a pane away
    // entirely.
    split->setChildrenCollapsible(false);
    // Extra width goes to the table of chosen fields.
    split->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cancel);
    bottom->addWidget(ok);
    layout->addLayout(bottom);

    // As the sheet comes up: the first chosen field is selected.
    if (!m_fields.isEmpty())
        selectRow(0);
    updateButtons();
}

// A negative field asks for the group row itself. The group must be in range: with an invalid g
// the second lookup would take the field number for a root row.
QModelIndex PhotoRenamingMaskEditorController::catalogueIndex(int group, int field) const
{
    const QModelIndex g = m_catalogueModel->index(group, 0);
    return field < 0 ? g : m_catalogueModel->index(field, 0, g);
}

// Gives -1 when nothing is selected; the callers rely on that value.
int PhotoRenamingMaskEditorController::selectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Out-of-range rows, including the -1 from clearSelected(), clear the selection and leave it
// empty.
void PhotoRenamingMaskEditorController::selectRow(int row)
{
    m_table->clearSelection();
    if (row >= 0 && row < m_fields.size()) {
        const QModelIndex index = m_fieldsModel->index(row, 0);
        m_table->selectionModel()->setCurrentIndex(index,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    updateButtons();
}

// With three fields, row 0 allows only moving down, row 2 only moving up, and no selection (-1)
// allows neither. Remove depends on the list alone, so clearSelected() has to cope with no
// selected row.
void PhotoRenamingMaskEditorController::updateButtons()
{
    const int row = selectedRow();
    m_moveUp->setEnabled(row > 0);
    m_moveDown->setEnabled(row >= 0 && row < m_fields.size() - 1);
    m_clear->setEnabled(!m_fields.isEmpty());
}

// A model reset clears the selection without a selectionChanged signal, so the buttons need this
// explicit update.
void PhotoRenamingMaskEditorController::reloadTable()
{
    m_fieldsModel->reload();
    updateButtons();
}

// Shared by inserts, drops and moves, after m_fields has changed. The reload comes first because
// it would wipe out a selection made before it.
void PhotoRenamingMaskEditorController::afterInsert(int row)
{
    reloadTable();
    selectRow(row);
}

void PhotoRenamingMaskEditorController::sheetClosed()
{
    // The owner reads the edited fields from the controller before the dialog is closed.
    if (m_delegate.didFinish)
        m_delegate.didFinish(*this);
    accept();
}

void PhotoRenamingMaskEditorController::sheetClosedWithCancel()
{
    reject();
}

// Removes just the selected field, not the whole list, and then selects the first remaining one.
void PhotoRenamingMaskEditorController::clearSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_fields.removeAt(row);
    reloadTable();
    selectRow(m_fields.isEmpty() ? -1 : 0);
}

void PhotoRenamingMaskEditorController::moveUp()
{
    // The button's state also guards direct calls; the range check below protects the list if
    // state and selection ever disagree.
    if (!m_moveUp->isEnabled())
        return;
    const int row = selectedRow();
    if (row <= 0 || row >= m_fields.size()) {
        qWarning().noquote() << "Error in moveUp : no field to move";
        return;
    }
    // With A, B, C and row 2 selected the list becomes A, C, B, and the selection follows C to row
    // 1.
    m_fields.move(row, row - 1);
    afterInsert(row - 1);
}

void PhotoRenamingMaskEditorController::moveDown()
{
    if (!m_moveDown->isEnabled())
        return;
    const int row = selectedRow();
    // The last row has nothing below it to change places with, so the highest row that can move is
    // size - 2.
    if (row < 0 || row >= m_fields.size() - 1) {
        qWarning().noquote() << "Error in moveDown : no field to move";
        return;
    }
    m_fields.move(row, row + 1);
    afterInsert(row + 1);
}

// A callback from the owner replaces the built-in modal dialog when one is set.
QString PhotoRenamingMaskEditorController::askCustomTag(const QString& initial)
{
    if (m_delegate.askCustomTag)
        return m_delegate.askCustomTag(this, initial);
    return CustomTagValueWindowController::ask(this, initial);
}

bool PhotoRenamingMaskEditorController::takeCustomText(MetaDataField& field, const QString& initial)
{
    // The text is cleaned here as well because the owner's callback may return it raw. An empty
    // result means cancelled or nothing usable, and the field is then left untouched.
    const QString text = CustomTagValueWindowController::cleanText(askCustomTag(initial));
    if (text.isEmpty())
        return false;
    // The initial text may be a reference into this same field, as in tableDoubleAction(), so it
    // must not be read after this assignment.
    field = MetaDataField::custom(text);
    return true;
}

// Adds the field selected in the catalogue, whether asked by double click or by Return in the tree
// or the search field. It works from the selection, not from a clicked index, so all these routes
// share it.
void PhotoRenamingMaskEditorController::outlineDoubleAction()
{
    const QModelIndexList selected = m_outline->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const MetaDataField* chosen = m_catalogueModel->fieldAt(selected.first());
    if (!chosen)
        return; // a group
    // The catalogue never changes: the mask gets a copy.
    MetaDataField field = chosen->copy();
    // A custom field has no text of its own yet; without one nothing is added to the mask.
    if (field.isCustom() && !takeCustomText(field, QString()))
        return;
    const int row = selectedRow();
    // With A, B and row 1 selected, a new C goes before B and becomes selected: A, C, B. With row
    // 0 or no row selected C is appended, giving A, B, C with A selected, so repeated additions
    // then keep their order.
    if (row > 0) {
        m_fields.insert(row, field);
        afterInsert(row);
    } else {
        m_fields.append(field);
        afterInsert(0);
    }
}

void PhotoRenamingMaskEditorController::tableDoubleAction()
{
    const int row = selectedRow();
    // Custom fields are the only ones with editable text; the row test must come first, as -1 is
    // no valid index.
    if (row < 0 || !m_fields[row].isCustom())
        return;
    // The edit is made on a copy, so a cancelled dialog leaves the row as it was.
    MetaDataField field = m_fields[row];
    if (!takeCustomText(field, field.metadataCode))
        return;
    m_fields[row] = field;
    reloadTable();
    selectRow(row);
}

// Packs copies of the dragged fields into new mime data, which the caller then owns.
QMimeData* PhotoRenamingMaskEditorController::dragData(const QList<QModelIndex>& outlineRows) const
{
    if (outlineRows.isEmpty() || !m_catalogueModel->fieldAt(outlineRows.last()))
        return nullptr; // a group cannot be dragged
    QList<MetaDataField> fields;
    // Group rows among the indexes are skipped, so the archive holds fields alone.
    for (const QModelIndex& index : outlineRows) {
        if (const MetaDataField* f = m_catalogueModel->fieldAt(index))
            fields.append(f->copy());
    }
    auto* data = new QMimeData;
    data->setData(metaDataMimeType(), MetaDataFieldArchive::archive(fields));
    return data;
}

// Returns false just for a missing or foreign format. True means the drop was dealt with, even if
// no field was added because the data was unreadable or empty, or the custom text was cancelled.
bool PhotoRenamingMaskEditorController::acceptDrop(const QMimeData* data, int row)
{
    if (!data || !data->hasFormat(metaDataMimeType()))
        return false;
    QList<MetaDataField> dropped;
    QString error;
    if (!MetaDataFieldArchive::unarchive(data->data(metaDataMimeType()), &dropped, &error)) {
        qWarning().noquote() << "Error in acceptDrop :" << error;
        return true;
    }
    if (dropped.isEmpty())
        return true;
    // One field is taken per drop, the last of the archive; the tree allows a single selection, so
    // its drags carry one.
    MetaDataField field = dropped.last().copy();
    if (field.isCustom() && !takeCustomText(field, QString()))
        return true;
    // Row -1 and rows past the end become an append: with three fields both -1 and 7 turn into 3.
    // Row 3 itself is valid and also appends.
    if (row < 0 || row > m_fields.size())
        row = int(m_fields.size());
    m_fields.insert(row, field);
    afterInsert(row);
    return true;
}

// Hides nothing, whatever is typed: it looks for the first label containing the text, ignoring
// case, in catalogue order, and selects that field. Empty text ends the search and leaves the tree
// as it is.
void PhotoRenamingMaskEditorController::filterItems(const QString& text)
{
    try {
        m_foundFlag = 1;
        if (text.isEmpty())
            return;
        int foundGroup = -1;
        int foundField = -1;
        // The inner break leaves one group's fields; the foundGroup test in this condition then
        // stops the outer loop, so the first match wins.
        for (int g = 0; g < m_categories.size() && foundGroup < 0; ++g) {
            const QList<MetaDataField>& fields = m_categories[g].fields;
            for (int f = 0; f < fields.size(); ++f) {
                if (fields[f].label.contains(text, Qt::CaseInsensitive)) {
                    foundGroup = g;
                    foundField = f;
                    break;
                }
            }
        }
        m_outline->clearSelection();
        if (foundGroup < 0)
            return;
        // Set only after a match, this lets Return in the search field add the found field.
        m_foundFlag = 2;
        // Groups opened by earlier searches are closed, so that just the group with the match is
        // open.
        m_outline->collapseAll();
        m_outline->expand(catalogueIndex(foundGroup));
        const QModelIndex found = catalogueIndex(foundGroup, foundField);
        m_outline->selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
        m_outline->scrollTo(found);
    } catch (const std::exception& e) {
        // The search runs inside a signal handler, and Qt does not support exceptions that leave
        // one, so they end here.
        qWarning().noquote() << "Error - filterItems :" << e.what();
    }
}

// Returning true swallows a key, and passing it on lets the widget handle it as usual. This keeps
// Return from doing something else in the dialog while it serves to add fields.
bool PhotoRenamingMaskEditorController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool isReturn = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == m_search) {
        if (isReturn) {
            if (m_foundFlag == 2) {
                outlineDoubleAction();
                // The match is used up, so pressing Return again does not add the same field
                // twice; typing starts a new search.
                m_foundFlag = 1;
            }
            // Return is swallowed without a match too, so it never gets past the search field to
            // the dialog.
            return true;
        }
        // The arrows would move the outline's selection away from the found field.
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)
            return true;
    } else if (watched == m_outline && isReturn) {
        outlineDoubleAction();
        return true; // Return must not close the sheet as well
    } else if (watched == m_table && key == Qt::Key_Delete) {
        tableDoubleAction();
    }
    return QDialog::eventFilter(watched, event);
}
