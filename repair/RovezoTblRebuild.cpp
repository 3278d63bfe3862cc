// Verification, rebuild and re-indexing of one table.
#include "repair/RovezoTbl.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/EngineFunctions.h"
#include "platform/engine/Field.h"
#include "platform/engine/Table.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursor.h"
#include "repair/DataModuleRovezo.h"
#include "repair/TableFiles.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

TDatabase* Database() { return pDataModule->pDatabasePeriodization; }

// A component of its own on the same table and definitions, so the module's stays closed.
std::unique_ptr<TTable> WorkingTwin(const TTable& table)
{
    auto twin = std::make_unique<TTable>();
    twin->Unidirectional = true;
    twin->FieldDefs = table.FieldDefs;
    twin->IndexDefs = table.IndexDefs;
    twin->SetDatabaseName(Database()->DatabaseName());
    twin->SetTableName(table.TableName());
    return twin;
}

// Opens the twin, selects each index in turn, scans the records once under the last index
// selected, then enters and leaves edit state without posting. An engine error escapes to
// VerifyTable and leaves the bar at the last step reached, for example 60 when the scan fails.
void ReadThroughEveryIndex(TTable& twin, QProgressBar& bar)
{
    twin.Open();
    bar.setValue(50);
    // Entry 0 is selected with a default QString instead of its own name. With three definitions
    // the loop sets QString(), then the names of entries 1 and 2.
    for (std::size_t i = 0; i < twin.IndexDefs.size(); ++i)
        twin.SetIndexName(i == 0 ? QString() : twin.IndexDefs[i].Name);
    bar.setValue(60);
    while (!twin.Eof())
        twin.Next();
    twin.First();
    bar.setValue(70);
    twin.Edit();
    bar.setValue(80);
    twin.Cancel();
    bar.setValue(90);
    twin.Close();
    bar.setValue(100);
}

bool ConnectLoggingFailure(TTable* table)
{
    try {
        if (!Database()->Connected())
            Database()->SetConnected(true);
        return true;
    } catch (const EDatabaseError& E) {
        pDataModule->ShowDatabaseError(E, table);
        return false;
    }
}

// A file that cannot say whether it has such a field is damaged: its rebuild salvages it
// into the definitions, which have none. A table without its data file still ends the command.
bool RefusesRebuild(TpFrmPrincipalReparador* window, TTable* table)
{
    try {
        return HasAutoIncField(window, table);
    } catch (const EDatabaseError&) {
        if (!QFileInfo::exists(table->TablePath()))
            throw;
        return false;
    }
}

// The prefix must end with an opening quote, because the closing one is added here: "Erro ao abrir
// tabela '" and "Avaliados.db" give "Erro ao abrir tabela 'Avaliados.db'!".
[[noreturn]] void RaiseExamineError(const QString& translatedPrefix, const TTable& table)
{
    throw EDatabaseError(translatedPrefix + table.TableName() + QStringLiteral("'!"));
}

void TellTableMissing(const TTable& table)
{
    Application->MessageBox(Translate(QStringLiteral("A tabela '")) + table.TableName()
                                + Translate(QStringLiteral("' não foi encontrada."))
                                + Translate(QStringLiteral("\nSerá criada uma tabela vazia.")),
                            Translate(QStringLiteral("Tabela não encontrada")), MB_ICONINFORMATION | MB_OK);
}

// Appends every record of the backup copy to the re-created table, field by position.
void CopyRowsBack(TTable& table, TTable& copy)
{
    if (copy.IsEmpty())
        return;
    table.Open();
    struct CloseOnExit {
        TTable& table;
        ~CloseOnExit() { table.Close(); }
    } closer{table};
    const int fields = std::min(copy.FieldCount(), table.FieldCount());
    // The re-created table holds only the batch of records it was given last.
    table.Unidirectional = true;
    const auto keepEveryRecord = qScopeGuard([&table] { table.Unidirectional = false; });
    table.StartBatch();
    try {
        for (copy.First(); !copy.Eof(); copy.Next()) {
            table.Append();
            for (int i = 0; i < fields; ++i)
                table.Fields(i)->Assign(*copy.Fields(i));
            table.Post();
        }
    } catch (...) {
        // The records copied before the failing one stay, as they would one commit each.
        table.Cancel();
        table.CommitBatch();
        throw;
    }
    table.CommitBatch();
}

void RecreateFromBackup(TpFrmPrincipalReparador* window, TTable* table, int backupCode, const QString& copyPath)
{
    QProgressBar& bar = *window->pProgressBarReconstrucao;
    bar.setValue(30);
    if (backupCode == BackupNoFiles) {
        table->CreateTable();
        bar.setValue(100);
        return;
    }
    // Opening the copy checks it once for the whole rebuild. A copy the engine cannot read
    // whole is salvaged from its pages; any other failure leaves the table as it was.
    TTable copy;
    copy.SetTableName(copyPath);
    copy.Unidirectional = true;
    if (!OpenedWhole(copy)) {
        SalvageTable(window, table, copyPath);
        bar.setValue(100);
        return;
    }
    table->DeleteTable();
    table->CreateTable();
    bar.setValue(50);
    CopyRowsBack(*table, copy);
    copy.Close();
    bar.setValue(100);
}

}  // namespace

bool OpenedWhole(TTable& table)
{
    try {
        table.Open();
        return true;
    } catch (const EDBEngineError& E) {
        if (E.ErrorCode() != EngineCode::CorruptFile && E.ErrorCode() != EngineCode::NotATable
            && E.ErrorCode() != EngineCode::TableNotFound)
            throw;
        return false;
    }
}

