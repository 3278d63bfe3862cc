#pragma once

#include "platform/engine/EngineFunctions.h"

#include <QString>

#include <cstdint>

// The table utility library: whole-table repair on top of the engine. Every function
// returns a 16-bit code, 0 on success (EngineCode values; TUGetErrorString gives the text).
struct TTableUtilitySession;
using hTUSes = TTableUtilitySession*;

std::uint16_t TUInit(hTUSes& session);

// The seven counts of the table file at tablePath.
std::uint16_t TUGetCRTblDescCount(hTUSes session, const QString& tablePath, std::uint16_t& fieldCount,
                                  std::uint16_t& indexCount, std::uint16_t& securityCount,
                                  std::uint16_t& validityCheckCount, std::uint16_t& refIntegrityCount,
                                  std::uint16_t& optionalParamCount, std::uint16_t& optionalDataLength);

// Fills the descriptor's fields and indexes from the table file (the arrays are sized to
// what the file holds).
std::uint16_t TUFillCRTblDesc(hTUSes session, TTableDescriptor& desc, const QString& tablePath,
                              const QString& password);

// Rebuilds the table in place: copies the file to backupName, salvages every readable row
// into a fresh file of the descriptor's definition, puts rows that break a unique index
// into keyViolName and rows that cannot be stored into problemName, writes what it found
// into the descriptor's error table, and replaces the table only when the fresh file is
// complete. The side tables are written only when they get rows.
std::uint16_t TURebuildTable(hTUSes session, const QString& tablePath, const QString& tableType,
                             const QString& backupName, const QString& keyViolName, const QString& problemName,
                             TTableDescriptor& desc);

std::uint16_t TUGetErrorString(std::uint16_t code, QString& text);

// Ends the session and sets the handle to null.
std::uint16_t TUExit(hTUSes& session);
