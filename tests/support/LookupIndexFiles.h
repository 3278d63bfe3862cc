#pragma once

#include "platform/engine/LookupIndexes.h"

#include <QString>
#include <QStringList>

#include <vector>

// "TABLE.FIELD" of each lookup column whose table file in the directory has no lookup index
// on that field, read from the file beside the engine.
QStringList MissingLookupIndexes(const QString& directory, const std::vector<LookupIndexes::TLookupColumn>& columns);

// Drops every lookup index of the directory's table files, as a database installed before
// the engine kept them has none.
void DropLookupIndexes(const QString& directory);
