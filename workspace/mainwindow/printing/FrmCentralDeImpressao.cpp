/*
 * Prints a prescription report and a set of workout cards as two separate documents, behind a
 * small progress window with a Cancel button. PrintWithPrintCentre hands over the choices and
 * Imprimir runs the job; without a printer the documents go to PDF files, which are listed at the
 * end. The sections fill the panels of one shared report engine, pFrmRelatorio, and have it print
 * them one after another. That engine is built for the run and destroyed after it, and the cached
 * bar and card controls point into it, so they are valid only in between. Cancelling sets a flag
 * that the run looks at between steps.
 */
#include "workspace/mainwindow/printing/FrmCentralDeImpressao.h"

#include "model/DataModule.h"
#include "model/ExercisePrescription.h"
#include "model/Operator.h"
#include "model/PhysicalEvaluation.h"
#include "model/Schedule.h"
#include "model/ScheduledWorkout.h"
#include "model/Subject.h"
#include "model/SystemConfig.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"
#include "platform/translator/Translator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/FlatControls.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"
#include "workspace/mainwindow/printing/FrmPrintReport.h"
#include "workspace/report/FrmRelatorio.h"
#include "workspace/support/Artwork.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>

TFrmCentralDeImpressao* FrmCentralDeImpressao = nullptr;

