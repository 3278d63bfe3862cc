/*
 * Exercises table access over SQLite files: cursor-style reading and editing through TTable, the
 * lower Engine calls, and the TU calls that rebuild a damaged file. Before each test the fixture
 * creates a fresh subjects table in the data directory. The tests then fill it with SQL or through
 * fields, and usually close and reopen before checking, so that values come from the file and not
 * from memory. Damage is done to the file directly, either behind a closed database or through a
 * raw SQL connection. Failures are compared as engine codes.
 */
#include "tests/platform/EngineFixture.h"

#include "platform/engine/EngineFunctions.h"
#include "platform/engine/TableUtility.h"

#include <QProcess>
#include <QStandardPaths>

using namespace EngineFixture;

namespace {

// The definition serves twice: SetUp creates the table from it, and the first test compares the
// opened table with it. The ID column comes from IdTable and takes position 0, so Nome is field 1
// and Notas field 6. Inserting a column here shifts the numbers that the tests pass to Fields().
TTableDef Subjects()
{
    TTableDef def = IdTable(QStringLiteral("Avaliados.db"), {{QStringLiteral("Nome"), TFieldType::ftString, 60},
                                                             {QStringLiteral("DataNascimento"), TFieldType::ftDate, 0},
                                                             {QStringLiteral("Duracao"), TFieldType::ftTime, 0},
                                                             {QStringLiteral("Peso"), TFieldType::ftFloat, 0},
                                                             {QStringLiteral("Ativo"), TFieldType::ftBoolean, 0},
                                                             {QStringLiteral("Notas"), TFieldType::ftMemo, 240}});
    // IdTable already supplies the key on ID as the first index, so it is only renamed. The unique
    // index must come after it, since the tests expect the primary key at IndexDefs[0].
    def.Indexes.front().Name = QStringLiteral("IndiceID");
    def.Indexes.push_back(
        {QStringLiteral("NomeDataNasc"), {QStringLiteral("Nome"), QStringLiteral("DataNascimento")}, ixUnique});
    return def;
}

class EngineTable : public DataDirectory {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the table is created in the base fixture's
        // directory.
        DataDirectory::SetUp();
        CreateTable(dir, Subjects());
    }

    // Returns a closed table that the caller owns, leaving room to set options such as
    // Unidirectional before Open. The default name differs in case from the created
    // "Avaliados.db", so most tests also depend on lookup that ignores case.
    std::unique_ptr<TTable> Table(const QString& name = QStringLiteral("AVALIADOS.DB"))
    {
        auto table = std::make_unique<TTable>();
        table->SetDatabaseName(QStringLiteral("DatabaseTest"));
        table->SetTableName(name);
        return table;
    }

    void AddSubjects(int count)
    {
        // One transaction covers all the rows, so thousands of inserts need a single commit.
        database->StartTransaction();
        // Rows go in from the highest ID down, so a reader that returned them in insertion order
        // would be noticed.
        for (int id = count; id >= 1; --id)
            Exec({QStringLiteral(
                      "INSERT INTO AVALIADOS (ID, NOME, DATANASCIMENTO) VALUES (%1, 'Subject %1', '1990-01-%2')")
                      .arg(id)
                      .arg(id % 28 + 1, 2, 10, QLatin1Char('0'))});
        database->Commit();
    }

    // Overwrites the middle of the file's last data pages, where the rows live.
    void DamageRows(const QString& path)
    {
        // Callers close the database first, so the bytes change under no open connection. The file
        // has to be large enough for its midpoint to fall among rows and not in the schema at its
        // start.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        file.seek(size / 2);
        // 4096 bytes of 0xFF replace existing content from the midpoint on. A file of 8192 bytes
        // or more keeps its length, so the damage cannot be noticed from the size.
        file.write(QByteArray(static_cast<int>(4096), '\xff'));
    }
};

