// The report template: every panel in template units (24 per centimetre), fonts included.
// Controls that no code reaches have no name. Captions are translated as the template is
// made, at the start of each print run; a caption's box ends where its value begins, so
// that a long translation is drawn smaller instead of running into the value.

#include "workspace/report/FrmRelatorio.h"

#include "model/DataModule.h"
#include "platform/core/DateTime.h"

#include <array>

namespace {

constexpr TColor Weekend = 15000804;  // E4E4E4, light grey

// A rectangle with a one-pixel black pen and a white fill; where it reaches outside its
// panel only the edges inside are printed.
TShape* Frame(TPanel& panel, int left, int top, int width, int height, const QString& name = {})
{
    // The white fill hides whatever was painted earlier in the same area, so a frame is added
    // before the texts that lie on it.
    auto* shape = panel.Add<TShape>(name);
    shape->SetBounds(left, top, width, height);
    shape->Pen()->SetColor(clBlack);
    shape->Pen()->SetWidth(1);
    shape->Brush()->SetColor(clWhite);
    return shape;
}

// The frames of the report body: 450 units wide from x 27.
TShape* BodyFrame(TPanel& panel, int top, int height, const QString& name = {})
{
    // The margins are equal: 27 + 450 = 477, which leaves 27 of the 504 units on the right. A
    // frame taller than its panel shows only its sides there, and this lets panels printed one
    // below the other join into a single frame.
    return Frame(panel, 27, top, 450, height, name);
}

// The clear brush draws the border alone, so nothing beneath it is covered as Frame's white fill
// would do.
TShape* Outline(TPanel& panel, int left, int top, int width, int height)
{
    TShape* shape = Frame(panel, left, top, width, height);
    shape->Brush()->SetStyle(bsClear);
    return shape;
}

// Shares the left edge and width of BodyFrame, so that its lower border can fall on the frame's
// top edge. With top 2 and height 14 the bar ends on row 15, where the frame of the prescription
// data starts.
TPanel* TitleBar(TPanel& panel, const QString& name, int top, int height, const QString& caption)
{
    auto* bar = panel.Add<TPanel>(name);
    bar->SetBounds(27, top, 450, height);
    bar->SetBorderStyle(TBorderStyle::bsSingle);
    bar->SetCaption(caption);
    *bar->Font() = TemplateFont("Arial", 11, fsBold);
    return bar;
}

// Assigns no font, so a label keeps the one it was made with unless the caller replaces it, as
// cardText does.
TLabel* Text(TPanel& panel, const QString& name, const QString& caption, int left, int top, int width = 120,
             int height = 11)
{
    auto* label = panel.Add<TLabel>(name);
    label->SetBounds(left, top, width, height);
    label->SetCaption(caption);
    return label;
}

// For fixed texts: with no name, the label cannot be looked up and filled through FindComponent.
TLabel* Caption(TPanel& panel, const QString& caption, int left, int top, int width)
{
    return Text(panel, {}, caption, left, top, width);
}

// Starts empty and is filled before printing. The numbered labels made with it have no member of
// their own, so their name is the way to reach them.
TLabel* Value(TPanel& panel, const QString& name, int left, int top, int width = 120, int height = 11)
{
    return Text(panel, name, {}, left, top, width, height);
}

// Returns its argument, as Middle and Bold do, so that the calls can be nested around the one that
// makes the label.
TLabel* Centred(TLabel* label)
{
    label->SetAlignment(TTextAlign::Center);
    return label;
}

TLabel* Middle(TLabel* label)
{
    label->SetLayout(TTextLayout::tlCenter);
    return label;
}

// Replaces the whole style but keeps the face and size. It has to follow any assignment of a
// complete font, which would overwrite the style again.
TLabel* Bold(TLabel* label)
{
    label->Font()->SetStyle(fsBold);
    return label;
}

// The font is assigned whole here, so callers set bold on the returned box, not before.
TPanel* Box(TPanel& panel, const QString& name, int left, int top, int width, int height, int units = 8)
{
    auto* box = panel.Add<TPanel>(name);
    box->SetBounds(left, top, width, height);
    *box->Font() = TemplateFont("Arial", units);
    return box;
}

TPanel* BorderedBox(TPanel& panel, const QString& name, int left, int top, int width, int height, int units = 8)
{
    TPanel* box = Box(panel, name, left, top, width, height, units);
    box->SetBorderStyle(TBorderStyle::bsSingle);
    return box;
}

TPanel* LeftAligned(TPanel* box)
{
    box->SetAlignment(TTextAlign::Left);
    box->Font()->SetStyle(fsBold);
    return box;
}

// Takes the user's data source once, when the template is built. The data module must therefore
// exist by then, or the text stays unbound. The pointer is borrowed; the data module keeps
// ownership.
TDBText* UserText(TPanel& panel, const QString& name, const QString& field, int left, int top, int width, int height,
                  const TFont& font)
{
    auto* text = panel.Add<TDBText>(name);
    text->SetBounds(left, top, width, height);
    text->SetAlignment(TTextAlign::Center);
    *text->Font() = font;
    text->DataSource = pDataModule != nullptr ? pDataModule->pDataSourceUser.get() : nullptr;
    text->DataField = field;
    return text;
}

// A paint box serves as a measure. It is scaled with its panel like the other children, so its
// place can later be read in printer pixels, as NovaPagina does for the header texts.
TPaintBox* Guide(TPanel& panel, const QString& name, int left, int top, int width, int height)
{
    auto* guide = panel.Add<TPaintBox>(name);
    guide->SetBounds(left, top, width, height);
    return guide;
}

// The day cells of a calendar row: 37 cells 11 units wide, 10 apart from x 92.
int CellLeft(int cell) { return 92 + 10 * cell; }

// The weekday headings from Monday: the initials of the weekdays' names.
std::array<QString, 7> WeekdayInitials()
{
    const TDateNames names = DateNames();
    std::array<QString, 7> initials;
    for (std::size_t day = 0; day < initials.size(); ++day)
        initials.at(day) = names.LongDays.at((day + 1) % 7).left(1).toUpper();
    return initials;
}

}  // namespace

