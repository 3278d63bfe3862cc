#pragma once

#include "platform/core/DateTime.h"

#include <QDialog>

class QLabel;
class TFlatButton;
class TFlatEdit;
class TFlatGroupBox;
class TFlatPanel;
class TPhysicalEvaluation;
class TStringGrid;
class TTranslator;

// Shows, read only, the VT assessment behind a scheduled workout.
class TpFrmVTData : public QDialog {
    Q_OBJECT

public:
    explicit TpFrmVTData(QWidget* owner = nullptr);
    ~TpFrmVTData() override;

    // Writes the assessment's values and the prescription's next assessment date into
    // the window's edits and grid.
    void ShowAssessment(const TPhysicalEvaluation& assessment, TDateTime nextAssessmentDate);

    TFlatGroupBox* FlatGroupBox1;
    QLabel* Label1;
    TFlatEdit* pFlatEditAssessmentDate;
    QLabel* Label2;
    TFlatEdit* pFlatEditNextAssessment;
    TFlatGroupBox* FlatGroupBox30;
    // Column 1 the actual heart rates, column 2 the predicted peak, column 3 the VO2;
    // rows 1 to 3 start, VT and peak.
    TStringGrid* pStringGridResults;
    QLabel* Label88;
    TFlatEdit* pFlatEdit2MinRecHR;
    QLabel* Label89;
    QLabel* Label86;
    TFlatEdit* pFlatEditFitnessScore;
    QLabel* Label87;
    TFlatEdit* pFlatEditVTPeak;
    QLabel* Label3;
    TFlatEdit* pFlatEditGoal;
    TFlatPanel* FlatPanel1;
    TFlatButton* FlatButton1;

    // The close box and Escape give mrCancel, as the class library does.
    void reject() override;

private:
    void CreateAssessmentData();
    void CreateResults();
    void CreateButtonPanel();

    TTranslator* IvTranslator1 = nullptr;
};

// The window while it exists.
extern TpFrmVTData* pFrmVTData;
