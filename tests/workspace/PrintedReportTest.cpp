// A prescription printed as a professional hands it to a client: every section, the
// header with the logo, and the workout cards, in both languages.

#include "tests/support/ExternalTools.h"
#include "tests/support/LocaleScope.h"
#include "tests/workspace/WorkspaceFixture.h"

#include "model/ExercisePrescription.h"
#include "model/Operator.h"
#include "model/PhysicalEvaluation.h"
#include "model/Schedule.h"
#include "model/ScheduledWorkout.h"
#include "model/Subject.h"
#include "model/SystemConfig.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/engine/Query.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Printer.h"
#include "platform/ui/YearPlanner.h"
#include "workspace/dialogs/FrmConfirmInsertion.h"
#include "workspace/mainwindow/controllers/PrescriptionController.h"
#include "workspace/mainwindow/printing/FrmPrintReport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace {

constexpr int HighCardioProgram = 40;  // mesocycle of four weeks
constexpr int Fartlek40 = 23;          // eight intervals

TDateTime March(int day) { return EncodeDate(2024, 3, day); }

// A logo of the given size: a disc beside "VT" on blue, with fine noise that a photo-like
// logo has, so that its size in a document is what such logos weigh.
QByteArray Logo(int width = 284, int height = 126)
{
    // The picture is first painted at 284 by 126, whatever size is asked for. A larger size is
    // made from it by scaling further down.
    QImage logo(284, 126, QImage::Format_RGB32);
    logo.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter painter(&logo);
    painter.setPen(Qt::white);
    painter.setBrush(QColor(0xf2, 0xa9, 0x00));
    painter.drawEllipse(14, 18, 90, 90);
    QFont font("Liberation Sans");
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(112, 0, 172, 126), Qt::AlignCenter, "VT");
    // Painting must end before logo is assigned a new image or saved, because the painter works on
    // this very object.
    painter.end();
    // One larger side is enough: 400 by 1600 is scaled too. A size that exceeds neither side gives
    // the 284 by 126 picture without noise.
    if (width > 284 || height > 126) {
        // scaled() ignores the aspect ratio by default, so the result has exactly the requested
        // width and height and the disc is stretched. The tests compare proportions with these
        // numbers.
        logo = logo.scaled(width, height);
        // The noise recolours one pixel in 17 of each row; in row 0 these are x = 0, 17, 34 and so
        // on. Neighbouring coloured pixels differ, which keeps PNG from compressing the flat areas
        // to almost nothing.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((x * 7 + y * 13) % 17 == 0)
                    logo.setPixel(x, y, qRgb((x * 5) % 256, (y * 3) % 256, (x + y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

// SetUp() builds a subject with a filled prescription. Print() and PrintRange() then drive the
// window's print command through its dialog, and Job() gives the path of a resulting PDF. Each run
// writes two documents, first the report and then the workout cards.
class PrintedReportTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        // The %1 stays in the pattern for the printer to fill with the job number. Job(int) builds
        // the same names, so the two patterns must change together.
        Printer()->SetOutputPdf(dir.filePath("job%1.pdf"));
        AddUser();
        AddSubject(1, "Helena Cristina Albuquerque de Souza");
        ShowWindow();
        pSystem->Operator->SetName("Marta Lima Ferreira");
        // This works on the window's year planner and form state, so it has to follow
        // ShowWindow().
        OpenPrescription();
    }

    void TearDown() override
    {
        // The language, the output pattern and the printers' visibility live outside this object
        // and would carry over into the next test. They are put back before the base class tears
        // down, while the data module can still be used.
        pDataModule->pDictionary->SetLanguage(0);
        Printer()->SetOutputPdf({});
        Printer()->SetSystemPrintersVisible(true);
        WorkspaceFixture::TearDown();
    }

    // Stores the studio whose name the tests later expect as the author of the documents, and the
    // logo that the report prints in its header.
    static void AddUser()
    {
        auto insert = NewStatement({"INSERT INTO usuario (NOME, ENDERECO, TELEFONE, LOGOTIPO)",
                                    "VALUES (:Nome, :Endereco, :Telefone, :Logotipo)"});
        insert->ParamByName("Nome")->SetAsString("Vitalis Performance Training Studio");
        insert->ParamByName("Endereco")
            ->SetAsString("Alameda dos Anjos, 1200 - Sala 504 - Jardim Paulista - São Paulo");
        insert->ParamByName("Telefone")->SetAsString("(11) 5551-2345");
        insert->ParamByName("Logotipo")->SetAsBlob(Logo());
        insert->ExecSQL();
    }

    // A new prescription with one assessment, a mesocycle dropped on the planner, a second
    // workout added to one of its days and a workout of seven intervals.
    void OpenPrescription()
    {
        TPrescriptionController& controller = *pPrescriptionController;
        controller.CurrentSubject = std::make_unique<TSubject>();
        // The key is the one SetUp() gave to AddSubject(). Gender and birth date are then set on
        // the loaded object, and the birth date comes back in the locale test as 17/05/1980 or
        // 05/17/1980.
        controller.CurrentSubject->Load(1);
        controller.CurrentSubject->SetGender("Female");
        controller.CurrentSubject->SetBirthDate(EncodeDate(1980, 5, 17));
        controller.NewPrescription();
        TExercisePrescription& prescription = *controller.CurrentPrescription;
        prescription.SetInitialDate(March(1));
        // Day and month differ, so the printed 01/06/2024 also shows that the day comes first.
        prescription.SetNextEvaluationDate(EncodeDate(2024, 6, 1));
        AddCompleteAssessment(prescription, EncodeDate(2024, 2, 26)).SetGoal("Run a half marathon in October");
        window->YearPlanner->SetYear(2024);
        window->SetFormState(stPrescriptionPlanner);

        DialogScript script;
        // Four weeks from 4 March reach 31 March, so the later drop on 6 March falls inside the
        // mesocycle. No dialog is scripted for this first drop.
        controller.DropMesocycle(HighCardioProgram, March(4));
        // The answer is registered before DropWorkout(), because the dialog opens and has to be
        // answered inside that call.
        script.ExpectDialog("TpFrmConfirmInsertion", [](QDialog& shown) {
            auto& dialog = static_cast<TpFrmConfirmInsertion&>(shown);
            QTest::mouseClick(dialog.pFlatButtonAdd, Qt::LeftButton);
            // The click has already closed the dialog, so its own result is handed back and the
            // real button decides the outcome. PrintRange() instead returns mrOk without pressing
            // a button.
            return dialog.result();
        });
        controller.DropWorkout(Fartlek40, March(6));
        AddHillRepeats(March(24));
    }

    static void AddHillRepeats(TDateTime date)
    {
        TSchedule& schedule = *pPrescriptionController->GetSchedule();
        schedule.NewDay(date);
        TScheduledWorkout& workout = *schedule.FindDay(date)->NewWorkout();
        workout.SetName("Hill Repeats 3x3");
        workout.SetColor(0x002060C0);
        workout.SetNotes("Three climbs of three minutes on a steady slope, jogging down between them. "
                         "Keep the effort even from the first climb to the last.");
        // Seven intervals of 33 minutes in all: 10 for the warm-up, five times 3, and 8 for the
        // cool-down. The cool-down falls from 130 to 105, so a falling heart rate is printed as
        // well.
        const struct {
            const char* name;
            int minutes, initial, final;
        } intervals[] = {{"Warm-up", 10, 110, 130}, {"Climb 1", 3, 150, 165},  {"Jog down", 3, 130, 140},
                         {"Climb 2", 3, 155, 172},  {"Jog down", 3, 130, 140}, {"Climb 3", 3, 165, 181},
                         {"Cool-down", 8, 130, 105}};
        for (const auto& i : intervals) {
            TScheduledWorkoutInterval& interval = *workout.NewInterval();
            interval.SetName(i.name);
            // The minutes go straight into the minute field, so they must stay below 60.
            // AddWorkout() splits longer durations into hours and minutes.
            interval.SetDuration(EncodeTime(0, static_cast<unsigned short>(i.minutes), 0, 0));
            interval.SetInitialHR(i.initial);
            interval.SetFinalHR(i.final);
            // Only the three climbs end above 150 (165, 172 and 181) and take the first colour;
            // the other four intervals take the second.
            interval.SetColor(i.final > 150 ? 0x000000FF : 0x0000C000);
        }
    }

    // Every section of March through the print command, as the user chooses them; boxes
    // the run shows afterwards are expected by after.
    void Print(int language, const std::function<void(DialogScript&)>& after = {})
    {
        PrintRange(language, March(1), March(31), after);
    }

    // Runs the print command once and returns when it is done, so the caller can read the PDFs at
    // once. The language stays set afterwards until the next run or TearDown().
    void PrintRange(int language, TDateTime from, TDateTime to, const std::function<void(DialogScript&)>& after = {})
    {
        pDataModule->pDictionary->SetLanguage(language);
        TSystemConfig& config = *pSystem->Config;
        // Every section is switched on for each run, so a test does not depend on settings left by
        // an earlier one.
        config.SetPrintPrescriptionData(true);
        config.SetPrintTrainingZone(true);
        config.SetPrintSchedule(true);
        config.SetPrintWorkouts(true);
        config.SetPrintPlanner(true);
        config.Save();
        DialogScript script;
        // The script must know the dialog before the click below, which opens it. The handler sets
        // only the two dates and accepts; the sections come from the configuration.
        script.ExpectDialog("TpFrmPrintReport", [from, to](QDialog& shown) {
            auto& dialog = static_cast<TpFrmPrintReport&>(shown);
            dialog.pDateTimePickerInitial->SetDate(from);
            dialog.pDateTimePickerFinal->SetDate(to);
            return mrOk;
        });
        // Boxes added here come after the print dialog in the script, which is the order in which
        // the run shows them.
        if (after)
            after(script);
        window->PrintMenuClick(window->PrintMenu);
    }

    // The number counts documents, not runs. With an unchanged pattern a second run continues at
    // 3, so jobs 1 and 2 belong to the first run and 3 and 4 to the second.
    QString Job(int number) const { return dir.filePath(QStringLiteral("job%1.pdf").arg(number)); }

    // The folder is deleted with the fixture, together with the PDFs and the page images rendered
    // beside them.
    QTemporaryDir dir;
};

constexpr double PageWidth = 595.28;  // A4 in points
constexpr double PageHeight = 841.89;

// Words whose boxes overlap by more than a hair both across and down: one printed over
// the other. Boxes of neighbouring lines may touch.
QStringList Overprints(const std::vector<TPdfWord>& words)
{
    constexpr double hair = 0.5;
    QStringList found;
    // Each pair is compared once. A negative overlap is a gap. Boxes sharing 5 points across but
    // only 0.2 down are accepted as neighbouring lines; 5 across and 3 down are reported as "a /
    // b".
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const TPdfWord& a = words[i];
            const TPdfWord& b = words[j];
            const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            if (across > hair && down > hair)
                found << a.text + " / " + b.text;
        }
    return found;
}

// A word that just touches the edge still counts as on the page. The limits are those of upright
// A4, so pages of another size or orientation would need their own.
QStringList OffThePage(const std::vector<TPdfWord>& words)
{
    QStringList found;
    for (const TPdfWord& w : words)
        if (w.xMin < 0 || w.yMin < 0 || w.xMax > PageWidth || w.yMax > PageHeight)
            found << w.text;
    return found;
}

// pdftotext writes to standard output for "-". simplified() turns line breaks and runs of blanks
// into single spaces, so a phrase wrapped over two lines is still found by contains().
QString Text(const QString& pdf) { return RunTool("pdftotext", {pdf, "-"}).simplified(); }

// The weekday headings of the planner: the single letters that follow the year.
QString WeekdayHeadings(const QString& pdf)
{
    const QStringList tokens = Text(pdf).split(' ');
    // Only a token that is exactly "2024" matches; a date such as 01/06/2024 is one token and is
    // passed over. The seven tokens after it are the headings, and a document without the year
    // gives an empty string.
    const qsizetype year = tokens.indexOf("2024");
    return year < 0 ? QString() : tokens.mid(year + 1, 7).join(' ');
}

// clang-format off
const QStringList EnglishCaptions{"Prescription Data", "Name:", "Goal:", "System User:", "Rorurododozor Date:",
                                  "Birth Date:", "Gender:", "Female", "Next Assessment Date:", "Training Zones",
                                  "Zone Color", "Initial HR", "Final HR", "Note:", "Planner", "Legend :", "Period :",
                                  "From", "Workout Color", "Workout Name", "HR - bpm", "Date:"};
// clang-format on

}  // namespace