TEST_F(EngineTable, FileKeepsTypesSizesAndIndexesAndIdOrderIsKeyOrder)
{
    AddSubjects(5);
    // Neither the case nor the missing extension may matter: "avaliados" has to open
    // "Avaliados.db".
    auto table = Table(QStringLiteral("avaliados"));
    table->Open();
    ASSERT_EQ(table->FieldDefs.size(), Subjects().Fields.size());
    EXPECT_EQ(table->FieldDefs[1].DataType, TFieldType::ftString);
    EXPECT_EQ(table->FieldDefs[1].Size, 60);
    EXPECT_EQ(table->FieldDefs[3].DataType, TFieldType::ftTime);
    EXPECT_EQ(table->FieldDefs[6].DataType, TFieldType::ftMemo);
    ASSERT_EQ(table->IndexDefs.size(), 2u);
    EXPECT_EQ(table->IndexDefs[0].Name, "IndiceID");
    EXPECT_TRUE(table->IndexDefs[0].Primary());
    EXPECT_EQ(table->IndexDefs[1].Name, "NomeDataNasc");
    EXPECT_EQ(table->IndexDefs[1].Fields, QStringList({"Nome", "DataNascimento"}));
    EXPECT_TRUE(table->IndexDefs[1].Unique());
    EXPECT_FALSE(table->IndexDefs[1].Primary());
    // The rows were stored as 5, 4, 3, 2, 1, so reading 1 to 5 shows that the key sets the order.
    for (int id = 1; !table->Eof(); ++id, table->Next())
        EXPECT_EQ(table->Fields(0)->AsInteger(), id);
    // The file keeps the spelling given at creation, although lookups ignore case.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Avaliados.db"))));

    // A table without a database name is addressed by its full path. Its key names the columns in
    // the opposite order to their definition, B before A, and that order must survive being
    // written and read back.
    TTable other;
    other.SetTableName(Path(QStringLiteral("Keyed.db")));
    other.FieldDefs = {{QStringLiteral("A"), TFieldType::ftInteger, 0}, {QStringLiteral("B"), TFieldType::ftString, 5}};
    other.IndexDefs = {{QStringLiteral("Chave"), {QStringLiteral("B"), QStringLiteral("A")}, ixPrimary}};
    other.CreateTable();
    other.Open();
    ASSERT_EQ(other.IndexDefs.size(), 1u);
    EXPECT_TRUE(other.IndexDefs[0].Primary());
    EXPECT_EQ(other.IndexDefs[0].Fields, QStringList({"B", "A"}));

    // The command-line tool is optional. This check comes last because GTEST_SKIP leaves the test
    // at once, and by then the expectations above have run.
    const QString sqlite3Tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3Tool.isEmpty())
        GTEST_SKIP() << "no sqlite3 tool";
    QProcess tool;
    tool.start(sqlite3Tool, {Path(QStringLiteral("Avaliados.db")), QStringLiteral(".tables"),
                             QStringLiteral("SELECT ID, Nome FROM Avaliados ORDER BY ID LIMIT 2;")});
    ASSERT_TRUE(tool.waitForFinished());
    // simplified() turns line breaks and padding into single spaces, so the table name and the two
    // rows join into one line.
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()).simplified(), "Avaliados 1|Subject 1 2|Subject 2");
}

TEST_F(EngineTable, EditAppendPostCancelAndDeleteGoThroughTheFields)
{
    auto table = Table();
    table->Open();
    // Edit on an empty table has no record to change, so it begins an insert. Cancel must leave
    // nothing behind.
    table->Edit();
    EXPECT_EQ(table->State(), TDataSetState::dsInsert);
    table->Cancel();
    EXPECT_EQ(table->RecordCount(), 0);
    table->Append();
    table->Fields(0)->SetAsInteger(1);
    table->Fields(1)->SetAsString(QStringLiteral("Ana"));
    // The half day added here is noon. A date field keeps only the day, so the value read back
    // below equals the plain date.
    table->Fields(2)->SetAsDateTime(EncodeDate(2001, 2, 3) + 0.5);
    table->Fields(3)->SetAsDateTime(EncodeTime(0, 45, 30, 0));
    table->Fields(4)->SetAsFloat(71.5);
    table->Fields(5)->SetAsBoolean(true);
    table->Post();
    table->Append();
    table->Fields(0)->SetAsInteger(1);
    // The second record repeats ID 1, so Post is refused. Cancel then drops the pending record,
    // and the count after reopening is still 1.
    EXPECT_EQ(CodeOf([&] { table->Post(); }), EngineCode::KeyViolation);
    table->Cancel();
    // Reopening makes the checks below read the values that the file stored, not those the fields
    // were given.
    table->Close();
    table->Open();
    ASSERT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(table->FieldByName(QStringLiteral("datanascimento"))->AsDateTime(), EncodeDate(2001, 2, 3));
    EXPECT_EQ(table->Fields(3)->AsDateTime(), EncodeTime(0, 45, 30, 0));
    EXPECT_DOUBLE_EQ(table->Fields(4)->AsFloat(), 71.5);
    EXPECT_TRUE(table->Fields(5)->AsBoolean());
    table->Edit();
    table->Fields(1)->SetAsString(QStringLiteral("Bia"));
    table->Post();
    table->Delete();
    EXPECT_TRUE(table->IsEmpty());
}

