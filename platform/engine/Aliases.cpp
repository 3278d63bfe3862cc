/*
 * Keeps the alias table in a JSON file without caching it: every lookup and every change reads the
 * file afresh through Read. Read also detects damage, has the file moved aside and leaves a note
 * in one process-wide slot, where it waits until TakeDamagedFile empties it. AddAlias reads,
 * changes and replaces the whole file, and refuses when a damaged one is still in its place.
 */
#include "platform/engine/Aliases.h"

#include "platform/core/Files.h"
#include "platform/engine/EngineErrors.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>
#include <utility>

namespace EngineAliases {

namespace {

std::optional<TDamagedFile>& PendingDamage()
{
    static std::optional<TDamagedFile> damage;
    return damage;
}

// Why the document is not {"aliases": {...}}; empty when it is. An alias whose value is no
// text is an alias without a folder, which the connection reports.
QString ShapeFault(const QJsonDocument& document)
{
    if (!document.isObject() || !document.object().value(QStringLiteral("aliases")).isObject())
        return QStringLiteral("not an object of aliases");
    return {};
}

// An empty KeptAs in the result means the damaged file still lies at path; AddAlias relies on
// that. The slot holds one note, so newer damage replaces an older note nobody has taken.
TDamagedFile SetAside(const QString& path, const QString& reason)
{
    const QString aside = SetDamagedFileAside(path);
    std::fprintf(stderr, "aliases: %s cannot be read (%s); %s\n", qPrintable(path), qPrintable(reason),
                 !aside.isEmpty() ? qPrintable(QStringLiteral("kept as %1, its aliases read as missing").arg(aside))
                                  : "it could not be moved aside, its aliases read as missing");
    PendingDamage() = TDamagedFile{path, aside, reason};
    return *PendingDamage();
}

struct TReading {
    QJsonObject aliases;
    std::optional<TDamagedFile> damage;
};

// A missing file holds no aliases.
TReading Read()
{
    QFile file(ConfigPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Closed before SetAside may rename the file.
    file.close();
    // The parser's error comes first: a text that fails to parse gives a null document, for which
    // ShapeFault would name only the shape.
    const QString fault = error.error != QJsonParseError::NoError ? error.errorString() : ShapeFault(document);
    if (!fault.isEmpty())
        return {{}, SetAside(ConfigPath(), fault)};
    return {document.object().value(QStringLiteral("aliases")).toObject(), std::nullopt};
}

QJsonObject ReadAliases() { return Read().aliases; }

[[noreturn]] void RefuseWrite(const QString& detail)
{
    throw EDBEngineError(
        {{EngineCode::WriteFailure, EngineCode::Text(EngineCode::WriteFailure)}, {EngineCode::WriteFailure, detail}});
}

}  // namespace

QString ConfigPath()
{
    // A variable that is set but empty counts as unset. With /tmp/cfg the result is
    // /tmp/cfg/vymex/aliases.json.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/vymex/aliases.json");
}

void AddAlias(const QString& name, const QString& directory)
{
    TReading reading = Read();
    // Once the damaged file is moved aside, the alias starts a new file; if it could not be moved,
    // the commit below would overwrite it.
    if (reading.damage && reading.damage->KeptAs.isEmpty())
        RefuseWrite(QStringLiteral("%1 is damaged (%2) and could not be set aside")
                        .arg(reading.damage->Path, reading.damage->Reason));
    QJsonObject& aliases = reading.aliases;
    // keys() returns a list of its own, so removing while looping is fine. Every spelling goes:
    // adding SALES drops both Sales and sales.
    for (const QString& existing : aliases.keys())
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            aliases.remove(existing);
    // Stored as an absolute path, so the alias does not depend on the working directory of whoever
    // reads it.
    aliases.insert(name, QDir::cleanPath(QDir(directory).absolutePath()));
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(ConfigPath()).absolutePath());
    QSaveFile file(ConfigPath());
    QJsonObject root;
    root.insert(QStringLiteral("aliases"), aliases);
    // The old file stays untouched until commit succeeds, and commit is reached only after a
    // successful write.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit())
        RefuseWrite(ConfigPath());
}

std::optional<QString> FindAlias(const QString& name)
{
    const QJsonObject aliases = ReadAliases();
    // The object's own lookup respects case, hence the loop. A value that is no text gives an
    // empty string, which differs from nullopt for an unknown alias.
    for (auto it = aliases.begin(); it != aliases.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return std::nullopt;
}

QStringList AliasNames() { return ReadAliases().keys(); }

// The note stays in the slot as well, so a later TakeDamagedFile returns the same damage again.
std::optional<TDamagedFile> SetAsideIfDamaged() { return Read().damage; }

std::optional<TDamagedFile> TakeDamagedFile() { return std::exchange(PendingDamage(), std::nullopt); }

}  // namespace EngineAliases

QString EngineAliases::TDamagedFile::Told(const QString& cannotRead, const QString& keptAs) const
{
    // Both values go in with one arg call, so a %1 or %2 inside the path is not taken for a
    // placeholder.
    QString text = cannotRead.arg(Path, Reason);
    if (!KeptAs.isEmpty())
        text += QStringLiteral("\n") + keptAs.arg(KeptAs, Path);
    return text;
}
