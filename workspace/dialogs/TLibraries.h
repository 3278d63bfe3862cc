#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class TDBGridKXP;
class TDataSet;
class TFlatButton;
class TFlatPanel;
class TNotebook;
class TTranslator;

// The pages of the library window.
enum TLibraryPage : int { lpGoals = 0, lpOperators = 1 };

// The goals library and the operators (system users), kept by hand. Every command writes
// at once and shows the table as stored again.
class TpFrmLibraries : public QDialog {
    Q_OBJECT

public:
    explicit TpFrmLibraries(QWidget* owner = nullptr);

    void FormShow();
    void FormClose();

    void pFlatButtonNewClick(QObject* Sender);
    void pFlatButtonEditClick(QObject* Sender);
    void pFlatButtonDeleteClick(QObject* Sender);
    void pFlatButtonNewOperatorClick(QObject* Sender);
    void pFlatButtonEditOperatorClick(QObject* Sender);
    void pFlatButtonDeleteOperatorClick(QObject* Sender);

    TFlatPanel* FlatPanel1;
    TFlatButton* pFlatButtonOk;
    TNotebook* pNotebook;
    TDBGridKXP* DBGrid1;
    TFlatButton* pFlatButtonNew;
    TFlatButton* pFlatButtonEdit;
    TFlatButton* pFlatButtonDelete;
    TDBGridKXP* DBGrid2;
    TFlatButton* pFlatButtonNewOperator;
    TFlatButton* pFlatButtonEditOperator;
    TFlatButton* pFlatButtonDeleteOperator;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildGoalsPage(QWidget& page);
    void BuildOperatorsPage(QWidget& page);
    void LayOutGrids();
    static void TitleGrids();
    // Runs a write; any failure is reported with the message and the command goes on.
    static void GuardWrite(const QString& message, const std::function<void()>& write);
    static bool AskDelete(const QString& question, const QString& subject);
    static int CurrentID(const TDataSet& query);
    static void Refresh(TDataSet& query);

    TTranslator* IvTranslator1 = nullptr;
};

extern TpFrmLibraries* pFrmLibraries;

// Shows the library window modally on the page, captioned for it, and deletes it; the
// caller refreshes its own goal or operator list afterwards.
void ShowLibraries(TLibraryPage page);