// The report and the cards in English, then in Portuguese: every word on its page, none
// printed over another, and the Portuguese documents without the English captions.
TEST_F(PrintedReportTest, EveryWordOfTheReportAndCardsStandsClearOnItsPageInBothLanguages)
{
    // Both runs share one output pattern, so the English report and cards are jobs 1 and 2 and the
    // Portuguese ones jobs 3 and 4.
    Print(0);
    Print(1);
    ASSERT_EQ(PdfPageCount(Job(1)), PdfPageCount(Job(3)));
    for (int job = 1; job <= 4; ++job) {
        const int pages = PdfPageCount(Job(job));
        ASSERT_GT(pages, 0) << job;
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(QStringLiteral("job %1 page %2").arg(job).arg(page).toStdString());
            const std::vector<TPdfWord> words = PdfWords(Job(job), page);
            // An almost empty page would pass the two checks below without proving anything, so a
            // minimum of words is asked for first.
            EXPECT_GT(words.size(), 20u);
            // The offending words are joined and compared with an empty string, so a failure lists
            // them instead of giving only a count.
            EXPECT_EQ("", Overprints(words).join("\n").toStdString());
            EXPECT_EQ("", OffThePage(words).join(" ").toStdString());
        }
    }
    for (const int job : {1, 2}) {
        const QString english = Text(Job(job));
        // Adding 2 leads from an English document to its Portuguese counterpart: 1 to 3 for the
        // report, 2 to 4 for the cards.
        const QString portuguese = Text(Job(job + 2));
        EXPECT_TRUE(english.contains("Helena Cristina Albuquerque de Souza")) << job;
        EXPECT_TRUE(portuguese.contains("Helena Cristina Albuquerque de Souza")) << job;
        for (const QString& caption : EnglishCaptions)
            EXPECT_FALSE(portuguese.contains(caption)) << caption.toStdString() << " in job " << job + 2;
    }
    EXPECT_TRUE(Text(Job(1)).contains("Next Assessment Date: 01/06/2024"));
    EXPECT_TRUE(Text(Job(3)).contains("Data da Próxima Avaliação: 01/06/2024"));
    EXPECT_TRUE(Text(Job(4)).contains("FC - bpm"));
    // Both weeks start on Monday, so the letters differ by language alone and not by order.
    EXPECT_EQ("M T W T F S S", WeekdayHeadings(Job(1)).toStdString());
    EXPECT_EQ("S T Q Q S S D", WeekdayHeadings(Job(3)).toStdString());
}

