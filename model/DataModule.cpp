/*
 * Sets up the database connection, the dictionary and the shared queries with their data sources,
 * and reopens the prescriptions query whenever the current subject changes. The constructor's
 * order matters: queries need the database, data sources need the queries, and field labels need
 * both the dictionary and the prescriptions query. Beside the module stand helpers for statements,
 * whose SQL lines are interned per thread, and for translation and new row IDs.
 */
#include "model/DataModule.h"

#include "database/Schema.h"
#include "platform/core/DateTime.h"

#include "platform/dictionary/Dictionary.h"
#include "platform/engine/DataSource.h"
#include "platform/engine/Database.h"
#include "platform/engine/Query.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

// Null while there is no module; Translate checks for that and then returns its source text
// unchanged.
TpDataModule* pDataModule = nullptr;

namespace {
// The source gets a plain pointer and the caller keeps ownership, so the query has to live as long
// as the source uses it.
std::unique_ptr<TDataSource> NewDataSource(TQuery* query)
{
    auto source = std::make_unique<TDataSource>();
    source->AutoEdit = false;
    source->DataSet = query;
    return source;
}
}  // namespace

namespace {

// The lines of each statement written in the code, made once: the mappers make a statement
// object for every row they write, and sharing the text lets the engine find its prepared
// statement without reading the text again.
// Found by the lines' addresses without copying them into a key.
struct LinesOrder {
    using is_transparent = void;
    // Builds the stored key, which is needed only when a statement is seen for the first time.
    static std::vector<const char*> Key(std::initializer_list<TSQLLine> lines)
    {
        std::vector<const char*> key;
        key.reserve(lines.size());
        for (const TSQLLine& line : lines)
            key.push_back(line.Text);
        return key;
    }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const
    {
        // Compares addresses, not characters. std::less orders pointers into unrelated literals
        // consistently, which the plain < operator does not promise.
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return std::less<const char*>()(Address(x), Address(y));
        });
    }
    static const char* Address(const char* text) { return text; }
    static const char* Address(const TSQLLine& line) { return line.Text; }
};

// Lines must be literals or other static text that never changes, since an address seen before
// brings back the text stored then. Equal text at another address merely makes a second entry.
// Each thread has its own map, so no lock is needed, and a returned reference stays valid while
// later entries are added, until the thread ends.
const TSQLStrings& InternedLines(std::initializer_list<TSQLLine> lines)
{
    thread_local std::map<std::vector<const char*>, TSQLStrings, LinesOrder> interned;
    auto found = interned.find(lines);
    if (found == interned.end()) {
        found = interned.try_emplace(LinesOrder::Key(lines)).first;
        for (const TSQLLine& line : lines)
            found->second.Add(QString::fromUtf8(line.Text));
    }
    return found->second;
}

// One of the module's shared queries, which live as long as the module.
std::unique_ptr<TQuery> NewSharedQuery(std::initializer_list<TSQLLine> lines)
{
    auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(DatabaseVYMEX);
    query->SQL()->Assign(InternedLines(lines));
    return query;
}

// Used by both the shared query and TreeViewsSQL. The space that ends the first two lines keeps
// the words apart when the lines are joined into one string.
constexpr const char* TreeViewsLines[] = {"SELECT ID, GROUPID, NAME ", "FROM TRAININGITEMS ", "WHERE TYPE =:ItemType"};

}  // namespace

// Passes the pool the interned lines, so repeated calls from one place in the code on one thread
// hand it the same TSQLStrings object.
TStatementPool::Statement NewStatement(std::initializer_list<TSQLLine> lines)
{
    return TStatementPool::Take(DatabaseVYMEX, InternedLines(lines));
}

QString Translate(const QString& source)
{
    return pDataModule != nullptr ? pDataModule->pDictionary->Translate(source) : source;
}

