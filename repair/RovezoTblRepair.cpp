// Repair through the table utility functions and packing of one table.
#include "repair/RovezoTbl.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/EngineFunctions.h"
#include "platform/engine/Table.h"
#include "platform/engine/TableUtility.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursor.h"
#include "repair/DataModuleRovezo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

namespace {

const QString TableType = QStringLiteral("PARADOX");

// Raises the library's text for a failed call.
void Check(std::uint16_t result)
{
    // Zero is success; any other code is turned into an exception, so the steps of
    // RebuildThroughLibrary can follow each other without testing results.
    if (result == 0)
        return;
    QString text;
    TUGetErrorString(result, text);
    throw EDatabaseError(text);
}

// The library session, ended also when a step fails.
class UtilitySession {
public:
    // If TUInit fails, Check throws out of the constructor and the destructor does not run for
    // this object.
    UtilitySession() { Check(TUInit(handle_)); }
    // The result is ignored here because an exception leaving a destructor would terminate the
    // program. Exit() is the way to end the session and learn of a failure.
    ~UtilitySession()
    {
        if (handle_ != nullptr)
            TUExit(handle_);
    }
    // A copy would hold the same handle and end the same session a second time.
    UtilitySession(const UtilitySession&) = delete;
    UtilitySession& operator=(const UtilitySession&) = delete;

    hTUSes Handle() const { return handle_; }
    void Exit() { Check(TUExit(handle_)); }

private:
    hTUSes handle_ = nullptr;
};

// The folder name is appended directly, so DataDirectory() has to end with a separator. The result
// has none, which is why LibraryBackupName adds a slash.
QString BackupFolder(const TpFrmPrincipalReparador& window)
{
    return window.DataDirectory() + QStringLiteral("ReparadorBAK");
}

// The first "BK" + n + table name in the backup folder that no file has yet.
QString LibraryBackupName(const TpFrmPrincipalReparador& window, const QString& tableName)
{
    const QString folder = BackupFolder(window) + QLatin1Char('/');
    // Earlier backups are kept: if BK0Avaliados.db and BK1Avaliados.db exist, the result is
    // BK2Avaliados.db. The number is filled in before the table name is added, so a percent sign
    // in that name is not taken for a placeholder.
    for (int n = 0;; ++n) {
        const QString name = folder + QStringLiteral("BK%1").arg(n) + tableName;
        if (!QFileInfo::exists(name))
            return name;
    }
}

// missingBytes is the shortfall, not the table size: 5000 bytes needed with 3000 free gives 2000.
// RepairTable calls this only when the difference is positive.
QString NoRoomMessage(const QString& tableName, std::int64_t missingBytes)
{
    return Translate(QStringLiteral("Não foi possível fazer backup da tabela ")) + tableName
         + Translate(QStringLiteral(",\npor falta de espaço no HD.\n"))
         + Translate(QStringLiteral("É necessário liberar, pelo menos, mais ")) + QString::number(missingBytes)
         + QStringLiteral(" bytes.");
}

// Reads the table's structure into a descriptor, then has the library rebuild the table from it. A
// failing step throws EDatabaseError to RepairTable, and the UtilitySession destructor ends the
// library session on the way out.
void RebuildThroughLibrary(TpFrmPrincipalReparador* window, TTable* table)
{
    QProgressBar& bar = *window->pProgressBarReconstrucao;
    const QString directory = window->DataDirectory();
    const QString tableName = table->TableName();
    const QString tablePath = directory + tableName;
    TTableDescriptor desc;
    Session()->SetActive(true);
    // The folder is made before a backup name in it is chosen and handed to the library.
    QDir().mkpath(BackupFolder(*window));
    const QString backupName = LibraryBackupName(*window, tableName);

    UtilitySession session;
    bar.setValue(30);
    std::uint16_t fields = 0, indexes = 0, security = 0, checks = 0, links = 0, params = 0, optionalLength = 0;
    // The first call only returns counts. The descriptor's arrays must be resized to them before
    // TUFillCRTblDesc fills them in; a table with 3 fields and 1 index needs 3 and 1 elements.
    Check(TUGetCRTblDescCount(session.Handle(), tablePath, fields, indexes, security, checks, links, params,
                              optionalLength));
    bar.setValue(50);
    desc.TableName = tablePath;
    desc.TableType = TableType;
    desc.ErrorTableName = directory + QStringLiteral("Rebuild_") + tableName;
    desc.FieldDescs.resize(fields);
    desc.IndexDescs.resize(indexes);
    desc.SecurityDescs.resize(security);
    desc.ValidityChecks.resize(checks);
    desc.RefIntegrity.resize(links);
    desc.OptionalParams.resize(params);
    desc.OptionalData.resize(optionalLength);
    Check(TUFillCRTblDesc(session.Handle(), desc, tablePath, QString()));
    bar.setValue(75);
    // The backup goes to the backup folder, while the tables named with the KeyViol_ and Problema_
    // prefixes are placed beside the table in the data directory.
    Check(TURebuildTable(session.Handle(), tablePath, TableType, backupName,
                         directory + QStringLiteral("KeyViol_") + tableName,
                         directory + QStringLiteral("Problema_") + tableName, desc));
    bar.setValue(100);
    // Ended explicitly so that a failure here is thrown before the success line is logged.
    session.Exit();
    Session()->SetActive(false);
    window->Log(Translate(QStringLiteral("Concluído")));
}

bool OpensWhole(TTable* table)
{
    TTable probe;
    probe.SetTableName(table->TablePath());
    probe.Unidirectional = true;
    return OpenedWhole(probe);
}

// What the library would make of a file it cannot open: the damaged file kept under the
// library's backup name, a sound table in its place.
void SalvageThroughPages(TpFrmPrincipalReparador* window, TTable* table)
{
    QProgressBar& bar = *window->pProgressBarReconstrucao;
    QDir().mkpath(BackupFolder(*window));
    bar.setValue(30);
    const QString path = table->TablePath();
    QString kept;
    if (QFileInfo::exists(path)) {
        kept = LibraryBackupName(*window, table->TableName());
        if (!QFile::copy(path, kept))
            throw EDatabaseError(Translate(QStringLiteral("Não foi possível copiar a tabela danificada para ")) + kept);
    }
    bar.setValue(50);
    SalvageTable(window, table, kept);
    bar.setValue(100);
    window->Log(Translate(QStringLiteral("Concluído")));
}

void TellPackRefused(TEngineResult result)
{
    // The category is compared rather than a single code, so all lock conflicts lead to the
    // request that other users leave.
    if (EngineCode::Category(result) == EngineCode::CatLockConflict)
        Application->MessageBox(Translate("Para continuar com a compactação é necessário\n"
                                          "que todos os usuários saiam da Ruzevovoravi."),
                                Translate(QStringLiteral("Tabela ocupada!")), MB_OK);
    else
        Application->MessageBox(Translate(QStringLiteral("Erro na compactação!")), Translate(QStringLiteral("Erro")),
                                MB_OK);
}

}  // namespace

