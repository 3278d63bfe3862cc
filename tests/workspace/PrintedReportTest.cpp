// A prescription printed as a professional hands it to a client: every section, the
// header with the logo, and the workout cards, in both languages.

#include "tests/support/ExternalTools.h"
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
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

namespace {

constexpr int HighCardioProgram = 40;  // mesocycle of four weeks
constexpr int Fartlek40 = 23;          // eight intervals

// All dates are in 2024, where 4 March is a Monday, 6 March the Wednesday of the same week and 24
// March a Sunday.
TDateTime March(int day) { return EncodeDate(2024, 3, day); }

// Paints the picture in memory and returns it as the bytes of a PNG file, which AddUser stores in
// the blob column.
QByteArray Logo()
{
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
    // The painter lets go of the image here, so the drawing is finished before the image is
    // encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

// Each test starts with a stored user and subject and a prescription open in the window. Printing
// writes numbered PDF files into dir, and Job gives back their paths.
class PrintedReportTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the steps below need its database. The user and the
        // subject are stored before the window is shown, and OpenPrescription comes last because
        // it works on that window.
        WorkspaceFixture::SetUp();
        // The %1 stands for the number of the job, counted from 1 within a test. Job builds the
        // same name, so the two patterns must change together.
        Printer()->SetOutputPdf(dir.filePath("job%1.pdf"));
        AddUser();
        AddSubject(1, "Helena Cristina Albuquerque de Souza");
        ShowWindow();
        pSystem->Operator->SetName("Marta Lima Ferreira");
        OpenPrescription();
    }

    void TearDown() override
    {
        // The language and both printer settings are shared state that would otherwise reach the
        // next test. They are reset while the data module of the fixture can still be used.
        pDataModule->pDictionary->SetLanguage(0);
        Printer()->SetOutputPdf({});
        Printer()->SetSystemPrintersVisible(true);
        WorkspaceFixture::TearDown();
    }

    static void AddUser()
    {
        auto insert = NewStatement({"INSERT INTO usuario (NOME, ENDERECO, TELEFONE, LOGOTIPO)",
                                    "VALUES (:Nome, :Endereco, :Telefone, :Logotipo)"});
        insert->ParamByName("Nome")->SetAsString("Vitalis Performance Training Studio");
        insert->ParamByName("Endereco")
            ->SetAsString("Alameda dos Anjos, 1200 - Sala 504 - Jardim Paulista - São Paulo");
        insert->ParamByName("Telefone")->SetAsString("(11) 5551-2345");
        // The logo goes in as a blob holding a whole PNG file, not raw pixels.
        insert->ParamByName("Logotipo")->SetAsBlob(Logo());
        insert->ExecSQL();
    }

    // A new prescription with one assessment, a mesocycle dropped on the planner, a second
    // workout added to one of its days and a workout of seven intervals.
    void OpenPrescription()
    {
        TPrescriptionController& controller = *pPrescriptionController;
        // The subject is in place before NewPrescription is called, and the prescription is taken
        // from the controller only after that call, so the lines below fill the new one.
        controller.CurrentSubject = std::make_unique<TSubject>();
        controller.CurrentSubject->Load(1);
        // The gender is given in English. "Female" is also among EnglishCaptions, so the
        // Portuguese report passes only if this value is translated too.
        controller.CurrentSubject->SetGender("Female");
        controller.CurrentSubject->SetBirthDate(EncodeDate(1980, 5, 17));
        controller.NewPrescription();
        TExercisePrescription& prescription = *controller.CurrentPrescription;
        prescription.SetInitialDate(March(1));
        prescription.SetNextEvaluationDate(EncodeDate(2024, 6, 1));
        AddCompleteAssessment(prescription, EncodeDate(2024, 2, 26)).SetGoal("Run a half marathon in October");
        // The planner is turned to the year of the dates and brought to the front before anything
        // is dropped on it.
        window->YearPlanner->SetYear(2024);
        window->SetFormState(stPrescriptionPlanner);

        // The script lives to the end of the method and so covers both drops. Its one expectation
        // is added after the mesocycle is dropped, because only the workout that follows lands on
        // an occupied day.
        DialogScript script;
        controller.DropMesocycle(HighCardioProgram, March(4));
        // The handler presses the dialog's own Add button and hands back the result which that
        // button set, so the second workout joins the first instead of replacing it.
        script.ExpectDialog("TpFrmConfirmInsertion", [](QDialog& shown) {
            auto& dialog = static_cast<TpFrmConfirmInsertion&>(shown);
            QTest::mouseClick(dialog.pFlatButtonAdd, Qt::LeftButton);
            return dialog.result();
        });
        // 6 March lies in the first week of the mesocycle dropped on 4 March, so the day is taken
        // and the program asks what to do.
        controller.DropWorkout(Fartlek40, March(6));
        AddHillRepeats(March(24));
    }

