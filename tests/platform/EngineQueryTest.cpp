/*
 * Runs SQL through the engine on table files in a data folder and checks results, error codes and
 * stored values. The fixture creates three tables for each test; queries take their lines, bind
 * parameters by name, then Open for rows or ExecSQL for changes. Tables are separate files reached
 * through one connection, which is why tests cover transactions across files, the number of tables
 * in use at once and the connection's own main file. Two tests leave the fixture aside and check
 * how an alias leads to a folder, and one checks how date and time texts are read.
 */
#include "tests/platform/EngineFixture.h"

#include "platform/engine/Aliases.h"
#include "platform/engine/Values.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>

#include <functional>
#include <utility>

#include <sqlite3.h>

using namespace EngineFixture;

namespace {

// Gives each test the same three tables: goals with an ID, subjects with an ID and a unique index,
// and a user table without an ID for the live query.
class EngineQuery : public DataDirectory {
protected:
    void SetUp() override
    {
        DataDirectory::SetUp();
        CreateTable(dir, IdTable(QStringLiteral("GOALS.DB"), {{QStringLiteral("GOAL"), TFieldType::ftString, 10}}));
        TTableDef subjects =
            IdTable(QStringLiteral("Avaliados.db"), {{QStringLiteral("Nome"), TFieldType::ftString, 60},
                                                     {QStringLiteral("DataNascimento"), TFieldType::ftDate, 0}});
        // No two subjects may share both name and birth date. The key violation tests rely on this
        // index, since their rows have different IDs.
        subjects.Indexes.push_back(
            {QStringLiteral("NomeDataNasc"), {QStringLiteral("Nome"), QStringLiteral("DataNascimento")}, ixUnique});
        CreateTable(dir, subjects);
        TTableDef user;
        user.TableName = QStringLiteral("Usuario.DB");
        user.Fields = {{QStringLiteral("Nome"), TFieldType::ftString, 100},
                       {QStringLiteral("Telefone"), TFieldType::ftString, 20},
                       {QStringLiteral("Logotipo"), TFieldType::ftGraphic, 1}};
        CreateTable(dir, user);
    }

    // MAX over an empty table is null, null plus 1 is still null, and a null field reads as 0, so
    // an empty table gives 1. With IDs 1, 2 and 7 the result is 8. It reads the table anew at each
    // call, so tests also use it to see what is stored.
    int NextId(const QString& table)
    {
        auto query = Query({QStringLiteral("SELECT MAX(ID) + 1 ID FROM "), table});
        query->Open();
        const int id = query->FieldByName(QStringLiteral("ID"))->AsInteger();
        return id == 0 ? 1 : id;
    }

