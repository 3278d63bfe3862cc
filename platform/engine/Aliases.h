#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The engine's aliases: names (matched regardless of case) of database directories, kept in
// ${XDG_CONFIG_HOME:-~/.config}/vymex/aliases.json as {"aliases": {"NAME": "/directory"}}.
namespace EngineAliases {

QString ConfigPath();

// Adds the alias or replaces the directory of an alias of that name in any case; the
// file is written atomically. Raises EDBEngineError when the file cannot be written.
void AddAlias(const QString& name, const QString& directory);

// The directory of the alias, or nothing when there is no such alias.
std::optional<QString> FindAlias(const QString& name);

QStringList AliasNames();

}  // namespace EngineAliases
