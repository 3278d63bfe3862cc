/*
 * Runs the print centre form on a made-up prescription and reads the resulting PDF files back as
 * text, word positions, page sizes and pixels. The fixture fills one prescription, mostly for
 * March 2024, and some tests add workouts of their own before printing. Apart from the bar tests
 * and the print command, the tests choose sections and dates through Run, then look at job 1 and,
 * when cards follow a report, at job 2. The bar tests drive the report step by step instead,
 * because they read the form's controls as the last row or card left them. Expected positions are
 * template units turned into points, so a change of layout shows up as shifted numbers.
 */
#include "tests/support/ExternalTools.h"
#include "tests/workspace/WorkspaceFixture.h"

#include "model/ExercisePrescription.h"
#include "model/Operator.h"
#include "model/PhysicalEvaluation.h"
#include "model/Schedule.h"
#include "model/ScheduledWorkout.h"
#include "model/Subject.h"
#include "model/SystemConfig.h"
#include "platform/engine/Query.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Menus.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"
#include "workspace/mainwindow/printing/FrmCentralDeImpressao.h"
#include "workspace/mainwindow/printing/FrmPrintReport.h"
#include "workspace/report/FrmRelatorio.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

namespace {

// Close enough to tell the weekend grey from white.
bool Near(QColor a, QColor b) { return ColorsNear(a, b, 12); }

// Template units (24 per centimetre) in PDF points and in dots at 300 dots per inch.
constexpr double PointsPerUnit = 72.0 / 2.54 / 24.0;
// Picture renders at the same 300 dots per inch. The two must change together, or Dot samples the
// wrong place.
constexpr double DotsPerPoint = 300.0 / 72.0;

using TWord = TPdfWord;

// The sections of a run, in the order of the print options' boxes.
struct TSections {
    // Some tests fill all five flags by position, so their order matters. The defaults let the
    // other tests name just the sections they want.
    bool prescriptionData = false;
    bool trainingZones = false;
    bool schedule = false;
    bool cards = false;
    bool planner = false;
};

// Red sits in the lowest byte and blue in the highest, the reverse of RRGGBB. Colour converts
// before a value is compared with a pixel.
constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Yellow = 0x00FFFF;
constexpr TColor Grey = 0x808080;
constexpr TColor Purple = 0x800080;

QColor Colour(TColor color) { return ColorToQColor(color); }

// The controller's prescription and the printer's output path live outside this object, so what
// SetUp puts there TearDown has to take out again.
class PrintCentreTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        ShowWindow();
        // The %1 gives way to the number of the job. Job() builds the same name to find the file,
        // so both patterns must agree.
        Printer()->SetOutputPdf(dir.filePath("job%1.pdf"));
        AddUser();
        pSystem->Operator->SetName("Marta Lima");
        // The planner test looks for this colour beside its title.
        pSystem->Config->SetReportBarColor(Blue);
        pSystem->Config->SetReportFontColor(clWhite);
        OpenPrescription();
        centre = std::make_unique<TFrmCentralDeImpressao>();
    }

    void TearDown() override
    {
        // The form goes first, then the prescription, and the subject last: the prescription holds
        // a bare pointer to the subject, which would dangle if the two resets were swapped.
        centre.reset();
        pPrescriptionController->CurrentPrescription.reset();
        pPrescriptionController->CurrentSubject.reset();
        Printer()->SetOutputPdf({});
        WorkspaceFixture::TearDown();
    }

    static void AddUser()
    {
        // These three values come back as the header of a report page, where tests expect them as
        // its first tokens. The user query is opened after the insert, so that its result can
        // include the new row.
        auto insert =
            NewStatement({"INSERT INTO usuario (NOME, ENDERECO, TELEFONE)", "VALUES (:Nome, :Endereco, :Telefone)"});
        insert->ParamByName("Nome")->SetAsString("Vitalis");
        insert->ParamByName("Endereco")->SetAsString("Alameda");
        insert->ParamByName("Telefone")->SetAsString("5551234");
        insert->ExecSQL();
        pDataModule->pQueryUser->Open();
    }

    static void AddZones(TPhysicalEvaluation& evaluation, const std::vector<std::pair<int, int>>& zones)
    {
        // The step is added before the colour is used: the first zone gets 0x203040, the second
        // 0x304050. No two zones of one assessment share a colour.
        TColor colour = 0x102030;
        for (const auto& [initial, final] : zones) {
            TScheduledTrainingZone* zone = evaluation.NewZone();
            zone->SetInitialHR(initial);
            zone->SetFinalHR(final);
            zone->SetColor(colour += 0x101010);
        }
    }

    // A subject, a prescription with two assessments (the earlier one current, the later
    // one the last) and workouts on days of March 2024, one in April.
    static void OpenPrescription()
    {
        // These are references to the controller's owning pointers, so the assignments below hand
        // the objects to the controller. The prescription gets just a plain pointer to the
        // subject.
        auto& subject = pPrescriptionController->CurrentSubject;
        subject = std::make_unique<TSubject>();
        subject->SetName("Helena Souza");
        subject->SetGender("Female");
        subject->SetBirthDate(EncodeDate(1980, 5, 17));
        auto& prescription = pPrescriptionController->CurrentPrescription;
        prescription = std::make_unique<TExercisePrescription>();
        prescription->Subject = subject.get();
        prescription->SetInitialDate(EncodeDate(2024, 3, 1));
        prescription->SetNextEvaluationDate(EncodeDate(2024, 6, 1));
        // GetLastEvaluation has to return the assessment just made, or the zones land on the wrong
        // one. The two sets have no heart rate in common, so a printed 111 can be traced to the
        // first.
        prescription->NewEvaluation(EncodeDate(2024, 2, 1));
        AddZones(*prescription->GetLastEvaluation(), {{99, 111}, {111, 119}});
        prescription->NewEvaluation(EncodeDate(2024, 3, 1));
        AddZones(*prescription->GetLastEvaluation(), {{120, 131}, {131, 145}, {145, 160}});
        // Index 0 is the February assessment. The goal is set on this one alone, so finding it in
        // print shows that the prescription data comes from the current assessment, while the
        // zones come from the last.
        prescription->SelectEvaluation(0);
        prescription->GetCurrentEvaluation()->SetGoal("Lose weight");

        // The four Base workouts differ in day and colour only. Three red and one green make two
        // entries in a list by name and colour, but four cards.
        Schedule(4, "Base", Red, {{98, 118}, {118, 130}});
        Schedule(6, "Base", Red, {{98, 118}, {118, 130}});
        Schedule(8, "Base", Green, {{98, 118}, {118, 130}});
        Schedule(11, "Base", Red, {{98, 118}, {118, 130}});
        Schedule(11, "Core", Blue, {{100, 125}});
        // Nine intervals are more than the seven bars of a row, so Long splits into seven and two.
        // The rates climb in steps of five, from 100 - 105 in Long1 to 140 - 145 in Long9.
        std::vector<std::pair<int, int>> nine;
        for (int k = 0; k < 9; ++k)
            nine.emplace_back(100 + 5 * k, 105 + 5 * k);
        Schedule(13, "Long", Yellow, nine);
        // Equal rates throughout leave no span between the row's lowest and highest, the edge case
        // for scaling the bars.
        Schedule(15, "Flat", Grey, {{120, 120}, {120, 120}, {120, 120}});
        // Lies beyond Run's default range, so its name in a default run means that the range was
        // ignored.
        Schedule(EncodeDate(2024, 4, 22), "Outside", Purple, {{90, 100}});
    }

    // A plain day number picks this overload and a TDateTime the next one, which does the work.
    static TScheduledWorkout& Schedule(int dayOfMarch, const QString& name, TColor colour,
                                       const std::vector<std::pair<int, int>>& rates)
    {
        return Schedule(EncodeDate(2024, 3, dayOfMarch), name, colour, rates);
    }

    static TScheduledWorkout& Schedule(TDateTime date, const QString& name, TColor colour,
                                       const std::vector<std::pair<int, int>>& rates)
    {
        TSchedule& schedule = *pPrescriptionController->GetSchedule();
        // A day is made once and then found again, so Core on 11 March joins Base in the same day.
        if (schedule.FindDay(date) == nullptr)
            schedule.NewDay(date);
        TScheduledWorkout& workout = *schedule.FindDay(date)->NewWorkout();
        workout.SetName(name);
        workout.SetColor(colour);
        // Upper case keeps the notes from being counted as the name: the token BASE is not Base.
        workout.SetNotes(name.toUpper() + " notes");
        for (const auto& [initial, final] : rates) {
            TScheduledWorkoutInterval& interval = *workout.NewInterval();
            // The count already includes the new interval, so the names start at 1, as in Long1.
            interval.SetName(name + QString::number(workout.Intervals.Count()));
            interval.SetDuration(EncodeTime(0, 10, 0, 0));
            interval.SetInitialHR(initial);
            interval.SetFinalHR(final);
            interval.SetColor(colour);
        }
        return workout;
    }

    // Both ends of the range are included: a run from 20 March to 20 March prints that day. The
    // default range is the whole of March 2024.
    void Run(const TSections& sections, TDateTime initial = EncodeDate(2024, 3, 1),
             TDateTime final = EncodeDate(2024, 3, 31))
    {
        centre->Escolhas.bDadosPrescricao = sections.prescriptionData;
        centre->Escolhas.bZonasTreinamento = sections.trainingZones;
        centre->Escolhas.bTreinosAgendados = sections.schedule;
        centre->Escolhas.bCartoes = sections.cards;
        centre->Escolhas.bPlanejamento = sections.planner;
        centre->Escolhas.dDataInicial = initial;
        centre->Escolhas.dDataFinal = final;
        centre->Imprimir("VYMEX Rorurododozor Report");
    }

    QString Job(int number) const { return dir.filePath(QStringLiteral("job%1.pdf").arg(number)); }
    bool JobPrinted(int number) const { return QFile::exists(Job(number)); }

    // Page 0 means the whole document, since real pages count from 1. The final dash makes
    // pdftotext write to standard output instead of a file.
    static QString Text(const QString& pdf, int page = 0)
    {
        QStringList arguments;
        if (page > 0)
            arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
        return RunTool("pdftotext", arguments << pdf << "-");
    }

    // Cutting at white space makes counts go by whole tokens: Base does not match Base1. A phrase
    // such as "Lose weight" has to be looked up in Text.
    static QStringList Tokens(const QString& pdf, int page = 0)
    {
        return Text(pdf, page).split(QRegularExpression(R"(\s+)"), Qt::SkipEmptyParts);
    }

    // The default here is page 1, not the whole document as in Text and Tokens, because a position
    // has meaning only within its page.
    static std::vector<TWord> Words(const QString& pdf, int page = 1) { return PdfWords(pdf, page); }

    static std::vector<TWord> WordsNamed(const QString& pdf, const QString& text, int page = 1)
    {
        std::vector<TWord> found;
        for (const TWord& word : Words(pdf, page))
            if (word.text == text)
                found.push_back(word);
        return found;
    }

    // The words on the line of the given word (the month rows of the planner).
    static std::vector<TWord> Line(const QString& pdf, const QString& text)
    {
        // The first match sets the height, and words within 3 points of it make up the line. If
        // the text is not found, the check fails and the result is empty, since the loop tests
        // first before it reads through it.
        const std::vector<TWord> words = Words(pdf);
        const auto first = std::find_if(words.begin(), words.end(), [&](const TWord& w) { return w.text == text; });
        EXPECT_NE(first, words.end()) << text.toStdString();
        std::vector<TWord> line;
        for (const TWord& word : words)
            if (first != words.end() && std::abs(word.Y() - first->Y()) < 3)
                line.push_back(word);
        return line;
    }

    static int PageCount(const QString& pdf) { return PdfPageCount(pdf); }

    static QString PageSize(const QString& pdf)
    {
        // pdfinfo writes the size in points followed by the paper's name, as in "(A4)", and the
        // group takes the rest of that line. Without a match it is empty, so a check for a paper
        // name fails.
        return QRegularExpression(R"(Page size:\s+(.*)\n)").match(RunTool("pdfinfo", {pdf})).captured(1);
    }

    // Page 1 at 300 dots per inch.
    QImage Picture(const QString& pdf)
    {
        // With -singlefile no page number is added, so the file is page.png, and a second call
        // overwrites it. If no file appears the image is null, which has to be checked before
        // pixels are read.
        const QString prefix = dir.filePath("page");
        RunTool("pdftoppm", {"-r", "300", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, prefix});
        return QImage(prefix + ".png");
    }

    // Both the points and the picture count from the top left corner, so no flip is needed. The
    // fraction is cut off: 100 points give column 416.
    static QColor Dot(const QImage& page, double xPoints, double yPoints)
    {
        return page.pixelColor(static_cast<int>(xPoints * DotsPerPoint), static_cast<int>(yPoints * DotsPerPoint));
    }

    // Declared before centre and therefore destroyed after it. The folder and the PDF files in it
    // disappear with the fixture.
    QTemporaryDir dir;
    std::unique_ptr<TFrmCentralDeImpressao> centre;
};