TPanel* TpFrmRelatorio::AddPanel(const QString& name, int width, int height)
{
    // The vector owns the panels. Growing it moves only the unique_ptr objects, not the panels, so
    // the raw pointers kept in the members stay valid as long as the form lives.
    panels_.push_back(std::make_unique<TPanel>(name));
    TPanel* panel = panels_.back().get();
    panel->SetBounds(0, 0, width, height);
    return panel;
}

void TpFrmRelatorio::BuildTemplate()
{
    note_ = std::make_unique<TLabel>(QStringLiteral("Label1"));
    note_->SetCaption(QStringLiteral("Escala  => 24pontos=1cm "));
    note_->SetVisible(false);
    Label1 = note_.get();

    // Header.
    pPanelCabecalho = AddPanel("pPanelCabecalho", 504, 91);
    pPanelCabecalho->SetTag(22);
    pPaintBoxLargura = Guide(*pPanelCabecalho, "pPaintBoxLargura", 27, 21, 450, 63);
    pPaintBoxLargura->SetVisible(false);
    pPaintBoxForneceDimensoesComLogo = Guide(*pPanelCabecalho, "pPaintBoxForneceDimensoesComLogo", 176, 33, 316, 40);
    pDBTextServicoNome = UserText(*pPanelCabecalho, "pDBTextServicoNome", "Nome", 176, 29, 316, 29,
                                  TemplateFont("Times New Roman", 23, fsBold));
    pDBTextServicoEndereco =
        UserText(*pPanelCabecalho, "pDBTextServicoEndereco", "Endereco", 176, 58, 316, 12, TemplateFont("Arial", 9));
    pDBTextServicoTelefone =
        UserText(*pPanelCabecalho, "pDBTextServicoTelefone", "Telefone", 210, 73, 249, 12, TemplateFont("Arial", 9));
    pDBImageLogotipo = pPanelCabecalho->Add<TDBImage>("pDBImageLogotipo");
    pDBImageLogotipo->SetBounds(28, 22, 142, 63);
    pDBImageLogotipo->DataSource = pDataModule != nullptr ? pDataModule->pDataSourceUser.get() : nullptr;
    pDBImageLogotipo->DataField = "Logotipo";
    pDBImageLogotipo->SetVisible(false);

    // Prescription data.
    pPanelTrainingPlanData = AddPanel("pPanelTrainingPlanData", 504, 58);
    BodyFrame(*pPanelTrainingPlanData, 15, 42, "Shape5");
    pPanelTitleTrainingPlan =
        TitleBar(*pPanelTrainingPlanData, "pPanelTitleTrainingPlan", 2, 14, Translate("Prescription Data"));
    Caption(*pPanelTrainingPlanData, Translate("Name:"), 36, 17, 28);
    Caption(*pPanelTrainingPlanData, Translate("Goal:"), 36, 27, 34);
    Caption(*pPanelTrainingPlanData, Translate("System User:"), 36, 36, 72);
    Caption(*pPanelTrainingPlanData, Translate("Rorurododozor Date:"), 36, 46, 78);
    Caption(*pPanelTrainingPlanData, Translate("Birth Date:"), 298, 17, 59);
    Caption(*pPanelTrainingPlanData, Translate("Gender:"), 298, 28, 30);
    Caption(*pPanelTrainingPlanData, Translate("Next Assessment Date:"), 298, 46, 105);
    pLabelSubjectName = Value(*pPanelTrainingPlanData, "pLabelSubjectName", 64, 17, 223);
    pLabelGoal = Value(*pPanelTrainingPlanData, "pLabelGoal", 70, 27, 177);
    pLabelSystemUser = Value(*pPanelTrainingPlanData, "pLabelSystemUser", 108, 36, 123);
    pLabelVTAssessmentDate = Value(*pPanelTrainingPlanData, "pLabelVTAssessmentDate", 114, 46, 86);
    // The values of the right column reach to the frame's right edge.
    pLabelDataNascimento = Value(*pPanelTrainingPlanData, "pLabelDataNascimento", 357, 17, 118);
    pLabelSexo = Value(*pPanelTrainingPlanData, "pLabelSexo", 328, 28, 147);
    pLabelNextAvaliatorDate = Value(*pPanelTrainingPlanData, "pLabelNextAvaliatorDate", 403, 46, 71);

    // Training zones.
    pPanelTopTraningZones = AddPanel("pPanelTopTraningZones", 504, 29);
    BodyFrame(*pPanelTopTraningZones, 14, 20);
    pPanelTitleTrainingZones =
        TitleBar(*pPanelTopTraningZones, "pPanelTitleTrainingZones", 1, 14, Translate("Training Zones"));
    Frame(*pPanelTopTraningZones, 110, 18, 86, 12);
    Frame(*pPanelTopTraningZones, 195, 18, 100, 12);
    Frame(*pPanelTopTraningZones, 294, 18, 100, 12);
    Centred(Text(*pPanelTopTraningZones, {}, Translate("Zone Color"), 110, 18, 86, 12));
    Centred(Text(*pPanelTopTraningZones, {}, Translate("Initial HR   ( bpm )"), 195, 18, 100, 12));
    Centred(Text(*pPanelTopTraningZones, {}, Translate("Final HR   ( bpm )"), 294, 18, 100, 12));

    pPanelLinesTraningZones = AddPanel("pPanelLinesTraningZones", 504, 11);
    BodyFrame(*pPanelLinesTraningZones, -1, 42);
    pShapeTrainingZonesColor = Frame(*pPanelLinesTraningZones, 110, 0, 86, 11, "pShapeTrainingZonesColor");
    Frame(*pPanelLinesTraningZones, 195, 0, 100, 11);
    Frame(*pPanelLinesTraningZones, 294, 0, 100, 11);
    pLabelTrainingZonesInitialHr =
        Centred(Value(*pPanelLinesTraningZones, "pLabelTrainingZonesInitialHr", 195, 0, 100));
    pLabelTrainingZonesFinalHr = Centred(Value(*pPanelLinesTraningZones, "pLabelTrainingZonesFinalHr", 294, 0, 100));

    pPanelCloseTraningZones = AddPanel("pPanelCloseTraningZones", 504, 4);
    BodyFrame(*pPanelCloseTraningZones, -7, 10);

    // Planner.
    pPanelTopTrainingShedule = AddPanel("pPanelTopTrainingShedule", 504, 18);
    BodyFrame(*pPanelTopTrainingShedule, 16, 41);
    pPanelTitleTrainingShedule =
        TitleBar(*pPanelTopTrainingShedule, "pPanelTitleTrainingShedule", 2, 14, Translate("Planner"));

    pPanelYears = AddPanel("pPanelYears", 504, 20);
    BodyFrame(*pPanelYears, -1, 31);
    Frame(*pPanelYears, 39, 4, 54, 16);
    pLabelYear = Middle(Bold(Centred(Value(*pPanelYears, "pLabelYear", 39, 4, 54, 16))));
    const std::array<QString, 7> weekdays = WeekdayInitials();
    for (int cell = 0; cell < 37; ++cell) {
        TPanel* heading = BorderedBox(*pPanelYears, {}, CellLeft(cell), 4, 11, 16, 7);
        heading->Font()->SetStyle(fsBold);
        heading->SetCaption(weekdays.at(static_cast<std::size_t>(cell % 7)));
        if (cell % 7 >= 5)
            heading->SetColor(Weekend);
    }

    pPanelLineTrainingShedule = AddPanel("pPanelLineTrainingShedule", 504, 16);
    BodyFrame(*pPanelLineTrainingShedule, -7, 43);
    Frame(*pPanelLineTrainingShedule, 39, 0, 54, 16);
    pLabelMes = Middle(Centred(Value(*pPanelLineTrainingShedule, "pLabelMes", 39, 0, 54, 16)));
    for (int cell = 0; cell < 37; ++cell) {
        TPanel* day =
            BorderedBox(*pPanelLineTrainingShedule, QStringLiteral("pPanel%1").arg(cell), CellLeft(cell), 0, 11, 16, 7);
        day->Font()->SetStyle(fsBold);
        // The print centre fills the first stripe listed first.
        const bool upperFirst = cell < 2 || cell > 23;
        for (const bool upper : {upperFirst, !upperFirst}) {
            auto* stripe = day->Add<TShape>({});
            stripe->SetBounds(0, upper ? 0 : 11, 11, upper ? 5 : 6);
            stripe->Pen()->SetStyle(psClear);
            stripe->Brush()->SetStyle(bsClear);
        }
        // Bands for a day of three workouts or more, placed when printed, and the mark
        // of a day that has more than they show.
        for (int band = 0; band < PlannerCellBands; ++band) {
            auto* shape = day->Add<TShape>({});
            shape->Pen()->SetStyle(psClear);
            shape->Brush()->SetStyle(bsClear);
        }
        Frame(*day, 7, 12, 3, 3)->SetVisible(false);
    }

    pPanelTopLegendTrainingShedule = AddPanel("pPanelTopLegendTrainingShedule", 504, 26);
    BodyFrame(*pPanelTopLegendTrainingShedule, -1, 34);
    Outline(*pPanelTopLegendTrainingShedule, 316, 14, 147, 12);
    Caption(*pPanelTopLegendTrainingShedule, Translate("Legend :"), 40, 2, 270);
    Caption(*pPanelTopLegendTrainingShedule, Translate("Period :"), 316, 4, 147);
    // The period's texts stay inside their outline box (316 to 463).
    Caption(*pPanelTopLegendTrainingShedule, Translate("From"), 319, 15, 22);
    pLabelDateInitial = Bold(Centred(Value(*pPanelTopLegendTrainingShedule, "pLabelDateInitial", 341, 16, 56)));
    Caption(*pPanelTopLegendTrainingShedule, Translate("to"), 397, 16, 13);
    pLabelDateFinal = Bold(Centred(Value(*pPanelTopLegendTrainingShedule, "pLabelDateFinal", 410, 16, 52)));
    LeftAligned(BorderedBox(*pPanelTopLegendTrainingShedule, {}, 39, 13, 79, 14))
        ->SetCaption(QStringLiteral("    ") + Translate("Workout Color"));
    LeftAligned(BorderedBox(*pPanelTopLegendTrainingShedule, {}, 117, 13, 193, 14))
        ->SetCaption(QStringLiteral(" ") + Translate("Workout Name"));

    pPanelLineLegendTrainingShedule = AddPanel("pPanelLineLegendTrainingShedule", 504, 14);
    BodyFrame(*pPanelLineLegendTrainingShedule, -2, 36);
    pPanelWorkoutColor = BorderedBox(*pPanelLineLegendTrainingShedule, "pPanelWorkoutColor", 39, 0, 79, 14);
    pPanelWorkoutName =
        LeftAligned(BorderedBox(*pPanelLineLegendTrainingShedule, "pPanelWorkoutName", 117, 0, 193, 14));

    pPanelCloseTrainingShedule = AddPanel("pPanelCloseTrainingShedule", 504, 5);
    BodyFrame(*pPanelCloseTrainingShedule, -7, 10);

    // Scheduled workouts.
    pPanelDayTop = AddPanel("pPanelDayTop", 504, 17);
    BodyFrame(*pPanelDayTop, 11, 15);
    pPanelTitleDay = TitleBar(*pPanelDayTop, "pPanelTitleDay", 1, 15, {});

    pPanelDayNotes = AddPanel("pPanelDayNotes", 504, 32);
    BodyFrame(*pPanelDayNotes, -1, 42);
    Bold(Caption(*pPanelDayNotes, Translate("Note:"), 34, 1, 21));
    pLabelNotes = Value(*pPanelDayNotes, "pLabelNotes", 55, 2, 343, 31);
    pLabelNotes->SetWordWrap(true);

    pPanelDay = AddPanel("pPanelDay", 504, 82);
    BodyFrame(*pPanelDay, -2, 103);
    for (int n = 1; n <= 7; ++n) {
        const int left = 42 + 60 * (n - 1);
        Centred(Value(*pPanelDay, QStringLiteral("pLabel2Bpm%1").arg(n), left, 0, 58, 10));
        BorderedBox(*pPanelDay, QStringLiteral("pPanelPercent%1").arg(n), left, 11, 61, 50);
        BorderedBox(*pPanelDay, QStringLiteral("pPanelName%1").arg(n), left, 60, 61, 11);
        BorderedBox(*pPanelDay, QStringLiteral("pPanelMin%1").arg(n), left, 70, 61, 11);
    }

    // One line for a section or a workout with nothing to list, between the sides of its frame.
    pPanelSecaoVazia = AddPanel("pPanelSecaoVazia", 504, 13);
    BodyFrame(*pPanelSecaoVazia, -1, 42);
    pLabelSecaoVazia = Middle(Centred(Value(*pPanelSecaoVazia, "pLabelSecaoVazia", 28, 1, 448, 11)));

    pPanelDayFechamento = AddPanel("pPanelDayFechamento", 504, 4);
    BodyFrame(*pPanelDayFechamento, -7, 10);

    // Workout cards.
    pPanelCards = AddPanel("pPanelCards", 503, 665);
    // clang-format off
    static const std::array<QPoint, 10> cardSlots{{{39, 28}, {254, 28}, {39, 150}, {254, 150}, {39, 272},
                                               {254, 272}, {39, 394}, {254, 394}, {39, 517}, {254, 517}}};
    // clang-format on
    for (std::size_t slot = 0; slot < cardSlots.size(); ++slot) {
        Guide(*pPanelCards, QStringLiteral("pPaintBoxCard%1").arg(slot + 1), cardSlots[slot].x(), cardSlots[slot].y(),
              212, 120);
    }

    pPanelCard = AddPanel("pPanelCard", 212, 120);
    Frame(*pPanelCard, 6, 12, 197, 9);
    const auto cardText = [this](const QString& name, const QString& caption, int left, int top, int width, int height,
                                 int units) {
        TLabel* label = Text(*pPanelCard, name, caption, left, top, width, height);
        *label->Font() = TemplateFont("Arial", units);
        return label;
    };
    // The session name stays centred over the card but clear of "HR - bpm" on its row;
    // the date and the caption end at the frame's right edge.
    pLabelSessionName = Bold(Centred(cardText("pLabelSessionName", {}, 47, 3, 117, 10, 7)));
    cardText({}, Translate("HR - bpm"), 164, 4, 39, 8, 7);
    cardText({}, Translate("Name:"), 9, 13, 24, 8, 7);
    pLabelCardName = cardText("pLabelCardName", {}, 33, 13, 107, 7, 7);
    cardText({}, Translate("Date:"), 143, 13, 20, 8, 7);
    pLabelCardData = cardText("pLabelCardData", {}, 163, 13, 39, 7, 7);
    for (int n = 1; n <= 7; ++n) {
        const int left = 7 + 28 * (n - 1);
        Centred(cardText(QStringLiteral("pLabelCardBpm%1").arg(n), {}, left, 29, 24, 7, 7));
        Box(*pPanelCard, QStringLiteral("pPanelCardPercent%1").arg(n), left, 36, 29, 40, 7);
        Box(*pPanelCard, QStringLiteral("pPanelCardName%1").arg(n), left, 75, 29, 9, 5);
        Box(*pPanelCard, QStringLiteral("pPanelCardMin%1").arg(n), left, 83, 29, 9, 5);
    }
    pLabelCardSemIntervalos =
        Centred(Middle(cardText("pLabelCardSemIntervalos", Translate("No intervals"), 7, 36, 196, 40, 7)));
    pLabelCardNoteCaption = Bold(cardText("pLabelCardNoteCaption", Translate("Note:"), 7, 92, 20, 8, 7));
    pLabelCardNote = cardText("pLabelCardNote", {}, 27, 93, 177, 27, 5);
    pLabelCardNote->SetWordWrap(true);
}
