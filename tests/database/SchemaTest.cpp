/*
 * Pins the table definitions down against literal expectations. RepairTableDefinitions() is
 * checked as an ordered list of 16 tables, DatabaseSchema() as the same names with two more at the
 * end, and FindTableDef() as the lookup by name. Some tests use that lookup to reach one table and
 * compare its keys or its field positions, types and sizes, so a change to a definition covered
 * here has to be made in the expectations too.
 */
#include "database/Schema.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct TExpectedTable {
    const char* FileName;
    size_t FieldCount;
    size_t IndexCount;
};

TEST(Schema, RepairTablesComeInTheRepairUtilitysOrderWithTheirFieldAndIndexCounts)
{
    const TExpectedTable expected[] = {
        {"Avaliados.db", 11, 2},
        {"GOALS.DB", 2, 1},
        {"PHYSICALASSESS.DB", 13, 1},
        {"PRESCRIPTIONS.DB", 6, 1},
        {"PROGRAMLEVELS.DB", 5, 1},
        {"PROGRAMSUBITEMS.DB", 3, 0},
        {"Responsaveis.DB", 3, 1},
        {"SCHEDULEDAYS.DB", 3, 1},
        {"SCHEDULEDINTERVALS.DB", 7, 1},
        {"SCHEDULEDTRAININGZONES.db", 7, 1},
        {"SCHEDULEDWORKOUTS.DB", 13, 1},
        {"TRAININGITEMS.DB", 7, 1},
        {"TRAININGPRGS.db", 3, 1},
        {"TRAININGZONES.db", 6, 1},
        {"Usuario.DB", 4, 0},
        {"WORKOUTINTERVALS.DB", 6, 1},
    };
    const std::vector<TTableDef>& tables = RepairTableDefinitions();
    ASSERT_EQ(tables.size(), std::size(expected));
    for (size_t i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(expected[i].FileName);
        // Names are compared with their case, so the mix of .db and .DB above is part of the
        // expectation.
        EXPECT_EQ(tables[i].TableName, QString(expected[i].FileName));
        EXPECT_EQ(tables[i].Fields.size(), expected[i].FieldCount);
        EXPECT_EQ(tables[i].Indexes.size(), expected[i].IndexCount);
    }
}

TEST(Schema, TheWholeSchemaAddsTheTwoForeignTables)
{
    const std::vector<TTableDef>& schema = DatabaseSchema();
    ASSERT_EQ(schema.size(), 18u);
    EXPECT_EQ(schema[16].TableName, QString("AVALIACOES.DB"));
    EXPECT_EQ(schema[17].TableName, QString("FITNESSCORE.DB"));
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(schema[i].TableName, RepairTableDefinitions()[i].TableName);
}

TEST(Schema, TablesWithAnIdentifierAreKeyedOnItAlone)
{
    for (const TTableDef& table : DatabaseSchema()) {
        SCOPED_TRACE(table.TableName.toStdString());
        const bool hasID = table.Fields.front().Name == "ID";
        const bool keyless = table.TableName == "PROGRAMSUBITEMS.DB" || table.TableName == "Usuario.DB";
        // On two bools, not-equal means exactly one is true: a table either starts with ID or is
        // one of the two named ones. A new table without a leading ID fails until it is added to
        // keyless.
        EXPECT_NE(hasID, keyless);
        if (!hasID)
            continue;
        EXPECT_EQ(table.Fields.front().DataType, TFieldType::ftInteger);
        ASSERT_FALSE(table.Indexes.empty());
        EXPECT_TRUE(table.Indexes.front().Primary());
        // A one-element list also rejects a key that combines ID with another field.
        EXPECT_EQ(table.Indexes.front().Fields, QStringList{"ID"});
    }
}