// Both lists are searched as parts of the text, not as tokens. That is how the cards can be
// required to hold "98 - 118" and at the same time to lack "98 - 118 bpm".
struct TSectionCase {
    const char* name;
    TSections sections;
    QStringList printed;
    QStringList notPrinted;
    int pages;
};

class PrintCentreSectionTest : public PrintCentreTest, public ::testing::WithParamInterface<TSectionCase> {};

// A single section makes a single job, and the cards then take number 1 instead of 2. The last two
// checks cover the end of the run: the form is hidden and the report object is gone.
TEST_P(PrintCentreSectionTest, EachSectionAlonePrintsItsOwnData)
{
    const TSectionCase& c = GetParam();
    Run(c.sections);

    ASSERT_TRUE(JobPrinted(1));
    EXPECT_FALSE(JobPrinted(2));
    const QString text = Text(Job(1));
    for (const QString& printed : c.printed)
        EXPECT_TRUE(text.contains(printed)) << printed.toStdString() << " in\n" << text.toStdString();
    for (const QString& absent : c.notPrinted)
        EXPECT_FALSE(text.contains(absent)) << absent.toStdString() << " in\n" << text.toStdString();
    EXPECT_EQ(PageCount(Job(1)), c.pages);
    EXPECT_TRUE(PageSize(Job(1)).contains("A4", Qt::CaseInsensitive));
    EXPECT_TRUE(centre->isHidden());
    EXPECT_EQ(pFrmRelatorio, nullptr);
}