// A posted record holds what the file stored: its number when the table gave it one, and
// what a trigger of the file's own made of it.
TEST_F(EngineTable, APostedRecordHoldsWhatTheFileStored)
{
    auto table = Table();
    table->Open();
    for (int i = 0; i < 2; ++i) {
        table->Append();
        // Seventy characters go into a field of sixty, so the stored text is cut. The letter
        // changes with each pass, giving "aaa…" and then "bbb…", so the two records have different
        // names.
        table->Fields(1)->SetAsString(QString(70, QLatin1Char('a' + i)));
        table->Fields(3)->SetAsDateTime(EncodeTime(12, 34, 56, 789));
        table->Post();
        // The ID was never set. Directly after Post, without reopening, the field must already
        // show the assigned number: 1 for the first record, 2 for the second.
        EXPECT_EQ(table->Fields(0)->AsInteger(), i + 1) << "numbered by the table";
        EXPECT_EQ(table->Fields(1)->AsString(), QString(60, QLatin1Char('a' + i)));
        EXPECT_EQ(table->Fields(3)->Value().toString(), "12:34:56.789");
    }
    table->Close();
    // The trigger changes the row after the insert, so the values held by the fields are out of
    // date once Post has run. Only reading the row back can turn "Bia" into "BIA".
    RawExec(Path(QStringLiteral("Avaliados.db")),
            QStringLiteral("CREATE TRIGGER capitals AFTER INSERT ON Avaliados BEGIN UPDATE Avaliados SET Nome = "
                           "upper(Nome) WHERE ID = NEW.ID; END"));
    table->Open();
    table->Append();
    table->Fields(0)->SetAsInteger(7);
    table->Fields(1)->SetAsString(QStringLiteral("Bia"));
    table->Post();
    EXPECT_EQ(table->Fields(1)->AsString(), "BIA");
    table->Close();
    table->Open();
    // In key order the IDs are 1, 2 and 7, so the last record is the one the trigger changed.
    table->Last();
    EXPECT_EQ(table->Fields(1)->AsString(), "BIA");
}

TEST_F(EngineTable, ABatchIsStoredOnlyWhenCommittedAndSurvivesAFailedPost)
{
    auto table = Table();
    // When Post throws, the refused record is still pending in the table, so the caller has to
    // Cancel before going on.
    const auto appendRow = [&](int id) {
        table->Append();
        table->Fields(0)->SetAsInteger(id);
        table->Post();
    };
    table->Open();
    table->StartBatch();
    appendRow(1);
    // Closing without CommitBatch discards the batch. ID 1 can therefore be used again below
    // without a key violation.
    table->Close();
    table->Open();
    EXPECT_TRUE(table->IsEmpty());

    table->StartBatch();
    appendRow(1);
    appendRow(2);
    // The repeated ID 2 fails on its own: the batch stays open and keeps the two records posted
    // before it, which CommitBatch then stores.
    EXPECT_EQ(CodeOf([&] { appendRow(2); }), EngineCode::KeyViolation);
    table->Cancel();
    table->CommitBatch();
    table->Close();
    table->Open();
    EXPECT_EQ(table->RecordCount(), 2);
}

