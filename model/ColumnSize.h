#pragma once

#include <QString>

// The characters a text column of the database holds ("Usuario", "Nome": 100), for the
// edit that fills it to stop there; 0 when the table has no such column.
int ColumnSize(const QString& table, const QString& column);