const QString Header = "Vitalis";

// The scheduled workouts need two pages because Long's second row of bars moves to page 2; finding
// Long9 shows that this row was printed too.
INSTANTIATE_TEST_SUITE_P(
    Sections, PrintCentreSectionTest,
    ::testing::Values(
        TSectionCase{"PrescriptionData",
                     {.prescriptionData = true},
                     {Header, "Prescription Data", "Helena Souza", "Female", "Lose weight", "Marta Lima",
                      DateToStr(EncodeDate(2024, 3, 1)), DateToStr(EncodeDate(2024, 6, 1)),
                      DateToStr(EncodeDate(1980, 5, 17))},
                     {"Zone Color", "Planner", "Note:"},
                     1},
        // The zones of the last assessment, not of the current one.
        TSectionCase{"TrainingZones",
                     {.trainingZones = true},
                     {Header, "Zone Color", "120", "131", "145", "160"},
                     {"111", "Helena Souza", "Planner"},
                     1},
        TSectionCase{"ScheduledWorkouts",
                     {.schedule = true},
                     {Header, "BASE notes", "Core", "Long9", "Flat", "98 - 118 bpm", "120 - 120 bpm", "00:10:00"},
                     {"Outside", "Planner", "Zone Color"},
                     2},
        TSectionCase{
            "Planner",
            {.planner = true},
            {Header, "Planner", "2024", "March", "Legend", "Core", "Long", "Flat", DateToStr(EncodeDate(2024, 3, 31))},
            {"April", "Outside", "Zone Color", "Note:"},
            1},
        // The cards are a document of their own, without the header.
        TSectionCase{"Cards",
                     {.cards = true},
                     {"HR - bpm", "Helena Souza", "LONG notes", "98 - 118", DateToStr(EncodeDate(2024, 3, 13))},
                     {Header, "Outside", "98 - 118 bpm", "Planner"},
                     1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintCentreTest, AllSectionsPrintInOrderThenTheCardsOnA4)
{
    // Letter paper for the report proves that the cards bring their own A4 and do not take over
    // the printer's setting.
    Printer()->SetOutputPdf(dir.filePath("job%1.pdf"), 300, QPageSize::Letter);
    std::vector<int> progress;
    QObject::connect(centre->pProgressBar, &QProgressBar::valueChanged, [&](int value) { progress.push_back(value); });
    Run({true, true, true, true, true});

    const QString report = Text(Job(1));
    // One marker for each section of the report: BASE notes stands for the scheduled workouts and
    // Legend for the planner. Each must begin later in the text than the one before it.
    const QStringList sections{"Prescription Data", "Training Zones", "BASE notes", "Legend"};
    for (int i = 1; i < sections.size(); ++i)
        EXPECT_LT(report.indexOf(sections[i - 1]), report.indexOf(sections[i])) << sections[i].toStdString();
    EXPECT_FALSE(report.contains("HR - bpm"));
    EXPECT_EQ(PageCount(Job(1)), 2);
    EXPECT_TRUE(PageSize(Job(1)).contains("letter", Qt::CaseInsensitive));

    EXPECT_TRUE(Text(Job(2)).contains("HR - bpm"));
    EXPECT_TRUE(PageSize(Job(2)).contains("A4", Qt::CaseInsensitive));
    QString device, driver, port;
    std::optional<TDeviceMode> mode;
    Printer()->GetPrinter(device, driver, port, mode);
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_LETTER) << "the paper is put back";

    // The signal comes only when the value changes, so repeated values do not show. The bar falls
    // back from 100 to 30 during the run, and a step added or moved there changes this list.
    EXPECT_EQ(progress, (std::vector<int>{0, 50, 100, 30, 40, 50, 90}));
}

TEST_F(PrintCentreTest, CancelDuringThePrescriptionDataEndsTheFirstPageAndPrintsNothingMore)
{
    QObject::connect(centre->pProgressBar, &QProgressBar::valueChanged, [this](int value) {
        // A full run passes 50 twice, as the test above shows. The flag keeps a second 50 from
        // clicking again after the cancel has taken effect.
        if (value != 50 || centre->bCancelado)
            return;
        // The click waits for the messages the run lets through.
        const QPointF inside = QPointF(centre->pBotaoCancelar->rect().center());
        // A click needs a press and a release, and the release reports no button still held. The
        // event queue takes ownership of posted events, so nothing here deletes them.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                centre->pBotaoCancelar,
                new QMouseEvent(type, inside, centre->pBotaoCancelar->mapToGlobal(inside), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
    });
    Run({true, true, true, true, true});

    EXPECT_TRUE(centre->bCancelado);
    ASSERT_TRUE(JobPrinted(1));
    EXPECT_EQ(PageCount(Job(1)), 1);
    const QString text = Text(Job(1));
    EXPECT_TRUE(text.contains(Header));
    // The page had its header when the cancel took effect, but none of the section's data
    // followed.
    EXPECT_FALSE(text.contains("Helena Souza"));
    EXPECT_FALSE(text.contains("Zone Color"));
    EXPECT_FALSE(JobPrinted(2)) << "no cards after a cancel";
    EXPECT_EQ(centre->pProgressBar->Position(), 90);
}

TEST_F(PrintCentreTest, NothingChosenPrintsNothing)
{
    // All flags stay false. Even then the run has to finish cleanly, with the form hidden, no
    // report object and the normal cursor.
    Run({});
    EXPECT_FALSE(JobPrinted(1));
    EXPECT_TRUE(centre->isHidden());
    EXPECT_EQ(pFrmRelatorio, nullptr);
    EXPECT_EQ(ScreenCursor(), crDefault);
}

// Without a printer the documents become PDF files in the documents folder, and the box
// names those that were written: no workout in May, no cards.
TEST_F(PrintCentreTest, WithoutAPrinterTheBoxNamesTheDocumentsWritten)
{
    // Takes back the path from SetUp, so that the run finds neither an output file nor, after the
    // next line, a printer.
    Printer()->SetOutputPdf({});
    Printer()->SetSystemPrintersVisible(false);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The file name carries the subject's name and today's date, not the dates of the printed
    // range.
    const QString report = "Helena Souza - " + FormatDateTime("yyyy-mm-dd", Date()) + " - Report.pdf";
    {
        // The block limits this script to one run. The second run gets a fresh script that expects
        // no box.
        DialogScript script;
        script.ExpectBox("No printer is installed. The report was saved as PDF files in this folder:\n" + folder
                             + "\n\n" + report,
                         "VYMEX Rorurododozor", MB_OK | MB_ICONINFORMATION, IDOK);
        Run({true, true, true, true, true}, EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 31));
    }
    EXPECT_EQ(centre->pProgressBar->Position(), 90);
    EXPECT_TRUE(Text(QDir(folder).filePath(report)).contains("Helena Souza"));
    {
        DialogScript script;  // nothing written, nothing said
        Run({.cards = true}, EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 31));
    }
    // This class's TearDown does not restore the setting, so later tests in the same process would
    // go on without printers.
    Printer()->SetSystemPrintersVisible(true);
    EXPECT_EQ(pFrmRelatorio, nullptr);
}

