#pragma once

#include "platform/engine/Aliases.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>

#include <vector>

// Alias files as a crash, a fault or another tool can leave them, each naming the user's
// data folder and none readable as aliases, with the reason the engine gives for each.
struct TDamagedAliasFile {
    const char* what;
    QByteArray content;
    QString reason;
};

inline std::vector<TDamagedAliasFile> DamagedAliasFiles(const QString& dataFolder)
{
    const QByteArray folder = dataFolder.toUtf8();
    const QByteArray sound = "{\n    \"aliases\": {\n        \"DADARUDAVARIRUZUZO\": \"" + folder + "\"\n    }\n}\n";
    const QByteArray cut = sound.left(sound.indexOf(folder) + folder.size() / 2);
    const QByteArray deep = "{\"aliases\": {\"DADARUDAVARIRUZUZO\": \"" + folder
                          + "\", \"OTHER\": " + QByteArray(2000, '[') + QByteArray(2000, ']') + "}}";
    const auto parseError = [](const QByteArray& content) {
        QJsonParseError error{};
        QJsonDocument::fromJson(content, &error);
        return error.errorString();
    };
    return {
        {"cut short", cut, parseError(cut)},
        {"nested too deep", deep, parseError(deep)},
        {"an array", "[\"DADARUDAVARIRUZUZO\", \"" + folder + "\"]", "not an object of aliases"},
        {"aliases of another shape", "{\"aliases\": [\"DADARUDAVARIRUZUZO\", \"" + folder + "\"]}",
         "not an object of aliases"},
    };
}

inline bool WriteAliasFile(const QByteArray& content)
{
    QDir().mkpath(QFileInfo(EngineAliases::ConfigPath()).path());
    QFile file(EngineAliases::ConfigPath());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The files the engine set aside beside the alias file.
inline QStringList AliasFilesSetAside()
{
    const QDir folder = QFileInfo(EngineAliases::ConfigPath()).dir();
    QStringList paths;
    for (const QString& name : folder.entryList({"aliases.json.damaged-*"}, QDir::Files))
        paths << folder.filePath(name);
    return paths;
}

inline QByteArray FileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
