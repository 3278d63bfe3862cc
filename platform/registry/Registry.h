#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

// The one root of the store: the settings of the current user.
using HKEY = std::uintptr_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;

// A per-user tree of keys holding typed values (integer, text), kept in one JSON file
// under the XDG config home and shared by both programs and by outside writers. Key and
// value names match regardless of case. Reading a missing value or one of another type
// raises ERegistryException.
//
// The file maps each key's full path to its values, each value typed:
//   { "Software\\Talvoran\\Vymex": { "ButtonVisible": { "type": "text", "value": "1" } } }
// Opening a key reads the current file; each write re-reads it, changes the one value and
// replaces the file atomically under an inter-process lock, so concurrent writers of
// different values lose nothing. The file is parsed once and reused while it stays the
// version last read or written. A file that cannot be parsed is renamed aside
// (registry.json.damaged-<time>), reported on standard error and kept for the program to
// tell its user (TakeDamagedStore), never overwritten.
class TRegistry {
public:
    TRegistry();
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY_CURRENT_USER;

    // Key paths use backslashes. With no key open, or with a leading backslash, a path
    // starts at the root; otherwise it is relative to the open key.
    bool OpenKey(const QString& key, bool canCreate);
    bool KeyExists(const QString& key);
    bool ValueExists(const QString& name);
    void CloseKey();

    int ReadInteger(const QString& name);
    bool ReadBool(const QString& name);
    QString ReadString(const QString& name);
    void WriteInteger(const QString& name, int value);
    void WriteBool(const QString& name, bool value);
    void WriteString(const QString& name, const QString& value);

    // The open key's path from the root, without a leading backslash; empty when none.
    QString CurrentPath() const;

    // The store file: ${XDG_CONFIG_HOME:-~/.config}/vymex/registry.json.
    static QString StorePath();

    // A store file found damaged: where it was, where it was kept (empty when it could not be
    // moved aside) and why it could not be read.
    struct TDamagedStore {
        QString Path;
        QString KeptAs;
        QString Reason;
    };
    // The last damaged store found since the previous call, once.
    static std::optional<TDamagedStore> TakeDamagedStore();

private:
    QString Resolve(const QString& key) const;
    void WriteValue(const QString& name, const QString& type, const QJsonValue& value);
    QJsonValue ReadValue(const QString& name, const QString& type) const;

    QString currentKey_;
    bool keyOpen_ = false;
    QJsonObject values_;
};