    static void AddHillRepeats(TDateTime date)
    {
        TSchedule& schedule = *pPrescriptionController->GetSchedule();
        // The day is created first because the result of FindDay is dereferenced at once in the
        // next statement.
        schedule.NewDay(date);
        TScheduledWorkout& workout = *schedule.FindDay(date)->NewWorkout();
        workout.SetName("Hill Repeats 3x3");
        workout.SetColor(0x002060C0);
        workout.SetNotes("Three climbs of three minutes on a steady slope, jogging down between them. "
                         "Keep the effort even from the first climb to the last.");
        // Each row gives a name, the minutes, and the heart rate at the start and at the end. The
        // seven rows add up to 33 minutes: 10 + 5 * 3 + 8.
        const struct {
            const char* name;
            int minutes, initial, final;
        } intervals[] = {{"Warm-up", 10, 110, 130}, {"Climb 1", 3, 150, 165},  {"Jog down", 3, 130, 140},
                         {"Climb 2", 3, 155, 172},  {"Jog down", 3, 130, 140}, {"Climb 3", 3, 165, 181},
                         {"Cool-down", 8, 130, 105}};
        for (const auto& i : intervals) {
            TScheduledWorkoutInterval& interval = *workout.NewInterval();
            interval.SetName(i.name);
            // The minutes go into the second argument, so 10 becomes ten minutes past midnight,
            // the form in which a duration is held here.
            interval.SetDuration(EncodeTime(0, static_cast<unsigned short>(i.minutes), 0, 0));
            interval.SetInitialHR(i.initial);
            interval.SetFinalHR(i.final);
            // The limit of 150 parts the climbs, which end at 165, 172 and 181, from the other
            // intervals, which end at 140 or less.
            interval.SetColor(i.final > 150 ? 0x000000FF : 0x0000C000);
        }
    }

    // Every section of March through the print command, as the user chooses them; boxes
    // the run shows afterwards are expected by after.
    void Print(int language, const std::function<void(DialogScript&)>& after = {})
    {
        // Language 0 is English and 1 is Portuguese. It is set before the command runs, so the
        // dialog and the documents are made in it.
        pDataModule->pDictionary->SetLanguage(language);
        TSystemConfig& config = *pSystem->Config;
        // The five sections are switched on at each call, so the documents do not depend on what
        // an earlier run left in the configuration.
        config.SetPrintPrescriptionData(true);
        config.SetPrintTrainingZone(true);
        config.SetPrintSchedule(true);
        config.SetPrintWorkouts(true);
        config.SetPrintPlanner(true);
        config.Save();
        DialogScript script;
        // The handler only fills in the period and answers mrOk itself, without pressing a button.
        // The period takes in the mesocycle, the added workout and the hill repeats.
        script.ExpectDialog("TpFrmPrintReport", [](QDialog& shown) {
            auto& dialog = static_cast<TpFrmPrintReport&>(shown);
            dialog.pDateTimePickerInitial->SetDate(March(1));
            dialog.pDateTimePickerFinal->SetDate(March(31));
            return mrOk;
        });
        // An empty function counts as false and must not be called. The extra expectations are
        // added before the command, because the boxes appear while it is running.
        if (after)
            after(script);
        window->PrintMenuClick(window->PrintMenu);
    }

    QString Job(int number) const { return dir.filePath(QStringLiteral("job%1.pdf").arg(number)); }

    // The folder and the PDF files in it are deleted with the fixture object, which happens after
    // TearDown has turned the printer away from it.
    QTemporaryDir dir;
};

// A4 is 210 by 297 mm, and a point is 1/72 inch: 210 / 25.4 * 72 = 595.28 and 297 / 25.4 * 72 =
// 841.89.
constexpr double PageWidth = 595.28;  // A4 in points
constexpr double PageHeight = 841.89;

// Words whose boxes overlap by more than a hair both across and down: one printed over
// the other. Boxes of neighbouring lines may touch.
QStringList Overprints(const std::vector<TPdfWord>& words)
{
    constexpr double hair = 0.5;
    QStringList found;
    // The inner loop starts behind i, so each pair is compared once and no word is compared with
    // itself.
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = i + 1; j < words.size(); ++j) {
            const TPdfWord& a = words[i];
            const TPdfWord& b = words[j];
            // The shared stretch is the smaller right edge less the larger left edge, and it is
            // negative when there is a gap. Words from 10 to 50 and from 48 to 80 share 2 points;
            // if the second began at 49.8 they would share 0.2, which is less than a hair.
            const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            if (across > hair && down > hair)
                found << a.text + " / " + b.text;
        }
    return found;
}

QStringList OffThePage(const std::vector<TPdfWord>& words)
{
    QStringList found;
    // There is no tolerance here: a word that ends exactly on the edge passes, and one that goes
    // past it by any amount is reported.
    for (const TPdfWord& w : words)
        if (w.xMin < 0 || w.yMin < 0 || w.xMax > PageWidth || w.yMax > PageHeight)
            found << w.text;
    return found;
}