TEST_F(PrintCentreTest, ScheduledWorkoutsAreListedOncePerNameAndColour)
{
    Run({.schedule = true});
    // Base on three red days and one green day; Core shares a day with a red Base.
    const QStringList tokens = Tokens(Job(1));
    EXPECT_EQ(tokens.count("Base"), 2);
    EXPECT_EQ(tokens.count("Core"), 1);
    // Nine intervals: a row of seven bars at the foot of page 1 and one of two that takes
    // page 2 below the workout's title again.
    const std::vector<TWord> first = WordsNamed(Job(1), "Long1", 1);
    const std::vector<TWord> eighth = WordsNamed(Job(1), "Long8", 2);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(eighth.size(), 1u);
    // The first bar's centre is 42 + 30.5 = 72.5 units, about 85.6 points. With two bars it is
    // 148.5 units, about 175.4 points. The row keeps nearly the same width: 7 * 61 = 427 units
    // against 2 * 213 = 426.
    EXPECT_NEAR(first[0].X(), (42 + 61 / 2.0) * PointsPerUnit, 2.0) << "seven bars 61 units wide";
    EXPECT_NEAR(eighth[0].X(), (42 + 213 / 2.0) * PointsPerUnit, 2.0) << "two bars 213 units wide";
    EXPECT_TRUE(WordsNamed(Job(1), "Long7", 2).empty());
    const QStringList second = Tokens(Job(1), 2);
    // Page 2 opens with the three header values and then the title. This repeated title is why
    // Long counts two over the whole document.
    EXPECT_EQ(second.mid(0, 4), (QStringList{"Vitalis", "Alameda", "5551234", "Long"}));
    EXPECT_EQ(tokens.count("Long"), 2);
}

