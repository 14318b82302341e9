#pragma once
// The rules drawer's table: one row per rule of the chain, in chain order.
// Each column shows the rule's value under a rule key; the "isActive" column
// is a check box, the only cell the user edits.
#include "rules/RuleDictionary.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

class RulesDrawerModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `editable` is asked before a check box change is stored.
    RulesDrawerModel(RuleChain* chain, std::function<bool()> editable, QObject* parent = nullptr);

    // The rule key shown in each column.
    static const QStringList& columnKeys();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The chain changed its length or order: the view reads it again.
    void reload();
    void rowChanged(int row);

private:
    RuleChain* m_chain;
    std::function<bool()> m_editable;
};
