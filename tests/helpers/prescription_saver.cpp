// Second program for the model's two-program save.
//   prescription_saver <prescription ID> <first date yyyy-MM-dd> <workout name>
// Opens the prescription through the alias, adds a workout of that name to each of 50 days
// from the first date, prints "ready", saves once a line arrives on stdin, then prints
// "saved" or "refused" followed by the error's message on one line.
#include "model/DataModule.h"
#include "model/ExercisePrescription.h"
#include "model/ScheduledWorkout.h"
#include "model/SystemConfig.h"
#include "platform/core/Exceptions.h"

#include <QCoreApplication>
#include <QDate>

#include <iostream>
#include <memory>
#include <string>

namespace {
constexpr int AddedDays = 50;

void AddWorkouts(TExercisePrescription& prescription, TDateTime firstDay, const QString& name)
{
    for (int day = 0; day < AddedDays; ++day) {
        prescription.Schedule->SelectDate(firstDay + day);
        prescription.Schedule->GetCurrentDay()->NewWorkout()->SetName(name);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return 2;
    const auto dataModule = std::make_unique<TpDataModule>();
    pDataModule = dataModule.get();
    const auto system = std::make_unique<TSystem>();
    pSystem = system.get();
    TExercisePrescription prescription;
    prescription.Load(QString::fromLatin1(argv[1]).toInt());
    AddWorkouts(prescription, QDateToDateTime(QDate::fromString(QString::fromLatin1(argv[2]), Qt::ISODate)),
                QString::fromLatin1(argv[3]));
    std::cout << "ready" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    try {
        prescription.Save();
        std::cout << "saved" << std::endl;
    } catch (const Exception& error) {
        std::cout << "refused " << QString(error.Message()).replace(u'\n', u' ').toStdString() << std::endl;
    }
    pSystem = nullptr;
    pDataModule = nullptr;
    return 0;
}