// A cool-down ending below the row's lowest starting heart rate gets a bar of no height,
// with its heart rates above its name box, not hidden under it.
TEST_F(PrintCentreTest, ABarNeverGoesBelowItsNameBox)
{
    // The lowest starting rate is 130, and Drop2 ends at 100, 30 below it. The one-day range shuts
    // out the other workouts, so that 100 and Drop2 occur once in each job.
    Schedule(EncodeDate(2024, 3, 20), "Drop", Red, {{130, 150}, {150, 100}});
    Run({.schedule = true, .cards = true}, EncodeDate(2024, 3, 20), EncodeDate(2024, 3, 20));
    for (int job : {1, 2}) {
        SCOPED_TRACE(job);
        const std::vector<TWord> rate = WordsNamed(Job(job), "100");
        const std::vector<TWord> name = WordsNamed(Job(job), "Drop2");
        ASSERT_EQ(rate.size(), 1u);
        ASSERT_EQ(name.size(), 1u);
        // Y grows down the page, so a smaller value is higher up. The rate has to lie above the
        // upper edge of the name.
        EXPECT_LT(rate[0].Y(), name[0].yMin);
    }
}

TEST_F(PrintCentreTest, TheDateRangeBoundsEveryDateBoundSection)
{
    // Base and Core on 11 March and Long on 13 March sit on the edges of the range. The green Base
    // of 8 March falls outside, or Base would count four in the report.
    Run({.schedule = true, .cards = true, .planner = true}, EncodeDate(2024, 3, 11), EncodeDate(2024, 3, 13));
    const QStringList report = Tokens(Job(1));
    EXPECT_EQ(report.count("Base"), 2) << "one title and one legend line";
    EXPECT_FALSE(report.contains("Flat"));
    const QString cards = Text(Job(2));
    // Each card bears this caption once, so counting it counts the cards.
    EXPECT_EQ(cards.count("HR - bpm"), 4) << "Base, Core and Long twice";
    EXPECT_FALSE(cards.contains("Flat"));
}

// The bars of the last row or card printed: what the day panel or card last showed.
struct TBar {
    int left, top, width, height;
    QString rates;
    // Compares all five fields, so a wrong caption fails a case just as wrong geometry does.
    friend bool operator==(const TBar&, const TBar&) = default;
};

// GoogleTest finds this function through the argument's type and uses it in failure messages,
// which would otherwise show the raw bytes. A bar reads as 207,285 694x10 '120 - 120 bpm'.
void PrintTo(const TBar& bar, std::ostream* os)
{
    *os << bar.left << "," << bar.top << " " << bar.width << "x" << bar.height << " '" << bar.rates.toStdString()
        << "'";
}

// The form has seven bars for any row, and a row with fewer intervals leaves the rest hidden.
// After Long's second row just two are returned, in the order of the array.
std::vector<TBar> Shown(const std::array<TBarraDeIntervalo, 7>& bars)
{
    std::vector<TBar> shown;
    for (const TBarraDeIntervalo& bar : bars)
        if (bar.pBarra->Visible())
            shown.push_back({bar.pBarra->Left(), bar.pBarra->Top(), bar.pBarra->Width(), bar.pBarra->Height(),
                             bar.pBpm->Caption()});
    return shown;
}

struct TBarCase {
    const char* name;
    int dayOfMarch;
    bool cards;
    std::vector<TBar> bars;
};

class PrintCentreBarTest : public PrintCentreTest, public ::testing::WithParamInterface<TBarCase> {};

// At 300 dots per inch a page unit is 2480 / 504 dots and a card unit 1043 / 212.
TEST_P(PrintCentreBarTest, BarsRiseFromTheRowsLowestToItsHighestHeartRate)
{
    const TBarCase& c = GetParam();
    // One day alone makes the last row or card predictable. For 13 March it is Long's second, with
    // intervals 8 and 9.
    centre->Escolhas.dDataInicial = centre->Escolhas.dDataFinal = EncodeDate(2024, 3, c.dayOfMarch);
    // This must come first: the next line uses pFrmRelatorio, which is null between runs. The
    // section is printed only after NovaPagina has opened a page for it.
    centre->CriarRelatorio();
    pFrmRelatorio->IniciarDocumento("Report");
    pFrmRelatorio->NovaPagina(true);
    if (c.cards)
        centre->ImprimirCartoes();
    else
        centre->ImprimirTreinosAgendados();
    // The form keeps one set of bars for the day rows and another for the cards, so the case has
    // to read the set its section filled.
    EXPECT_EQ(Shown(c.cards ? centre->aBarrasCartao : centre->aBarrasDia), c.bars);
    pFrmRelatorio->FinalizarDocumento();
    centre->DestruirRelatorio();
}

