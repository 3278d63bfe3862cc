// Two programs (two users whose aliases name one folder) open one prescription and each
// adds workouts on the same 50 days: the second save must not give a date two day rows.
#include "tests/model/TrainingDatabase.h"

#include <QCoreApplication>
#include <QProcess>

#include <array>

namespace {

const QString Refusal = "refused The exercise prescription was changed by another program after it was opened here, "
                        "so the changes made here were not saved. Close the prescription and open it again to see "
                        "it as it is now.";

class TwoProgramSave : public TrainingDatabase {
protected:
    void SetUp() override
    {
        TrainingDatabase::SetUp();
        auto prescription = NewPrescription();
        AddWorkout(*prescription, EncodeDate(2024, 3, 1), "Own", 1);
        prescription->Save();
        id = prescription->GetID();
    }

    void TearDown() override
    {
        for (QProcess& program : programs) {
            program.kill();
            program.waitForFinished();
        }
        TrainingDatabase::TearDown();
    }

    // Both programs open the prescription and add their workouts before either saves.
    void OpenInBoth()
    {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            programs[i].start(QCoreApplication::applicationDirPath() + "/prescription_saver",
                              {QString::number(id), "2024-03-02", Names[i]});
            ASSERT_TRUE(programs[i].waitForStarted());
        }
        for (QProcess& program : programs) {
            ASSERT_TRUE(program.waitForReadyRead(20000));
            ASSERT_EQ(program.readLine().trimmed(), "ready") << program.readAllStandardError().toStdString();
        }
    }

    static void Save(QProcess& program) { program.write("save\n"); }

    static QString Outcome(QProcess& program)
    {
        program.waitForFinished(20000);
        return QString::fromUtf8(program.readAllStandardOutput()).trimmed();
    }

    // Every workout row under the prescription, by its day's date, and the dates that have
    // more than one day row.
    QStringList Workouts() const
    {
        return Rows(QStringLiteral("SELECT D.DAYDATE, W.NAME FROM SCHEDULEDAYS D, SCHEDULEDWORKOUTS W WHERE "
                                   "W.IDDAY = D.ID AND D.IDPRESCRIPTION = %1 ORDER BY D.DAYDATE, W.ID")
                        .arg(id));
    }
    QStringList TwiceStoredDates() const
    {
        return Rows(QStringLiteral("SELECT DAYDATE FROM SCHEDULEDAYS WHERE IDPRESCRIPTION = %1 GROUP BY DAYDATE "
                                   "HAVING COUNT(*) > 1")
                        .arg(id));
    }

    // The prescription's own workout and 50 of the given name, one on each day after it.
    static QStringList OwnAnd(const QString& name)
    {
        QStringList rows{"2024-03-01|Own"};
        for (int day = 0; day < 50; ++day)
            rows << DateText(EncodeDate(2024, 3, 2) + day) + "|" + name;
        return rows;
    }

    static QString DateText(TDateTime date) { return DateTimeToQDate(date).toString(Qt::ISODate); }

    static inline const std::array<QString, 2> Names{"First", "Second"};
    int id = 0;
    std::array<QProcess, 2> programs;
};

}  // namespace

TEST_F(TwoProgramSave, TheSecondSaveIsRefusedAndTheFirstOnesWorkStays)
{
    OpenInBoth();
    Save(programs[0]);
    EXPECT_EQ(Outcome(programs[0]), "saved");
    Save(programs[1]);
    EXPECT_EQ(Outcome(programs[1]), Refusal);
    EXPECT_EQ(TwiceStoredDates(), QStringList());
    EXPECT_EQ(Workouts(), OwnAnd("First"));
}

// Saves that meet: one is written whole, the other refused, by the check or by the lock.
TEST_F(TwoProgramSave, SavesAtTheSameMomentLeaveOneOfThemWhole)
{
    OpenInBoth();
    Save(programs[0]);
    Save(programs[1]);
    const std::array<QString, 2> outcomes{Outcome(programs[0]), Outcome(programs[1])};
    ASSERT_EQ(outcomes[0] == "saved", outcomes[1] != "saved")
        << outcomes[0].toStdString() << " / " << outcomes[1].toStdString();
    const std::size_t saver = outcomes[0] == "saved" ? 0 : 1;
    EXPECT_TRUE(outcomes[1 - saver].startsWith("refused ")) << outcomes[1 - saver].toStdString();
    EXPECT_EQ(TwiceStoredDates(), QStringList());
    EXPECT_EQ(Workouts(), OwnAnd(Names[saver]));
}
