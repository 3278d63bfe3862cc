/*
 * Tests how subjects are saved, loaded and deleted in the AVALIADOS table, and how Save refuses
 * duplicates. Before writing, Save looks for another row with the same code, or with the same name
 * and birth date, and raises an exception with a message for each case. A refused object keeps its
 * state and identifier, so it can be corrected and saved again.
 */
#include "model/Subject.h"
#include "database/Schema.h"
#include "platform/core/Exceptions.h"
#include "tests/model/ModelDatabase.h"

namespace {
class Subjects : public ModelDatabase {
protected:
    void SetUp() override
    {
        // The base call must come first, as it opens the database whose table is emptied here.
        // Each test then starts with no subjects.
        ModelDatabase::SetUp();
        Exec({"DELETE FROM AVALIADOS"});
    }

    static void Fill(TSubject& subject, const QString& name, const QString& code, TDateTime birthDate)
    {
        subject.SetName(name);
        subject.SetCode(code);
        subject.SetBirthDate(birthDate);
        subject.SetGender("Female");
    }

    // Turns both outcomes into text, so one comparison shows either the refusal or that the save
    // went through.
    static QString SaveError(TSubject& subject)
    {
        try {
            subject.Save();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QStringLiteral("saved");
    }

    static QStringList SubjectRows() { return Rows("SELECT ID, NOME, MATRICULA FROM AVALIADOS ORDER BY ID"); }
};

// Compared word for word with the exception's message, so a change of wording in the model has to
// be made here too.
const QString DuplicateCode = QStringLiteral("There is already a subject with this ID in database!");
const QString DuplicateNameAndBirth =
    QStringLiteral("There is already a subject with this name and birth date in database!");
}  // namespace

TEST_F(Subjects, EveryColumnSurvivesSaveAndLoad)
{
    TSubject subject;
    Fill(subject, "Ana Lima", "A-1", EncodeDate(1990, 3, 15));
    subject.SetAddress("Rua A, 10");
    subject.SetCity("Recife");
    subject.SetAddressState("PE");
    subject.SetZipCode("50000-000");
    subject.SetHomePhone("81 1111");
    subject.SetWorkPhone("81 2222");
    subject.Save();
    // Stops the test if it fails, because Load(1) below relies on this identifier.
    ASSERT_EQ(subject.GetID(), 1);
    // Reads the two phone columns directly: if saving and loading both swapped them, the round
    // trip alone would not show it.
    EXPECT_EQ(Rows("SELECT FONETRAB, FONERESI, DATANASCIMENTO FROM AVALIADOS"),
              QStringList{"81 2222|81 1111|1990-03-15"});

    TSubject loaded;
    loaded.Load(1);
    EXPECT_EQ(loaded.GetName(), "Ana Lima");
    EXPECT_EQ(loaded.GetCode(), "A-1");
    EXPECT_EQ(loaded.GetGender(), "Female");
    EXPECT_EQ(loaded.GetBirthDate(), EncodeDate(1990, 3, 15));
    EXPECT_EQ(loaded.GetAddress(), "Rua A, 10");
    EXPECT_EQ(loaded.GetCity(), "Recife");
    EXPECT_EQ(loaded.GetAddressState(), "PE");
    EXPECT_EQ(loaded.GetZipCode(), "50000-000");
    EXPECT_EQ(loaded.GetWorkPhone(), "81 2222");
    EXPECT_EQ(loaded.GetHomePhone(), "81 1111");
    EXPECT_EQ(loaded.GetState(), psStored);

    loaded.SetCity("Olinda");
    EXPECT_EQ(SaveError(loaded), "saved") << "its own row does not count as a duplicate code";
    EXPECT_EQ(Rows("SELECT CIDADE FROM AVALIADOS"), QStringList{"Olinda"});
}

TEST_F(Subjects, DuplicateCodeIsRefusedBeforeAnythingIsWritten)
{
    TSubject first;
    Fill(first, "Ana", "A-1", EncodeDate(1990, 1, 1));
    first.Save();
    TSubject second;
    Fill(second, "Bia", "B-1", EncodeDate(1991, 1, 1));
    second.Save();
    const QStringList before = SubjectRows();

    TSubject copy;
    Fill(copy, "Carla", "A-1", EncodeDate(1992, 1, 1));
    EXPECT_EQ(SaveError(copy), DuplicateCode);
    // Still new and without an identifier, so a later save would insert it rather than update
    // someone's row.
    EXPECT_EQ(copy.GetState(), psNew);
    EXPECT_EQ(copy.GetID(), 0);

    // The same check on the update path, where the object already has a row of its own.
    TSubject edited;
    edited.Load(second.GetID());
    edited.SetCode("A-1");
    EXPECT_EQ(SaveError(edited), DuplicateCode);
    EXPECT_EQ(edited.GetState(), psChanged);
    EXPECT_EQ(SubjectRows(), before);
}

// The column keeps 15 characters, so two codes alike in those collide once stored. A code
// of characters outside the 16-bit range counts characters as the column does.
TEST_F(Subjects, ACodeIsComparedAsTheColumnKeepsIt)
{
    const std::vector<TFieldDef>& fields = FindTableDef("AVALIADOS")->Fields;
    const auto code = std::find_if(fields.begin(), fields.end(), [](const TFieldDef& field) {
        return field.Name.compare("MATRICULA", Qt::CaseInsensitive) == 0;
    });
    // Must hold before the iterator is used in the next check.
    ASSERT_NE(code, fields.end());
    EXPECT_EQ(TSubject::CodeSize, code->Size) << "the code's size follows the table's definition";
    TSubject first;
    // The first 15 characters are the letters A to O, so the ending is cut off when stored.
    Fill(first, "Ana", "ABCDEFGHIJKLMNO-first", EncodeDate(1990, 1, 1));
    first.Save();
    EXPECT_EQ(Rows("SELECT MATRICULA FROM AVALIADOS"), QStringList{"ABCDEFGHIJKLMNO"});

    TSubject second;
    Fill(second, "Bia", "ABCDEFGHIJKLMNO-second", EncodeDate(1991, 1, 1));
    EXPECT_EQ(SaveError(second), DuplicateCode);
    // One letter fewer brings the hyphen into the fifteenth place, so the kept part now differs.
    second.SetCode("ABCDEFGHIJKLMN-second");
    EXPECT_EQ(SaveError(second), "saved");

    // This character takes two QString units, so 15 of them have a length of 30. Cutting at 15
    // units would split one in half. Counted as characters, all 15 fit and only the x or y after
    // them is dropped.
    const QString wide = QString::fromUtf8("\U0001F600").repeated(15);
    TSubject third;
    Fill(third, "Carla", wide + "x", EncodeDate(1992, 1, 1));
    third.Save();
    TSubject fourth;
    Fill(fourth, "Dora", wide + "y", EncodeDate(1993, 1, 1));
    EXPECT_EQ(SaveError(fourth), DuplicateCode);
    EXPECT_EQ(Rows("SELECT MATRICULA FROM AVALIADOS WHERE ID = 3"), QStringList{wide});
}

TEST_F(Subjects, SameNameAndBirthDateIsRefusedWithItsOwnMessage)
{
    TSubject first;
    Fill(first, "Ana", "A-1", EncodeDate(1990, 1, 1));
    first.Save();
    TSubject twin;
    // The code differs, so only the check on name and birth date can refuse this one.
    Fill(twin, "Ana", "A-2", EncodeDate(1990, 1, 1));
    EXPECT_EQ(SaveError(twin), DuplicateNameAndBirth);
    EXPECT_EQ(twin.GetState(), psNew);

    twin.SetBirthDate(EncodeDate(1990, 1, 2));
    EXPECT_EQ(SaveError(twin), "saved") << "corrected, the same object saves";
    // Moves the saved twin back to the first birth date, to show that an update is checked as well
    // as an insert.
    TSubject edited;
    edited.Load(twin.GetID());
    edited.SetBirthDate(EncodeDate(1990, 1, 1));
    EXPECT_EQ(SaveError(edited), DuplicateNameAndBirth);
    EXPECT_EQ(SubjectRows(), (QStringList{"1|Ana|A-1", "2|Ana|A-2"}));
}

TEST_F(Subjects, DeleteRemovesTheRowAndMissingRowLoadsNothing)
{
    TSubject subject;
    Fill(subject, "Ana", "A-1", EncodeDate(1990, 1, 1));
    subject.Save();
    subject.Delete();
    EXPECT_TRUE(SubjectRows().isEmpty());

    TSubject missing;
    // Set beforehand to show that loading a missing row leaves the fields alone, although the
    // object takes the identifier 5 and counts as stored.
    missing.SetName("kept");
    missing.Load(5);
    EXPECT_EQ(missing.GetName(), "kept");
    EXPECT_EQ(missing.GetID(), 5);
    EXPECT_EQ(missing.GetState(), psStored);
}
