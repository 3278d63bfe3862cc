/*
 * Checks how text files of installed rows become typed table rows, and that the shipped files
 * agree with each other. The first tests give ParseInstalledRows small texts together with a table
 * definition, which decides the type and limits of each value, and compare the rows or the error
 * message. The later ones load the full set through InstalledRows and check which tables are
 * filled, whether workout notes match the intervals, and which columns a translation function
 * reaches.
 */
#include "database/InstalledRows.h"

#include "database/Schema.h"
#include "platform/core/Exceptions.h"

#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const TTableDef& Table(const char* name)
{
    const TTableDef* table = FindTableDef(name);
    // A misspelled table name ends the test with that name in the error instead of dereferencing a
    // null pointer.
    if (table == nullptr)
        throw std::logic_error(name);
    return *table;
}

TEST(InstalledRows, ReadsTypedValuesInTheFilesColumnOrder)
{
    // The text mixes what the parser has to accept: comments and blank lines, columns in an order
    // of the file's own, names in any case, spaces around values, a hexadecimal number (0x0A is
    // 10), an empty field that becomes null, milliseconds, and a carriage return before the line
    // end.
    const QString text = "# a comment\n"
                         "\n"
                         "DURATION | name | ID | IDZONE\n"
                         "# another comment\n"
                         "00:05:00 | Warm-up | 0x0A | \n"
                         "01:10:30.250|Steady|11|2\r\n";
    const TInstalledRows rows = ParseInstalledRows(Table("WORKOUTINTERVALS"), text, "test");
    EXPECT_EQ(rows.TableName, QString("WORKOUTINTERVALS.DB"));
    ASSERT_EQ(rows.Columns.size(), 4u);
    EXPECT_EQ(rows.Columns[1].Name, QString("NAME"));  // spelled as the definition spells it
    EXPECT_EQ(rows.Columns[1].Size, 10);
    ASSERT_EQ(rows.Rows.size(), 2u);
    EXPECT_EQ(rows.Rows[0][0].toTime(), QTime(0, 5));
    EXPECT_EQ(rows.Rows[0][1].toString(), QString("Warm-up"));
    EXPECT_EQ(rows.Rows[0][2].toInt(), 10);
    EXPECT_TRUE(rows.Rows[0][3].isNull());
    EXPECT_EQ(rows.Rows[1][0].toTime(), QTime(1, 10, 30, 250));
    EXPECT_EQ(rows.Rows[1][3].userType(), QMetaType::Int);
}

TEST(InstalledRows, ReadsDatesFloatsBooleansAndColoursWithTheHighBit)
{
    const TInstalledRows prescriptions =
        ParseInstalledRows(Table("PRESCRIPTIONS"), "ID|INITIALDATE\n1|2024-02-29\n", "test");
    EXPECT_EQ(prescriptions.Rows[0][1].toDate(), QDate(2024, 2, 29));
    const TInstalledRows scores = ParseInstalledRows(Table("FITNESSCORE"), "SCORE\n36.45\n", "test");
    EXPECT_DOUBLE_EQ(scores.Rows[0][0].toDouble(), 36.45);
    const TInstalledRows items =
        ParseInstalledRows(Table("TRAININGITEMS"), "PARTOFQR|COLOR\n1|0x80000005\n0|0\n", "test");
    EXPECT_EQ(items.Rows[0][0], QVariant(true));
    // 0x80000005 is larger than the greatest int, so it is stored with the same 32 bits as the
    // negative number -2147483643 and must not be refused as too large.
    EXPECT_EQ(items.Rows[0][1].toInt(), static_cast<int>(0x80000005u));
    EXPECT_EQ(items.Rows[1][0], QVariant(false));
}

TEST(InstalledRows, AFileWithoutRowsOrHeaderGivesNoRows)
{
    EXPECT_TRUE(ParseInstalledRows(Table("GOALS"), "# nothing yet\n", "test").Rows.empty());
    EXPECT_TRUE(ParseInstalledRows(Table("GOALS"), "ID|GOAL\n", "test").Rows.empty());
}

TEST(InstalledRows, RefusesBadFilesNamingTheSourceAndLine)
{
    struct TCase {
        const char* Table;
        const char* Text;
        const char* Message;
    };
    const TCase cases[] = {
        {"GOALS", "ID|GOL\n", "goals.rows, line 1: GOALS.DB has no column \"GOL\""},
        {"GOALS", "ID|GOAL|id\n", "goals.rows, line 1: column \"id\" is named twice"},
        {"GOALS", "ID|GOAL\n#\n1\n", "goals.rows, line 3: 1 values for 2 columns"},
        {"GOALS", "ID|GOAL\n1|a|b\n", "goals.rows, line 2: 3 values for 2 columns"},
        {"GOALS", "ID|GOAL\n1.5|a\n", "goals.rows, line 2: \"1.5\" is not a valid value of ID"},
        {"GOALS", "ID|GOAL\n99999999999|a\n", "goals.rows, line 2: \"99999999999\" is not a valid value of ID"},
        {"GOALS", "ID|GOAL\n1|12345678901234567890123456789012345678901\n",
         "goals.rows, line 2: \"12345678901234567890123456789012345678901\" is not a valid value of GOAL"},
        {"TRAININGITEMS", "PARTOFQR\nyes\n", "goals.rows, line 2: \"yes\" is not a valid value of PARTOFQR"},
        {"FITNESSCORE", "SCORE\n3,5\n", "goals.rows, line 2: \"3,5\" is not a valid value of SCORE"},
        {"SCHEDULEDAYS", "DAYDATE\n2023-02-29\n", "goals.rows, line 2: \"2023-02-29\" is not a valid value of DAYDATE"},
        {"WORKOUTINTERVALS", "DURATION\n25:00:00\n",
         "goals.rows, line 2: \"25:00:00\" is not a valid value of DURATION"},
        {"Usuario", "Logotipo\nBM\n", "goals.rows, line 2: \"BM\" is not a valid value of Logotipo"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ParseInstalledRows(Table(c.Table), c.Text, "goals.rows");
            // Reached only when the parser accepts the bad text. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(error.Message(), QString(c.Message));
        }
    }
}