// At about 4.92 dots a unit, left 207 is 42 units and the bars' foot at 295 is 60; on a card, left
// 34 is 7 units and the foot at 369 is 75. A top is the foot minus the height. In the day's second
// row the rates run from 135 to 145: the bar ending at 145 is 246 dots or 50 units high, and the
// one ending at 140 is 148 dots or 30 units. The shared border line shows in 207 + 1039 - 1 =
// 1245.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrintCentreBarTest,
    ::testing::Values(
        // Second row of nine intervals (135-140, 140-145), at print scale. A bar ends on
        // the next one's left edge (sharing its border line), the last one inside the
        // frame (the card's at 999).
        TBarCase{"DaySecondRow",
                 13,
                 false,
                 {{207, 295 - 148, 1039, 148, "135 - 140 bpm"}, {1245, 295 - 246, 1048, 246, "140 - 145 bpm"}}},
        TBarCase{"CardSecondCard",
                 13,
                 true,
                 {{34, 369 - 89, 479, 89, "135 - 140"}, {512, 369 - 162, 487, 162, "140 - 145"}}},
        // One heart rate all along: thin bars two units high that keep their rates, on a
        // card too. A first row is laid out in template units (lefts 42, 183, 322 on the
        // page, 7, 71, 136 on the card, 142 and 67 wide) and printing scales it with its
        // panel.
        TBarCase{"DayFlat",
                 15,
                 false,
                 {{207, 285, 694, 10, "120 - 120 bpm"},
                  {900, 285, 684, 10, "120 - 120 bpm"},
                  {1584, 285, 694, 10, "120 - 120 bpm"}}},
        TBarCase{
            "CardFlat",
            15,
            true,
            {{34, 359, 315, 10, "120 - 120"}, {349, 359, 320, 10, "120 - 120"}, {669, 359, 325, 10, "120 - 120"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintCentreTest, PlannerColoursTheScheduledDaysInRangeAndListsThemInTheLegend)
{
    Run({.planner = true}, EncodeDate(2024, 3, 6), EncodeDate(2024, 3, 20));
    const QString pdf = Job(1);
    const QImage page = Picture(pdf);
    ASSERT_FALSE(page.isNull());
    // Day numbers of two digits run together in the text: cells are found by column.
    // 1 March 2024 is a Friday, in cell 4.
    const std::vector<TWord> first = WordsNamed(pdf, "1");
    ASSERT_FALSE(first.empty());
    // Cells lie 10 units apart, and cell 0 is a Monday. Day 1 in cell 4 has its centre at 92 + 40
    // + 5.5 = 137.5 units, and day 11 in cell 14 at 237.5. The printed 1 gives the height for
    // every day, as the month is a single row.
    const auto cell = [&](const QString& day) {
        TWord centre;
        centre.xMin = centre.xMax = (92 + 10 * (3 + day.toInt()) + 5.5) * PointsPerUnit;
        centre.yMin = centre.yMax = first.front().Y();
        return centre;
    };
    // 3.5 units to the left is still inside the cell but away from the digits in its middle. 5.5
    // units up or down reaches the two stripes of a day with two workouts.
    const double side = 3.5 * PointsPerUnit;
    const double stripe = 5.5 * PointsPerUnit;
    struct {
        const char* day;
        TColor top, middle, bottom;
    } const expected[] = {
        {"4", clWhite, clWhite, clWhite},  // before the range
        {"6", Red, Red, Red},
        {"7", clWhite, clWhite, clWhite},
        {"8", Green, Green, Green},
        {"9", 0xE4E4E4, 0xE4E4E4, 0xE4E4E4},  // Saturday
        // Two workouts: two stripes. Cell 14 lists its lower stripe first, which takes the
        // first workout.
        {"11", Blue, clWhite, Red},
    };
    // The weekend grey 0xE4 is 27 below the 0xFF of white, well outside the tolerance of 12 in
    // Near, so a Saturday printed white would fail.
    for (const auto& e : expected) {
        const TWord w = cell(e.day);
        EXPECT_TRUE(Near(Dot(page, w.X() - side, w.Y() - stripe), Colour(e.top))) << e.day << " top";
        EXPECT_TRUE(Near(Dot(page, w.X() - side, w.Y()), Colour(e.middle))) << e.day << " middle";
        EXPECT_TRUE(Near(Dot(page, w.X() - side, w.Y() + stripe), Colour(e.bottom))) << e.day << " bottom";
    }

    // The legend: one line per name and colour, the colour box at x 39 to 118.
    std::vector<QColor> legend;
    // The order follows these names, not the lines on the page. Base matches twice, red from 6
    // March and green from 8 March, which makes five colours from four names. The word's height
    // finds the line, and x 60 falls inside the colour box.
    for (const char* name : {"Base", "Core", "Long", "Flat"})
        for (const TWord& w : WordsNamed(pdf, name))
            legend.push_back(Dot(page, 60 * PointsPerUnit, w.Y()));
    ASSERT_EQ(legend.size(), 5u);
    const TColor colours[] = {Red, Green, Blue, Yellow, Grey};
    for (std::size_t i = 0; i < legend.size(); ++i)
        EXPECT_TRUE(Near(legend[i], Colour(colours[i]))) << i;
    const TWord planner = WordsNamed(pdf, "Planner").at(0);
    EXPECT_TRUE(Near(Dot(page, 30 * PointsPerUnit, planner.Y()), Colour(Blue))) << "report colours";
    EXPECT_TRUE(Text(pdf).contains(DateToStr(EncodeDate(2024, 3, 6))));
}

struct TLegendCase {
    const char* name;
    // The six are Base in red and in green, Core, Long, Flat and Outside, which a whole year takes
    // in. With 17 more there are 23 lines, one above the 22 that fit; with 44 more there are 50.
    int extraWorkouts;  // beside the six of the fixture in 2024
    bool legendBeginsOnPage1;
};

class PrintCentreLegendTest : public PrintCentreTest, public ::testing::WithParamInterface<TLegendCase> {};

// Below the twelve months of a year there is room for 22 legend lines. A legend that fits
// whole on a page of its own goes there instead of leaving its last lines alone on the
// next page; one too long for any page breaks between its lines.
TEST_P(PrintCentreLegendTest, TheLegendStaysInOnePieceWhenAPageHoldsIt)
{
    // Every extra workout has its own name and so its own legend line. Steps of three days keep
    // them all inside the year: 1 January plus 3 * 44 days is 12 May.
    for (int i = 1; i <= GetParam().extraWorkouts; ++i)
        Schedule(EncodeDate(2024, 1, 1) + 3 * i, QStringLiteral("Extra%1").arg(i), Purple, {{90, 100}});
    Run({.planner = true}, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31));

    ASSERT_EQ(PageCount(Job(1)), 2);
    // Both cases fill two pages, and the difference is where the heading first appears. Page 2 has
    // it either way, so a legend that breaks repeats its heading. The last extra name shows that
    // no line was lost at the end.
    EXPECT_EQ(Text(Job(1), 1).contains("Legend :"), GetParam().legendBeginsOnPage1);
    EXPECT_TRUE(Text(Job(1), 1).contains("December"));
    const QStringList second = Tokens(Job(1), 2);
    EXPECT_TRUE(second.contains("Legend"));
    EXPECT_TRUE(second.contains(QStringLiteral("Extra%1").arg(GetParam().extraWorkouts)));
    if (!GetParam().legendBeginsOnPage1) {
        EXPECT_TRUE(second.contains("Base"));
        EXPECT_TRUE(second.contains("Extra1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, PrintCentreLegendTest,
                         ::testing::Values(TLegendCase{"TwentyThreeGoTogether", 17, false},
                                           TLegendCase{"FiftyBreakBetweenLines", 44, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TYearsCase {
    const char* name;
    TDateTime initial;
    TDateTime final;
    QStringList blocks;  // years and months as printed
};

class PrintCentreYearsTest : public PrintCentreTest, public ::testing::WithParamInterface<TYearsCase> {};

TEST_P(PrintCentreYearsTest, PlannerPrintsAYearBlockPerYearOfTheRange)
{
    Run({.planner = true}, GetParam().initial, GetParam().final);
    QStringList months;
    // Any year and a first of the month will do, because the format yields the month's name alone.
    for (int month = 1; month <= 12; ++month)
        months << FormatDateTime("MMMM", EncodeDate(2000, month, 1));
    QStringList blocks;
    // Keeps month names and bare years. The anchors leave out a full date printed as one token,
    // though it contains a year.
    for (const QString& token : Tokens(Job(1)))
        if (months.contains(token) || QRegularExpression("^20\\d\\d$").match(token).hasMatch())
            blocks << token;
    EXPECT_EQ(blocks.join(" ").toStdString(), GetParam().blocks.join(" ").toStdString());
}

// Four of the ranges begin after they end and pin down what is printed then. The block of the
// starting year still appears. In the same year, or one year back, its months run from the
// starting month to the ending month, so March 2025 to May 2024 gives March to May and June 2025
// to March 2024 gives none. Two years back, they run on to December.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PrintCentreYearsTest,
    ::testing::Values(
        TYearsCase{"IntoTheNextYear",
                   EncodeDate(2024, 3, 15),
                   EncodeDate(2025, 2, 20),
                   {"2024", "March", "April", "May", "June", "July", "August", "September", "October", "November",
                    "December", "2025", "January", "February"}},
        TYearsCase{"LaterMonthSameYear", EncodeDate(2024, 5, 10), EncodeDate(2024, 3, 1), {"2024"}},
        TYearsCase{"AYearAfter", EncodeDate(2025, 3, 1), EncodeDate(2024, 5, 1), {"2025", "March", "April", "May"}},
        TYearsCase{"AYearAfterLaterMonth", EncodeDate(2025, 6, 1), EncodeDate(2024, 3, 1), {"2025"}},
        TYearsCase{"TwoYearsAfter", EncodeDate(2026, 11, 1), EncodeDate(2024, 1, 1), {"2026", "November", "December"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TMonthCase {
    int year;
    int days;
    int firstCell;  // Monday first
};

class PrintCentreMonthTest : public PrintCentreTest, public ::testing::WithParamInterface<TMonthCase> {};

TEST_P(PrintCentreMonthTest, MonthRowNumbersItsDaysFromTheColumnOfItsFirstWeekday)
{
    const TMonthCase& c = GetParam();
    // A range of one day still prints the row for the whole month.
    Run({.planner = true}, EncodeDate(c.year, 2, 1), EncodeDate(c.year, 2, 1));
    // Numbers of two digits run together in the text.
    std::vector<TWord> numbers;
    QString row;
    for (const TWord& word : Line(Job(1), "February"))
        if (QRegularExpression("^\\d+$").match(word.text).hasMatch()) {
            // Joining the digits makes the check independent of how the extraction groups them: 9,
            // 10, 11 and 9, 1011 both become 91011.
            numbers.push_back(word);
            row += word.text;
        }
    QString expected;
    for (int day = 1; day <= c.days; ++day)
        expected += QString::number(day);
    EXPECT_EQ(row.toStdString(), expected.toStdString());
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.front().text, "1");
    // For 2004 this is 92 + 60 + 5.5 = 157.5 units, about 186 points; for 2005 it is 107.5 units,
    // about 127 points.
    EXPECT_NEAR(numbers.front().X(), (92 + 10 * c.firstCell + 5.5) * PointsPerUnit, 2.0);
}

// 1 February 2004 is a Sunday, 1 February 2005 a Tuesday.
INSTANTIATE_TEST_SUITE_P(February, PrintCentreMonthTest,
                         ::testing::Values(TMonthCase{2004, 29, 6}, TMonthCase{2005, 28, 1}));

struct TCardCase {
    int extraDays;
    int pages;
    int cardsOnLastPage;
};

class PrintCentreCardsTest : public PrintCentreTest, public ::testing::WithParamInterface<TCardCase> {};

// March holds eight cards: four Base, Core, two of Long's nine intervals and Flat.
TEST_P(PrintCentreCardsTest, CardsComeTenToAPage)
{
    // Each added day has one workout with one interval and so brings one card. 8 + 2 fills a page
    // exactly, and 8 + 3 = 11 sends one card to page 2.
    for (int day = 0; day < GetParam().extraDays; ++day)
        Schedule(20 + day, "Extra", Purple, {{90, 100}});
    Run({.cards = true});

    ASSERT_EQ(PageCount(Job(1)), GetParam().pages);
    const int last = GetParam().pages;
    EXPECT_EQ(Text(Job(1), last).count("HR - bpm"), GetParam().cardsOnLastPage);
    if (last > 1) {
        // The first card of a new page has to start again in the first slot. 297 points is about
        // half the width of A4. If the word is not on the page, at(0) throws instead of reading
        // past the end.
        const TWord slot1 = WordsNamed(Job(1), "Extra", last).at(0);
        EXPECT_LT(slot1.X(), 297.0) << "left column";
        EXPECT_LT(slot1.yMin, 60.0) << "top row";
    }
    const QStringList tokens = Tokens(Job(1));
    EXPECT_EQ(tokens.count("Base"), 4) << "one card per scheduled day";
    EXPECT_EQ(tokens.count("Long"), 2);
}

INSTANTIATE_TEST_SUITE_P(Pages, PrintCentreCardsTest, ::testing::Values(TCardCase{2, 1, 10}, TCardCase{3, 2, 1}));

TEST_F(PrintCentreTest, NoWorkoutInTheRangeGivesNoCardDocument)
{
    // Nothing is scheduled in May, and an empty document would show up as job 1.
    Run({.cards = true}, EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 31));
    EXPECT_FALSE(JobPrinted(1));
}

TEST_F(PrintCentreTest, APrinterFailureIsShownAndTheRunStillEnds)
{
    // The folder does not exist, so the job cannot be written. For the report, the run shows the
    // failure in a box itself and returns normally.
    Printer()->SetOutputPdf(dir.filePath("missing/folder/job%1.pdf"));
    {
        DialogScript script;
        script.ExpectBox("Printer selected is not valid", "Printing Error", MB_OK | MB_ICONERROR, IDOK);
        Run({.prescriptionData = true});
    }
    EXPECT_TRUE(centre->isHidden());
    EXPECT_EQ(pFrmRelatorio, nullptr);

    // The cards' failure travels on, with the paper put back and the window gone.
    Printer()->SetOutputPdf(dir.filePath("missing/folder/job%1.pdf"), 300, QPageSize::Letter);
    // With the cards alone the exception leaves Imprimir and reaches the caller, so the clean-up
    // checked below has to happen on that path too.
    EXPECT_THROW(Run({.cards = true}), EPrinter);
    QString device, driver, port;
    std::optional<TDeviceMode> mode;
    Printer()->GetPrinter(device, driver, port, mode);
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_LETTER);
    EXPECT_TRUE(centre->isHidden());
    EXPECT_EQ(pFrmRelatorio, nullptr);
    EXPECT_EQ(ScreenCursor(), crDefault);
}

// The print command: the options dialog makes the print centre, hands it its choices and
// deletes it with itself.
TEST_F(PrintCentreTest, ThePrintCommandRunsThePrintCentreOfTheOptionsDialog)
{
    // Two of the five options are on, which should give two jobs: the prescription data, then the
    // cards chosen by SetPrintWorkouts.
    pSystem->Config->SetPrintPrescriptionData(true);
    pSystem->Config->SetPrintTrainingZone(false);
    pSystem->Config->SetPrintSchedule(false);
    pSystem->Config->SetPrintWorkouts(true);
    pSystem->Config->SetPrintPlanner(false);
    pSystem->Config->Save();
    DialogScript script;
    // The cast is not checked at run time and relies on the class name given here. The value
    // returned by the function is the dialog's answer.
    script.ExpectDialog("TpFrmPrintReport", [](QDialog& shown) {
        auto& dialog = static_cast<TpFrmPrintReport&>(shown);
        // This is the dialog's own print centre, not the fixture's centre, which prints nothing in
        // this test. Having the dialog as its Qt parent is what deletes it together with the
        // dialog.
        EXPECT_NE(FrmCentralDeImpressao, nullptr);
        EXPECT_EQ(FrmCentralDeImpressao->parent(), &dialog);
        EXPECT_TRUE(FrmCentralDeImpressao->isHidden());
        dialog.pDateTimePickerInitial->SetDate(EncodeDate(2024, 3, 1));
        dialog.pDateTimePickerFinal->SetDate(EncodeDate(2024, 3, 31));
        return mrOk;
    });
    window->PrintMenuClick(window->PrintMenu);
    EXPECT_EQ(FrmCentralDeImpressao, nullptr);
    EXPECT_TRUE(Text(Job(1)).contains("Helena Souza"));
    EXPECT_TRUE(Text(Job(2)).contains("HR - bpm")) << "the dates come from the schedule";
}

}  // namespace
