#pragma once
// The tables of the sheets and the drawer: whole rows, one at a time,
// read-only, no row numbers, the last column filling the width; the list
// sheets are also sortable by a header click, with the list's own order until then.
#include <QHeaderView>
#include <QTableView>

namespace ListTable {

inline void setUpRows(QTableView* table, const QString& name, QAbstractItemModel* model)
{
    table->setObjectName(name);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
}

inline void setUp(QTableView* table, const QString& name, QAbstractItemModel* model)
{
    setUpRows(table, name, model);
    table->setSortingEnabled(true);
    table->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
}

} // namespace ListTable