    // The statement writes :Goal while the binding asks for GOAL, so each use also depends on
    // parameter names matching in any case.
    void InsertGoal(int id, const QString& goal)
    {
        auto insert = Query({QStringLiteral("INSERT INTO goals (ID, GOAL)"), QStringLiteral("VALUES (:ID, :Goal)")});
        insert->ParamByName(QStringLiteral("ID"))->SetAsInteger(id);
        insert->ParamByName(QStringLiteral("GOAL"))->SetAsString(goal);
        insert->ExecSQL();
    }
};

TEST_F(EngineQuery, StatementsRunAsWrittenWithNamedParametersAndMixedCaseNames)
{
    EXPECT_EQ(NextId(QStringLiteral("GOALS")), 1);
    for (int id : {1, 2, 7})
        InsertGoal(id, QStringLiteral("goal %1").arg(id));
    EXPECT_EQ(NextId(QStringLiteral("Goals")), 8);

    auto select = Query({QStringLiteral("select * from goals where id > :Low order by ID")});
    // Bound to 1, the condition "id > :Low" leaves the rows 2 and 7.
    select->ParamByName(QStringLiteral("low"))->SetAsInteger(1);
    select->Open();
    ASSERT_FALSE(select->IsEmpty());
    EXPECT_EQ(select->RecordCount(), 2);
    select->First();
    EXPECT_EQ(select->FieldByName(QStringLiteral("goal"))->AsString(), "goal 2");
    select->Next();
    EXPECT_EQ(select->FieldByName(QStringLiteral("Id"))->AsInteger(), 7);
    // Standing on the last row is not yet the end; Eof turns true when Next tries to go past it.
    EXPECT_FALSE(select->Eof());
    select->Next();
    EXPECT_TRUE(select->Eof());

    auto update = Query({QStringLiteral("UPDATE GOALS SET GOAL=:GOAL WHERE ID=:ID")});
    update->ParamByName(QStringLiteral("GOAL"))->SetAsString(QStringLiteral("x"));
    update->ParamByName(QStringLiteral("ID"))->SetAsInteger(2);
    update->ExecSQL();
    EXPECT_EQ(update->RowsAffected(), 1);
}

TEST_F(EngineQuery, NamesWrittenInTheCodeFindTheirParameterInAnyCaseAndTextKeepsEveryCharacter)
{
    auto insert = Query({QStringLiteral("INSERT INTO GOALS (ID, GOAL) VALUES (:Id, :Goal)")});
    // Both spellings must give the same parameter object, not two that hold equal values.
    EXPECT_EQ(insert->ParamByName("Id"), insert->ParamByName(QStringLiteral("ID")));
    EXPECT_EQ(insert->ParamByName("GOAL"), insert->ParamByName(QStringLiteral("goal")));
    EXPECT_EQ(CodeOf([&] { insert->ParamByName("Other"); }), EngineCode::InvalidParameter);
    // The o in this name is a look-alike letter, not the Latin one. Matching in any case must not
    // go so far as to accept it as :Goal.
    EXPECT_EQ(CodeOf([&] { insert->ParamByName("Gоal"); }), EngineCode::InvalidParameter);
    // The last character lies outside the basic plane and takes two QChars, so a conversion that
    // handles them one at a time would damage it.
    const QString text = QStringLiteral("Fôlego \u00e9 \U0001F3C3");
    insert->ParamByName("id")->SetAsInteger(1);
    insert->ParamByName("goal")->SetAsString(text);
    insert->ExecSQL();
    // The text is also used as a search value, so the bound form must equal the stored form as
    // well as read back correctly.
    auto select = Query({QStringLiteral("SELECT GOAL FROM GOALS WHERE GOAL = :Goal")});
    select->ParamByName("Goal")->SetAsString(text);
    select->Open();
    ASSERT_EQ(select->RecordCount(), 1);
    EXPECT_EQ(select->FieldByName(QStringLiteral("GOAL"))->AsString(), text);
}

TEST_F(EngineQuery, BoundValuesComeBackAsTheyWereBound)
{
    // A zero character in the middle shows that the length travels with the text; read as a C
    // string it would end after "a".
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    const QString longAscii(300, QLatin1Char('x'));
    // 300 characters like the text before it, but the last one needs two bytes in UTF-8, so it
    // takes 301 bytes and is plain ASCII until its very end.
    const QString longMixed = QString(299, QLatin1Char('y')) + QStringLiteral("\u00e7");
    // One binding fills both places where :V stands, and typeof tells the storage class SQLite
    // received, which the value alone might hide.
    auto select = Query({QStringLiteral("SELECT :V AS V, typeof(:V) AS T")});
    // Binds, runs and closes the same statement for each value, so a value left over from the
    // round before would show up as a wrong result.
    const auto bound = [&](const std::function<void(TParam&)>& set) {
        set(*select->ParamByName("v"));
        select->Open();
        const QVariant value = select->FieldByName(QStringLiteral("V"))->Value();
        const QString type = select->FieldByName(QStringLiteral("T"))->AsString();
        select->Close();
        return std::make_pair(value, type);
    };
    for (const QString& text : {QStringLiteral("plain"), QString(), nul, longAscii, longMixed}) {
        const auto [value, type] = bound([&](TParam& p) { p.SetAsString(text); });
        // A null QString is bound as an empty text, not as SQL null, and its type must still be
        // "text"; Clear is what gives null further down.
        EXPECT_EQ(value.toString(), text.isNull() ? QString(QLatin1String("")) : text);
        EXPECT_EQ(type, "text");
    }
    EXPECT_EQ(bound([](TParam& p) { p.SetAsInteger(-7); }),
              std::make_pair(QVariant(qint64(-7)), QStringLiteral("integer")));
    EXPECT_EQ(bound([](TParam& p) { p.SetAsFloat(2.5); }), std::make_pair(QVariant(2.5), QStringLiteral("real")));
    // The length is given because the data starts with a zero byte, at which a plain literal would
    // end.
    EXPECT_EQ(bound([](TParam& p) { p.SetAsBlob(QByteArray("\0\1", 2)); }),
              std::make_pair(QVariant(QByteArray("\0\1", 2)), QStringLiteral("blob")));
    EXPECT_EQ(bound([](TParam& p) { p.Clear(); }).second, "null");
}

TEST_F(EngineQuery, ManyTextsOfOneRunKeepTheirOwnValuesBeyondTheRoomForShortOnes)
{
    // Twenty texts of 250 characters overflow the room kept for short texts of one run:
    // the later ones are copied, and every one must still read back as bound.
    constexpr int Count = 20;
    // Each column reads like ":P3 AS V3", as one arg call replaces both places of %1, so parameter
    // i comes back in field i.
    QStringList columns;
    for (int i = 0; i < Count; ++i)
        columns << QStringLiteral(":P%1 AS V%1").arg(i);
    auto select = Query({QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))});
    // Each i repeats a letter of its own, from a to t, and the run number at the end makes the
    // second run's texts differ from the first's. A mixed-up or leftover buffer would therefore be
    // seen.
    const auto text = [](int i, int run) { return QString(250, QChar(u'a' + i)) + QString::number(run); };
    for (int run = 0; run < 2; ++run) {
        for (int i = 0; i < Count; ++i)
            select->ParamByName(QStringLiteral("P%1").arg(i))->SetAsString(text(i, run));
        select->Open();
        for (int i = 0; i < Count; ++i)
            EXPECT_EQ(select->FieldByName(QStringLiteral("V%1").arg(i))->AsString(), text(i, run)) << i;
        select->Close();
    }
}