// The dash makes pdftotext write to its standard output. Line breaks and runs of blanks then
// become single spaces, so a phrase is found even where the page breaks it over two lines.
QString Text(const QString& pdf) { return RunTool("pdftotext", {pdf, "-"}).simplified(); }

// The weekday headings of the planner: the single letters that follow the year.
QString WeekdayHeadings(const QString& pdf)
{
    const QStringList tokens = Text(pdf).split(' ');
    // The search compares whole tokens, so a date such as 01/06/2024 is not taken for the year.
    // Without the year the result is empty, and the comparison in the test fails.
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
    // Each call makes two jobs, the report and then the cards. Jobs 1 and 2 are therefore in
    // English, and jobs 3 and 4 in Portuguese.
    Print(0);
    Print(1);
    // The longer Portuguese texts must not push the report onto another page.
    ASSERT_EQ(PdfPageCount(Job(1)), PdfPageCount(Job(3)));
    for (int job = 1; job <= 4; ++job) {
        const int pages = PdfPageCount(Job(job));
        // A document without pages would skip the loop below and pass unchecked.
        ASSERT_GT(pages, 0) << job;
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(QStringLiteral("job %1 page %2").arg(job).arg(page).toStdString());
            const std::vector<TPdfWord> words = PdfWords(Job(job), page);
            // A nearly blank page would pass the next two checks with nothing to compare, so a
            // minimum of words is asked for.
            EXPECT_GT(words.size(), 20u);
            // Comparing the joined list with an empty string makes a failure print the offending
            // words themselves.
            EXPECT_EQ("", Overprints(words).join("\n").toStdString());
            EXPECT_EQ("", OffThePage(words).join(" ").toStdString());
        }
    }
    for (const int job : {1, 2}) {
        const QString english = Text(Job(job));
        // The same document in Portuguese comes two jobs later: 1 pairs with 3, and 2 with 4.
        const QString portuguese = Text(Job(job + 2));
        EXPECT_TRUE(english.contains("Helena Cristina Albuquerque de Souza")) << job;
        EXPECT_TRUE(portuguese.contains("Helena Cristina Albuquerque de Souza")) << job;
        // The search is for a piece of text and minds the case: "From" is not found in the "from"
        // of the workout's notes. A caption added to the list must not occur in the names and
        // notes used as data.
        for (const QString& caption : EnglishCaptions)
            EXPECT_FALSE(portuguese.contains(caption)) << caption.toStdString() << " in job " << job + 2;
    }
    EXPECT_TRUE(Text(Job(1)).contains("Next Assessment Date: 01/06/2024"));
    EXPECT_TRUE(Text(Job(3)).contains("Data da Próxima Avaliação: 01/06/2024"));
    EXPECT_TRUE(Text(Job(4)).contains("FC - bpm"));
    // Both weeks begin on Monday. The Portuguese letters run from segunda to domingo.
    EXPECT_EQ("M T W T F S S", WeekdayHeadings(Job(1)).toStdString());
    EXPECT_EQ("S T Q Q S S D", WeekdayHeadings(Job(3)).toStdString());
}

// A machine without a printer: each document becomes a PDF file in the documents folder,
// named after the subject and the day, and a box in the user's language says where.
TEST_F(PrintedReportTest, WithoutAPrinterTheDocumentsBecomePdfFilesInTheDocumentsFolder)
{
    // This takes back the PDF output chosen in SetUp and then hides the printers of the machine,
    // so the program finds none.
    Printer()->SetOutputPdf({});
    Printer()->SetSystemPrintersVisible(false);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The next line deletes this folder with everything in it, so the test stops here if the
    // folder is not below the home directory.
    ASSERT_TRUE(folder.startsWith(QDir::homePath())) << "the test's own home";
    // An empty folder leaves the plain names free for the first run and makes the count at the end
    // exact.
    QDir(folder).removeRecursively();
    const QString name = "Helena Cristina Albuquerque de Souza - " + FormatDateTime("yyyy-mm-dd", Date());
    // The order of the rows matters: the second finds the files of the first and gets "(2)", while
    // the third has Portuguese names that are still free.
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
        // The box holds the message, the folder on the next line, an empty line, and then the two
        // file names. The same names are used below to open the files.
        Print(run.language, [&](DialogScript& script) {
            script.ExpectBox(run.box + "\n" + folder + "\n\n" + run.report + "\n" + run.cards, "VYMEX Rorurododozor",
                             MB_OK | MB_ICONINFORMATION, IDOK);
        });
        const QDir documents(folder);
        EXPECT_TRUE(Text(documents.filePath(run.report)).contains("Helena Cristina Albuquerque de Souza"));
        EXPECT_GT(PdfPageCount(documents.filePath(run.cards)), 1);
        EXPECT_FALSE(Printer()->HasPrinters()) << "the run leaves no printer behind";
    }
    // Three runs of two files each make six. Had the second run overwritten the first, there would
    // be four.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 6);
}