// A machine without a printer: each document becomes a PDF file in the documents folder,
// named after the subject and the day, and a box in the user's language says where.
TEST_F(PrintedReportTest, WithoutAPrinterTheDocumentsBecomePdfFilesInTheDocumentsFolder)
{
    // The fixture's output pattern has to go as well: with it the documents would be written to
    // the test's folder, and the case without a printer would not be reached.
    Printer()->SetOutputPdf({});
    Printer()->SetSystemPrintersVisible(false);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The next line deletes the whole folder with its contents. The assertion must stay in front
    // of it, as it ends the test when the folder lies outside the home directory.
    ASSERT_TRUE(folder.startsWith(QDir::homePath())) << "the test's own home";
    QDir(folder).removeRecursively();
    const QString name = "Helena Cristina Albuquerque de Souza - " + FormatDateTime("yyyy-mm-dd", Date());
    struct {
        int language;
        QString report, cards, box;
    } const runs[] = {
        {0, name + " - Report.pdf", name + " - Workout Cards.pdf",
         "No printer is installed. The report was saved as PDF files in this folder:"},
        // The names are taken now.
        {0, name + " - Report (2).pdf", name + " - Workout Cards (2).pdf",
         "No printer is installed. The report was saved as PDF files in this folder:"},
        {1, name + " - Relatório.pdf", name + " - Cartões de Treino.pdf",
         "Não há impressora instalada. O relatório foi salvo em arquivos PDF nesta pasta:"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.report.toStdString());
        // The box text is the message, the folder on the next line, a blank line and then the two
        // file names, report first. The script answers it with OK.
        Print(run.language, [&](DialogScript& script) {
            script.ExpectBox(run.box + "\n" + folder + "\n\n" + run.report + "\n" + run.cards, "VYMEX Rorurododozor",
                             MB_OK | MB_ICONINFORMATION, IDOK);
        });
        const QDir documents(folder);
        EXPECT_TRUE(Text(documents.filePath(run.report)).contains("Helena Cristina Albuquerque de Souza"));
        EXPECT_GT(PdfPageCount(documents.filePath(run.cards)), 1);
        EXPECT_FALSE(Printer()->HasPrinters()) << "the run leaves no printer behind";
    }
    // Three runs of two files each. The folder was emptied at the start, so six files also show
    // that the second English run did not overwrite the first.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 6);
}