TEST(InstalledRows, TheShippedFilesFillTheReferenceAndLibraryTablesOnly)
{
    QStringList filled;
    for (const TInstalledRows& rows : InstalledRows()) {
        EXPECT_FALSE(rows.Rows.empty()) << rows.TableName.toStdString();
        filled << rows.TableName;
    }
    // The lists are compared in order, so moving a table fails this check just as adding or
    // dropping one does.
    EXPECT_EQ(filled, (QStringList{"GOALS.DB", "PROGRAMLEVELS.DB", "PROGRAMSUBITEMS.DB", "TRAININGITEMS.DB",
                                   "WORKOUTINTERVALS.DB", "FITNESSCORE.DB"}));
}

}  // namespace

namespace {

// The result refers into the vector passed in, so the caller must keep that vector in a variable;
// a temporary would leave the reference dangling.
const TInstalledRows& RowsOf(const std::vector<TInstalledRows>& all, const char* table)
{
    for (const TInstalledRows& rows : all)
        if (rows.TableName == QLatin1String(table))
            return rows;
    throw std::logic_error(table);
}

int ColumnOf(const TInstalledRows& rows, const char* name)
{
    for (size_t i = 0; i < rows.Columns.size(); ++i)
        if (rows.Columns[i].Name == QLatin1String(name))
            return static_cast<int>(i);
    throw std::logic_error(name);
}

// The screens number the configured zones from 1 (IDZONE 0 is "1"); a workout's notes speak
// of the zones its intervals run in, numbered so.
TEST(InstalledRows, AWorkoutsNotesNameTheZonesOfItsIntervalsAsTheScreensNumberThem)
{
    const std::vector<TInstalledRows> all = InstalledRows();
    const TInstalledRows& items = RowsOf(all, "TRAININGITEMS.DB");
    const TInstalledRows& intervals = RowsOf(all, "WORKOUTINTERVALS.DB");
    QMap<int, QSet<int>> shownZones;
    // Collects the zones of each workout as the user sees them: an interval with IDZONE 1 adds
    // zone 2 to the set of its IDWORKOUT.
    for (const std::vector<QVariant>& interval : intervals.Rows)
        shownZones[interval[ColumnOf(intervals, "IDWORKOUT")].toInt()]
            << interval[ColumnOf(intervals, "IDZONE")].toInt() + 1;
    // Matches "zone 3" as well as "zones 2 and 4". The second group is optional, so
    // lastCapturedIndex is 1 or 2 and the loop below checks just the digits that were found.
    static const QRegularExpression zones(QStringLiteral("zones? (\\d)(?: and (\\d))?"));
    int checked = 0;
    for (const std::vector<QVariant>& item : items.Rows) {
        const int id = item[ColumnOf(items, "ID")].toInt();
        // Items without intervals have no zones to compare. Testing first also matters because
        // operator[] on the map would add an empty set for an unknown id.
        if (!shownZones.contains(id))
            continue;
        const QString notes = item[ColumnOf(items, "NOTES")].toString();
        SCOPED_TRACE(notes.toStdString());
        for (auto match = zones.globalMatch(notes); match.hasNext();) {
            const QRegularExpressionMatch zone = match.next();
            for (int group = 1; group <= zone.lastCapturedIndex(); ++group)
                EXPECT_TRUE(shownZones[id].contains(zone.captured(group).toInt()));
            ++checked;
        }
    }
    // Guards against an empty pass: if the wording of the notes changed and the pattern matched
    // nothing, the checks above would never run.
    EXPECT_GT(checked, 10);
}

// Only the texts a user reads are translated; codes, numbers and colours stay.
TEST(InstalledRows, TheTranslationReachesTheLibrarysTextsOnly)
{
    const std::vector<TInstalledRows> english = InstalledRows();
    // The prefix makes each translated value differ from its English one, so comparing the two
    // loads cell by cell reveals what passed through the function.
    const std::vector<TInstalledRows> marked = InstalledRows([](const QString& text) { return "pt:" + text; });
    const QSet<QString> library{"GOALS.DB GOAL", "TRAININGITEMS.DB NAME", "TRAININGITEMS.DB NOTES",
                                "WORKOUTINTERVALS.DB NAME"};
    QSet<QString> translated;
    ASSERT_EQ(english.size(), marked.size());
    for (size_t t = 0; t < english.size(); ++t)
        for (size_t c = 0; c < english[t].Columns.size(); ++c)
            for (size_t r = 0; r < english[t].Rows.size(); ++r) {
                const QVariant& before = english[t].Rows[r][c];
                const QVariant& after = marked[t].Rows[r][c];
                if (before == after)
                    continue;
                EXPECT_EQ("pt:" + before.toString(), after.toString());
                translated << english[t].TableName + ' ' + english[t].Columns[c].Name;
            }
    // Equal sets work in both directions: a library column that no longer gets translated fails,
    // and so does a code or number column that does. One changed cell is enough to list its
    // column.
    EXPECT_EQ(library, translated);
}

}  // namespace
