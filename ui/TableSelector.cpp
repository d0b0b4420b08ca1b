#include "TableSelector.h"

#include "Cp1251.h"

#include <QStringList>

namespace sorvinta {

TableSelector::TableSelector(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(12);
    // Styles that drop the list down as a menu show every row; the list popup
    // keeps to twelve.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    setInsertPolicy(QComboBox::NoInsert);
}

void TableSelector::loadTable() {
    LoadConvTable(table_);
    showTable();
}

void TableSelector::showTable() {
    QStringList items;
    items.reserve(static_cast<qsizetype>(table_.count()));
    // The lines as the characters they are, in the table file's encoding.
    for (const std::string& line : table_.lines())
        items.push_back(table_.encoding() == TextEncoding::Utf8
                            ? QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))
                            : Cp1251::decode(line));
    // Filling the list is not a choice of the user's, so it raises no change.
    clear();
    addItems(items);
    setCurrentIndex(-1);
}

} // namespace sorvinta