TEST_F(EngineTable, AUnidirectionalTableReadsEveryRecordOnceInBatchesAndStartsAgainAtFirst)
{
    AddSubjects(2500);
    auto whole = Table();
    whole->Open();
    EXPECT_EQ(whole->RecordCount(), 2500);
    whole->Close();

    auto table = Table();
    // The option is set before Open. Such a table holds only a part of the records at a time, and
    // its RecordCount covers the records held, not the whole file.
    table->Unidirectional = true;
    table->Open();
    int expected = 1;
    int mostHeld = 0;
    for (; !table->Eof(); table->Next(), ++expected) {
        ASSERT_EQ(table->FieldByName("ID")->AsInteger(), expected);
        mostHeld = std::max(mostHeld, table->RecordCount());
    }
    // The counter starts at 1 and goes up once for each record, so 2500 records leave it at 2501.
    // A skipped or repeated record would already have stopped the loop at the ID check.
    EXPECT_EQ(expected, 2501);
    EXPECT_LT(mostHeld, 2500);
    // After reading to the end, First has to start the reading over, because the first records are
    // no longer held.
    table->First();
    EXPECT_EQ(table->FieldByName("ID")->AsInteger(), 1);
    table->Edit();
    table->FieldByName("Nome")->SetAsString("Renamed");
    table->Post();
    table->Append();
    table->Fields(0)->SetAsInteger(2501);
    table->Post();
    // Only the record just posted is held, hence 1, while the file now has 2501 records, as the
    // ordinary table confirms below.
    EXPECT_EQ(table->RecordCount(), 1);
    table->Close();
    whole->Open();
    EXPECT_EQ(whole->RecordCount(), 2501);
    EXPECT_EQ(whole->FieldByName("Nome")->AsString(), "Renamed");
}

TEST_F(EngineTable, VerificationFindsDamagedFilesAndIndexes)
{
    AddSubjects(3);
    // Swaps the two columns in the stored index definition but leaves the index entries as they
    // were, sorted by name first. The replacement matches the exact quoted column list, so it
    // depends on how the engine writes that SQL.
    RawExec(Path(QStringLiteral("Avaliados.db")),
            QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, '\"Nome\", "
                           "\"DataNascimento\"', '\"DataNascimento\", \"Nome\"') WHERE name = 'NomeDataNasc';"));
    auto table = Table();
    table->Open();
    // Opening in key order does not touch this index, so the mismatch shows only when the index is
    // selected. An unknown name must give a different code, so that callers can tell damage from
    // absence.
    EXPECT_EQ(CodeOf([&] { table->SetIndexName(QStringLiteral("NomeDataNasc")); }), EngineCode::CorruptIndex);
    EXPECT_EQ(CodeOf([&] { table->SetIndexName(QStringLiteral("NoSuchIndex")); }), EngineCode::IndexNotFound);
    table->Close();
    // Adding an index under the existing name rebuilds it from the rows, after which it can be
    // selected. The table is closed for this.
    table->AddIndex(QStringLiteral("NomeDataNasc"), QStringLiteral("Nome;DataNascimento"), ixUnique);
    table->Open();
    table->SetIndexName(QStringLiteral("NomeDataNasc"));
    EXPECT_EQ(table->RecordCount(), 3);
    table->Close();

    TTableDef big = IdTable(QStringLiteral("BIG.DB"), {{QStringLiteral("TEXT"), TFieldType::ftString, 200}});
    CreateTable(dir, big);
    database->StartTransaction();
    // 400 rows of 150 characters make about 60,000 bytes, so the midpoint that DamageRows
    // overwrites lies among the rows.
    for (int id = 1; id <= 400; ++id)
        Exec({QStringLiteral("INSERT INTO BIG (ID, TEXT) VALUES (%1, '%2')")
                  .arg(id)
                  .arg(QString(150, QLatin1Char('x')))});
    database->Commit();
    database->Close();
    DamageRows(Path(QStringLiteral("BIG.DB")));
    // Open itself must find the damage; no record is read here.
    EXPECT_EQ(CodeOf([&] { Table(QStringLiteral("BIG.DB"))->Open(); }), EngineCode::CorruptFile);
}

