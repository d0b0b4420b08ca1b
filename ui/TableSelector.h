// The table selector "Convertor": a choice-only drop-down list whose items are
// the lines of the conversion table, and which holds the table itself.
#pragma once

#include "ConvTable.h"

#include <QComboBox>

namespace sorvinta {

class TableSelector : public QComboBox {
public:
    explicit TableSelector(QWidget* parent = nullptr);

    const ConvTable& table() const { return table_; }

    // Reads "convtable.txt" of the current directory; on failure the table and
    // the items stay as they were.
    void loadTable();

    // The general-purpose number the window keeps here: 1 once the explanation
    // of the selector has been shown.
    int Tag = 0;

private:
    void showTable();

    ConvTable table_;
};

} // namespace sorvinta
