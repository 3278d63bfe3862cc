/*
 * Builds the database connection, the dictionary and one table component per repair definition,
 * all owned by the data module through QObject parentage. The constructor publishes the module in
 * pDataModule, loads the dictionary, creates the tables and only then connects. Tables reach the
 * database by its name, not by pointer. Translate and the error log work through globals, and each
 * has a fallback for when its global is null.
 */
#include "repair/DataModuleRovezo.h"

#include "database/Installer.h"
#include "database/Schema.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/engine/Database.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/Table.h"
#include "repair/RovezoTbl.h"

#include <QPlainTextEdit>

#include <cstdio>

TpDataModule* pDataModule = nullptr;

TpDataModule::TpDataModule(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("pDataModule"));
    pDataModule = this;

    UseLookupIndexes();
    pDatabasePeriodization = new TDatabase(this);
    pDatabasePeriodization->setObjectName(QStringLiteral("pDatabasePeriodization"));
    pDatabasePeriodization->SetAliasName(QString::fromLatin1(DatabaseAliasName));
    // The tables carry this same name, so the two must stay equal for them to belong to this
    // connection.
    pDatabasePeriodization->SetDatabaseName(QString::fromLatin1(DatabasePeriodizationName));
    pDatabasePeriodization->TransIsolation = tiDirtyRead;
    pDatabasePeriodization->HandleShared = true;

    pDicionario = new TDictionary(this);
    pDicionario->setObjectName(QStringLiteral("pDicionario"));
    pDicionario->LoadFromFile(QStringLiteral("Rovezo.mld"));
    FollowLanguageInDateNames(*pDicionario, {{"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                                              "agosto", "setembro", "outubro", "novembro", "dezembro"},
                                             {"domingo", "segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                              "sexta-feira", "sábado"}});

    CreateTableComponents();
    try {
        pDatabasePeriodization->SetConnected(true);
    } catch (...) {
        // A constructor that throws never gets its destructor run, so the global must be cleared
        // here or it would point at a destroyed object.
        pDataModule = nullptr;
        throw;
    }
}

TpDataModule::~TpDataModule()
{
    // With two modules alive the global belongs to the later one, and destroying the earlier must
    // not clear it.
    if (pDataModule == this)
        pDataModule = nullptr;
}

void TpDataModule::CreateTableComponents()
{
    for (const TTableDef& def : RepairTableDefinitions()) {
        auto* table = new TTable(this);
        // FindTable matches this name exactly: a definition named "Avaliados" becomes
        // "pTableAvaliados".
        table->setObjectName(QStringLiteral("pTable") + TableNameOf(def));
        table->SetDatabaseName(QString::fromLatin1(DatabasePeriodizationName));
        table->SetTableName(def.TableName);
        table->FieldDefs = def.Fields;
        table->IndexDefs = def.Indexes;
    }
}

std::vector<TTable*> TpDataModule::Tables() const
{
    // The children also include the database and the dictionary, so the class name filters them
    // out. The comparison is exact, and a subclass of TTable with its own Q_OBJECT would be
    // skipped. Children keep creation order, hence definition order.
    std::vector<TTable*> tables;
    for (QObject* component : children())
        if (QLatin1String(component->metaObject()->className()) == QLatin1String("TTable"))
            tables.push_back(static_cast<TTable*>(component));
    return tables;
}

TTable* TpDataModule::FindTable(const QString& componentName) const
{
    for (TTable* table : Tables())
        if (table->objectName() == componentName)
            return table;
    return nullptr;
}

void TpDataModule::ShowDatabaseError(const Exception& E, const TTable* Table)
{
    // The window is created after the data module, so an error raised before then has no log to go
    // to and is dropped here.
    if (pFrmPrincipalReparador == nullptr)
        return;
    QPlainTextEdit* log = pFrmPrincipalReparador->pMemoMensagem;
    const auto* engineError = dynamic_cast<const EDBEngineError*>(&E);
    if (engineError == nullptr) {
        log->appendPlainText(E.Message());
        return;
    }
    // The engine's own words and the statement are for whoever looks into it, not the log.
    if (!engineError->Detail().isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(engineError->Detail()));
    for (int i = 0; i < engineError->ErrorCount(); ++i) {
        const TDBError& entry = engineError->Errors(i);
        log->appendPlainText(entry.Message);
        // Base 16 gives lowercase digits without a prefix: code 255 appears as "ff".
        log->appendPlainText(QStringLiteral("Codigo : ") + QString::number(entry.ErrorCode, 16));
    }
    if (Table != nullptr)
        log->appendPlainText(QStringLiteral("Tabela : ") + Table->TableName());
}

QString Translate(const QString& source)
{
    return pDataModule != nullptr ? pDataModule->pDicionario->Translate(source) : source;
}
