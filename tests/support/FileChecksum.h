#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// A file's bytes as one hash, to tell whether anything wrote to it; empty when it cannot be read.
inline QByteArray Checksum(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
}

// Each file of a folder by name with its hash, to tell whether anything wrote into it.
inline QStringList FolderChecksums(const QString& folder)
{
    QStringList sums;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        sums << name + " " + QString::fromLatin1(Checksum(QDir(folder).filePath(name)).toHex());
    return sums;
}