TEST_F(EngineQuery, ChangedOrSharedSqlTextRunsTheStatementItNowSays)
{
    auto query = Query({QStringLiteral("SELECT 1 AS V")});
    query->Open();
    EXPECT_EQ(query->FieldByName(QStringLiteral("V"))->AsInteger(), 1);
    // The query is still open with its first result here; changing the lines must make the next
    // Open run the new text.
    query->SQL()->Clear();
    query->SQL()->Add(QStringLiteral("SELECT 2 AS V"));
    query->Open();
    EXPECT_EQ(query->FieldByName(QStringLiteral("V"))->AsInteger(), 2);
    EXPECT_EQ(query->SQL()->Text(), "SELECT 2 AS V");

    // A copy of the lines shares their text; the copy runs on after the source changes.
    auto copy = Query({});
    copy->SQL()->Assign(*query->SQL());
    // Changes the source after the copy was taken: if the two still shared their lines, the copy
    // would return 3 instead of 2.
    query->SQL()->SetText(QStringLiteral("SELECT 3 AS V"));
    copy->Open();
    query->Open();
    EXPECT_EQ(copy->FieldByName(QStringLiteral("V"))->AsInteger(), 2);
    EXPECT_EQ(query->FieldByName(QStringLiteral("V"))->AsInteger(), 3);
    EXPECT_EQ(copy->SQL()->Count(), 1);
}

// A statement object taken again for the same lines is as a new one: a binding or an open
// result left from its last use would write or read another row's values.
TEST_F(EngineQuery, PooledStatementsComeBackClosedUnboundAndRunningTheirOwnLines)
{
    // Static lines outlive one run of the test, so the Count check keeps them from being added a
    // second time when the test is repeated in the same process.
    static TSQLStrings insert;
    static TSQLStrings select;
    if (insert.Count() == 0) {
        insert.Add(QStringLiteral("INSERT INTO goals (ID, GOAL) VALUES (:ID, :GOAL)"));
        select.Add(QStringLiteral("SELECT ID, GOAL FROM goals ORDER BY ID"));
    }
    const QString name = QStringLiteral("DatabaseTest");
    {
        // The object goes back to the pool at the end of its block, so each block below may be
        // handed the one used before it.
        auto first = TStatementPool::Take(name, insert);
        first->ParamByName("ID")->SetAsInteger(1);
        first->ParamByName("GOAL")->SetAsString(QStringLiteral("Base"));
        first->ExecSQL();
    }
    {
        auto again = TStatementPool::Take(name, insert);
        again->ParamByName("ID")->SetAsInteger(2);
        // The first use bound "Base" here. This use leaves GOAL unbound on purpose, so row 2 must
        // be stored with a null goal, as is checked at the end.
        EXPECT_TRUE(again->ParamByName("GOAL")->IsNull());
        again->ExecSQL();
    }
    {
        auto open = TStatementPool::Take(name, select);
        // Left open when the block ends, to check below that the pool hands out a closed statement
        // with its rows read anew.
        open->Open();
        // Its user runs other SQL on it: that statement object is not handed out again.
        auto changed = TStatementPool::Take(name, insert);
        // The DELETE is never run; it just changes the lines of a pooled object. The last check of
        // the test asks for the insert again and must get the insert's text.
        changed->SQL()->Clear();
        changed->SQL()->Add(QStringLiteral("DELETE FROM goals WHERE ID = :ID"));
    }
    auto rows = TStatementPool::Take(name, select);
    EXPECT_FALSE(rows->Active());
    rows->Open();
    ASSERT_EQ(rows->RecordCount(), 2);
    rows->Next();
    EXPECT_EQ(rows->FieldByName("ID")->AsInteger(), 2);
    EXPECT_TRUE(rows->FieldByName("GOAL")->IsNull());
    EXPECT_EQ(TStatementPool::Take(name, insert)->SQL()->Text(), insert.Text());
}

