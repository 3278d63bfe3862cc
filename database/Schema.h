#pragma once

#include "platform/engine/FieldDefs.h"
#include "platform/engine/LookupIndexes.h"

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
// The field of a definition by its name, regardless of case; null when it has none.
const TFieldDef* FindFieldDef(const TTableDef& table, const QString& name);

// The table name of a definition: its file name without the extension ("Usuario.DB" ->
// "Usuario").
QString TableNameOf(const TTableDef& table);

// The columns other than ID by which the programs' statements select a table's rows (a
// child's rows by their parent's ID, a subject by its code): the engine keeps a lookup
// index on each.
const std::vector<LookupIndexes::TLookupColumn>& LookupColumns();

// Tells the engine the lookup columns. Every program calls it before it creates or opens
// the database's tables.
void UseLookupIndexes();
