#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TpMainFormPeriodization;

// A walk through everything VymexPeriod shows: every page of the main window with
// something on it, and every dialog of its own, filled as its caller fills it. The tests
// read the texts on the way; tour_shots photographs each stop.
namespace WindowTour {

// A subject, "Ana Example", with a stored prescription of March 2024: two complete
// assessments and workouts on four days (two on 6 March).
void StoreSamplePrescription();

// The language of the whole program, switched on the System tab as the user does.
void SwitchLanguage(TpMainFormPeriodization& window, int language);

struct TPageStop {
    QString name;
    // Brings the window to the page; opens the sample prescription first where the page needs it.
    std::function<void(TpMainFormPeriodization&)> show;
};
std::vector<TPageStop> PageStops();

struct TDialogStop {
    QString name;
    std::function<std::unique_ptr<QDialog>(TpMainFormPeriodization&)> make;
};
std::vector<TDialogStop> DialogStops();

}  // namespace WindowTour