namespace {

constexpr TColor DarkGreen = RGBColor(0, 100, 0);
constexpr TColor Violet = RGBColor(148, 0, 211);
constexpr TColor Orange = RGBColor(255, 165, 0);
constexpr TColor RoyalBlue = RGBColor(30, 60, 200);
// Used only for the interval "Hold", whose workout is RoyalBlue. A red pixel on that card
// therefore belongs to this bar and not to the workout's own colour.
constexpr TColor BarRed = RGBColor(220, 0, 0);

struct TIntervalRow {
    QString name;
    int minutes;
    int initial;
    int final;
};

// Lengths of the printed page in points: the report is 504 template units across the A4
// page, a card 0.420627590247362 of it across 212 units, the card slots on a 503-unit panel.
constexpr double ReportUnit = PageWidth / 504;
constexpr double CardUnit = PageWidth * 0.420627590247362 / 212;
// Takes the left edge of a slot in panel units and adds the frame's 203 card units. A slot at 39
// gives about 285.9 points and one at 254 about 540.4.
double CardFrameRight(double slotLeftUnits) { return slotLeftUnits * PageWidth / 503 + 203 * CardUnit; }

// With -singlefile pdftoppm adds no page number, so the image is always named after the PDF with
// "-page.png". A second call for the same PDF overwrites that file, but an image returned earlier
// is already in memory.
QImage Rendered(const QString& pdf, int page, int dotsPerInch)
{
    const QString prefix = pdf + QStringLiteral("-page");
    RunTool("pdftoppm", {"-r", QString::number(dotsPerInch), "-png", "-f", QString::number(page), "-l",
                         QString::number(page), "-singlefile", pdf, prefix});
    return QImage(prefix + ".png");
}

QColor PixelAt(const QImage& image, double xPoints, double yPoints, int dotsPerInch)
{
    // PDF lengths are in points, 72 to the inch. At 200 dots per inch a position of 100 points
    // becomes 277.8 and is cut to pixel 277, the one that contains it.
    const double scale = dotsPerInch / 72.0;
    return image.pixelColor(static_cast<int>(xPoints * scale), static_cast<int>(yPoints * scale));
}

QString InfoField(const QString& pdf, const QString& field)
{
    // The colon is part of the match, so a field whose name merely starts the same is not taken.
    // The cut is made by the field's length, which keeps colons inside the value; a missing field
    // gives an empty string.
    for (const QString& line : RunTool("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith(field + ":"))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

// One use of an image on a page. The object number tells whether several uses share the same
// embedded data, and the two ppi values tell how densely its pixels are drawn across and down.
struct TPdfImage {
    int page, width, height, object;
    double xPpi, yPpi;
};

std::vector<TPdfImage> Images(const QString& pdf)
{
    std::vector<TPdfImage> images;
    const QStringList lines = RunTool("pdfimages", {"-list", pdf}).split('\n');
    // The first two lines are the column titles and a rule. The fields are picked by position:
    // page, width, height, object, x-ppi and y-ppi. Shorter lines, such as the empty one at the
    // end, are skipped.
    for (const QString& line : lines.mid(2)) {
        const QStringList c = line.simplified().split(' ');
        if (c.size() >= 14)
            images.push_back(
                {c[0].toInt(), c[3].toInt(), c[4].toInt(), c[10].toInt(), c[12].toDouble(), c[13].toDouble()});
    }
    return images;
}

// The text must match the whole word, and the first match that also passes the filter wins. The
// result points into the caller's vector, so it is valid only while that vector lives unchanged;
// nullptr means no match.
const TPdfWord* FindWord(const std::vector<TPdfWord>& words, const QString& text,
                         const std::function<bool(const TPdfWord&)>& where = {})
{
    for (const TPdfWord& word : words)
        if (word.text == text && (!where || where(word)))
            return &word;
    return nullptr;
}

// The printed cases a client meets: four workouts on 1 March (one flat interval alone, one
// without intervals, fourteen short intervals beside a long one, two intervals), one dark
// workout alone on 2 March, and workouts without notes.
class PrintedCasesTest : public PrintedReportTest {
protected:
    void SetUp() override
    {
        PrintedReportTest::SetUp();
        // The order of the calls for 1 March matters: the tests expect the day's bands as green,
        // violet, orange and blue. This interval starts and ends at 140, so the workout has no
        // spread of heart rates at all.
        AddWorkout(March(1), "Morning Run", DarkGreen, {{"Steady", 30, 140, 140}});
        AddWorkout(March(1), "Core Strength", Violet, {});
        std::vector<TIntervalRow> repetitions;
        // The repetitions run from 121-133 to 134-172. At one minute each beside a 90-minute ride,
        // every one takes less than a hundredth of the 104 minutes, which leaves almost no width
        // for its bar and name.
        for (int i = 1; i <= 14; ++i)
            repetitions.push_back({QStringLiteral("Repetition %1 fast").arg(i), 1, 120 + i, 130 + 3 * i});
        repetitions.push_back({"Long ride", 90, 110, 125});
        AddWorkout(March(1), "Evening Bike Intervals With A Rather Long Name", Orange, repetitions);
        AddWorkout(March(1), "Stretching", RoyalBlue, {{"Reach", 10, 100, 120}, {"Hold", 10, 110, 130}});
        AddWorkout(March(2), "Recovery Walk", DarkGreen, {{"Walk", 40, 95, 110}});
    }

    static void AddWorkout(TDateTime date, const QString& name, TColor color, const std::vector<TIntervalRow>& rows)
    {
        TSchedule& schedule = *pPrescriptionController->GetSchedule();
        // The day is created only for its first workout, so the four workouts of 1 March share one
        // day.
        if (schedule.FindDay(date) == nullptr)
            schedule.NewDay(date);
        TScheduledWorkout& workout = *schedule.FindDay(date)->NewWorkout();
        workout.SetName(name);
        workout.SetColor(color);
        for (const TIntervalRow& row : rows) {
            TScheduledWorkoutInterval& interval = *workout.NewInterval();
            interval.SetName(row.name);
            // The minutes are split because the ride is longer than an hour: 90 becomes 1 hour and
            // 30 minutes.
            interval.SetDuration(EncodeTime(static_cast<unsigned short>(row.minutes / 60),
                                            static_cast<unsigned short>(row.minutes % 60), 0, 0));
            interval.SetInitialHR(row.initial);
            interval.SetFinalHR(row.final);
            interval.SetColor(row.name == "Hold" ? BarRed : color);
        }
    }

    static void SetLogo(const QByteArray& logo)
    {
        // There is no WHERE clause, so every row of usuario gets the new logo.
        auto update = NewStatement({"UPDATE usuario SET LOGOTIPO = :Logotipo"});
        update->ParamByName("Logotipo")->SetAsBlob(logo);
        update->ExecSQL();
    }

    // Each run's documents under a name of their own: <name>-1.pdf, <name>-2.pdf.
    void NewJobs(const QString& name) { Printer()->SetOutputPdf(dir.filePath(name + "-%1.pdf")); }
    // This overload hides Job(int) of the base class, so tests on this fixture name the run and
    // count its documents from 1 again.
    QString Job(const QString& name, int number) const
    {
        return dir.filePath(QStringLiteral("%1-%2.pdf").arg(name).arg(number));
    }
};

// One run of the locale test. Each case pairs a program language with the other language's locale,
// so a name taken from the locale shows up as the wrong language.
struct TLanguageCase {
    int language;
    const char* locale;
    QStringList months;
    QString weekdays;
    QString birthDate;  // numeric, in the locale's order
};

// The first seven weekday headings on the line of a year's box, left to right.
QString HeadingsBesideYear(const QString& pdf, const QString& year)
{
    const std::vector<TPdfWord> words = PdfWords(pdf, 0);
    const TPdfWord* box = FindWord(words, year);
    if (box == nullptr)
        return {};
    std::vector<TPdfWord> line;
    // Headings are found by place and not by text order: within 2 points of the box's height and
    // to the right of it. Both planner years can be checked this way.
    for (const TPdfWord& word : words)
        if (std::abs(word.Y() - box->Y()) < 2 && word.xMin > box->xMax)
            line.push_back(word);
    // The words need not come from left to right, so they are sorted by their left edge before the
    // first seven are taken. A line with fewer words gives a shorter string.
    std::sort(line.begin(), line.end(), [](const TPdfWord& a, const TPdfWord& b) { return a.xMin < b.xMin; });
    QStringList headings;
    for (std::size_t i = 0; i < std::min<std::size_t>(7, line.size()); ++i)
        headings << line[i].text;
    return headings.join(' ');
}

}  // namespace

// The planner of November to February in the program's language, whatever the system's:
// on paper and on the screen planner; numeric dates keep the locale's order.
TEST_F(PrintedCasesTest, MonthAndWeekdayNamesFollowTheProgramsLanguageWhateverTheLocale)
{
    const TLanguageCase cases[] = {
        {0, "pt_BR", {"November", "December", "January", "February"}, "M T W T F S S", "17/05/1980"},
        {1, "en_US", {"Novembro", "Dezembro", "Janeiro", "Fevereiro"}, "S T Q Q S S D", "05/17/1980"},
    };
    for (const TLanguageCase& c : cases) {
        SCOPED_TRACE(c.locale);
        // The locale must be in force before printing and lasts until the end of this pass of the
        // loop.
        const LocaleScope locale(c.locale);
        NewJobs(c.locale);
        PrintRange(c.language, EncodeDate(2024, 11, 1), EncodeDate(2025, 2, 28));
        const QString text = Text(Job(c.locale, 1));
        qsizetype at = 0;
        for (const QString& month : c.months) {
            // Each search starts where the last month was found, so the months must follow in
            // order. After a miss, at is -1 and the next search starts at the last character, so
            // the later months fail too.
            at = text.indexOf(month + " ", at);
            EXPECT_GE(at, 0) << month.toStdString() << " in order";
        }
        // November to February crosses the turn of the year, so the planner has two year boxes,
        // and each must carry its own headings.
        for (const char* year : {"2024", "2025"})
            EXPECT_EQ(c.weekdays.toStdString(), HeadingsBesideYear(Job(c.locale, 1), year).toStdString()) << year;
        EXPECT_TRUE(text.contains(c.birthDate)) << text.toStdString();

        QStringList screenMonths;
        for (const TYearPlannerText& shown : window->YearPlanner->Texts())
            screenMonths << shown.Text;
        // The screen planner may shorten a name to three letters, so "Nov" is accepted for
        // "November". The whole entry must match one of the two forms.
        for (const QString& month : c.months)
            EXPECT_TRUE(screenMonths.contains(month) || screenMonths.contains(month.left(3)))
                << month.toStdString() << " on the screen planner";
    }
}

TEST_F(PrintedCasesTest, TheDocumentsAreTitledAfterTheSubjectAndCarryTheStudioAsAuthor)
{
    const struct {
        int language;
        QString report, cards;
    } cases[] = {{0, "Report", "Workout Cards"}, {1, "Relatório", "Cartões de Treino"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        NewJobs(QStringLiteral("titles%1").arg(c.language));
        Print(c.language);
        const QString name = QStringLiteral("titles%1").arg(c.language);
        EXPECT_EQ("Helena Cristina Albuquerque de Souza - " + c.report, InfoField(Job(name, 1), "Title"));
        EXPECT_EQ("Helena Cristina Albuquerque de Souza - " + c.cards, InfoField(Job(name, 2), "Title"));
        for (const int job : {1, 2})
            EXPECT_EQ("Vitalis Performance Training Studio", InfoField(Job(name, job), "Author"));
    }
}

// Wide, tall and small logos: one image object per document, drawn at the same scale across
// and down (its proportions), at most twice the printer's 300 dpi, never enlarged.
TEST_F(PrintedCasesTest, TheLogoKeepsItsProportionsAndIsEmbeddedOncePerDocumentAtPrintResolution)
{
    const struct {
        int width, height;
        int language;
    } logos[] = {{4000, 1500, 0}, {4000, 1500, 1}, {400, 1600, 0}, {3000, 700, 1}, {284, 126, 0}};
    for (const auto& logo : logos) {
        const QString name = QStringLiteral("logo%1x%2-%3").arg(logo.width).arg(logo.height).arg(logo.language);
        SCOPED_TRACE(name.toStdString());
        SetLogo(Logo(logo.width, logo.height));
        NewJobs(name);
        Print(logo.language);
        const std::vector<TPdfImage> images = Images(Job(name, 1));
        // Every page of the report draws the logo once, so the number of uses must equal the
        // number of pages. The later check on object numbers shows that these uses share one
        // embedded image.
        ASSERT_EQ(static_cast<std::size_t>(PdfPageCount(Job(name, 1))), images.size()) << "one logo a page";
        std::set<int> objects;
        for (const TPdfImage& image : images) {
            objects.insert(image.object);
            // Equal densities across and down, within 2 percent, mean that the drawing does not
            // stretch the stored pixels.
            EXPECT_NEAR(image.xPpi, image.yPpi, image.xPpi * 0.02);
            // Twice 300 dpi is 600; the other 10 leave room for rounding.
            EXPECT_LE(image.xPpi, 610);
            // The stored pixels themselves must keep the shape too. For 4000 by 1500 the ratio is
            // 2.667 and may be off by about 0.053.
            EXPECT_NEAR(static_cast<double>(image.width) / image.height, static_cast<double>(logo.width) / logo.height,
                        0.02 * logo.width / logo.height);
            EXPECT_LE(image.width, logo.width) << "never enlarged";
        }
        EXPECT_EQ(1u, objects.size());
        EXPECT_LE(QFileInfo(Job(name, 1)).size(), 1500 * 1024);
        EXPECT_TRUE(Images(Job(name, 2)).empty()) << "the cards have no header";
    }
}

// Everything a client reads on paper, in both languages: flat intervals with their heart
// rates, workouts without intervals saying so, no text under 6 points nor over another, the
// card's bars inside its frame, a band per workout of a full day and white numbers on
// dark days.
TEST_F(PrintedCasesTest, TheCasesAClientMeetsPrintReadablyInBothLanguages)
{
    constexpr int Dpi = 200;
    const struct {
        int language;
        QString noIntervals, march;
    } cases[] = {{0, "No intervals", "March"}, {1, "Sem intervalos", "Março"}};
    for (const auto& c : cases) {
        const QString name = QStringLiteral("cases%1").arg(c.language);
        SCOPED_TRACE(name.toStdString());
        NewJobs(name);
        Print(c.language);
        const QString report = Job(name, 1);
        const QString cards = Job(name, 2);
        EXPECT_TRUE(Text(report).contains("140 - 140 bpm")) << "the flat interval's heart rates";
        EXPECT_TRUE(Text(cards).contains("140 - 140"));
        EXPECT_TRUE(Text(report).contains(c.noIntervals));
        EXPECT_TRUE(Text(cards).contains(c.noIntervals));
        EXPECT_TRUE(Text(cards).contains("…")) << "long interval names are cut, not squeezed";

        for (const QString& pdf : {report, cards}) {
            for (int page = 1; page <= PdfPageCount(pdf); ++page) {
                SCOPED_TRACE(QStringLiteral("%1 page %2").arg(QFileInfo(pdf).fileName()).arg(page).toStdString());
                const std::vector<TPdfWord> words = PdfWords(pdf, page);
                EXPECT_EQ("", Overprints(words).join("\n").toStdString());
                EXPECT_EQ("", OffThePage(words).join(" ").toStdString());
                // The limit of 6.6 is a little under 6 times 1.12, which is 6.72, so text of
                // exactly 6 points passes with some room for rounding.
                for (const TPdfWord& word : words)
                    // A word's box is about 1.12 times its size in points.
                    EXPECT_GE(word.yMax - word.yMin, 6.6) << word.text.toStdString() << " is under 6 points";
            }
        }

        // The two-interval card: its second bar ends at the frame's right edge, not past it.
        const std::vector<TPdfWord> cardWords = PdfWords(cards, 1);
        const TPdfWord* hold = FindWord(cardWords, "Hold");
        ASSERT_NE(hold, nullptr);
        // Cards stand in two columns whose slots start at 39 and 254 panel units. The half of the
        // page that holds the word tells which frame to measure.
        const double frameRight = CardFrameRight(hold->X() < PageWidth / 2 ? 39 : 254);
        const QImage cardPage = Rendered(cards, 1, Dpi);
        // Ten points above the interval's name lies within its bar. At this height a pixel 2
        // points inside the frame's edge must be red and one 1.2 points outside it white.
        const double insideBar = hold->yMin - 10;
        EXPECT_TRUE(ColorsNear(PixelAt(cardPage, frameRight - 2, insideBar, Dpi), ColorToQColor(BarRed), 40));
        EXPECT_TRUE(ColorsNear(PixelAt(cardPage, frameRight + 1.2, insideBar, Dpi), Qt::white, 40));

        // The planner's 1 March holds a band per workout; 2 March's number is white on green.
        int plannerPage = 0;
        const TPdfWord* monthWord = nullptr;
        std::vector<TPdfWord> plannerWords;
        // The loop must stop as soon as the month is found: monthWord points into plannerWords,
        // and reading another page would replace those words. plannerPage then holds the page to
        // render.
        for (int page = 1; page <= PdfPageCount(report) && monthWord == nullptr; ++page) {
            plannerWords = PdfWords(report, page);
            monthWord = FindWord(plannerWords, c.march);
            plannerPage = page;
        }
        ASSERT_NE(monthWord, nullptr);
        const double row = monthWord->Y();
        // The numbers 1 and 2 also occur elsewhere on the page. Only those within 3 points of the
        // month name's height are days of March.
        const auto inMarchRow = [row](const TPdfWord& w) { return std::abs(w.Y() - row) < 3; };
        const TPdfWord* first = FindWord(plannerWords, "1", inMarchRow);
        const TPdfWord* second = FindWord(plannerWords, "2", inMarchRow);
        ASSERT_TRUE(first != nullptr && second != nullptr);
        const QImage planner = Rendered(report, plannerPage, Dpi);
        // The number stands in the middle of a cell 16 units high, so the top lies 8 units above
        // it.
        const double cellTop = first->Y() - 8 * ReportUnit;
        const TColor bands[] = {DarkGreen, Violet, Orange, RoyalBlue};
        for (int i = 0; i < 4; ++i) {
            // Four workouts share the 16 units, 4 for each band. The samples fall on the bands'
            // middles at 2, 6, 10 and 14 units, and 3.6 points to the right of the number to miss
            // its strokes.
            const double y = cellTop + 16 * ReportUnit * (i + 0.5) / 4;
            EXPECT_TRUE(ColorsNear(PixelAt(planner, first->X() + 3.6, y, Dpi), ColorToQColor(bands[i]), 40))
                << "band " << i;
        }
        int white = 0;
        int black = 0;
        // A step of 0.3 points is finer than a pixel, which is 0.36 points at 200 dpi, so no pixel
        // of the number's box is passed over. Some are counted twice, so the counts serve only as
        // thresholds.
        for (double x = second->xMin; x <= second->xMax; x += 0.3)
            for (double y = second->yMin; y <= second->yMax; y += 0.3) {
                const QColor pixel = PixelAt(planner, x, y, Dpi);
                white += ColorsNear(pixel, Qt::white, 60) ? 1 : 0;
                black += ColorsNear(pixel, Qt::black, 60) ? 1 : 0;
            }
        EXPECT_GT(white, 5);
        EXPECT_EQ(0, black);
    }
}

// The screen planner shows every workout of the full day as well, and names them all.
TEST_F(PrintedCasesTest, TheScreenPlannerShowsEveryWorkoutOfADay)
{
    // The fixture put the workouts straight into the schedule and not through the planner, so the
    // planner is refreshed before its cell is read.
    pPrescriptionController->PlannerYearChanged();
    const TYearPlannerCell& cell = window->YearPlanner->CellData(3, 1);
    EXPECT_EQ((QList<TColor>{DarkGreen, Violet, Orange, RoyalBlue}), cell.Bands);
    for (const char* workout : {"Morning Run", "Core Strength", "Evening Bike", "Stretching"})
        EXPECT_TRUE(cell.CellHint.contains(workout)) << workout;
}

TEST_F(PrintedCasesTest, AnAssessmentWithoutZonesSaysSoInOneLine)
{
    // The reference matters: the zones are removed from the prescription's own assessment, which
    // the print run reads afterwards.
    auto& zones = pPrescriptionController->CurrentPrescription->GetLastEvaluation()->Zones;
    // Removing the first zone moves the others up, so index 0 is taken until none is left. An
    // assessment that starts without zones skips the loop.
    while (zones.Count() > 0)
        zones.Remove(0);
    for (const auto& [language, line] : {std::pair{0, "No training zones"}, std::pair{1, "Sem zonas de treinamento"}}) {
        const QString name = QStringLiteral("zones%1").arg(language);
        NewJobs(name);
        Print(language);
        EXPECT_TRUE(Text(Job(name, 1)).contains(line)) << line;
    }
}
