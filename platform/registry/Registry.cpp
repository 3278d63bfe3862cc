#include "platform/registry/Registry.h"

#include "platform/core/Exceptions.h"

#include <QDir>
#include <QStandardPaths>

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

bool TRegistry::OpenKey(const QString&, bool) { return false; }
bool TRegistry::KeyExists(const QString&) { return false; }
bool TRegistry::ValueExists(const QString&) { return false; }
void TRegistry::CloseKey() { keyOpen_ = false; currentKey_.clear(); }
int TRegistry::ReadInteger(const QString& name) { throw ERegistryException(name); }
bool TRegistry::ReadBool(const QString& name) { throw ERegistryException(name); }
QString TRegistry::ReadString(const QString& name) { throw ERegistryException(name); }
void TRegistry::WriteInteger(const QString&, int) {}
void TRegistry::WriteBool(const QString&, bool) {}
void TRegistry::WriteString(const QString&, const QString&) {}
QString TRegistry::CurrentPath() const { return currentKey_; }
QString TRegistry::StorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vymex/registry.json";
}