TEST_F(EngineQuery, ValuesAreStoredAsTheirFieldsKeepThemAndNullsReadAsZero)
{
    auto insert =
        Query({QStringLiteral("INSERT INTO AVALIADOS (ID, NOME, DATANASCIMENTO) VALUES (:ID, :NOME, :DATA)")});
    insert->ParamByName(QStringLiteral("ID"))->SetAsInteger(1);
    // 70 characters go into a field of 60, and below a date with a time goes into a date field:
    // the first is cut to 60 and the second keeps 1980-05-17 without 13:45.
    insert->ParamByName(QStringLiteral("NOME"))->SetAsString(QString(70, QLatin1Char('a')));
    insert->ParamByName(QStringLiteral("DATA"))->SetAsDateTime(EncodeDate(1980, 5, 17) + EncodeTime(13, 45, 0, 0));
    insert->ExecSQL();
    // The row's other fields are null, which is the case read after Next below.
    Exec({QStringLiteral("INSERT INTO AVALIADOS (ID) VALUES (2)")});

    auto select = Query({QStringLiteral("SELECT ID, NOME, DATANASCIMENTO FROM AVALIADOS ORDER BY ID")});
    select->Open();
    EXPECT_EQ(select->FieldByName(QStringLiteral("NOME"))->AsString().size(), 60);
    EXPECT_EQ(select->FieldByName(QStringLiteral("DataNascimento"))->Value().toString(), "1980-05-17");
    EXPECT_EQ(select->FieldByName(QStringLiteral("DataNascimento"))->AsDateTime(), EncodeDate(1980, 5, 17));
    EXPECT_EQ(select->FieldByName(QStringLiteral("NOME"))->DataType(), TFieldType::ftString);
    EXPECT_EQ(select->FieldByName(QStringLiteral("NOME"))->Size(), 60);
    select->Next();
    EXPECT_TRUE(select->FieldByName(QStringLiteral("NOME"))->IsNull());
    EXPECT_EQ(select->FieldByName(QStringLiteral("NOME"))->AsString(), "");
    // IsNull is what tells a missing date from day 0, because both read as 0.0 here.
    EXPECT_EQ(select->FieldByName(QStringLiteral("DATANASCIMENTO"))->AsDateTime(), 0.0);
    EXPECT_EQ(select->FieldByName(QStringLiteral("DATANASCIMENTO"))->AsInteger(), 0);
}