TEST_F(EngineTable, FieldDescriptorsCarryTheEngineTypeCodes)
{
    TTable counter;
    counter.SetTableName(Path(QStringLiteral("Counter.db")));
    counter.FieldDefs = {{QStringLiteral("ID"), TFieldType::ftAutoInc, 0},
                         {QStringLiteral("NAME"), TFieldType::ftString, 30}};
    counter.CreateTable();

    // Both tables begin with a 32-bit integer ID, so only the subtype tells the self-numbering
    // column from the plain one. The flag also picks the expected text length, 30 for Counter.db
    // and 60 for Avaliados.db.
    for (const auto& [name, autoInc] :
         {std::pair{QStringLiteral("Counter.db"), true}, {QStringLiteral("Avaliados.db"), false}}) {
        hEngineCursor cursor = nullptr;
        ASSERT_EQ(EngineOpenTable(database.get(), name, QString(), QString(), TOpenMode::ReadWrite, TShareMode::Shared,
                                  TTranslateMode::Field, true, cursor),
                  0);
        TCursorProps props;
        ASSERT_EQ(EngineGetCursorProps(cursor, props), 0);
        // The descriptor array is sized from the cursor's field count before it is filled.
        std::vector<TFieldDesc> descs(props.FieldCount);
        ASSERT_EQ(EngineGetFieldDescs(cursor, descs), 0);
        ASSERT_EQ(EngineCloseCursor(cursor), 0);
        EXPECT_EQ(cursor, nullptr);
        ASSERT_EQ(descs.size(), props.FieldCount);
        EXPECT_EQ(descs[0].FieldType, EngineFieldType::Int32);
        EXPECT_EQ(descs[0].SubType == EngineFieldType::SubAutoInc, autoInc) << name.toStdString();
        EXPECT_EQ(descs[1].FieldType, EngineFieldType::String);
        EXPECT_EQ(descs[1].Units1, autoInc ? 30 : 60);
    }
    hEngineCursor missing = nullptr;
    EXPECT_EQ(EngineOpenTable(database.get(), QStringLiteral("NOPE.DB"), QString(), QString(), TOpenMode::ReadWrite,
                              TShareMode::Shared, TTranslateMode::Field, true, missing),
              EngineCode::TableNotFound);
    QString directory;
    ASSERT_EQ(EngineGetDirectory(database.get(), false, directory), 0);
    // cleanPath strips a trailing slash, so adding one gives exactly one, which is the form the
    // engine returns.
    EXPECT_EQ(directory, QDir::cleanPath(dir) + QLatin1Char('/'));
}

TEST_F(EngineTable, PackReclaimsDeletedSpace)
{
    AddSubjects(300);
    Exec({QStringLiteral("DELETE FROM AVALIADOS WHERE ID > 10")});
    // The size is taken after the delete, so the reduction measured below comes from packing
    // alone.
    const qint64 before = QFileInfo(Path(QStringLiteral("Avaliados.db"))).size();
    TTableDescriptor desc;
    desc.TableName = QStringLiteral("Avaliados.db");
    desc.Pack = true;
    EXPECT_EQ(EngineDoRestructure(database.get(), 1, desc, QString(), QString(), QString(), false), 0);
    EXPECT_LT(QFileInfo(Path(QStringLiteral("Avaliados.db"))).size(), before);
    auto count = Query({QStringLiteral("SELECT COUNT(*) N FROM AVALIADOS")});
    count->Open();
    EXPECT_EQ(count->FieldByName(QStringLiteral("N"))->AsInteger(), 10);
}

