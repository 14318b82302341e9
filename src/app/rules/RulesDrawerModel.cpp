/*
 * Shows the rule chain as a table without keeping a copy: cells are read from the chain through a
 * pointer when a view asks, and a click on a check box is written straight back into it. The
 * column number picks a rule key, and that key decides how a cell behaves. Code that changes the
 * chain elsewhere has to call reload or rowChanged afterwards, or the views go on showing the old
 * state.
 */
#include "app/rules/RulesDrawerModel.h"

#include "platform/Strings.h"

RulesDrawerModel::RulesDrawerModel(RuleChain* chain, std::function<bool()> editable, QObject* parent)
    : QAbstractTableModel(parent), m_chain(chain), m_editable(std::move(editable))
{
}

const QStringList& RulesDrawerModel::columnKeys()
{
    // The order here fixes the column order. The titles in headerData follow the same order and
    // need an entry for each key.
    static const QStringList keys{RuleKey::IsActive, RuleKey::Rule, RuleKey::Type};
    return keys;
}

int RulesDrawerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_chain->size());
}

int RulesDrawerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnKeys().size());
}

QVariant RulesDrawerModel::data(const QModelIndex& index, int role) const
{
    // An index can outlive a shortened chain: with two rules left, row 2 is refused here instead
    // of being read past the end.
    if (!index.isValid() || index.row() >= m_chain->size())
        return {};
    const RuleDictionary& rule = m_chain->at(index.row());
    const QString& key = columnKeys().at(index.column());
    if (key == RuleKey::IsActive)
        return role == Qt::CheckStateRole ? QVariant(RuleValues::isActive(rule) ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return rule.value(key).toString();
    return {};
}

bool RulesDrawerModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The callback is asked last, once the change is known to be a valid one for the check box
    // column. An empty callback allows the change.
    if (!index.isValid() || index.row() >= m_chain->size() || role != Qt::CheckStateRole
        || columnKeys().at(index.column()) != RuleKey::IsActive || (m_editable && !m_editable()))
        return false;
    // The check box stores a number, which every reader takes as a flag.
    const bool on = value.toInt() == Qt::Checked;
    (*m_chain)[index.row()].insert(RuleKey::IsActive, int(on ? 1 : 0));
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags RulesDrawerModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // This flag stays set even while editing is not allowed; the refusal comes from setData, and
    // the box then keeps its state.
    if (index.isValid() && columnKeys().at(index.column()) == RuleKey::IsActive)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant RulesDrawerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnKeys().size())
        return {};
    static const char* const titles[] = {"RULESDRAWERCOLUMNACTIVE", "RULESDRAWERCOLUMNRULE", "RULESDRAWERCOLUMNTYPE"};
    return zvText(titles[section]);
}

void RulesDrawerModel::reload()
{
    // The chain has already changed by now, so announcing single row inserts or moves would come
    // too late. A reset makes views drop their selection and old indexes.
    beginResetModel();
    endResetModel();
}

void RulesDrawerModel::rowChanged(int row)
{
    if (row >= 0 && row < m_chain->size())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}