TEST(Schema, SubjectsAreUniqueOnNameAndBirthDate)
{
    const TTableDef* subjects = FindTableDef("AVALIADOS");
    ASSERT_NE(subjects, nullptr);
    // Index 0 is the primary key on ID, as the test above demands, so the index on name and birth
    // date comes second.
    const TIndexDef& byName = subjects->Indexes[1];
    EXPECT_EQ(byName.Name, QString("NomeDataNasc"));
    EXPECT_EQ(byName.Fields, (QStringList{"Nome", "DataNascimento"}));
    EXPECT_TRUE(byName.Unique());
    EXPECT_FALSE(byName.Primary());
}

TEST(Schema, FieldsKeepTheirTypesAndSizes)
{
    struct TCase {
        const char* Table;
        // Counted from zero, so DURATION at 3 is the fourth field; inserting a field earlier in a
        // table shifts it.
        size_t Position;
        const char* Name;
        TFieldType Type;
        // Zero for the date, time, number and boolean cases below; the string, memo and graphic
        // cases carry a size.
        int Size;
    };
    const TCase cases[] = {
        {"Avaliados.db", 2, "DataNascimento", TFieldType::ftDate, 0},
        {"Avaliados.db", 7, "Estado", TFieldType::ftString, 2},
        {"PHYSICALASSESS.DB", 6, "PEAKVO2", TFieldType::ftFloat, 0},
        {"SCHEDULEDINTERVALS.DB", 3, "DURATION", TFieldType::ftTime, 0},
        {"SCHEDULEDWORKOUTS.DB", 4, "NOTES", TFieldType::ftString, 240},
        {"SCHEDULEDWORKOUTS.DB", 12, "CALORIES3", TFieldType::ftInteger, 0},
        {"TRAININGITEMS.DB", 5, "PARTOFQR", TFieldType::ftBoolean, 0},
        {"TRAININGPRGS.db", 2, "SCRIPT", TFieldType::ftMemo, 240},
        {"Usuario.DB", 3, "Logotipo", TFieldType::ftGraphic, 1},
        {"WORKOUTINTERVALS.DB", 4, "NAME", TFieldType::ftString, 10},
        {"AVALIACOES.DB", 1, "NUMEROPACIENTE", TFieldType::ftInteger, 0},
        {"FITNESSCORE.DB", 1, "SEXO", TFieldType::ftString, 1},
        {"FITNESSCORE.DB", 2, "IDADE", TFieldType::ftInteger, 0},
        {"FITNESSCORE.DB", 3, "SCORE", TFieldType::ftFloat, 0},
        {"FITNESSCORE.DB", 4, "CLASSIFICACAO", TFieldType::ftInteger, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Table) + " " + c.Name);
        const TTableDef* table = FindTableDef(c.Table);
        ASSERT_NE(table, nullptr);
        ASSERT_LT(c.Position, table->Fields.size());
        const TFieldDef& field = table->Fields[c.Position];
        EXPECT_EQ(field.Name, QString(c.Name));
        EXPECT_EQ(field.DataType, c.Type);
        EXPECT_EQ(field.Size, c.Size);
    }
}

TEST(Schema, TablesAreFoundByFileOrTableNameInAnyCase)
{
    struct TCase {
        const char* Name;
        const char* FileName;
    };
    // The extension may be left out or differ in case, but another extension, an extra letter or
    // no name at all must find nothing, shown by nullptr.
    const TCase cases[] = {
        {"SCHEDULEDTRAiniNGZONES", "SCHEDULEDTRAININGZONES.db"},
        {"scheduledtrainingzones.DB", "SCHEDULEDTRAININGZONES.db"},
        {"usuario", "Usuario.DB"},
        {"Responsaveis", "Responsaveis.DB"},
        {"goals", "GOALS.DB"},
        {"FITNESSCORES", nullptr},
        {"GOALS.PX", nullptr},
        {"", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTableDef* table = FindTableDef(c.Name);
        // A miss and an expected nullptr both become empty strings, which Qt treats as equal
        // whether null or not, so one comparison covers found and not found.
        EXPECT_EQ(table ? table->TableName : QString(), QString(c.FileName ? c.FileName : ""));
    }
}

}  // namespace
