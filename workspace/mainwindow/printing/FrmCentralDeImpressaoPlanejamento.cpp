// The planner of the print centre: a year calendar of the date range with the scheduled
// days in their workouts' colours, and its legend.

#include "workspace/mainwindow/printing/FrmCentralDeImpressao.h"

#include "model/Schedule.h"
#include "model/ScheduledWorkout.h"
#include "platform/translator/Translator.h"
#include "platform/ui/Colors.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/mainwindow/Main.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"
#include "workspace/report/FrmRelatorio.h"

#include <algorithm>

namespace {

// The longest case is a 31-day month that starts in the last column: 6 empty cells before it plus
// 31 days make 37, so the highest cell index used is 36.
constexpr int CelulasPorMes = 37;
// The day cells follow the row's frame, month box and month name.
constexpr int PrimeiraCelula = 3;
constexpr TColor CorDoFimDeSemana = 15000804;  // E4E4E4, light grey

TpFrmRelatorio& Relatorio() { return *pFrmRelatorio; }

// The columns of cells 5, 6, 12, 13 ... are the weekends of a Monday-first calendar.
bool FimDeSemana(int celula) { return celula % 7 >= 5; }

// Finds a day cell by its position among the row's child controls: cell 0 is control 3 and cell 36
// is control 39. The cast is unchecked, so the order and type of the row's children must stay in
// step with PrimeiraCelula.
TPanel* Celula(int celula)
{
    return static_cast<TPanel*>(Relatorio().pPanelLineTrainingShedule->Controls(PrimeiraCelula + celula));
}

// A cell holds its two stripes, the bands of a fuller day and the mark for the rest.
constexpr int PrimeiraFaixa = 2;
constexpr int Marca = PrimeiraFaixa + PlannerCellBands;

TShape* Forma(TPanel& celula, int indice) { return static_cast<TShape*>(celula.Controls(indice)); }

void LimparCelula(int celula)
{
    TPanel& painel = *Celula(celula);
    painel.SetCaption(QString());
    painel.SetColor(FimDeSemana(celula) ? CorDoFimDeSemana : clWhite);
    painel.Font()->SetColor(clBlack);
    for (int forma = 0; forma < Marca; ++forma)
        Forma(painel, forma)->Brush()->SetStyle(bsClear);
    Forma(painel, Marca)->SetVisible(false);
}

void Preencher(TShape& forma, const TScheduledWorkout& treino)
{
    forma.Brush()->SetColor(treino.GetColor());
    forma.Brush()->SetStyle(bsSolid);
}

// Three workouts or more: a band each, top to bottom, as many as the cell holds, and the
// mark when there are more; the day's number is white when the bands behind it are dark.
void PintarFaixas(TPanel& celula, const TScheduleDay& dia)
{
    const int n = dia.GetWorkoutCount();
    const int faixas = std::min(n, PlannerCellBands);
    const int altura = celula.Height();
    bool bEscuroAtrasDoNumero = true;
    for (int i = 0; i < faixas; ++i) {
        TShape& faixa = *Forma(celula, PrimeiraFaixa + i);
        const int topo = altura * i / faixas;
        const int base = altura * (i + 1) / faixas;
        faixa.SetBounds(0, topo, celula.Width(), base - topo);
        Preencher(faixa, *dia.Workouts.Items(i));
        if (topo < altura * 2 / 3 && base > altura / 3)
            bEscuroAtrasDoNumero = bEscuroAtrasDoNumero && IsDarkColor(dia.Workouts.Items(i)->GetColor());
    }
    Forma(celula, Marca)->SetVisible(n > PlannerCellBands);
    celula.Font()->SetColor(bEscuroAtrasDoNumero ? clWhite : clBlack);
}

void PintarDia(TPanel& celula, const TScheduleDay& dia)
{
    switch (dia.GetWorkoutCount()) {
    case 0: break;
    case 1:
        celula.SetColor(dia.Workouts.Items(0)->GetColor());
        celula.Font()->SetColor(IsDarkColor(celula.Color()) ? clWhite : clBlack);
        break;
    case 2:
        Preencher(*Forma(celula, 0), *dia.Workouts.Items(0));
        Preencher(*Forma(celula, 1), *dia.Workouts.Items(1));
        break;
    default: PintarFaixas(celula, dia);
    }
}

// The first column's weekday of the main window's planner: 0 Monday to 6 Sunday.
int PrimeiroDiaDaSemana()
{
    // Without a main window the week starts on Monday.
    return pMainFormPeriodization != nullptr ? pMainFormPeriodization->YearPlanner->StartDayOfWeek() : 0;
}

}  // namespace