namespace {

// The sections share the engine of the run.
TpFrmRelatorio& Relatorio() { return *pFrmRelatorio; }

// The cast is static, so T must be the real type of the component with that name.
template <class T>
T* Controle(const QString& nome)
{
    return static_cast<T*>(Relatorio().FindComponent(nome));
}

// How a workout's bars are laid out on the day panel or on a card, in template units.
struct TFormaDasBarras {
    // In template units and divided as an integer: 427 over 7 bars gives 61.
    int iLarguraDaLinha;  // divided by the number of bars: each bar's width
    int iAlturaMaxima;    // of the tallest bar, over the base height
    // Added to a bar's share of iAlturaMaxima, so the lowest bars of a row that is not flat still
    // have some height.
    int iAlturaBase;
    int iDireitaDoQuadro;  // where the frame around the bars ends
    // Left edge of bar k out of n, with k counted from 0.
    int (*Esquerda)(int k, int n);
    QString sSufixoBpm;
};

// Multiplying before dividing spreads the rounding over the row, and odd bars move one unit
// further: seven bars start at 42, 103, 162 and so on.
int EsquerdaNoDia(int k, int n) { return 42 + (421 * k) / n + (k % 2); }

// The step is rounded down first, so it is the same between all bars after the first: seven bars
// start at 7, 34, 62, 90 and on in steps of 28.
int EsquerdaNoCartao(int k, int n) { return k == 0 ? 7 : (197 / n) * k + 6; }

const TFormaDasBarras BarrasDoDia{427, 40, 10, 477, EsquerdaNoDia, QStringLiteral(" bpm")};
const TFormaDasBarras BarrasDoCartao{203, 30, 3, 203, EsquerdaNoCartao, QString()};

// A bar of no height still shows as a line, so that its heart rates stand on something.
constexpr int AlturaDaBarraPlana = 2;

std::array<TControl*, 4> Controles(const TBarraDeIntervalo& barra)
{
    return {barra.pBarra, barra.pNome, barra.pDuracao, barra.pBpm};
}

// The row's lowest initial and highest final heart rate.
std::pair<int, int> FaixaDaLinha(const TScheduledWorkout& treino, int iPrimeiro, int n)
{
    // Needs n of at least 1 and a valid iPrimeiro; MostrarBarras returns before calling this for
    // an empty row.
    int iMenor = treino.Intervals.Items(iPrimeiro)->GetInitialHR();
    int iMaior = treino.Intervals.Items(iPrimeiro)->GetFinalHR();
    for (int k = 1; k < n; ++k) {
        iMenor = std::min(iMenor, treino.Intervals.Items(iPrimeiro + k)->GetInitialHR());
        iMaior = std::max(iMaior, treino.Intervals.Items(iPrimeiro + k)->GetFinalHR());
    }
    return {iMenor, iMaior};
}

// Shows up to seven intervals from the first given one as bars whose heights go from the
// row's lowest initial to its highest final heart rate; a row that is all one heart rate
// is flat. Each bar's texts keep to the part of its box that the next bar leaves free, and
// the last bar ends inside the frame. escala converts template units once the panel is at
// print scale.
template <class Escala>
void MostrarBarras(std::array<TBarraDeIntervalo, 7>& barras, const TScheduledWorkout& treino, int iPrimeiro,
                   const TFormaDasBarras& forma, Escala escala)
{
    // The same seven groups serve row after row, so they are hidden first; otherwise a row of
    // three bars would print with four left from the row before.
    for (const TBarraDeIntervalo& barra : barras)
        for (TControl* controle : Controles(barra))
            controle->SetVisible(false);
    const int n = std::min(7, treino.Intervals.Count() - iPrimeiro);
    if (n <= 0)
        return;

    // Measured over this row alone, so bars of one workout that fall on different rows or cards
    // are not to the same scale.
    const auto [iMenor, iMaior] = FaixaDaLinha(treino, iPrimeiro, n);
    const int iLargura = escala(forma.iLarguraDaLinha / n);
    for (int k = 0; k < n; ++k) {
        const TScheduledWorkoutInterval& intervalo = *treino.Intervals.Items(iPrimeiro + k);
        // With a row from 100 to 180, an interval ending at 140 gets (1 - 40 / 80) * 40 + 10 = 30
        // on the day panel and 0.5 * 30 + 3 = 18 on a card. One ending at 180 gets 50 and 33. A
        // flat row skips the division by zero and falls back to AlturaDaBarraPlana below.
        const int iAlturaCalculada =
            iMaior == iMenor
                ? 0
                : static_cast<int>((1.0 - static_cast<double>(iMaior - intervalo.GetFinalHR()) / (iMaior - iMenor))
                                       * forma.iAlturaMaxima
                                   + forma.iAlturaBase);
        // An interval ending below the row's lowest start would reach under its name box.
        const int iAltura = escala(std::max(AlturaDaBarraPlana, iAlturaCalculada));
        const int iEsquerda = escala(forma.Esquerda(k, n));
        // Neighbouring boxes share their border line; the next box is painted over the rest.
        const int iLivre =
            k + 1 < n ? escala(forma.Esquerda(k + 1, n)) - iEsquerda + 1 : escala(forma.iDireitaDoQuadro) - iEsquerda;
        TBarraDeIntervalo& barra = barras.at(static_cast<std::size_t>(k));
        for (TControl* controle : Controles(barra)) {
            controle->SetVisible(true);
            // Takes the smaller of the even share and the free room. A single bar on a card starts
            // at 7 with a share of 203, but the frame ends at 203, so it becomes 196 wide.
            controle->SetWidth(std::min(iLargura, iLivre));
            controle->SetLeft(iEsquerda);
        }
        barra.pBarra->SetHeight(iAltura);
        // The bar stands on its name box and grows upwards, so its top follows from the height
        // just computed.
        barra.pBarra->SetTop(barra.pNome->Top() - iAltura);
        barra.pBarra->SetColor(intervalo.GetColor());
        barra.pBpm->SetCaption(QString::number(intervalo.GetInitialHR()) + QStringLiteral(" - ")
                               + QString::number(intervalo.GetFinalHR()) + forma.sSufixoBpm);
        // Set after the bar, because the heart rates sit directly on the bar's new top edge.
        barra.pBpm->SetTop(barra.pBarra->Top() - barra.pBpm->Height());
        barra.pNome->SetCaption(intervalo.GetName());
        barra.pDuracao->SetCaption(FormatDateTime(QStringLiteral("hh:nn:ss"), intervalo.GetDuration()));
    }
}

// Each argument is a name pattern whose %1 runs from 1 to 7, stored at index 0 to 6. The order
// inside the braces must match the members of TBarraDeIntervalo.
std::array<TBarraDeIntervalo, 7> GruposDeBarras(const QString& barra, const QString& nome, const QString& duracao,
                                                const QString& bpm)
{
    std::array<TBarraDeIntervalo, 7> grupos{};
    for (int n = 1; n <= 7; ++n)
        grupos.at(static_cast<std::size_t>(n - 1)) = {Controle<TPanel>(barra.arg(n)), Controle<TPanel>(nome.arg(n)),
                                                      Controle<TPanel>(duracao.arg(n)), Controle<TLabel>(bpm.arg(n))};
    return grupos;
}

}  // namespace