TEST(EngineValues, DateAndTimeTextsReadAsTheDatesAndTimesTheySay)
{
    const TDateTime date = EncodeDate(2024, 2, 29);
    // Day 0 is 1899-12-30, so this date is -1. On negative days the time counts away from zero:
    // 06:00 on this day is -1.25, hence the subtraction in its case below.
    const TDateTime beforeEpoch = EncodeDate(1899, 12, 29);
    const struct {
        const char* text;
        bool valid;
        TDateTime value;
    } cases[] = {
        {"2024-02-29", true, date},
        {"2023-02-29", false, 0},
        {"2024-13-01", false, 0},
        {"00:05:00.000", true, EncodeTime(0, 5, 0, 0)},
        {"23:59:59.999", true, EncodeTime(23, 59, 59, 999)},
        {"12:30:15", true, EncodeTime(12, 30, 15, 0)},
        {"12:30", true, EncodeTime(12, 30, 0, 0)},
        {"24:00:00.000", false, 0},
        {"12:60:00.000", false, 0},
        {"12:3a:00.000", false, 0},
        {"2024-02-29 13:45:00.000", true, date + EncodeTime(13, 45, 0, 0)},
        {"1899-12-29 06:00:00.000", true, beforeEpoch - EncodeTime(6, 0, 0, 0)},
        {"2024-02-29T13:45:00", true, date + EncodeTime(13, 45, 0, 0)},
        {" 2024-02-29 ", true, date},
        {"12:30:15.5", false, 0},
        {"tomorrow", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value that no valid case expects, so a parse that reports success without
        // setting the result is noticed.
        TDateTime value = -1;
        EXPECT_EQ(Values::ParseDateTime(QString::fromLatin1(c.text), value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(EngineQuery, BadInputGivesEngineErrorsAndChangesNoFile)
{
    InsertGoal(1, QStringLiteral("a"));
    // Taken after the one good insert and compared after the failing statements, so a change that
    // a refused statement left in the file would show.
    const QByteArray before = Checksum(Path(QStringLiteral("GOALS.DB")));
    EXPECT_EQ(CodeOf([&] { Exec({QStringLiteral("SELECT * FROM NOSUCHTABLE")}); }), EngineCode::TableNotFound);
    EXPECT_EQ(CodeOf([&] {
                  Query({QStringLiteral("SELECT * FROM GOALS WHERE ID = :ID")})->ParamByName(QStringLiteral("OTHER"));
              }),
              EngineCode::InvalidParameter);
    EXPECT_EQ(CodeOf([&] {
                  // An ID of "abc" cannot be stored as an integer, so the insert must fail with a
                  // type mismatch and not be kept as text.
                  auto insert = Query({QStringLiteral("INSERT INTO GOALS (ID, GOAL) VALUES (:ID, 'b')")});
                  insert->ParamByName(QStringLiteral("ID"))->SetAsString(QStringLiteral("abc"));
                  insert->ExecSQL();
              }),
              EngineCode::TypeMismatch);
    EXPECT_EQ(CodeOf([&] { Exec({QStringLiteral("INSERT INTO GOALS (ID, GOAL) VALUES (1, 'dup')")}); }),
              EngineCode::KeyViolation);
    EXPECT_EQ(CodeOf([&] { Exec({QStringLiteral("SELEC broken")}); }), EngineCode::QueryError);
    // A second statement after the semicolon makes the whole text an error; the first DELETE must
    // not have run either, which the checksum confirms.
    EXPECT_EQ(CodeOf([&] { Exec({QStringLiteral("DELETE FROM GOALS; DELETE FROM AVALIADOS")}); }),
              EngineCode::QueryError);
    // Semicolons and comments after the one statement are allowed. Exec stands outside CodeOf
    // here, so an error would fail the test.
    Exec({QStringLiteral("SELECT * FROM GOALS; -- one statement"), QStringLiteral("/* and a comment */ ;")});
    EXPECT_EQ(Checksum(Path(QStringLiteral("GOALS.DB"))), before);

    QFile foreign(Path(QStringLiteral("ALIEN.DB")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // A file of this content lacks the header of an SQLite database. It must be reported as no
    // table and keep its bytes, not be taken for an empty table and written to.
    foreign.write(QByteArray(4096, '\x5a'));
    foreign.close();
    const QByteArray foreignBefore = Checksum(foreign.fileName());
    EXPECT_EQ(CodeOf([&] { Exec({QStringLiteral("SELECT * FROM ALIEN")}); }), EngineCode::NotATable);
    EXPECT_EQ(Checksum(foreign.fileName()), foreignBefore);
}

TEST_F(EngineQuery, KeyViolationIsAnEntryOfTheEngineError)
{
    Exec({QStringLiteral("INSERT INTO AVALIADOS (ID, NOME, DATANASCIMENTO) VALUES (1, 'Ana', '1980-01-01')")});
    try {
        // The ID is new, but name and date repeat the first row, so it is the unique index that
        // refuses the row.
        Exec({QStringLiteral("INSERT INTO AVALIADOS (ID, NOME, DATANASCIMENTO) VALUES (2, 'Ana', '1980-01-01')")});
        FAIL() << "no error";
    } catch (const EDBEngineError& e) {
        ASSERT_GE(e.ErrorCount(), 1);
        EXPECT_EQ(e.Errors(0).ErrorCode, EngineCode::KeyViolation);
        EXPECT_EQ(e.Errors(0).Message, "Key violation.");
        EXPECT_EQ(e.Errors(0).Category(), EngineCode::CatIntegrity);
        EXPECT_EQ(e.ClassName(), "EDBEngineError");
    }
}

// The user reads what happened and to which table; the engine's words and the statement
// are kept apart for standard error.
TEST_F(EngineQuery, AFailedStatementNamesItsTableAndKeepsTheStatementApart)
{
    // The place for the ID is filled twice, with 1 and 2, so the text of the failing statement can
    // be built again and searched for in the error's detail.
    const QString insert =
        QStringLiteral("INSERT INTO AVALIADOS (ID, NOME, DATANASCIMENTO) VALUES (%1, 'Ana', '1980-01-01')");
    Exec({insert.arg(1)});
    try {
        Exec({insert.arg(2)});
        FAIL() << "no error";
    } catch (const EDBEngineError& e) {
        ASSERT_EQ(1, e.Tables().size());
        // Compared regardless of case because the statement writes AVALIADOS while the table was
        // created as Avaliados.db.
        EXPECT_TRUE(e.Tables().front().endsWith(QStringLiteral("/Avaliados.db"), Qt::CaseInsensitive))
            << e.Tables().front().toStdString();
        // The message holds just the reason and the table; the SQL is looked for in Detail.
        EXPECT_EQ("Key violation.\nTable: " + e.Tables().front(), e.Message());
        EXPECT_TRUE(e.Detail().contains(insert.arg(2))) << e.Detail().toStdString();
    }
}

TEST_F(EngineQuery, LiveQueryEditsTheRowsOfItsTable)
{
    auto user = Query({QStringLiteral("select * from usuario")});
    // Set before Open, it lets the result be edited; the check query below goes without it and its
    // Edit throws.
    user->RequestLive = true;
    user->Open();
    EXPECT_TRUE(user->IsEmpty());
    // There is no row to edit in an empty result, so Edit starts a new one and the state is
    // dsInsert.
    user->Edit();
    EXPECT_EQ(user->State(), TDataSetState::dsInsert);
    user->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Studio"));
    user->FieldByName(QStringLiteral("LOGOTIPO"))->SetAsBlob(QByteArray("\x00\x01\x02", 3));
    user->Post();
    // The table now has a row, so this Edit changes it instead of adding another; the count of 1
    // below depends on that.
    user->Edit();
    user->FieldByName(QStringLiteral("TELEFONE"))->SetAsString(QStringLiteral("123456789012345678901234"));
    user->Post();
    // The 24 digits are cut to the field's 20, and the open result shows the stored value straight
    // after Post, without being opened again.
    EXPECT_EQ(user->FieldByName(QStringLiteral("TELEFONE"))->AsString(), "12345678901234567890");

    auto check = Query({QStringLiteral("SELECT NOME, TELEFONE, LOGOTIPO FROM USUARIO")});
    check->Open();
    EXPECT_EQ(check->RecordCount(), 1);
    EXPECT_EQ(check->FieldByName(QStringLiteral("nome"))->AsString(), "Studio");
    EXPECT_EQ(check->FieldByName(QStringLiteral("telefone"))->AsString(), "12345678901234567890");
    EXPECT_EQ(check->FieldByName(QStringLiteral("logotipo"))->AsBlob(), QByteArray("\x00\x01\x02", 3));
    EXPECT_THROW(check->Edit(), EDatabaseError);
}

TEST_F(EngineQuery, StatementOverATableRecreatedWithOtherFieldsSeesTheNewFields)
{
    InsertGoal(1, QStringLiteral("a"));
    auto goals = Query({QStringLiteral("SELECT * FROM GOALS")});
    goals->Open();
    EXPECT_EQ(goals->FieldCount(), 2);
    goals->Close();
    // Creating the table again replaces it: the row inserted above is gone and a third field has
    // been added, while the query object and its SQL stay the same.
    CreateTable(dir, IdTable(QStringLiteral("GOALS.DB"), {{QStringLiteral("GOAL"), TFieldType::ftString, 10},
                                                          {QStringLiteral("NOTE"), TFieldType::ftString, 20}}));
    // The first round opens the statement right after the change, the second once it has already
    // run on the new fields.
    for (int round = 0; round < 2; ++round) {
        goals->Open();
        EXPECT_EQ(goals->FieldCount(), 3);
        EXPECT_EQ(goals->FieldByName(QStringLiteral("NOTE"))->Size(), 20);
        EXPECT_TRUE(goals->IsEmpty());
        goals->Close();
    }
}

TEST_F(EngineQuery, MainFileNeitherHidesTablesNorStopsTheDatabase)
{
    InsertGoal(1, QStringLiteral("kept"));
    const auto goalCount = [&] {
        auto goals = Query({QStringLiteral("SELECT GOAL FROM GOALS")});
        goals->Open();
        return goals->RecordCount();
    };
    // A table made this way would land in the connection's main file and not in a table file, so
    // the engine refuses it and the main file keeps its size of 0.
    EXPECT_EQ(CodeOf([&] { Exec({QStringLiteral("CREATE TABLE GOALS (ID INTEGER)")}); }), EngineCode::NotSupported);
    EXPECT_EQ(goalCount(), 1);
    EXPECT_EQ(QFileInfo(Path(TDatabase::MainFileName())).size(), 0);

    // Two ways to disturb the main file: filling it with bytes that are no database, and giving it
    // an empty GOALS table. SQLite looks up an unqualified name in the main file before the
    // attached ones, so that table would hide the real one.
    const std::function<void(const QString&)> spoilers[] = {
        [](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        },
        [](const QString& path) { RawExec(path, QStringLiteral("CREATE TABLE GOALS (ID INTEGER, GOAL TEXT)")); }};
    for (const auto& spoil : spoilers) {
        // Closed first, so that the main file is changed while the connection does not hold it;
        // the next query opens the database again by itself.
        database->Close();
        spoil(Path(TDatabase::MainFileName()));
        // A count of 1 shows that the row came from GOALS.DB, since the GOALS table put into the
        // main file has none.
        EXPECT_EQ(goalCount(), 1);
        InsertGoal(NextId(QStringLiteral("GOALS")), QStringLiteral("more"));
        // Closing before the count makes sure that the new row reached the table file and is not
        // just seen through the connection that wrote it.
        database->Close();
        EXPECT_EQ(goalCount(), 2);
        // Takes the added row out again, so the next round also starts from one row.
        Exec({QStringLiteral("DELETE FROM GOALS WHERE GOAL = 'more'")});
    }
}

TEST_F(EngineQuery, BoundControlsHearScrollAndDataChanges)
{
    for (int id : {1, 2})
        InsertGoal(id, QStringLiteral("g"));
    auto goals = Query({QStringLiteral("select * from goals")});
    // The spies are connected before Open so that its signals are counted too. Open, Next and
    // Close together must give two signals of each kind, not one for each call.
    QSignalSpy scrolled(goals.get(), &TDataSet::AfterScroll);
    QSignalSpy changed(goals.get(), &TDataSet::DataChanged);
    goals->Open();
    goals->Next();
    goals->Close();
    EXPECT_EQ(scrolled.count(), 2);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(EngineQuery, TransactionsSpanFilesAndRollBackTogether)
{
    database->StartTransaction();
    EXPECT_TRUE(database->InTransaction());
    InsertGoal(1, QStringLiteral("a"));
    Exec({QStringLiteral("INSERT INTO AVALIADOS (ID) VALUES (1)")});
    database->Rollback();
    // NextId gives 1 for an empty table, so the sum of 2 means that neither table kept its row.
    // After the commit both give 2, which makes 4.
    EXPECT_EQ(NextId(QStringLiteral("GOALS")) + NextId(QStringLiteral("AVALIADOS")), 2);
    database->StartTransaction();
    InsertGoal(1, QStringLiteral("a"));
    Exec({QStringLiteral("INSERT INTO AVALIADOS (ID) VALUES (1)")});
    database->Commit();
    EXPECT_EQ(NextId(QStringLiteral("GOALS")) + NextId(QStringLiteral("AVALIADOS")), 4);
}

TEST_F(EngineQuery, EighteenTablesThroughOneConnectionTwiceInVaryingOrder)
{
    QStringList names;
    // SQLite attaches ten databases to a connection by default, so with 18 table files the engine
    // has to release some of them to reach others.
    for (int i = 0; i < 18; ++i) {
        names << QStringLiteral("TABLE%1").arg(i);
        CreateTable(dir, IdTable(names.back() + QStringLiteral(".DB")));
    }
    // The second order mixes the tables, so one that was released in the first pass is needed
    // again at a different point.
    const QList<int> orders[] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
                                 {17, 3, 9, 0, 12, 5, 16, 1, 8, 14, 2, 11, 6, 15, 4, 10, 13, 7}};
    int round = 0;
    for (const QList<int>& order : orders) {
        ++round;
        for (int i : order) {
            // The round number is the ID, so each table holds 1 after the first pass and 1 and 2
            // after the second; NextId gives 2 and then 3.
            Exec({QStringLiteral("INSERT INTO %1 (ID) VALUES (%2)").arg(names[i].toLower()).arg(round)});
            EXPECT_EQ(NextId(names[i]), round + 1);
        }
    }
    // A transaction keeps what it touched attached; up to ten tables fit in one.
    database->StartTransaction();
    for (int i : orders[1].mid(0, 10))
        EXPECT_EQ(NextId(names[i]), 3);
    // The eleventh table of the order, TABLE2, no longer fits, as nothing can be released while
    // the transaction runs. The error must leave the transaction able to commit.
    EXPECT_EQ(CodeOf([&] { NextId(names[orders[1][10]]); }), EngineCode::TooManyTables);
    database->Commit();
    // Two rows in each table give 2 x 2 = 4 pairs, and the join also shows that the connection
    // works again after the refused table.
    auto join = Query({QStringLiteral("SELECT COUNT(*) N FROM TABLE0 A, TABLE17 B")});
    join->Open();
    EXPECT_EQ(join->FieldByName(QStringLiteral("N"))->AsInteger(), 4);
}

// What the user reads when the database cannot be reached: which alias or folder, and why.
TEST(EngineAlias, AConnectionThatCannotOpenSaysWhichAliasOrFolderAndWhy)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("plain.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString aliases = EngineAliases::ConfigPath();
    QFile config(aliases);
    const QByteArray before = config.open(QIODevice::ReadOnly) ? config.readAll() : QByteArray();
    config.close();
    // The alias file is shared with other tests, so its bytes are written back on every way out,
    // including an ASSERT that returns early.
    const auto restore = qScopeGuard([&] {
        if (config.open(QIODevice::WriteOnly | QIODevice::Truncate))
            config.write(before);
        config.close();
    });
    // Uses a new database for each alias, so that a failed attempt cannot affect the next;
    // "opened" stands for an attempt that raised no error.
    const auto message = [](const QString& alias) {
        TDatabase database;
        database.SetAliasName(alias);
        try {
            database.Open();
        } catch (const EDBEngineError& error) {
            return error.Message();
        }
        return QStringLiteral("opened");
    };
    // AddAlias accepts a folder that does not exist, and a plain file just below; what the path
    // leads to is checked when a database is opened.
    EngineAliases::AddAlias("Gone", folder.filePath("gone"));
    EngineAliases::AddAlias("File", file.fileName());
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(config.readAll()).object();
    config.close();
    QJsonObject entries = root.value("aliases").toObject();
    // Written straight into the JSON, because AddAlias takes the folder as text and could not
    // store a number.
    entries.insert("Number", 42);
    root.insert("aliases", entries);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(QJsonDocument(root).toJson());
    config.close();

    EXPECT_EQ("Unknown database.\nAlias: Nowhere\nNo database alias \"Nowhere\" is registered in \"" + aliases
                  + "\"; installing the database registers it.",
              message("Nowhere"));
    // The alias exists but its value is no text, so the error speaks of the directory, shown as
    // (none), and not of an unknown alias.
    EXPECT_EQ("Directory is not accessible.\nDirectory: (none)\nThe database alias \"Number\" in \"" + aliases
                  + "\" gives no folder name.",
              message("Number"));
    // The folder appears in its cleaned form, which is why the expected text passes it through
    // cleanPath.
    EXPECT_EQ("Directory is not accessible.\nDirectory: " + QDir::cleanPath(folder.filePath("gone")) + "\nThe folder \""
                  + QDir::cleanPath(folder.filePath("gone")) + "\" of the database alias \"Gone\" does not exist.",
              message("Gone"));
    EXPECT_EQ("Directory is not accessible.\nDirectory: " + file.fileName() + "\nThe folder \"" + file.fileName()
                  + "\" of the database alias \"File\" is a file, not a folder.",
              message("File"));
}

TEST(EngineAlias, NamesMatchRegardlessOfCaseAndMissingOnesRaiseOnConnect)
{
    QTemporaryDir folder;
    EngineAliases::AddAlias(QStringLiteral("MyAlias"), folder.path());
    ASSERT_TRUE(EngineAliases::FindAlias(QStringLiteral("MYALIAS")).has_value());
    EXPECT_EQ(*EngineAliases::FindAlias(QStringLiteral("myalias")), QDir::cleanPath(folder.path()));
    EngineAliases::AddAlias(QStringLiteral("MYALIAS"), folder.path() + QStringLiteral("/gone"));
    // The second AddAlias differed just in case, so it replaced the first entry. The count covers
    // the whole alias file, so no other alias may be registered when this test runs.
    EXPECT_EQ(EngineAliases::AliasNames().size(), 1);

    TDatabase database;
    database.SetAliasName(QStringLiteral("myAlias"));
    // The alias is found but its folder is missing, a different code from the unknown alias below.
    // The same object is used for all three attempts, so a failed Open must leave it free to take
    // another name.
    EXPECT_EQ(CodeOf([&] { database.Open(); }), EngineCode::DirectoryNotFound);
    database.SetAliasName(QStringLiteral("NOALIAS"));
    EXPECT_EQ(CodeOf([&] { database.Open(); }), EngineCode::AliasNotFound);
    EngineAliases::AddAlias(QStringLiteral("MYALIAS"), folder.path());
    database.SetAliasName(QStringLiteral("MyAlias"));
    database.Open();
    EXPECT_TRUE(database.Connected());
    EXPECT_EQ(database.Directory(), QDir::cleanPath(folder.path()));
}

TEST_F(EngineQuery, LocateMakesTheFirstMatchingRowCurrentOrLeavesTheCurrentOne)
{
    // The goals are chosen so that case and whole or partial matching each pick another row: "Row"
    // and "rowing" start alike but for the capital.
    for (const auto& [id, goal] : {std::pair{1, "Run"}, std::pair{2, "rowing"}, std::pair{3, "Row"}})
        InsertGoal(id, QString::fromLatin1(goal));
    auto goals = Query({QStringLiteral("SELECT * FROM GOALS ORDER BY ID")});
    goals->Open();
    struct Case {
        const char* value;
        TLocateOptions options;
        bool found;
        int recNo;
    };
    // The cases run in order on one open result, so a failed search keeps the row that the case
    // before it reached. "row" in any case skips "rowing", which is longer, and finds row 3; "RO"
    // as a partial key then finds row 2, so the search begins at the first row and not at the
    // current one. An empty partial key matches row 1, where the failing "Swim" stays.
    const Case cases[] = {
        {"row", {}, false, 1},
        {"row", loCaseInsensitive, true, 3},
        {"RO", loCaseInsensitive | loPartialKey, true, 2},
        {"Ro", loPartialKey, true, 3},
        {"", loCaseInsensitive | loPartialKey, true, 1},
        {"Swim", loCaseInsensitive | loPartialKey, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A new spy for each case counts from zero, so a search that finds nothing must give no
        // scroll signal at all.
        QSignalSpy scrolled(goals.get(), &TDataSet::AfterScroll);
        EXPECT_EQ(c.found, goals->Locate(QStringLiteral("goal"), QString::fromLatin1(c.value), c.options));
        EXPECT_EQ(c.recNo, goals->RecNo());
        EXPECT_EQ(c.found ? 1 : 0, scrolled.count());
    }
}

}  // namespace