TEST_F(EngineTable, RebuildSalvagesADamagedTableAndSetsKeyViolationsAside)
{
    TTableDef big = IdTable(QStringLiteral("BIG.DB"), {{QStringLiteral("NAME"), TFieldType::ftString, 200}});
    TTableDef loose = big;
    // Without its key the table accepts repeated IDs, which the rebuild later has to sort out.
    loose.Indexes.clear();
    CreateTable(dir, loose);
    database->StartTransaction();
    for (int id = 1; id <= 400; ++id)
        Exec({QStringLiteral("INSERT INTO BIG (ID, NAME) VALUES (%1, '%2')")
                  .arg(id % 390 + 1)
                  .arg(QString(150, QLatin1Char('a' + id % 26)))});
    database->Commit();
    database->Close();
    DamageRows(Path(QStringLiteral("BIG.DB")));

    hTUSes session = nullptr;
    ASSERT_EQ(TUInit(session), 0);
    std::uint16_t fields = 0, indexes = 0, security = 0, checks = 0, links = 0, params = 0, optional = 0;
    ASSERT_EQ(TUGetCRTblDescCount(session, Path(QStringLiteral("BIG.DB")), fields, indexes, security, checks, links,
                                  params, optional),
              0);
    EXPECT_EQ(fields, 2);
    TTableDescriptor desc;
    // The rebuild learns the name of its error table only from this descriptor, so the name has to
    // survive the fill call that follows.
    desc.ErrorTableName = Path(QStringLiteral("Rebuild_BIG.DB"));
    ASSERT_EQ(TUFillCRTblDesc(session, desc, Path(QStringLiteral("BIG.DB")), QString()), 0);
    // The file has no key, so the descriptor is given the key on ID from the full definition. This
    // is what turns the repeated IDs into violations during the rebuild.
    desc.IndexDescs = {{big.Indexes[0].Name, 1, true, true, {QStringLiteral("ID")}}};
    // A side table that cannot be written fails the rebuild and leaves the table as it was.
    const QByteArray damaged = Checksum(Path(QStringLiteral("BIG.DB")));
    // The listing includes hidden files, so a temporary file left beside the table would show. It
    // covers this folder only, not its subfolders.
    const QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(TURebuildTable(session, Path(QStringLiteral("BIG.DB")), QStringLiteral("PARADOX"),
                             Path(QStringLiteral("ReparadorBAK/BK0BIG.DB")),
                             Path(QStringLiteral("missing/KeyViol_BIG.DB")), Path(QStringLiteral("Problema_BIG.DB")),
                             desc),
              EngineCode::WriteFailure);
    EXPECT_EQ(Checksum(Path(QStringLiteral("BIG.DB"))), damaged);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), files);
    // The same session and descriptor serve again after the failure; only the path of the key
    // violation table differs.
    ASSERT_EQ(TURebuildTable(session, Path(QStringLiteral("BIG.DB")), QStringLiteral("PARADOX"),
                             Path(QStringLiteral("ReparadorBAK/BK0BIG.DB")), Path(QStringLiteral("KeyViol_BIG.DB")),
                             Path(QStringLiteral("Problema_BIG.DB")), desc),
              0);
    ASSERT_EQ(TUExit(session), 0);
    EXPECT_EQ(session, nullptr);

    TTable rebuilt;
    rebuilt.SetTableName(Path(QStringLiteral("BIG.DB")));
    rebuilt.Open();
    EXPECT_GT(rebuilt.RecordCount(), 200);
    // The key allows at most 390 records, one for each different ID, and the overwritten rows
    // bring the count below that. The exact number depends on how rows fall on pages, so only
    // bounds are checked.
    EXPECT_LT(rebuilt.RecordCount(), 390);
    ASSERT_EQ(rebuilt.IndexDefs.size(), 1u);
    EXPECT_TRUE(rebuilt.IndexDefs[0].Primary());
    TTable keyViolations;
    keyViolations.SetTableName(Path(QStringLiteral("KeyViol_BIG.DB")));
    keyViolations.Open();
    EXPECT_GE(keyViolations.RecordCount(), 1);
    TTable errors;
    errors.SetTableName(Path(QStringLiteral("Rebuild_BIG.DB")));
    errors.Open();
    EXPECT_GE(errors.RecordCount(), 2);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("ReparadorBAK/BK0BIG.DB"))));

    QString text;
    TUGetErrorString(EngineCode::TableNotFound, text);
    EXPECT_EQ(text, "Table does not exist.");
}

}  // namespace
