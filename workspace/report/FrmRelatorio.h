#pragma once

#include "platform/core/Exceptions.h"
#include "platform/ui/Printer.h"
#include "workspace/report/ReportControls.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

VYMEX_EXCEPTION(EZeroDivide, Exception);
VYMEX_EXCEPTION(EInvalidOp, Exception);

// The bands a printed planner cell shows at most, one per workout of the day; after the two
// stripes of the template, the cell holds these bands and then a mark for the rest.
inline constexpr int PlannerCellBands = 4;

// The report page engine: the report template's panels and the page they are printed on.
// Panels are drawn at 24 template units per centimetre (a 504-unit panel is 210 mm wide),
// scaled to the printer and printed one below the other; a new page starts with the header
// of the user's name, address, phone and logo. Every report is laid out for a 210 x 297 mm
// portrait page, whatever paper the printer holds. Never shown.
class TpFrmRelatorio : public QObject {
    Q_OBJECT

public:
    explicit TpFrmRelatorio(QObject* owner = nullptr);
    ~TpFrmRelatorio() override;

    // Begins a printer document unless one is open and reads the printer's geometry; does
    // nothing at all without an installed printer.
    void IniciarDocumento(const QString& titulo);
    // Ends the printer document when one is open.
    void FinalizarDocumento();
    // The first page of a document is the one beginning it started; later ones eject.
    void NovaPagina(bool comCabecalho);
    // Prints the panel at the current position and moves the position below it; with
    // bDeveCaber, a panel taller than the room left is not printed and false comes back.
    bool ImprimirPainel(TPanel* painel, bool bDeveCaber);
    // Whether a height in printer pixels fits strictly above the bottom limit.
    bool Cabe(int iAltura) const;
    // Template lengths of a panel of the given width, in printer pixels at page or card
    // scale. A width of 0 raises EZeroDivide.
    int EscalaPagina(int iValor, int iLargura) const;
    int EscalaCartao(int iValor, int iLargura) const;
    // Scale a panel and its children (one level of nested panels) to the page width or to
    // a card's; a failure shows the box "Erro!" and leaves the panel as far as it got.
    void AjustarAPagina(TPanel* painel);
    void AjustarAoCartao(TPanel* painel);
    // Prints the card, scaled on first use, at a position from the printable area's corner.
    void ImprimirCartao(TPanel* cartao, int iEsquerda, int iTopo);
    // Stretches the pictures of the panel's direct children onto the page.
    void DesenharImagens(TPanel* painel, int x, int y);
    static TFont* FonteEscalavel(TControl* controle);
    // Switch the printer's paper for the card document and back; refusals are ignored.
    void MudarTamanhoPapel(std::int16_t iTamanho);
    void RestaurarTamanhoPapel();

    // A template control by name; null when there is none.
    TControl* FindComponent(const QString& name) const;

    QString sPorta;
    QString sDispositivo;
    QString sDriver;
    std::optional<TDeviceMode> hModoDispositivo;
    std::int16_t iTamanhoPapelSalvo = 0;
    bool bImagensVisiveis = false;
    int iPosicaoVertical = 0;
    int iLimiteInferior = 0;
    int iMargemSuperior_mm = 0;
    int iMargemInferior_mm = 20;
    int iAlturaPagina_mm = 297;
    int iLarguraPagina_mm = 210;
    int iLarguraPagina_pixels = 0;
    int iPaginas = 0;
    int iDeslocamentoX = 0;
    int iDeslocamentoY = 0;
    float fResolucaoHorizontal_dpi = 0;
    float fResolucaoVertical_dpi = 0;
    TCanvas* pCanvas = nullptr;
    TPanel* pCabecalho = nullptr;

    // The template. Numbered controls (the seven bar groups of the day panel and of the
    // card, the ten card slots, the 37 day cells pPanel0 ...) are reached by name or, for
    // the day cells, by position in pPanelLineTrainingShedule after its first three
    // controls.
    TPanel* pPanelCabecalho = nullptr;
    TPaintBox* pPaintBoxLargura = nullptr;
    TPaintBox* pPaintBoxForneceDimensoesComLogo = nullptr;
    TDBText* pDBTextServicoNome = nullptr;
    TDBText* pDBTextServicoEndereco = nullptr;
    TDBText* pDBTextServicoTelefone = nullptr;
    TDBImage* pDBImageLogotipo = nullptr;

