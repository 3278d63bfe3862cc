#pragma once

#include "platform/engine/Query.h"

#include <QObject>
#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class TDatabase;
class TDataSet;
class TDataSource;
class TDictionary;

// The name every statement of the model uses to reach the connection.
inline const QString DatabaseVYMEX = QStringLiteral("DatabaseVYMEX");
inline const QString DatabaseAlias = QStringLiteral("DADARUDAVARIRUZUZO");

// The five buttons of the main window that follow the selected subject; the main window
// implements it. This is the one place the model reaches into the workspace.
class TSubjectButtons {
public:
    virtual ~TSubjectButtons() = default;
    // pFlatButtonEditSubject, pFlatButtonDeleteSubject and pFlatButtonNewPrescription.
    virtual void EnableSubjectButtons(bool enabled) = 0;
    // pFlatButtonEditPrescription and pFlatButtonDeletePrescription.
    virtual void EnablePrescriptionButtons(bool enabled) = 0;
};

// The periodization program's data module: the connection, the dictionary, the shared
// queries with their data sources and the source of new row identifiers.
class TpDataModule : public QObject {
    Q_OBJECT
public:
    // Opens the database at once; a missing alias or directory raises.
    explicit TpDataModule(QObject* owner = nullptr);
    ~TpDataModule() override;

    // The largest ID of the table plus one; 1 for an empty table. The caller inserts the
    // row inside the same write transaction (TWriteTransaction).
    int GetNextID(const QString& tableName);

    void pQuerySubjectsAfterScroll(TDataSet* dataSet);

    void SetSubjectButtons(TSubjectButtons* buttons) { subjectButtons_ = buttons; }

    // The text of pQueryTreeViews as one line: the rows of one training-item type, the
    // parameter ItemType.
    static QString TreeViewsSQL();

    std::unique_ptr<TDatabase> pDatabase;
    std::unique_ptr<TDictionary> pDictionary;
    std::unique_ptr<TQuery> pQuerySubjects;
    std::unique_ptr<TQuery> pQueryPrescriptions;
    std::unique_ptr<TQuery> pQueryGoals;
    std::unique_ptr<TQuery> pQueryOperator;
    std::unique_ptr<TQuery> pQueryUser;
    std::unique_ptr<TQuery> pQueryTreeViews;
    std::unique_ptr<TDataSource> pDataSourceSubjects;
    std::unique_ptr<TDataSource> pDataSourcePrescriptions;
    std::unique_ptr<TDataSource> pDataSourceGoals;
    std::unique_ptr<TDataSource> pDataSourceOperator;
    std::unique_ptr<TDataSource> pDataSourceUser;
    std::unique_ptr<TDataSource> pDataSourceTreeViews;

private:
    void CreateDatabase();
    void CreateQueries();
    void CreateDataSources();
    // The display labels of the module's own fields, in the dictionary's language.
    void TranslateFieldLabels();

    TSubjectButtons* subjectButtons_ = nullptr;
    // One identifier query per table, kept: a save asks for thousands of identifiers.
    std::vector<std::pair<QString, std::unique_ptr<TQuery>>> nextIDQueries_;
    TQuery& NextIDQuery(const QString& tableName);
};

extern TpDataModule* pDataModule;

// A line of SQL written in the code. Only a literal converts to it, so its address stands
// for its text for the whole run.
struct TSQLLine {
    consteval TSQLLine(const char* text) : Text(text) {}
    const char* Text;
};

// A statement object on "DatabaseVYMEX" holding the given SQL lines, freed (or kept for the
// next statement of the same lines) when the caller lets go of it.
TStatementPool::Statement NewStatement(std::initializer_list<TSQLLine> lines);

// Translates a fixed text through the program's dictionary; the text itself when no data
// module exists.
QString Translate(const QString& source);
