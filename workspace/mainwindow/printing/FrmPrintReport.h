#pragma once

#include "workspace/mainwindow/printing/PrintChoices.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class TDateTimePicker;
class TFlatButton;
class TFlatCheckBox;
class TFlatGroupBox;
class TFlatPanel;
class TSchedule;
class TTranslator;

// The sections of a prescription report and the date range, chosen before printing. The
// section choices come from the configuration when the dialog shows and go back into it as
// they are toggled; the dates come from the schedule. The dialog makes the print centre
// (FrmCentralDeImpressao) and owns it for its whole life.
class TpFrmPrintReport : public QDialog {
    Q_OBJECT

public:
    explicit TpFrmPrintReport(QWidget* owner = nullptr);
    ~TpFrmPrintReport() override;

    // From the first to the last day when the last day is still ahead, else today for both.
    void PresetDates(const TSchedule* schedule);

    void FormDestroy();
    void FormShow();
    void FormClose();
    void pFlatCheckBoxPrescriptionDataMouseUp(QObject* Sender);
    void pFlatCheckBoxTrainingZonesMouseUp(QObject* Sender);
    void pFlatCheckBoxScheduleMouseUp(QObject* Sender);
    void pFlatCheckBoxWorkoutMouseUp(QObject* Sender);
    void pFlatCheckBoxPlannerMouseUp(QObject* Sender);
    void pDateTimePickerFinalExit(QObject* Sender);

    TFlatGroupBox* FlatGroupBox1;
    TFlatCheckBox* pFlatCheckBoxPrescriptionData;
    TFlatCheckBox* pFlatCheckBoxTrainingZones;
    TFlatCheckBox* pFlatCheckBoxSchedule;
    TFlatCheckBox* pFlatCheckBoxWorkout;
    TFlatCheckBox* pFlatCheckBoxPlanner;
    TFlatPanel* FlatPanel1;
    QLabel* Label2;
    TDateTimePicker* pDateTimePickerInitial;
    QLabel* Label3;
    TDateTimePicker* pDateTimePickerFinal;
    TFlatPanel* FlatPanel2;
    TFlatButton* pFlatButtonOk;
    TFlatButton* pFlatButtonCancel;

    // The print centre's copy of the choices, as the dialog hands them over.
    TPrintChoices PrintCentre;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct TSection;
    static const std::array<TSection, 5>& Sections();
    TFlatCheckBox* Box(const TSection& section) const;
    void BoxMouseUp(const TSection& section);
    bool AnyDateBoundSection() const;
    void EnableDates(bool enabled);

    TTranslator* IvTranslator1 = nullptr;
};

extern TpFrmPrintReport* pFrmPrintReport;

// Runs one print of the report with the chosen sections and dates; title names the printed
// documents.
using TPrintRun = std::function<void(const TPrintChoices& choices, const QString& title)>;

// The print command: presets the dialog's dates from the schedule (none: no days), shows
// it, and on "&Print" runs the print with the user table open, then saves the configuration;
// any other close reloads the configuration, dropping the choices made. Does nothing while
// a print runs.
void PrintReport(const TSchedule* schedule, const TPrintRun& printRun);
