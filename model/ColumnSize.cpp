/*
 * Chains two schema lookups by name, table first and then column, where a miss in either gives 0.
 */
#include "model/ColumnSize.h"

#include "database/Schema.h"

int ColumnSize(const QString& table, const QString& column)
{
    const TTableDef* definition = FindTableDef(table);
    const TFieldDef* field = definition == nullptr ? nullptr : FindFieldDef(*definition, column);
    return field == nullptr ? 0 : field->Size;
}