TpDataModule::TpDataModule(QObject* owner) : QObject(owner)
{
    CreateDatabase();
    pDictionary = std::make_unique<TDictionary>();
    pDictionary->LoadFromFile(QStringLiteral("VymexPeriod.mld"));
    pDictionary->SetLanguage(0);
    FollowLanguageInDateNames(*pDictionary,
                              {{"january", "february", "march", "april", "may", "june", "july", "august", "september",
                                "october", "november", "december"},
                               {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"}});
    CreateQueries();
    CreateDataSources();
    TranslateFieldLabels();
    // The labels are stored in the query as translated text, so each change of language has to
    // declare them again.
    connect(pDictionary.get(), &TDictionary::LanguageChanged, this, [this] { TranslateFieldLabels(); });
    connect(pQuerySubjects.get(), &TDataSet::AfterScroll, this, &TpDataModule::pQuerySubjectsAfterScroll);
}

TpDataModule::~TpDataModule() = default;

void TpDataModule::CreateDatabase()
{
    // Comes before SetConnected, so the engine knows the lookup columns by the time the database
    // is opened.
    UseLookupIndexes();
    pDatabase = std::make_unique<TDatabase>();
    pDatabase->SetAliasName(DatabaseAlias);
    pDatabase->SetDatabaseName(DatabaseVYMEX);
    pDatabase->LoginPrompt = false;
    pDatabase->TransIsolation = tiDirtyRead;
    pDatabase->SetConnected(true);
}

void TpDataModule::CreateQueries()
{
    pQuerySubjects = NewSharedQuery({"SELECT ID, NOME, DATANASCIMENTO ", "FROM AVALIADOS ORDER BY NOME"});
    pQueryPrescriptions = NewSharedQuery({"SELECT ID, INITIALDATE ", "FROM PRESCRIPTIONS WHERE IDSUBJECT= :SubjectID"});
    pQueryGoals = NewSharedQuery({"select * from goals"});
    pQueryOperator = NewSharedQuery({"SELECT * FROM RESPONSAVEIS"});
    pQueryUser = NewSharedQuery({"select * from usuario"});
    pQueryUser->RequestLive = true;
    // The lines are listed one by one because an initializer list cannot be made from an array. A
    // line added to TreeViewsLines has to be added here too, while TreeViewsSQL picks it up by
    // itself.
    pQueryTreeViews = NewSharedQuery({TreeViewsLines[0], TreeViewsLines[1], TreeViewsLines[2]});
}

QString TpDataModule::TreeViewsSQL()
{
    QString text;
    for (const char* line : TreeViewsLines)
        text += QString::fromLatin1(line);
    return text;
}

// Takes raw pointers from the queries, so CreateQueries must have run.
void TpDataModule::CreateDataSources()
{
    pDataSourceSubjects = NewDataSource(pQuerySubjects.get());
    pDataSourcePrescriptions = NewDataSource(pQueryPrescriptions.get());
    pDataSourceGoals = NewDataSource(pQueryGoals.get());
    pDataSourceOperator = NewDataSource(pQueryOperator.get());
    pDataSourceUser = NewDataSource(pQueryUser.get());
    pDataSourceTreeViews = NewDataSource(pQueryTreeViews.get());
}

// The prescriptions' dates read as they are typed: in the short date format.
void TpDataModule::TranslateFieldLabels()
{
    pQueryPrescriptions->DeclareField(QStringLiteral("INITIALDATE"), pDictionary->Translate("Initial Date"), 11,
                                      ShortDateFormat());
}

// The mappers name their tables with literals, so the very same string mostly comes again.
TQuery& TpDataModule::NextIDQuery(const QString& tableName)
{
    // isSharedWith is a quick test for the same string data; the comparison of characters runs
    // only when it fails. Case counts, so "goals" and "GOALS" get a query each.
    for (auto& [table, query] : nextIDQueries_)
        if (table.isSharedWith(tableName) || table == tableName)
            return *query;
    auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(DatabaseVYMEX);
    query->SQL()->Add(QStringLiteral("SELECT MAX(ID) + 1 ID FROM "));
    query->SQL()->Add(tableName);
    // The query itself lives on the heap, so references handed out earlier hold when the list
    // grows.
    return *nextIDQueries_.emplace_back(tableName, std::move(query)).second;
}

// With 41 as the highest ID the result is 42. An empty table has no maximum, and a result that
// reads as 0 becomes 1. Nothing is reserved: the next call moves on only once a row with this ID
// is stored.
int TpDataModule::GetNextID(const QString& tableName)
{
    TQuery& query = NextIDQuery(tableName);
    query.Open();
    const int next = query.FieldByName("ID")->AsInteger();
    // Closed at once so that the next call runs the statement again and sees rows added since.
    query.Close();
    return next != 0 ? next : 1;
}

// Runs after each move in the subjects query. Without subjects both groups of buttons go off and
// there is no ID to look up. subjectButtons_ may be null, and the prescriptions are still reopened
// then.
void TpDataModule::pQuerySubjectsAfterScroll(TDataSet*)
{
    if (pQuerySubjects->IsEmpty()) {
        if (subjectButtons_ != nullptr) {
            subjectButtons_->EnableSubjectButtons(false);
            subjectButtons_->EnablePrescriptionButtons(false);
        }
        return;
    }
    if (subjectButtons_ != nullptr)
        subjectButtons_->EnableSubjectButtons(true);
    // Closed before the parameter changes, so that Open runs the statement with the new subject's
    // ID.
    pQueryPrescriptions->Close();
    pQueryPrescriptions->ParamByName(QStringLiteral("SubjectID"))
        ->SetAsInteger(pQuerySubjects->FieldByName(QStringLiteral("ID"))->AsInteger());
    pQueryPrescriptions->Open();
    // Can be judged only after Open: a subject without prescriptions keeps the subject buttons but
    // loses the prescription ones.
    if (subjectButtons_ != nullptr)
        subjectButtons_->EnablePrescriptionButtons(!pQueryPrescriptions->IsEmpty());
}
