#pragma once

#include "platform/ui/DialogScript.h"
#include "repair/DataModuleRovezo.h"
#include "repair/RovezoTbl.h"
#include "tests/support/FileChecksum.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class QAbstractButton;
class TTable;

namespace RepairFixture {

// A fresh copy of the installed database, named by the alias.
class DatabaseCopy {
public:
    DatabaseCopy();
    QString Directory() const { return directory_; }  // ends with "/"
    QString Path(const QString& fileName) const { return directory_ + fileName; }

private:
    QTemporaryDir folder_;
    QString directory_;
};

// The question the rebuild command asks first.
extern const QString RebuildQuestion;

// The registry value the repair window takes its language from (absent when nothing).
void SetPeriodizationLanguage(std::optional<int> language);
void ClearRegistry();

// Direct SQL on one table file, beside the engine, to stage damage a user cannot cause.
void RawExec(const QString& path, const QString& sql);
int RowCount(const QString& path);
QStringList IndexNames(const QString& path);

// Adds subjects with IDs 1..count (names "Subject n", distinct birth dates).
void AddSubjects(const QString& path, int count);

// Adds subject 4 with the name and birth date of subject 1 behind the unique index's back,
// as a damaged index would let it in.
void AddDuplicateSubject(const QString& path);

// The repair utility on a fresh database copy: its data module and its shown window.
class RepairWindow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the window (after the registry has been prepared).
    void Start();
    void Click(QAbstractButton* button);
    // Chooses the item in the table list as a user does.
    void Choose(const QString& tableName);
    QStringList LogLines() const;
    TTable* Table(const QString& componentName) const;

    std::unique_ptr<DatabaseCopy> database;
    std::unique_ptr<TpDataModule> dataModule;
    std::unique_ptr<TpFrmPrincipalReparador> window;
    QString BackupFolder() const { return database->Directory() + QStringLiteral("ReparadorBAK/"); }
};

}  // namespace RepairFixture
