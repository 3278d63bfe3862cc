/*
 * Displays one physical evaluation: its dates at the top, a grid of results with further values
 * below it, and an OK button. The constructor builds the three blocks, stacks them and writes the
 * grid's titles, but no values. ShowAssessment has to be called to fill the edits and the grid; it
 * writes the values as text and keeps no reference to the evaluation. The layout of the grid's
 * contents is left to AssessmentResults, which writes both titles and values.
 */
#include "workspace/dialogs/FrmVTData.h"

#include "model/DataModule.h"
#include "model/PhysicalEvaluation.h"
#include "platform/core/Conversions.h"
#include "platform/translator/Translator.h"
#include "platform/ui/FlatControls.h"
#include "platform/ui/ModalHost.h"
#include "platform/ui/StringGrid.h"
#include "workspace/support/AssessmentResults.h"
#include "workspace/support/FormLayout.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>

#include <array>

TpFrmVTData* pFrmVTData = nullptr;

namespace {
// The widths add up to 464 pixels, which fits the 499 of the window less two margins of 12, or
// 475. The scroll bars are off, so wider columns would be cut.
constexpr std::array<int, 4> ColumnWidths{120, 117, 115, 112};
constexpr int RowHeight = 18;

// Controls are made inside their parent so that they take the dialog's font.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Makes an edit that only displays. Its width is fixed, so the layouts around it give spare room
// to their stretches instead.
TFlatEdit* NewValue(QWidget* parent, const char* name, int width, bool bold = false)
{
    auto* edit = new TFlatEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetReadOnly(true);
    edit->SetColor(FlatLook::EntryColor);
    edit->setFixedWidth(width);
    if (bold) {
        // Only the weight is changed. Qt tracks which font attributes were set explicitly, so a
        // later font change on the parent can still pass on its family and size.
        QFont font = edit->font();
        font.setBold(true);
        edit->setFont(font);
    }
    return edit;
}

// A disabled grid still shows its values in the normal colours: it only takes no input.
void ShowEnabledLook(QWidget& control)
{
    // Copies the listed roles from the active to the disabled group; a role left out of the list
    // would keep its greyed colour.
    QPalette palette = control.palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::Base, QPalette::Button,
                                           QPalette::ButtonText, QPalette::Window})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    control.setPalette(palette);
}

// Nothing for a score that was never computed.
QString FitnessScoreWord(TFitnessScore score)
{
    // The words are translated on each call. A score of 3 gives GOOD, while one outside 0 to 4
    // gives an empty string and so a blank edit.
    switch (score) {
    case 0: return Translate("POOR");
    case 1: return Translate("BELOW AVG");
    case 2: return Translate("AVERAGE");
    case 3: return Translate("GOOD");
    case 4: return Translate("EXCELLENT");
    default: return QString();
    }
}
}  // namespace

TpFrmVTData::TpFrmVTData(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("pFrmVTData"));
    setWindowTitle(QStringLiteral("VT Assessment Data"));
    resize(499, 282);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The three Create methods must run before the addWidget calls, because the block pointers
    // have no value until then.
    CreateAssessmentData();
    CreateResults();
    CreateButtonPanel();
    layout->addWidget(FlatGroupBox1);
    // The window can be resized, and the stretch of 1 gives extra height to the results.
    layout->addWidget(FlatGroupBox30, 1);
    layout->addWidget(FlatPanel1);
    move(QGuiApplication::primaryScreen()->availableGeometry().center() - rect().center());
    FormLayout::UseDialogFont(*this);
    // The titles are measured in the dialog's own font.
    AssessmentResults::WriteTitles(*pStringGridResults);
    // Without a data module there is no dictionary, and the window keeps the texts it was built
    // with.
    if (pDataModule != nullptr) {
        IvTranslator1 = new TTranslator(*pDataModule->pDictionary, this);
        IvTranslator1->AddForm(this);
    }
}

TpFrmVTData::~TpFrmVTData()
{
    // Clears the global only when it is this window's, so an older instance cannot wipe out the
    // pointer to a newer one.
    if (pFrmVTData == this)
        pFrmVTData = nullptr;
}

void TpFrmVTData::CreateAssessmentData()
{
    FlatGroupBox1 = new TFlatGroupBox(this, QStringLiteral("Assessment Data"));
    FlatGroupBox1->setObjectName(QStringLiteral("FlatGroupBox1"));
    Label1 = NewLabel(FlatGroupBox1, "Label1", QStringLiteral("Date"));
    pFlatEditAssessmentDate = NewValue(FlatGroupBox1, "pFlatEditAssessmentDate", 80);
    Label2 = NewLabel(FlatGroupBox1, "Label2", QStringLiteral("Next Assessment"));
    pFlatEditNextAssessment = NewValue(FlatGroupBox1, "pFlatEditNextAssessment", 80);
    auto* row = new QHBoxLayout(FlatGroupBox1);
    row->setContentsMargins(12, 4, 12, 6);
    row->addWidget(Label1);
    row->addWidget(pFlatEditAssessmentDate);
    row->addSpacing(24);
    row->addWidget(Label2);
    row->addWidget(pFlatEditNextAssessment);
    // The stretch at the end takes the spare width and keeps both dates at the left.
    row->addStretch(1);
}

