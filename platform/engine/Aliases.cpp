/*
 * Keeps the alias list in one JSON file that is read afresh on each call, so nothing is cached and
 * a change made by another program shows at the next lookup. AddAlias reads the whole list,
 * changes it in memory and writes it back, while FindAlias and AliasNames only read.
 */
#include "platform/engine/Aliases.h"

#include "platform/engine/EngineErrors.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace EngineAliases {

namespace {

QJsonObject ReadAliases()
{
    QFile file(ConfigPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing file and malformed JSON both end as an empty object, so callers see no aliases
    // rather than an error.
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("aliases")).toObject();
}

}  // namespace

QString ConfigPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/vymex/aliases.json");
}

void AddAlias(const QString& name, const QString& directory)
{
    QJsonObject aliases = ReadAliases();
    // keys() returns a list of its own, so removing entries does not disturb the loop. Adding
    // "data" while "Data" exists leaves just "data".
    for (const QString& existing : aliases.keys())
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            aliases.remove(existing);
    aliases.insert(name, QDir::cleanPath(QDir(directory).absolutePath()));
    QDir().mkpath(QFileInfo(ConfigPath()).absolutePath());
    QSaveFile file(ConfigPath());
    QJsonObject root;
    root.insert(QStringLiteral("aliases"), aliases);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit())
        throw EDBEngineError({{EngineCode::WriteFailure, EngineCode::Text(EngineCode::WriteFailure)},
                              {EngineCode::WriteFailure, ConfigPath()}});
}

std::optional<QString> FindAlias(const QString& name)
{
    const QJsonObject aliases = ReadAliases();
    for (auto it = aliases.begin(); it != aliases.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value().toString();
    return std::nullopt;
}

QStringList AliasNames() { return ReadAliases().keys(); }

}  // namespace EngineAliases
