/*
 * Puts the registry that tests reach through TRegistry into a known condition by deleting its
 * files, writing single values or creating a key.
 */
#pragma once

#include "platform/registry/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

// The temporary registry store of the test process, emptied around each test.
namespace RegistryStore {

inline void Remove()
{
    // The pattern also takes files whose names continue after registry.json, not just the store
    // itself.
    const QDir folder = QFileInfo(TRegistry::StorePath()).dir();
    for (const QString& name : folder.entryList({QStringLiteral("registry.json*")}, QDir::Files))
        QFile::remove(folder.filePath(name));
}

inline bool Exists() { return QFileInfo::exists(TRegistry::StorePath()); }

inline void WriteString(const QString& key, const QString& name, const QString& value)
{
    TRegistry registry;
    registry.OpenKey(key, true);
    registry.WriteString(name, value);
}

inline void WriteInteger(const QString& key, const QString& name, int value)
{
    TRegistry registry;
    registry.OpenKey(key, true);
    registry.WriteInteger(name, value);
}

inline void CreateKey(const QString& key)
{
    TRegistry registry;
    registry.OpenKey(key, true);
}

}  // namespace RegistryStore