// CustomizeWindowHint with the title hint alone gives a title bar without a close button, so
// Cancel is the control offered for stopping a run.
TFrmCentralDeImpressao::TFrmCentralDeImpressao(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmCentralDeImpressao"));
    setWindowTitle(QStringLiteral("Printing..."));
    setFixedSize(288, 102);

    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    painel->setGeometry(rect());
    Panel1 = painel;
    pLabelRelatorio = new QLabel(Panel1);
    pLabelRelatorio->setObjectName(QStringLiteral("pLabelRelatorio"));
    pLabelRelatorio->setGeometry(12, 8, 264, 18);
    pLabelRelatorio->setStyleSheet(QStringLiteral("color: black;"));
    pProgressBar = new TFlatProgressBar(Panel1);
    pProgressBar->setObjectName(QStringLiteral("pProgressBar"));
    pProgressBar->setGeometry(12, 32, 264, 20);
    // The range of 0 to 100 lets AtualizarProgresso take plain percentages.
    pProgressBar->SetMin(0);
    pProgressBar->SetMax(100);
    pBotaoCancelar = new TFlatButton(Panel1, QStringLiteral("&Cancel"));
    pBotaoCancelar->setObjectName(QStringLiteral("pBotaoCancelar"));
    pBotaoCancelar->setGeometry(94, 62, 100, 30);
    pBotaoCancelar->setToolTip(QStringLiteral("Cancelar Impressão"));
    pBotaoCancelar->setIcon(Artwork::CancelIcon());
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setBold(true);
    pBotaoCancelar->setFont(fonte);
    pBotaoCancelar->OnClick = [this](QObject* sender) { pBotaoCancelarClick(sender); };

    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    move(tela.center() - rect().center());
    // Without the data module there is no dictionary, and the window keeps the texts set above.
    if (pDataModule != nullptr) {
        IvTranslator1 = new TTranslator(*pDataModule->pDictionary, this);
        IvTranslator1->AddForm(this);
    }
}

TFrmCentralDeImpressao::~TFrmCentralDeImpressao()
{
    // The engine is reached through a global, so it is deleted and the global reset here, before
    // this window, its owner, goes.
    DestruirRelatorio();
    if (FrmCentralDeImpressao == this)
        FrmCentralDeImpressao = nullptr;
}

// Only raises the flag. The printing code is further up the call stack and notices when
// AtualizarProgresso returns or at its next test of bCancelado.
void TFrmCentralDeImpressao::pBotaoCancelarClick(QObject*) { bCancelado = true; }

// The window shows while the GUI thread is busy printing.
void TFrmCentralDeImpressao::FormActivate(QObject*) { pBotaoCancelar->repaint(); }

void TFrmCentralDeImpressao::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends ActivationChange on losing activation as well as on gaining it; the second test
    // keeps the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RunGuarded(this, [this] { FormActivate(this); });
}

bool TFrmCentralDeImpressao::AtualizarProgresso(int iPosicao)
{
    pProgressBar->SetPosition(iPosicao);
    // Printing runs on the GUI thread, so a click on Cancel can only arrive while messages are
    // processed here. The flag is read afterwards, which lets the caller see a click made during
    // this very call.
    Application->ProcessMessages();
    return bCancelado;
}

void TFrmCentralDeImpressao::CriarRelatorio()
{
    // An engine that already exists is kept, together with the controls cached from it.
    if (pFrmRelatorio != nullptr)
        return;
    try {
        pFrmRelatorio = new TpFrmRelatorio(this);
    } catch (const std::exception&) {
        // Without an engine the run prints nothing.
        return;
    }
    // Looked up once per engine. These are plain pointers to the engine's own controls, so
    // DestruirRelatorio has to empty them.
    aBarrasDia = GruposDeBarras("pPanelPercent%1", "pPanelName%1", "pPanelMin%1", "pLabel2Bpm%1");
    aBarrasCartao = GruposDeBarras("pPanelCardPercent%1", "pPanelCardName%1", "pPanelCardMin%1", "pLabelCardBpm%1");
    for (int i = 0; i < static_cast<int>(aPosicoesCartao.size()); ++i)
        aPosicoesCartao.at(static_cast<std::size_t>(i)) =
            Controle<TPaintBox>(QStringLiteral("pPaintBoxCard%1").arg(i + 1));
}