// Prints the planner as one box: title, then for each year a heading and its month rows, then the
// legend, which also prints the closing edge. Before each part it checks the room left and goes to
// a new page if needed.
void TFrmCentralDeImpressao::ImprimirPlanejamento()
{
    TpFrmRelatorio& relatorio = Relatorio();
    MostrarSecao(Translate("Training Scheduled"));
    CoresDoRelatorio(relatorio.pPanelTitleTrainingShedule);

    int iAnoInicial = 0, iMesInicial = 0, iDia = 0, iAnoFinal = 0, iMesFinal = 0;
    DecodeDate(Escolhas.dDataInicial, iAnoInicial, iMesInicial, iDia);
    DecodeDate(Escolhas.dDataFinal, iAnoFinal, iMesFinal, iDia);

    // The closing panel is counted in each of these checks, so that the box can still be ended on
    // the page where it stands.
    if (!GrupoCabe({relatorio.pPanelTopTrainingShedule, relatorio.pPanelYears, relatorio.pPanelLineTrainingShedule,
                    relatorio.pPanelCloseTrainingShedule}))
        NovaPaginaComCabecalho();
    relatorio.ImprimirPainel(relatorio.pPanelTopTrainingShedule, false);

    // A final year before the initial one still prints the initial year's block: up to
    // the final month when it is the year before, else to December.
    int iRestantes = iAnoFinal - iAnoInicial + 1;
    int iAno = iAnoInicial;
    int iPrimeiroMes = iMesInicial;
    do {
        // Asks for room for the year heading together with one month row, so a heading is not left
        // alone at the foot of a page.
        if (!GrupoCabe(
                {relatorio.pPanelYears, relatorio.pPanelLineTrainingShedule, relatorio.pPanelCloseTrainingShedule}))
            QuebrarPlanejamento({relatorio.pPanelTopTrainingShedule});
        relatorio.pLabelYear->SetCaption(QString::number(iAno));
        relatorio.ImprimirPainel(relatorio.pPanelYears, false);
        // From November 2023 to February 2024 iRestantes starts at 2: the first pass prints months
        // 11 to 12, the second, with iRestantes at 1, prints months 1 to 2.
        const int iUltimoMes = iRestantes == 1 || iRestantes == 0 ? iMesFinal : 12;
        for (int iMes = iPrimeiroMes; iMes <= iUltimoMes; ++iMes)
            ImprimirMes(iAno, iMes);
        --iRestantes;
        ++iAno;
        iPrimeiroMes = 1;
    } while (iRestantes > 0);

    ImprimirLegenda();
}

void TFrmCentralDeImpressao::ImprimirMes(int iAno, int iMes)
{
    TpFrmRelatorio& relatorio = Relatorio();
    for (int celula = 0; celula < CelulasPorMes; ++celula)
        LimparCelula(celula);
    const TDateTime dPrimeiro = EncodeDate(iAno, iMes, 1);
    relatorio.pLabelMes->SetCaption(FormatDateTime(QStringLiteral("MMMM"), dPrimeiro));
    const int iDeslocamento = (DayOfWeek(dPrimeiro) + 5 - PrimeiroDiaDaSemana()) % 7;

    const TSchedule* agenda = pPrescriptionController->GetSchedule();
    for (int iDia = 1; iDia <= DaysInMonth(iAno, iMes); ++iDia) {
        TPanel& celula = *Celula(iDeslocamento + iDia - 1);
        celula.SetCaption(QString::number(iDia));
        const TDateTime dData = EncodeDate(iAno, iMes, iDia);
        const TScheduleDay* dia = agenda != nullptr && NoPeriodo(dData) ? agenda->FindDay(dData) : nullptr;
        if (dia != nullptr)
            PintarDia(celula, *dia);
    }

    if (!GrupoCabe({relatorio.pPanelLineTrainingShedule, relatorio.pPanelCloseTrainingShedule}))
        QuebrarPlanejamento({relatorio.pPanelTopTrainingShedule, relatorio.pPanelYears});
    relatorio.ImprimirPainel(relatorio.pPanelLineTrainingShedule, false);
}