    TPanel* pPanelTrainingPlanData = nullptr;
    TPanel* pPanelTitleTrainingPlan = nullptr;
    TLabel* pLabelSubjectName = nullptr;
    TLabel* pLabelGoal = nullptr;
    TLabel* pLabelSystemUser = nullptr;
    TLabel* pLabelVTAssessmentDate = nullptr;
    TLabel* pLabelDataNascimento = nullptr;
    TLabel* pLabelSexo = nullptr;
    TLabel* pLabelNextAvaliatorDate = nullptr;

    TPanel* pPanelTopTraningZones = nullptr;
    TPanel* pPanelTitleTrainingZones = nullptr;
    TPanel* pPanelLinesTraningZones = nullptr;
    TShape* pShapeTrainingZonesColor = nullptr;
    TLabel* pLabelTrainingZonesInitialHr = nullptr;
    TLabel* pLabelTrainingZonesFinalHr = nullptr;
    TPanel* pPanelCloseTraningZones = nullptr;

    TPanel* pPanelTopTrainingShedule = nullptr;
    TPanel* pPanelTitleTrainingShedule = nullptr;
    TPanel* pPanelYears = nullptr;
    TLabel* pLabelYear = nullptr;
    TPanel* pPanelLineTrainingShedule = nullptr;
    TLabel* pLabelMes = nullptr;
    TPanel* pPanelTopLegendTrainingShedule = nullptr;
    TLabel* pLabelDateInitial = nullptr;
    TLabel* pLabelDateFinal = nullptr;
    TPanel* pPanelLineLegendTrainingShedule = nullptr;
    TPanel* pPanelWorkoutColor = nullptr;
    TPanel* pPanelWorkoutName = nullptr;
    TPanel* pPanelCloseTrainingShedule = nullptr;

    TPanel* pPanelDayTop = nullptr;
    TPanel* pPanelTitleDay = nullptr;
    TPanel* pPanelDayNotes = nullptr;
    TLabel* pLabelNotes = nullptr;
    TPanel* pPanelDay = nullptr;
    TPanel* pPanelDayFechamento = nullptr;
    TPanel* pPanelSecaoVazia = nullptr;
    TLabel* pLabelSecaoVazia = nullptr;

    TPanel* pPanelCards = nullptr;
    TPanel* pPanelCard = nullptr;
    TLabel* pLabelSessionName = nullptr;
    TLabel* pLabelCardName = nullptr;
    TLabel* pLabelCardData = nullptr;
    TLabel* pLabelCardNote = nullptr;
    TLabel* pLabelCardNoteCaption = nullptr;
    TLabel* pLabelCardSemIntervalos = nullptr;

    // The hidden note of the template's scale.
    TLabel* Label1 = nullptr;

private:
    void BuildTemplate();
    TPanel* AddPanel(const QString& name, int width, int height);

    // Steps of the scaling shared by page and card; fAjuste is the panel's factor.
    void EscalarPainel(TPanel* painel, float fAjuste, bool bImagens);
    static void EscalarFilho(TControl* filho, float fAjuste);
    void MostrarErroDeEscala(const QString& sLinha) const;
    // Steps shared by the paper-size operations: read the printer's names and device
    // mode (false without a mode), and hand the changed mode back.
    bool LerModoDispositivo();
    void DevolverModoDispositivo();

    struct TImagemPreparada {
        QSize caixa;
        QImage imagem;
    };
    const QImage& ImagemParaOPapel(const TImage* imagem);

    std::vector<std::unique_ptr<TPanel>> panels_;
    std::map<const TImage*, TImagemPreparada> imagensParaOPapel_;
    std::unique_ptr<TLabel> note_;
    std::set<const TPanel*> cardsAtCardScale_;
    TCanvas ownCanvas_;
};

extern TpFrmRelatorio* pFrmRelatorio;