void TFrmCentralDeImpressao::DestruirRelatorio()
{
    // Also called with no engine, at the start of a run and from the destructor; deleting null
    // does nothing.
    delete pFrmRelatorio;
    pFrmRelatorio = nullptr;
    aBarrasDia = {};
    aBarrasCartao = {};
    aPosicoesCartao = {};
}

// The printer is looked for once, so both documents and the clean-up act on the same answer. The
// saved files are listed last, when the progress window, which stays on top, is hidden and the
// engine is gone.
void TFrmCentralDeImpressao::Imprimir(const QString& sTitulo)
{
    bSemImpressora = !Printer()->HasPrinters();
    aArquivosSalvos.clear();
    ImprimirDocumentos(sTitulo);
    MostrarArquivosSalvos();
}

void TFrmCentralDeImpressao::ImprimirDocumentos(const QString& sTitulo)
{
    // Without this reset, a run cancelled earlier would stop the new one before its first section.
    bCancelado = false;
    // A new engine brings its panels back to template size, which the sections count on when they
    // start with bNaEscala false.
    DestruirRelatorio();
    const TCursorGuard ampulheta(crHourGlass);
    // However the run ends, the window goes and the engine with it, and a run without a
    // printer leaves none behind.
    const auto fim = qScopeGuard([this] {
        hide();
        DestruirRelatorio();
        if (bSemImpressora && !Printer()->Printing())
            Printer()->SetOutputPdf({});
    });

    try {
        pLabelRelatorio->setText(Translate("Loading printing module.."));
        show();
        pLabelRelatorio->repaint();
        CriarRelatorio();
        // CriarRelatorio keeps its failure to itself and leaves the pointer null, so the result
        // has to be tested here.
        if (pFrmRelatorio == nullptr)
            return;
        ImprimirPrimeiroDocumento(sTitulo);
    } catch (const Exception& erro) {
        // After an error message the run goes on below, so a failed report does not keep the
        // chosen cards from printing.
        MostrarErro(erro.Message(), Translate("Printing Error"));
    } catch (const std::exception&) {
        MostrarErro(Translate("Printing Error"), Translate("Warning !"));
    }
    if (pFrmRelatorio == nullptr)
        return;
    // Ends the report whether it was finished, cancelled or broken off by an error, so that the
    // cards can begin a document of their own.
    if (Printer()->Printing())
        Relatorio().FinalizarDocumento();
    if (Escolhas.bCartoes && !bCancelado)
        ImprimirDocumentoDeCartoes(sTitulo);
}

void TFrmCentralDeImpressao::ImprimirPrimeiroDocumento(const QString& sTitulo)
{
    // With cards as the only choice this leaves before a PDF name is taken or a document is begun.
    if (!Escolhas.bDadosPrescricao && !Escolhas.bZonasTreinamento && !Escolhas.bTreinosAgendados
        && !Escolhas.bPlanejamento)
        return;
    // The PDF output is chosen before the document begins, since that is when the printer needs to
    // know where to write.
    SalvarSemImpressora(Translate("Report"));
    Relatorio().IniciarDocumento(TituloDoDocumento(sTitulo, Translate("Report")));
    NovaPaginaComCabecalho();
    AtualizarProgresso(0);
    // A cancelled run skips the remaining sections but still comes back to ImprimirDocumentos,
    // which ends the document.
    if (Escolhas.bDadosPrescricao && !bCancelado)
        ImprimirDadosPrescricao();
    AtualizarProgresso(30);
    if (Escolhas.bZonasTreinamento && !bCancelado)
        ImprimirZonasTreinamento();
    AtualizarProgresso(40);
    if (Escolhas.bTreinosAgendados && !bCancelado)
        ImprimirTreinosAgendados();
    AtualizarProgresso(50);
    if (Escolhas.bPlanejamento && !bCancelado)
        ImprimirPlanejamento();
    AtualizarProgresso(90);
}

