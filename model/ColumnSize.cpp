#include "model/ColumnSize.h"

#include "database/Schema.h"

int ColumnSize(const QString& table, const QString& column)
{
    const TTableDef* definition = FindTableDef(table);
    if (definition == nullptr)
        return 0;
    for (const TFieldDef& field : definition->Fields)
        if (field.Name.compare(column, Qt::CaseInsensitive) == 0)
            return field.Size;
    return 0;
}