void RepairTable(TpFrmPrincipalReparador* window, TTable* table)
{
    window->Log(Translate(QStringLiteral("Ação : Reparar tabela '")) + table->TableName() + QStringLiteral("'"));
    window->pProgressBarReconstrucao->setValue(0);
    const std::int64_t size = TableFilesSize(window, table);
    const std::int64_t free = DiskFreeSpace(window);
    if (size > free) {
        Application->MessageBox(NoRoomMessage(table->TableName(), size - free),
                                Translate(QStringLiteral("Memória Insuficiente")), MB_OK);
        window->Log(Translate(QStringLiteral("Espaço em disco insuficiente!")));
        return;
    }
    window->pProgressBarReconstrucao->setValue(10);
    try {
        if (OpensWhole(table))
            RebuildThroughLibrary(window, table);
        else
            SalvageThroughPages(window, table);
    } catch (const EDatabaseError& E) {
        window->Log(E.Message());
    }
}

// Packs the table through an engine restructure whose descriptor carries just the name, the type
// and the Pack flag.
void PackTable(TpFrmPrincipalReparador* window, TTable* table)
{
    QString noCopyPath = QStringLiteral("0");
    // Unlike RebuildTable, this also stops on BackupNoFiles, so no restructure starts without a
    // completed backup. The path argument is not read afterwards.
    if (BackupTable(window, table, noCopyPath) != BackupDone)
        return;
    const TCursorGuard hourglass;
    TTableDescriptor desc;
    desc.TableName = table->TableName();
    desc.TableType = TableType;
    desc.Pack = true;
    window->pProgressBarReconstrucao->setValue(30);
    try {
        TDatabase* database = pDataModule->pDatabasePeriodization;
        if (!database->Connected())
            database->SetConnected(true);
        // The engine reports a refusal through its return code, while a failed connection throws,
        // so the two are handled separately.
        const TEngineResult result = EngineDoRestructure(database, 1, desc, QString(), QString(), QString(), false);
        if (result != EngineCode::Success)
            TellPackRefused(result);
    } catch (const EDatabaseError& E) {
        pDataModule->ShowDatabaseError(E, table);
    }
    // Reached after a refusal or a caught error too, so a full bar does not mean that the pack
    // succeeded.
    window->pProgressBarReconstrucao->setValue(100);
}