// No card in the date range begins no document: a begun one would come out as a blank
// sheet. A failure while the cards print still ends their document and puts the paper back.
void TFrmCentralDeImpressao::ImprimirDocumentoDeCartoes(const QString& sTitulo)
{
    // The dates can leave the range empty even when cards were chosen; then no PDF name is
    // recorded either.
    const bool bHaCartoes = !TreinosDoPeriodo().empty();
    if (bHaCartoes)
        SalvarSemImpressora(Translate("Workout Cards"));
    // Changed before the document begins and put back by fechar on both the normal and the failing
    // way out.
    Relatorio().MudarTamanhoPapel(DMPAPER_A4);
    const auto fechar = [] {
        Relatorio().FinalizarDocumento();
        Relatorio().RestaurarTamanhoPapel();
    };
    try {
        if (bHaCartoes) {
            Relatorio().IniciarDocumento(TituloDoDocumento(sTitulo, Translate("Workout Cards")));
            // Needs the document begun just above, as the cards start pages but no document.
            ImprimirCartoes();
        }
    } catch (...) {
        fechar();
        throw;
    }
    fechar();
    AtualizarProgresso(90);
}

// Documents are told apart by their subject: "<subject> - Report"; without a subject the
// run's own title.
QString TFrmCentralDeImpressao::TituloDoDocumento(const QString& sTitulo, const QString& sTipo)
{
    const TSubject* avaliado = pPrescriptionController->CurrentSubject.get();
    if (avaliado == nullptr || avaliado->GetName().isEmpty())
        return sTitulo;
    return avaliado->GetName() + QStringLiteral(" - ") + sTipo;
}

void TFrmCentralDeImpressao::MostrarErro(const QString& sTexto, const QString& sTitulo)
{
    Application->MessageBox(sTexto, sTitulo, MB_OK | MB_ICONERROR);
}

void TFrmCentralDeImpressao::SalvarSemImpressora(const QString& sTipo)
{
    // With a printer installed the list of saved files stays empty, and MostrarArquivosSalvos then
    // says nothing.
    if (!bSemImpressora)
        return;
    const TSubject* avaliado = pPrescriptionController->CurrentSubject.get();
    // The name is built from the subject, today's date and the kind of document, which tells a
    // report from the cards of the same run. Without a subject the first part is empty.
    const QString sArquivo =
        FreePdfFileName(DocumentsFolder(), {avaliado != nullptr ? avaliado->GetName() : QString(),
                                            FormatDateTime(QStringLiteral("yyyy-mm-dd"), Date()), sTipo});
    Printer()->SetOutputPdf(sArquivo);
    // Noted before anything has been written, which is why MostrarArquivosSalvos checks that each
    // file exists.
    aArquivosSalvos << sArquivo;
}

void TFrmCentralDeImpressao::MostrarArquivosSalvos() const
{
    QStringList nomes;
    for (const QString& arquivo : aArquivosSalvos)
        if (QFileInfo::exists(arquivo))
            nomes << QFileInfo(arquivo).fileName();
    if (nomes.isEmpty())
        return;
    // Every name in the list was made in DocumentsFolder, so the folder of the first stands for
    // them all.
    const QString pasta = QDir::toNativeSeparators(QFileInfo(aArquivosSalvos.first()).absolutePath());
    Application->MessageBox(Translate("No printer is installed. The report was saved as PDF files in this folder:")
                                + QStringLiteral("\n") + pasta + QStringLiteral("\n\n") + nomes.join(QLatin1Char('\n')),
                            Translate("VYMEX Rorurododozor"), MB_OK | MB_ICONINFORMATION);
}

void TFrmCentralDeImpressao::MostrarSecao(const QString& sTexto)
{
    pLabelRelatorio->setText(sTexto);
    // setText only schedules a paint, which would wait until the busy GUI thread is free; repaint
    // draws the text now.
    pLabelRelatorio->repaint();
}

bool TFrmCentralDeImpressao::NoPeriodo(TDateTime dData) const
{
    // Both ends are included: a range from the 3rd to the 5th takes the days dated 3, 4 and 5.
    return dData >= Escolhas.dDataInicial && dData <= Escolhas.dDataFinal;
}

