/*
 * Holds the definitions of the database's tables and answers lookups by table and field name. The
 * schema is built once, on first use, and shared by all callers, so the pointers FindTableDef
 * returns stay valid while the program runs. Its order matters: InstalledRows and the installer
 * follow it, and RepairTableDefinitions takes its leading part. Names are matched without regard
 * to case, and table names also with or without their ".db" extension.
 */
#include "database/Schema.h"

namespace {

constexpr int RepairTableCount = 16;

// These helpers keep the schema below readable. The types without a length get size 0; for String
// the size is the longest text ParseInstalledRows accepts in a data file.
TFieldDef Integer(const char* name) { return {name, TFieldType::ftInteger, 0}; }
TFieldDef String(const char* name, int size) { return {name, TFieldType::ftString, size}; }
TFieldDef Date(const char* name) { return {name, TFieldType::ftDate, 0}; }
TFieldDef Time(const char* name) { return {name, TFieldType::ftTime, 0}; }
TFieldDef Float(const char* name) { return {name, TFieldType::ftFloat, 0}; }
TFieldDef Boolean(const char* name) { return {name, TFieldType::ftBoolean, 0}; }
TFieldDef Memo(const char* name, int size) { return {name, TFieldType::ftMemo, size}; }
TFieldDef Graphic(const char* name, int size) { return {name, TFieldType::ftGraphic, size}; }

// For tables whose key is the single field ID. The index name is passed in because the schema's
// names follow no single pattern.
TIndexDef PrimaryOnID(const char* name) { return {name, {"ID"}, ixPrimary}; }

// Each entry gives the file name, the fields and the indexes, and the installer passes the last
// two unchanged to the table it creates. An empty index list, as for PROGRAMSUBITEMS.DB and
// Usuario.DB, means a table without a key. Changing a field name also affects the data files,
// whose headers are looked up here, and the column lists that repeat the name, such as
// LookupColumns.
std::vector<TTableDef> BuildSchema()
{
    return {
        {"Avaliados.db",
         {Integer("ID"), String("Nome", 60), Date("DataNascimento"), String("Matricula", 15), String("Sexo", 10),
          String("Endereco", 80), String("Cidade", 30), String("Estado", 2), String("CEP", 10), String("FoneTrab", 20),
          String("FoneResi", 20)},
         {{"IndiceID", {"ID"}, ixPrimary | ixUnique}, {"NomeDataNasc", {"Nome", "DataNascimento"}, ixUnique}}},
        {"GOALS.DB", {Integer("ID"), String("GOAL", 40)}, {PrimaryOnID("pTableGOALSIndex0")}},
        {"PHYSICALASSESS.DB",
         {Integer("ID"), Integer("IDPRESCRIPTION"), Date("ASSESSDATE"), Integer("RESTINGHR"), Integer("VTHR"),
          Integer("PEAKHR"), Float("PEAKVO2"), Integer("PREDPKHR"), Float("VTVO2"), Integer("FITNESSCORE"),
          Integer("VTTOPEAK"), Integer("SECONDMINHR"), String("GOAL", 40)},
         {PrimaryOnID("pTablePHYSICALASSESSIndex0")}},
        {"PRESCRIPTIONS.DB",
         {Integer("ID"), Integer("IDSUBJECT"), Date("INITIALDATE"), Date("NEXTEVALDATE"), Integer("DAYSOFWEEKAV"),
          String("OPERATORNAME", 40)},
         {PrimaryOnID("pTablePRESCRIPTIONSIndex0")}},
        {"PROGRAMLEVELS.DB",
         {Integer("ID"), Integer("PROGRAMID"), Integer("PRGLEVEL"), Integer("ITEMTYPE"), Integer("ITEMID")},
         {PrimaryOnID("pTablePROGRAMLEVELSIndex0")}},
        {"PROGRAMSUBITEMS.DB", {Integer("IDPARENT"), Integer("IDSUBITEM"), Integer("ITEMTYPE")}, {}},
        {"Responsaveis.DB",
         {Integer("ID"), String("Nome", 60), String("MATRICULA", 15)},
         {PrimaryOnID("pTableResponsaveisIndex0")}},
        {"SCHEDULEDAYS.DB",
         {Integer("ID"), Integer("IDPRESCRIPTION"), Date("DAYDATE")},
         {PrimaryOnID("pTableSCHEDULEDAYSIndex0")}},
        {"SCHEDULEDINTERVALS.DB",
         {Integer("ID"), Integer("IDWORKOUT"), String("NAME", 30), Time("DURATION"), Integer("COLOR"),
          Integer("INITIALHR"), Integer("FINALHR")},
         {PrimaryOnID("pTableSCHEDULEDINTERVALSIndex0")}},
        {"SCHEDULEDTRAININGZONES.db",
         {Integer("ID"), Integer("IDEVALUATION"), Integer("ZONENUMBER"), Integer("COLOR"), Integer("INITIALHR"),
          Integer("FINALHR"), Float("CALCOUNT")},
         {PrimaryOnID("pTableSCHEDULEDTRAININGZONESIndex0")}},
        {"SCHEDULEDWORKOUTS.DB",
         {Integer("ID"), Integer("IDDAY"), String("NAME", 30), Integer("COLOR"), String("NOTES", 240), Integer("TIME0"),
          Integer("CALORIES0"), Integer("TIME1"), Integer("CALORIES1"), Integer("TIME2"), Integer("CALORIES2"),
          Integer("TIME3"), Integer("CALORIES3")},
         {PrimaryOnID("pTableSCHEDULEDWORKOUTSIndex0")}},
        {"TRAININGITEMS.DB",
         {Integer("ID"), Integer("TYPE"), Integer("GROUPID"), String("NAME", 30), Integer("COLOR"), Boolean("PARTOFQR"),
          String("NOTES", 240)},
         {PrimaryOnID("pTableTRAININGITEMSIndex0")}},
        {"TRAININGPRGS.db",
         {Integer("ID"), String("NAME", 60), Memo("SCRIPT", 240)},
         {PrimaryOnID("pTableTRAININGPRGSIndex0")}},
        {"TRAININGZONES.db",
         {Integer("ID"), Integer("COLOR"), Integer("INITIALREF"), Integer("INITIALPERC"), Integer("FINALREF"),
          Integer("FINALPERC")},
         {PrimaryOnID("pTableTRAININGZONESIndex0")}},
        {"Usuario.DB",
         {String("Nome", 100), String("Endereco", 200), String("Telefone", 20), Graphic("Logotipo", 1)},
         {}},
        {"WORKOUTINTERVALS.DB",
         {Integer("ID"), Integer("IDWORKOUT"), Integer("IDZONE"), Time("DURATION"), String("NAME", 10),
          Integer("TOPPERCENTUAL")},
         {PrimaryOnID("pTableWORKOUTINTERVALSIndex0")}},
        // The assessment program's own assessments; only NUMEROPACIENTE is read here.
        {"AVALIACOES.DB",
         {Integer("ID"), Integer("NUMEROPACIENTE"), Date("DATAAVALIACAO"), String("PROTOCOLO", 30),
          Integer("FCREPOUSO"), Integer("FCLIMIAR"), Integer("FCPICO"), Float("VO2LIMIAR"), Float("VO2PICO"),
          String("AVALIADOR", 60), Memo("OBSERVACOES", 240)},
         {PrimaryOnID("AvaliacoesIndiceID"), {"AvaliacoesPaciente", {"NUMEROPACIENTE"}, 0}}},
        // Read in key order by the fitness-class lookup, which takes the first match.
        {"FITNESSCORE.DB",
         {Integer("ID"), String("SEXO", 1), Integer("IDADE"), Float("SCORE"), Integer("CLASSIFICACAO")},
         {PrimaryOnID("FitnessScoreIndiceID")}},
    };
}

QString StripExtension(const QString& fileName)
{
    static const QString extension = QStringLiteral(".db");
    // Both "Avaliados.db" and "GOALS.DB" lose their last three characters; a name without the
    // extension comes back unchanged, so callers may pass either form.
    return fileName.endsWith(extension, Qt::CaseInsensitive) ? fileName.chopped(extension.size()) : fileName;
}

}  // namespace

