#pragma once

#include "platform/core/DateTime.h"
#include "workspace/mainwindow/printing/PrintChoices.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class TFlatButton;
class TFlatProgressBar;
class TLabel;
class TPaintBox;
class TPanel;
class TScheduledWorkout;
class TTranslator;

// A colour and name of the planner's legend.
struct WorkoutData {
    int Color = 0;
    QString Name;
};

// One bar of a workout's chart: the bar, the interval's name and duration below it and its
// heart rates above it.
struct TBarraDeIntervalo {
    TPanel* pBarra = nullptr;
    TPanel* pNome = nullptr;
    TPanel* pDuracao = nullptr;
    TLabel* pBpm = nullptr;
};

// The print centre: prints a report of the open prescription (prescription data, training
// zones, scheduled workouts and planner as one document, then the workout cards on A4 as a
// second one) while showing what it prepares, with a Cancel button that is heard at each
// progress step. Without an installed printer each document becomes a PDF file in the
// user's documents folder, named after the subject and the day, and a box says where.
class TFrmCentralDeImpressao : public QWidget {
    Q_OBJECT

public:
    explicit TFrmCentralDeImpressao(QWidget* owner = nullptr);
    ~TFrmCentralDeImpressao() override;

    // The print run; returns when both documents are done, or it was cancelled or failed.
    // An error while the cards print travels on to the caller.
    void Imprimir(const QString& sTitulo);
    // Moves the bar, lets pending messages through and tells whether Cancel was pressed.
    bool AtualizarProgresso(int iPosicao);

    void pBotaoCancelarClick(QObject* Sender);
    void FormActivate(QObject* Sender);

    void CriarRelatorio();
    void DestruirRelatorio();

    void ImprimirDadosPrescricao();
    void ImprimirZonasTreinamento();
    void ImprimirTreinosAgendados();
    void ImprimirPlanejamento();
    void ImprimirLegenda();
    void ImprimirCartoes();

    QWidget* Panel1;
    QLabel* pLabelRelatorio;
    TFlatProgressBar* pProgressBar;
    TFlatButton* pBotaoCancelar;

    bool bCancelado = false;
    // The sections and dates of the run, as the print options dialog hands them over.
    TPrintChoices Escolhas;
    // Controls of the report engine, filled when it is created; not owned.
    std::array<TBarraDeIntervalo, 7> aBarrasDia{};
    std::array<TBarraDeIntervalo, 7> aBarrasCartao{};
    std::array<TPaintBox*, 10> aPosicoesCartao{};

protected:
    void changeEvent(QEvent* event) override;

private:
    void ImprimirDocumentos(const QString& sTitulo);
    void ImprimirPrimeiroDocumento(const QString& sTitulo);
    void ImprimirDocumentoDeCartoes(const QString& sTitulo);
    static QString TituloDoDocumento(const QString& sTitulo, const QString& sTipo);
    void MostrarErro(const QString& sTexto, const QString& sTitulo);
    // Without a printer, sends the next document to a new PDF file of the kind named.
    void SalvarSemImpressora(const QString& sTipo);
    void MostrarArquivosSalvos() const;
    void MostrarSecao(const QString& sTexto);

    bool NoPeriodo(TDateTime dData) const;
    // The live workouts of the days in the date range, days in date order.
    std::vector<TScheduledWorkout*> TreinosDoPeriodo() const;
    // Of those, the first of each name and colour (exact, case-sensitive).
    std::vector<TScheduledWorkout*> TreinosDistintosDoPeriodo() const;
    // A panel's height at print scale, whether it is already at print scale or not.
    static int AlturaNaPagina(const TPanel* painel);
    // Whether the panels together fit in the room left on the page.
    bool GrupoCabe(std::initializer_list<TPanel*> paineis) const;
    void NovaPaginaComCabecalho();
    // The report colours of the configuration on a title bar.
    static void CoresDoRelatorio(TPanel* pBarraDeTitulo);
    // One line saying that a section or a workout has nothing to list.
    void ImprimirSecaoVazia(const QString& sTexto);
    void ImprimirLinhaDeBarras(const TScheduledWorkout& treino, int iPrimeiro, bool bNaEscala);
    void ImprimirMes(int iAno, int iMes);
    bool LegendaPassaInteiraParaAProximaPagina(int iLinhas) const;
    // Ends the planner's box on this page and starts it again below the next header.
    void QuebrarPlanejamento(std::initializer_list<TPanel*> paineisDoTopo);

    TTranslator* IvTranslator1 = nullptr;
    bool bSemImpressora = false;
    QStringList aArquivosSalvos;
};

extern TFrmCentralDeImpressao* FrmCentralDeImpressao;

// The print run of the print options dialog: hands the choices to the print centre the
// dialog made and runs it.
void PrintWithPrintCentre(const TPrintChoices& choices, const QString& title);