std::vector<TScheduledWorkout*> TFrmCentralDeImpressao::TreinosDoPeriodo() const
{
    std::vector<TScheduledWorkout*> treinos;
    TSchedule* agenda = pPrescriptionController->GetSchedule();
    if (agenda == nullptr)
        return treinos;
    // NextDay takes no argument, so the schedule itself keeps the place of this walk. Starting
    // another walk over the same schedule inside the loop would disturb it.
    for (TScheduleDay* dia = agenda->FirstDay(); dia != nullptr; dia = agenda->NextDay()) {
        if (!NoPeriodo(dia->GetDate()))
            continue;
        // The pointers still belong to their day, so the list must not outlive a change to the
        // schedule.
        for (int i = 0; i < dia->Workouts.Count(); ++i)
            treinos.push_back(dia->Workouts.Items(i));
    }
    return treinos;
}

std::vector<TScheduledWorkout*> TFrmCentralDeImpressao::TreinosDistintosDoPeriodo() const
{
    std::vector<TScheduledWorkout*> treinos;
    for (TScheduledWorkout* treino : TreinosDoPeriodo()) {
        // Two workouts count as the same when both name and colour agree; notes and intervals are
        // not compared. The first in schedule order is kept, so "Easy" in blue on two days is
        // listed once and "Easy" in red is listed beside it.
        const bool bListado = std::any_of(treinos.begin(), treinos.end(), [treino](const TScheduledWorkout* outro) {
            return outro->GetName() == treino->GetName() && outro->GetColor() == treino->GetColor();
        });
        if (!bListado)
            treinos.push_back(treino);
    }
    return treinos;
}

int TFrmCentralDeImpressao::AlturaNaPagina(const TPanel* painel)
{
    const TpFrmRelatorio& relatorio = Relatorio();
    // A panel as wide as the page has already been brought to print scale, and its height counts
    // as it is. Scaling it again would overstate the room it takes.
    return painel->Width() == relatorio.iLarguraPagina_pixels
             ? painel->Height()
             : relatorio.EscalaPagina(painel->Height(), painel->Width());
}

// Measures the panels as one block, so a caller can break the page before the first of them and
// not between them.
bool TFrmCentralDeImpressao::GrupoCabe(std::initializer_list<TPanel*> paineis) const
{
    int iAltura = 0;
    for (const TPanel* painel : paineis)
        iAltura += AlturaNaPagina(painel);
    return Relatorio().Cabe(iAltura);
}

void TFrmCentralDeImpressao::NovaPaginaComCabecalho() { Relatorio().NovaPagina(true); }

void TFrmCentralDeImpressao::CoresDoRelatorio(TPanel* pBarraDeTitulo)
{
    pBarraDeTitulo->SetColor(pSystem->Config->GetReportBarColor());
    pBarraDeTitulo->Font()->SetColor(pSystem->Config->GetReportFontColor());
}

void TFrmCentralDeImpressao::ImprimirDadosPrescricao()
{
    TpFrmRelatorio& relatorio = Relatorio();
    MostrarSecao(Translate("Prescription Data"));
    CoresDoRelatorio(relatorio.pPanelTitleTrainingPlan);

    const TExercisePrescription* prescricao = pPrescriptionController->CurrentPrescription.get();
    const TSubject* avaliado = pPrescriptionController->CurrentSubject.get();
    // Prescription, subject and assessment may each be missing. Their labels are filled
    // separately, so one gap does not keep the others from printing.
    const TPhysicalEvaluation* avaliacao = prescricao != nullptr ? prescricao->GetCurrentEvaluation() : nullptr;
    relatorio.pLabelSystemUser->SetCaption(pSystem->Operator != nullptr ? pSystem->Operator->GetName() : QString());
    relatorio.pLabelGoal->SetCaption(avaliacao != nullptr ? avaliacao->GetGoal() : QString());
    if (avaliado != nullptr) {
        relatorio.pLabelSubjectName->SetCaption(avaliado->GetName());
        relatorio.pLabelSexo->SetCaption(avaliado->GetGender().startsWith(QLatin1Char('M')) ? Translate("Male")
                                                                                            : Translate("Female"));
        relatorio.pLabelDataNascimento->SetCaption(DateToStr(avaliado->GetBirthDate()));
    }
    if (prescricao != nullptr) {
        relatorio.pLabelNextAvaliatorDate->SetCaption(DateToStr(prescricao->GetNextEvaluationDate()));
        relatorio.pLabelVTAssessmentDate->SetCaption(DateToStr(prescricao->GetInitialDate()));
    }

    // The labels are filled but nothing is on paper yet, so cancelling at this point leaves the
    // section out altogether.
    if (AtualizarProgresso(50))
        return;
    relatorio.ImprimirPainel(relatorio.pPanelTrainingPlanData, false);
    AtualizarProgresso(100);
}