void SalvageTable(TpFrmPrincipalReparador* window, TTable* table, const QString& damagedCopy)
{
    const TTable::TSalvage salvage = table->CreateTableFromPages(damagedCopy);
    window->Log(Translate(QStringLiteral("Tabela danificada: '")) + table->TableName()
                + Translate(QStringLiteral("'. Registros recuperados: ")) + QString::number(salvage.Recovered)
                + Translate(QStringLiteral(". Registros perdidos: "))
                + (salvage.LostUpTo ? Translate(QStringLiteral("até ")) : QString()) + QString::number(salvage.Lost)
                + QStringLiteral(".")
                + (salvage.LastRecordsLost
                       ? Translate(QStringLiteral(" Os registros do fim da tabela também se perderam."))
                       : QString()));
}

bool VerifyTable(TpFrmPrincipalReparador* window, TTable* table)
{
    const TCursorGuard hourglass;
    const std::unique_ptr<TTable> twin = WorkingTwin(*table);
    try {
        ReadThroughEveryIndex(*twin, *window->pProgressBarVerificacao);
        return true;
    } catch (const EDatabaseError& E) {
        pDataModule->ShowDatabaseError(E, table);
        return false;
    }
}

// Looks at the field descriptors through an engine cursor instead of opening the component. A
// failure is thrown as EDatabaseError, and since RebuildTable calls this before its try block, the
// error also leaves RebuildTable.
bool HasAutoIncField(TpFrmPrincipalReparador* window, TTable* table)
{
    // A table without files has no fields at all; its rebuild creates it empty.
    if (TableFiles::Matching(window->DataDirectory(), TableFiles::BaseName(table->TableName())).isEmpty())
        return false;
    hEngineCursor cursor = nullptr;
    if (EngineOpenTable(Database(), table->TableName(), QString(), QString(), TOpenMode::ReadWrite, TShareMode::Shared,
                        TTranslateMode::Field, true, cursor)
        != 0)
        RaiseExamineError(Translate(QStringLiteral("Erro ao abrir tabela '")), *table);
    TCursorProps props;
    if (EngineGetCursorProps(cursor, props) != 0) {
        // RaiseExamineError does not return, so the cursor has to be closed before it is called.
        EngineCloseCursor(cursor);
        RaiseExamineError(Translate(QStringLiteral("Erro ao ler as propriedades da tabela '")), *table);
    }
    // Sized from the cursor properties first, so the engine has one element per field to fill. The
    // vector outlives the cursor, which is closed before the search.
    std::vector<TFieldDesc> descs(props.FieldCount);
    if (EngineGetFieldDescs(cursor, descs) != 0) {
        EngineCloseCursor(cursor);
        RaiseExamineError(Translate(QStringLiteral("Erro ao ler a estrutura de campos da tabela '")), *table);
    }
    EngineCloseCursor(cursor);
    return std::any_of(descs.begin(), descs.end(), [](const TFieldDesc& desc) {
        // Both conditions count: an ordinary Int32 field without the auto-increment subtype does
        // not stop a rebuild.
        return desc.FieldType == EngineFieldType::Int32 && desc.SubType == EngineFieldType::SubAutoInc;
    });
}

bool RebuildTable(TpFrmPrincipalReparador* window, TTable* table)
{
    if (RefusesRebuild(window, table)) {
        window->Log(Translate(QStringLiteral("Tabela: '")) + table->TableName()
                    + Translate(QStringLiteral("' possui campo do tipo 'AutoIncrement'. "))
                    + Translate(QStringLiteral("Reconstrução abortada para esta tabela.")));
        return true;
    }
    const TCursorGuard hourglass;
    window->pProgressBarReconstrucao->setValue(0);
    const bool connected = ConnectLoggingFailure(table);
    QString copyPath;
    const int backupCode = BackupTable(window, table, copyPath);
    if (backupCode == BackupNoFiles)
        TellTableMissing(*table);
    else if (backupCode != BackupDone)
        return false;
    try {
        RecreateFromBackup(window, table, backupCode, copyPath);
        return connected;
    } catch (const EDatabaseError& E) {
        pDataModule->ShowDatabaseError(E, table);
        return false;
    }
}

void RebuildIndexes(TpFrmPrincipalReparador* window, TTable* table)
{
    const TCursorGuard hourglass;
    // BaseName keeps the dot, so the extensions are appended without one: "Avaliados." and "PX"
    // give "Avaliados.PX".
    const QString base = window->DataDirectory() + TableFiles::BaseName(table->TableName());
    for (const char* extension : TableFiles::IndexExtensions)
        TableFiles::RemoveFile(base + QLatin1String(extension));
    try {
        Database()->SetConnected(true);
    } catch (const EDatabaseError& E) {
        pDataModule->ShowDatabaseError(E, table);
        return;
    }
    try {
        // The indexes are built again from the component's definitions, not from the removed
        // files. Field names are joined with semicolons, so ID and NAME become "ID;NAME". The
        // first error ends the loop, and later definitions are not added.
        for (const TIndexDef& index : table->IndexDefs)
            table->AddIndex(index.Name, index.Fields.join(QLatin1Char(';')), index.Options);
    } catch (const EDatabaseError& E) {
        pDataModule->ShowDatabaseError(E, table);
    }
}
