/*
 * Checks which box the application shows for an exception, depending on its class, its text and
 * the control it came from. A conversion error raised while a flat edit is being left gets a short
 * reason in the program's language; other errors go to the standard box, and engine errors get a
 * text chosen by their code. The first tests raise the error through OnExit and a move of the
 * focus, the later ones hand it to HandleException directly. The boxes are scripted before the
 * error is raised.
 */
#include "tests/workspace/WorkspaceFixture.h"

#include "platform/core/Conversions.h"
#include "platform/core/DateTime.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/engine/EngineErrors.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/MaskEdit.h"

#include <QTest>

namespace {

// Derives from the conversion error under a class name of its own, to show that the special
// treatment does not extend to descendants.
class EDerivedConvertError : public EConvertError {
public:
    using EConvertError::EConvertError;
    QString ClassName() const override { return QStringLiteral("EDerivedConvertError"); }
};

class ApplicationExceptionTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        // The window has to be visible and in the state for subject data before a field can take
        // the focus; a field that never had it would not run its OnExit.
        ShowWindow();
        window->SetFormState(stSubjectData);
    }

    // Leaves the field by moving the focus to the next one, as the user's Tab does.
    void Leave(QWidget* field)
    {
        // An exit happens on losing the focus, so the field must hold it first.
        field->setFocus(Qt::TabFocusReason);
        window->pFlatEditAddress->setFocus(Qt::TabFocusReason);
        // Events still queued by the move run here, before the caller looks at what is left of the
        // script.
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(ApplicationExceptionTest, AFlatEditsConversionErrorShowsItsTextFollowedByTheReason)
{
    TFlatEdit& edit = *window->pFlatEditSubjectName;
    // Takes the place of any handler the window had set, so the error comes from this conversion.
    edit.OnExit = [&](QObject*) { StrToInt(edit.Text()); };
    edit.SetText("12a");
    DialogScript script;
    script.ExpectBox("12a- It's not a valid integer value.", "Vymex Rorurododozor", MB_OK | MB_ICONERROR, IDOK);
    Leave(&edit);
    EXPECT_EQ(0, script.Pending());
}

TEST_F(ApplicationExceptionTest, AMaskedDateEditShowsTheReasonAlone)
{
    TFlatMaskEdit& edit = *window->pFlatEditSubjectBirthDate;
    edit.OnExit = [&](QObject*) { StrToDate(edit.Text()); };
    // February has no 31st, so the text has the shape of a date and still does not convert. The
    // box leaves out what was typed and begins at the dash.
    edit.SetText("31/02/2020");
    DialogScript script;
    script.ExpectBox("- It's not a valid date.", "Vymex Rorurododozor", MB_OK | MB_ICONERROR, IDOK);
    Leave(&edit);
    EXPECT_EQ(0, script.Pending());
}

TEST_F(ApplicationExceptionTest, TheReasonIsTranslatedAndDateIsLookedForBeforeIntegerAndFloat)
{
    pDataModule->pDictionary->SetLanguage(1);
    TFlatEdit& edit = *window->pFlatEditSubjectName;
    // The reason is found by looking for words in the error's message, which quotes the typed
    // text. This message holds both "integer" and "date", and date wins.
    edit.SetText("integer");
    DialogScript script;
    script.ExpectBox("integer- Não é uma data válida.", "Vymex Rorurododozor", MB_OK | MB_ICONERROR, IDOK);
    script.ExpectBox("date- Não é uma data válida.", "Vymex Rorurododozor", MB_OK | MB_ICONERROR, IDOK);
    script.ExpectBox("1,5x- Não é um valor decimal válido.", "Vymex Rorurododozor", MB_OK | MB_ICONERROR, IDOK);
    edit.OnExit = [&](QObject*) { StrToDate(edit.Text()); };
    Leave(&edit);
    // The conversion is to an integer, but the quoted text brings the word "date" into the
    // message, so the reason shown is the one for dates.
    edit.SetText("date");
    edit.OnExit = [&](QObject*) { StrToInt(edit.Text()); };
    Leave(&edit);
    // Neither "date" nor "integer" occurs in this message, so the search gets as far as the
    // decimal reason.
    edit.SetText("1,5x");
    edit.OnExit = [&](QObject*) { StrToFloat(edit.Text()); };
    Leave(&edit);
    EXPECT_EQ(0, script.Pending());
}

TEST_F(ApplicationExceptionTest, OtherErrorsGetTheStandardDisplayAndFlatPanelsConversionsAreDropped)
{
    // Three boxes are scripted for the four errors below, because the last one must show nothing.
    DialogScript script;
    script.ExpectBox("Key violation.", "Vymex Rorurododozor", MB_OK | MB_ICONSTOP, IDOK);
    script.ExpectBox("'x' is the wrong number", "Vymex Rorurododozor", MB_OK | MB_ICONSTOP, IDOK);
    script.ExpectBox("'x' is not a valid integer value", "Vymex Rorurododozor", MB_OK | MB_ICONSTOP, IDOK);
    Application->HandleException(window->pFlatEditSubjectName, EDatabaseError("Key violation."));
    // The class is the right one, but the text names no date, integer or float, so there is no
    // reason to put in its place and it is shown as it stands.
    Application->HandleException(window->pFlatEditSubjectName, EConvertError("'x' is the wrong number"));
    // Only the exact class counts, not one derived from it.
    Application->HandleException(window->pFlatEditSubjectName,
                                 EDerivedConvertError("'x' is not a valid integer value"));
    // The same text as the call above, now with the exact class and a panel as the sender: here
    // the error is dropped without a box.
    Application->HandleException(window->pFlatPanelCentral, EConvertError("'x' is not a valid integer value"));
    EXPECT_EQ(0, script.Pending());
}

// The box of an engine error: what happened, the table and what to do, in the program's
// language; never the engine's own words or the statement.
TEST_F(ApplicationExceptionTest, EngineErrorsSayWhatHappenedToWhichTableAndWhatToDo)
{
    // One engine code with its box in both languages. KeyViolation gets the general text, which
    // names no cause and advises a check of the tables.
    struct Case {
        std::uint16_t code;
        const char* english;
        const char* portuguese;
    };
    // clang-format off
    const Case cases[] = {
        {EngineCode::DiskFull,     "The disk is full.\nTable: /data/SCHEDULEDAYS.DB\nFree some disk space and try again.",
                                   "O disco está cheio.\nTabela: /data/SCHEDULEDAYS.DB\nLibere espaço em disco e tente novamente."},
        {EngineCode::WriteFailure, "The table could not be written.\nTable: /data/SCHEDULEDAYS.DB\nCheck the permissions of the data folder and its tables, and try again.",
                                   "Não foi possível gravar na tabela.\nTabela: /data/SCHEDULEDAYS.DB\nVerifique as permissões da pasta de dados e de suas tabelas e tente novamente."},
        {EngineCode::CorruptFile,  "The table is damaged.\nTable: /data/SCHEDULEDAYS.DB\nClose VymexPeriod and repair the tables with Rovezo.",
                                   "A tabela está danificada.\nTabela: /data/SCHEDULEDAYS.DB\nFeche o VymexPeriod e repare as tabelas com o Rovezo."},
        {EngineCode::KeyViolation, "The database could not carry out the operation.\nTable: /data/SCHEDULEDAYS.DB\nIf it happens again, check the tables with Rovezo.",
                                   "O banco de dados não pôde realizar a operação.\nTabela: /data/SCHEDULEDAYS.DB\nSe acontecer de novo, verifique as tabelas com o Rovezo."},
    };
    // clang-format on
    for (const int language : {0, 1})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.english);
            pDataModule->pDictionary->SetLanguage(language);
            EDBEngineError error({{c.code, EngineCode::Text(c.code)}, {c.code, "Table: /data/SCHEDULEDAYS.DB"}});
            error.SetTables({"/data/SCHEDULEDAYS.DB"});
            // The same detail goes with all four codes although it speaks of a full disk, so a box
            // that followed the detail instead of the code would fail three of them.
            error.SetDetail("database or disk is full (INSERT INTO SCHEDULEDAYS (ID) VALUES (1))");
            DialogScript script;
            script.ExpectBox(QString::fromUtf8(language == 0 ? c.english : c.portuguese), "Vymex Rorurododozor",
                             MB_OK | MB_ICONSTOP, IDOK);
            // Capturing starts before the error is handled and ends with GetCapturedStderr, once
            // per case. The statement must reach the error output, while the exact text expected
            // of the box shows that it does not appear there.
            testing::internal::CaptureStderr();
            Application->HandleException(window->pFlatButtonSaveSubject, error);
            EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("INSERT INTO SCHEDULEDAYS"));
        }
}