// Five zone lines at most: no page break is looked for.
void TFrmCentralDeImpressao::ImprimirZonasTreinamento()
{
    TpFrmRelatorio& relatorio = Relatorio();
    MostrarSecao(Translate("Training Zones"));
    CoresDoRelatorio(relatorio.pPanelTitleTrainingZones);
    relatorio.ImprimirPainel(relatorio.pPanelTopTraningZones, false);

    const TExercisePrescription* prescricao = pPrescriptionController->CurrentPrescription.get();
    const TPhysicalEvaluation* avaliacao = prescricao != nullptr ? prescricao->GetLastEvaluation() : nullptr;
    // Zero stands for a missing prescription, a missing assessment and an assessment without zones
    // alike; all three print the same notice.
    const int iZonas = avaliacao != nullptr ? avaliacao->Zones.Count() : 0;
    if (iZonas == 0)
        ImprimirSecaoVazia(Translate("No training zones"));
    // One line panel serves all the zones: it is refilled and printed in each round, so its
    // captions must be set before ImprimirPainel.
    for (int i = 0; i < iZonas; ++i) {
        const auto* zona = avaliacao->Zones.Items(i);
        relatorio.pShapeTrainingZonesColor->Brush()->SetColor(zona->GetColor());
        relatorio.pLabelTrainingZonesInitialHr->SetCaption(QString::number(zona->GetInitialHR()));
        relatorio.pLabelTrainingZonesFinalHr->SetCaption(QString::number(zona->GetFinalHR()));
        relatorio.ImprimirPainel(relatorio.pPanelLinesTraningZones, false);
    }
    relatorio.ImprimirPainel(relatorio.pPanelCloseTraningZones, false);
}

// A workout scheduled on several days is printed once: by its name and colour.
void TFrmCentralDeImpressao::ImprimirTreinosAgendados()
{
    TpFrmRelatorio& relatorio = Relatorio();
    CoresDoRelatorio(relatorio.pPanelTitleDay);

    // The day panel is in template units until its first print and at page scale from then on. The
    // flag lives outside the loop because all the workouts share that one panel.
    bool bNaEscala = false;
    for (const TScheduledWorkout* treino : TreinosDistintosDoPeriodo()) {
        relatorio.pPanelTitleDay->SetCaption(treino->GetName());
        relatorio.pLabelNotes->SetCaption(treino->GetNotes());
        // Keeps the title with its first row of bars. The notes panel is counted even when there
        // are no notes, so the break may come a little early.
        if (!GrupoCabe(
                {relatorio.pPanelDay, relatorio.pPanelDayNotes, relatorio.pPanelDayTop, relatorio.pPanelDayFechamento}))
            NovaPaginaComCabecalho();
        relatorio.ImprimirPainel(relatorio.pPanelDayTop, true);
        if (!treino->GetNotes().trimmed().isEmpty())
            relatorio.ImprimirPainel(relatorio.pPanelDayNotes, true);
        if (treino->Intervals.Count() == 0)
            ImprimirSecaoVazia(Translate("No intervals"));
        // Ten intervals give two rows, starting at 0 and 7; the second shows the remaining three.
        for (int iPrimeiro = 0; iPrimeiro < treino->Intervals.Count(); iPrimeiro += 7) {
            ImprimirLinhaDeBarras(*treino, iPrimeiro, bNaEscala);
            bNaEscala = true;
        }
        relatorio.ImprimirPainel(relatorio.pPanelDayFechamento, false);
    }
}