// The callers have kept room for the closing panel in their earlier checks; the panels given are
// repeated in list order.
void TFrmCentralDeImpressao::QuebrarPlanejamento(std::initializer_list<TPanel*> paineisDoTopo)
{
    TpFrmRelatorio& relatorio = Relatorio();
    relatorio.ImprimirPainel(relatorio.pPanelCloseTrainingShedule, false);
    NovaPaginaComCabecalho();
    for (TPanel* painel : paineisDoTopo)
        relatorio.ImprimirPainel(painel, false);
}

// A legend that does not fit below the calendar but fits whole on a page of its own goes
// there in one piece, instead of leaving its last lines alone on the next page.
bool TFrmCentralDeImpressao::LegendaPassaInteiraParaAProximaPagina(int iLinhas) const
{
    const TpFrmRelatorio& relatorio = Relatorio();
    const int iLegenda = AlturaNaPagina(relatorio.pPanelTopLegendTrainingShedule)
                       + iLinhas * AlturaNaPagina(relatorio.pPanelLineLegendTrainingShedule)
                       + AlturaNaPagina(relatorio.pPanelCloseTrainingShedule);
    // Converts the top margin from millimetres to printer dots at 25.4 mm per inch: 10 mm at 600
    // dpi gives 236.
    const int iTopo = static_cast<int>(relatorio.iMargemSuperior_mm * relatorio.fResolucaoVertical_dpi / 25.4);
    const int iNovaPagina = relatorio.iLimiteInferior - iTopo - AlturaNaPagina(relatorio.pCabecalho)
                          - AlturaNaPagina(relatorio.pPanelTopTrainingShedule);
    // A legend too long even for a fresh page stays here, and ImprimirLegenda breaks it line by
    // line.
    return !relatorio.Cabe(iLegenda) && iLegenda < iNovaPagina;
}

// One line per workout colour and name in the date range.
void TFrmCentralDeImpressao::ImprimirLegenda()
{
    TpFrmRelatorio& relatorio = Relatorio();
    relatorio.pLabelDateInitial->SetCaption(DateToStr(Escolhas.dDataInicial));
    relatorio.pLabelDateFinal->SetCaption(DateToStr(Escolhas.dDataFinal));

    std::vector<WorkoutData> legenda;
    for (const TScheduledWorkout* treino : TreinosDistintosDoPeriodo())
        legenda.push_back({treino->GetColor(), treino->GetName()});

    if (!legenda.empty()) {
        // Heading, one line and closing edge must fit together, or the legend starts on the next
        // page.
        if (!GrupoCabe({relatorio.pPanelLineLegendTrainingShedule, relatorio.pPanelTopLegendTrainingShedule,
                        relatorio.pPanelCloseTrainingShedule})
            || LegendaPassaInteiraParaAProximaPagina(static_cast<int>(legenda.size())))
            QuebrarPlanejamento({relatorio.pPanelTopTrainingShedule});
        relatorio.ImprimirPainel(relatorio.pPanelTopLegendTrainingShedule, false);
        for (const WorkoutData& registro : legenda) {
            relatorio.pPanelWorkoutColor->SetColor(registro.Color);
            relatorio.pPanelWorkoutName->SetCaption(QStringLiteral("  ") + registro.Name);
            // Checked for each line, since a long legend can cross several pages; its heading is
            // then repeated below the planner title.
            if (!GrupoCabe({relatorio.pPanelLineLegendTrainingShedule, relatorio.pPanelCloseTrainingShedule}))
                QuebrarPlanejamento({relatorio.pPanelTopTrainingShedule, relatorio.pPanelTopLegendTrainingShedule});
            relatorio.ImprimirPainel(relatorio.pPanelLineLegendTrainingShedule, false);
        }
    }
    // Printed for an empty legend too, because it ends the box that ImprimirPlanejamento opened.
    relatorio.ImprimirPainel(relatorio.pPanelCloseTrainingShedule, false);
}
