#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The engine's aliases: names (matched regardless of case) of database directories, kept in
// ${XDG_CONFIG_HOME:-~/.config}/vymex/aliases.json as {"aliases": {"NAME": "/directory"}}.
// A file that cannot be read as that (cut short, nested too deep, of another shape) is
// renamed aside (aliases.json.damaged-<time>), reported on standard error and kept for the
// program to tell its user (TakeDamagedFile); its aliases read as missing and it is never
// written over.
namespace EngineAliases {

QString ConfigPath();

// Adds the alias or replaces the directory of an alias of that name in any case; the
// file is written atomically. Raises EDBEngineError when the file cannot be written, or
// when it is damaged and could not be set aside.
void AddAlias(const QString& name, const QString& directory);

// The directory of the alias, or nothing when there is no such alias.
std::optional<QString> FindAlias(const QString& name);

QStringList AliasNames();

// An alias file found damaged: where it was, where it was kept (empty when it could not be
// moved aside) and why it could not be read.
struct TDamagedFile {
    QString Path;
    QString KeptAs;
    QString Reason;

    // The damage as a program tells it, from its own translated texts: cannotRead takes the
    // path and the reason, keptAs (a second line, when the file was kept) the copy and the path.
    QString Told(const QString& cannotRead, const QString& keptAs) const;
};

// Reads the file now: the damage this read found, or nothing when the file is sound or
// missing.
std::optional<TDamagedFile> SetAsideIfDamaged();

// The last damaged file found since the previous call, once.
std::optional<TDamagedFile> TakeDamagedFile();

}  // namespace EngineAliases
