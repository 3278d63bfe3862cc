#pragma once

#include "platform/engine/FieldDefs.h"

#include <QString>

#include <vector>

// The definitions of every table of the database: the sixteen the repair utility can
// rebuild, in the order of its table list, followed by the assessment program's AVALIACOES
// and the reference table FITNESSCORE.
const std::vector<TTableDef>& DatabaseSchema();

// The sixteen tables the repair utility carries, in its order.
const std::vector<TTableDef>& RepairTableDefinitions();

// The definition of a table named by its file name ("GOALS.DB") or by its table name
// ("goals"), regardless of case; null when the database has no such table.
const TTableDef* FindTableDef(const QString& name);

// The table name of a definition: its file name without the extension ("Usuario.DB" ->
// "Usuario").
QString TableNameOf(const TTableDef& table);