void TFrmCentralDeImpressao::ImprimirSecaoVazia(const QString& sTexto)
{
    TpFrmRelatorio& relatorio = Relatorio();
    relatorio.pLabelSecaoVazia->SetCaption(sTexto);
    relatorio.ImprimirPainel(relatorio.pPanelSecaoVazia, false);
}

void TFrmCentralDeImpressao::ImprimirLinhaDeBarras(const TScheduledWorkout& treino, int iPrimeiro, bool bNaEscala)
{
    TpFrmRelatorio& relatorio = Relatorio();
    // Values pass through unchanged for the first print and are converted to page scale
    // afterwards, matching the state the panel is in.
    MostrarBarras(aBarrasDia, treino, iPrimeiro, BarrasDoDia, [&relatorio, bNaEscala](int iValor) {
        return bNaEscala ? relatorio.EscalaPagina(iValor, 504) : iValor;
    });
    // The closing panel is counted with the row, so it does not end up alone on the next page.
    // After a break the top panel, which still carries this workout's name, is printed again to
    // head the remaining rows.
    if (!GrupoCabe({relatorio.pPanelDay, relatorio.pPanelDayFechamento})) {
        NovaPaginaComCabecalho();
        relatorio.ImprimirPainel(relatorio.pPanelDayTop, true);
    }
    relatorio.ImprimirPainel(relatorio.pPanelDay, false);
}

void TFrmCentralDeImpressao::ImprimirCartoes()
{
    TpFrmRelatorio& relatorio = Relatorio();
    // Takes every scheduled occurrence, unlike the report's distinct list, because a card carries
    // the date of its own day.
    const std::vector<TScheduledWorkout*> treinos = TreinosDoPeriodo();
    if (treinos.empty())
        return;
    relatorio.NovaPagina(false);
    relatorio.AjustarAPagina(relatorio.pPanelCards);
    const TSubject* avaliado = pPrescriptionController->CurrentSubject.get();
    // The next free place on the current page, counted from 0.
    std::size_t iPosicao = 0;
    bool bNaEscala = false;
    for (const TScheduledWorkout* treino : treinos) {
        relatorio.pLabelSessionName->SetCaption(treino->GetName());
        relatorio.pLabelCardNote->SetCaption(treino->GetNotes());
        // Notes made up of spaces alone count as none, so their caption is not left standing over
        // an empty space.
        relatorio.pLabelCardNoteCaption->SetVisible(!treino->GetNotes().trimmed().isEmpty());
        relatorio.pLabelCardSemIntervalos->SetVisible(treino->Intervals.Count() == 0);
        relatorio.pLabelCardName->SetCaption(avaliado != nullptr ? avaliado->GetName() : QString());
        relatorio.pLabelCardData->SetCaption(DateToStr(treino->GetOwner()->GetDate()));
        // More than seven intervals take further cards of the same workout.
        int iPrimeiro = 0;
        // The body runs once even with no intervals, so such a workout still gets a card with its
        // notice. Fourteen intervals take two cards and fifteen take three.
        do {
            MostrarBarras(aBarrasCartao, *treino, iPrimeiro, BarrasDoCartao, [&relatorio, bNaEscala](int iValor) {
                return bNaEscala ? relatorio.EscalaCartao(iValor, 212) : iValor;
            });
            // The page is turned when a further card needs room, not when a page fills up, so a
            // last page that is exactly full is not followed by a blank one.
            if (iPosicao == aPosicoesCartao.size()) {
                relatorio.NovaPagina(false);
                iPosicao = 0;
            }
            const TPaintBox* posicao = aPosicoesCartao.at(iPosicao++);
            relatorio.ImprimirCartao(relatorio.pPanelCard, posicao->Left(), posicao->Top());
            // The card panel is at print scale after its first print and stays so for the workouts
            // that follow.
            bNaEscala = true;
            iPrimeiro += 7;
        } while (iPrimeiro < treino->Intervals.Count());
    }
}

void PrintWithPrintCentre(const TPrintChoices& choices, const QString& title)
{
    TFrmCentralDeImpressao* centro = FrmCentralDeImpressao;
    // Without a print centre the request is dropped silently.
    if (centro == nullptr)
        return;
    // Set before Imprimir, because the sections and the date filter read their choices from this
    // member.
    centro->Escolhas = choices;
    centro->Imprimir(title);
}