const std::vector<TTableDef>& DatabaseSchema()
{
    // A function-local static is initialised once, even with several threads calling, and only
    // when first needed, so other static initialisers can use the schema too.
    static const std::vector<TTableDef> schema = BuildSchema();
    return schema;
}

const std::vector<TTableDef>& RepairTableDefinitions()
{
    // A separate copy of the first RepairTableCount entries, so its elements are not the objects
    // FindTableDef points to. The schema must never have fewer entries than that, or the range
    // would run past its end.
    static const std::vector<TTableDef> tables(DatabaseSchema().begin(), DatabaseSchema().begin() + RepairTableCount);
    return tables;
}

// Keeps the case of the schema: "Usuario.DB" gives "Usuario". The result serves as the table name
// in SQL and as the base name of the data file.
QString TableNameOf(const TTableDef& table) { return StripExtension(table.TableName); }

const TTableDef* FindTableDef(const QString& name)
{
    // Both sides are stripped before comparing, so "goals", "GOALS" and "goals.db" all find
    // GOALS.DB. An unknown name gives null, which callers must rule out before dereferencing.
    const QString wanted = StripExtension(name);
    for (const TTableDef& table : DatabaseSchema())
        if (TableNameOf(table).compare(wanted, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

const TFieldDef* FindFieldDef(const TTableDef& table, const QString& name)
{
    // The result points into the given table's own Fields and is valid only as long as that table
    // is; null means there is no such field.
    for (const TFieldDef& field : table.Fields)
        if (field.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

// Fields by which rows are found through a parent or a registration value. None of them is covered
// by an index in BuildSchema, unlike NUMEROPACIENTE of AVALIACOES.DB, which has its own there and
// is not listed. Table names are written without their extension.
const std::vector<LookupIndexes::TLookupColumn>& LookupColumns()
{
    static const std::vector<LookupIndexes::TLookupColumn> columns = {
        {"AVALIADOS", "MATRICULA"},          {"PHYSICALASSESS", "IDPRESCRIPTION"},
        {"PRESCRIPTIONS", "IDSUBJECT"},      {"PROGRAMSUBITEMS", "IDPARENT"},
        {"PROGRAMSUBITEMS", "IDSUBITEM"},    {"SCHEDULEDAYS", "IDPRESCRIPTION"},
        {"SCHEDULEDINTERVALS", "IDWORKOUT"}, {"SCHEDULEDTRAININGZONES", "IDEVALUATION"},
        {"SCHEDULEDWORKOUTS", "IDDAY"},      {"WORKOUTINTERVALS", "IDWORKOUT"},
    };
    return columns;
}

// Replaces nothing in the schema itself; it hands the list to LookupIndexes. BuildDatabase calls
// it before opening the database and creating the tables.
void UseLookupIndexes() { LookupIndexes::SetColumns(LookupColumns()); }