// Arranges the block on six layout columns: the grid across row 0, recovery heart rate and fitness
// score in row 1, the percentage in row 2 and the goal in row 3.
void TpFrmVTData::CreateResults()
{
    FlatGroupBox30 = new TFlatGroupBox(this, QStringLiteral("Ventilatory Threshold  Assessment Results"));
    FlatGroupBox30->setObjectName(QStringLiteral("FlatGroupBox30"));
    pStringGridResults = new TStringGrid(FlatGroupBox30, 4, 4);
    pStringGridResults->setObjectName(QStringLiteral("pStringGridResults"));
    // One fixed row and one fixed column hold the titles, which leaves 3 by 3 cells for values.
    pStringGridResults->SetFixed(1, 1);
    pStringGridResults->SetDefaultRowHeight(RowHeight);
    // The bound of 4 is both the grid's column count and the length of ColumnWidths; all three
    // must change together.
    for (int column = 0; column < 4; ++column)
        pStringGridResults->SetColWidths(column, ColumnWidths[column]);
    pStringGridResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pStringGridResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Disabling keeps out the mouse and keyboard but also greys the grid, which the next call
    // undoes.
    pStringGridResults->setEnabled(false);
    ShowEnabledLook(*pStringGridResults);
    Label88 = NewLabel(FlatGroupBox30, "Label88", QStringLiteral("2 minute Recovery HR"));
    pFlatEdit2MinRecHR = NewValue(FlatGroupBox30, "pFlatEdit2MinRecHR", 50, true);
    Label89 = NewLabel(FlatGroupBox30, "Label89", QStringLiteral("bpm"));
    Label86 = NewLabel(FlatGroupBox30, "Label86", QStringLiteral("Fitness Score"));
    pFlatEditFitnessScore = NewValue(FlatGroupBox30, "pFlatEditFitnessScore", 110, true);
    Label87 = NewLabel(FlatGroupBox30, "Label87", QStringLiteral("% VT to Peak"));
    pFlatEditVTPeak = NewValue(FlatGroupBox30, "pFlatEditVTPeak", 50, true);
    Label3 = NewLabel(FlatGroupBox30, "Label3", QStringLiteral("Goal : "));
    pFlatEditGoal = NewValue(FlatGroupBox30, "pFlatEditGoal", 190);
    auto* grid = new QGridLayout(FlatGroupBox30);
    grid->setContentsMargins(12, 4, 12, 8);
    grid->setVerticalSpacing(6);
    grid->addWidget(pStringGridResults, 0, 0, 1, 6, Qt::AlignHCenter);
    grid->addWidget(Label88, 1, 0);
    grid->addWidget(pFlatEdit2MinRecHR, 1, 1);
    grid->addWidget(Label89, 1, 2);
    grid->addWidget(Label86, 1, 4, Qt::AlignRight);
    grid->addWidget(pFlatEditFitnessScore, 1, 5);
    grid->addWidget(Label87, 2, 0);
    grid->addWidget(pFlatEditVTPeak, 2, 1);
    // The goal has a row of its own, so that the longer of the two languages still fits.
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(pFlatEditGoal, 3, 1, 1, 5, Qt::AlignLeft);
    // Column 3 has no widget of its own and takes the spare width, which pushes the fitness score
    // to the right edge. The empty row 4 does the same for height and keeps the rows above
    // together.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
}

void TpFrmVTData::CreateButtonPanel()
{
    FlatPanel1 = new TFlatPanel(this);
    FlatPanel1->setObjectName(QStringLiteral("FlatPanel1"));
    FlatPanel1->setFixedHeight(38);
    FlatButton1 = new TFlatButton(FlatPanel1, QStringLiteral("&Ok"));
    FlatButton1->setObjectName(QStringLiteral("FlatButton1"));
    FlatButton1->setFixedSize(75, 25);
    FlatButton1->SetModalResult(mrOk);
    FlatButton1->setDefault(true);
    auto* row = new QHBoxLayout(FlatPanel1);
    // Equal stretches before and after the button keep it centred at any window width.
    row->addStretch(1);
    row->addWidget(FlatButton1);
    row->addStretch(1);
    FlatButton1->setFocus();
}

// Overwrites every value, so it can be called again for another evaluation. Later changes to the
// evaluation do not show until then.
void TpFrmVTData::ShowAssessment(const TPhysicalEvaluation& assessment, TDateTime nextAssessmentDate)
{
    pFlatEditAssessmentDate->SetText(DateToStr(assessment.GetAssessDate()));
    pFlatEditNextAssessment->SetText(DateToStr(nextAssessmentDate));
    AssessmentResults::WriteValues(*pStringGridResults, assessment);
    pFlatEdit2MinRecHR->SetText(IntToStr(assessment.GetSecondMinuteHR()));
    pFlatEditFitnessScore->SetText(FitnessScoreWord(assessment.GetFitnessScore()));
    pFlatEditVTPeak->SetText(IntToStr(assessment.GetVTToPeak()));
    pFlatEditGoal->SetText(assessment.GetGoal());
}

// Replaces QDialog's own result code with the one a caller of these dialogs compares against.
void TpFrmVTData::reject() { done(mrCancel); }
