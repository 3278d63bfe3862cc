/*
 * Checks that the code uic makes of two saved forms builds the same controls, with the same
 * values, as the form made in memory and as TFormBuilder loading the .ui file.
 * ExpectSameControls() matches controls by object name; other tests cover signals reaching slots,
 * retranslateUi() leaving run-time data alone and lupdate finding no chart data to translate.
 * setupUi() has to run before a member of the Ui object is used, since it creates the controls.
 */
#include "controls/CustomVersao.h"
#include "controls/EditImp.h"
#include "controls/MemoImp.h"
#include "controls/RichEditKXP.h"
#include "controls/Somatocarta.h"
#include "controls/qvrGraph.h"
#include "designer/common/FormBuilder.h"
#include "tests/designer/EveryControlForm.h"
#include "tests/support/QtPrinters.h"
#include "ui_Avaliacao.h"
#include "ui_EveryControl.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>
#include <set>

// gtest finds this through the namespace of QVariant, so it has to stay outside the anonymous one.
// It shapes failure messages only: values are compared as QVariant, and one with no text form
// prints as nothing.
inline void PrintTo(const QVariant& value, std::ostream* out) { *out << value.toString().toStdString(); }

namespace {

const QString DesignerForm = QStringLiteral(VYMEX_DESIGNER_FORM_SOURCES "/Avaliacao.ui");

// Every control of the expected form has a control of its class and name in the made one
// that holds the same values: its own properties and its text.
void ExpectSameControls(const QWidget& made, const QWidget& expected)
{
    // Works one way: a control that only the made form has goes unnoticed, so callers count the
    // children or call again with the forms swapped where that matters.
    for (const QWidget* control : expected.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const std::string name = control->objectName().toStdString();
        const QWidget* twin = made.findChild<QWidget*>(control->objectName(), Qt::FindDirectChildrenOnly);
        // Leaves this helper only: the calling test goes on, with the remaining controls not
        // compared.
        ASSERT_NE(twin, nullptr) << name;
        EXPECT_STREQ(twin->metaObject()->className(), control->metaObject()->className());
        for (const QMetaProperty& property : OwnProperties(*control))
            EXPECT_EQ(property.read(twin), property.read(control)) << name << "." << property.name();
        // property() gives an invalid QVariant for a name the class lacks, and two invalid ones
        // are equal, so a control with neither text passes.
        for (const char* text : {"text", "plainText"})
            EXPECT_EQ(twin->property(text), control->property(text)) << name << "." << text;
    }
}

std::unique_ptr<QWidget> LoadedByTFormBuilder(const QString& path)
{
    QFile ui(path);
    // ASSERT_ macros need a function returning void, so after a failure this still returns,
    // perhaps null; the caller checks before it dereferences.
    EXPECT_TRUE(ui.open(QIODevice::ReadOnly)) << path.toStdString();
    TFormBuilder builder;
    std::unique_ptr<QWidget> form(builder.load(&ui));
    EXPECT_NE(form, nullptr) << builder.errorString().toStdString();
    return form;
}

// The source texts lupdate finds in a form.
std::set<QString> TextsLupdateFinds(const QString& form)
{
    QTemporaryDir folder;
    const QString ts = folder.filePath("form.ts");
    QProcess lupdate;
    lupdate.start(QStringLiteral(VYMEX_LUPDATE), {QStringLiteral("-silent"), form, QStringLiteral("-ts"), ts});
    // A failed run still returns a set, maybe an empty one, but the test has failed by then, so it
    // can't pass for a form without texts.
    EXPECT_TRUE(lupdate.waitForFinished(60000));
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    QFile translations(ts);
    EXPECT_TRUE(translations.open(QIODevice::ReadOnly));
    std::set<QString> texts;
    QXmlStreamReader xml(&translations);
    // readNextStartElement() also returns false at a closing tag, so atEnd() is what keeps the
    // walk going to the later messages. It turns true on an XML error too, which ends the loop on
    // a broken file.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == u"source")
            texts.insert(xml.readElementText());
        else if (!xml.isStartElement())
            xml.readNext();
    }
    return texts;
}

// A form whose slots the generated code connects by their names.
class TFormWithSlots : public QWidget {
    Q_OBJECT

public:
    QStringList Heard;

public slots:
    // setupUi() connects on_, object name, _ and signal name at run time. Renaming the control,
    // the signal or this slot breaks the connection without a compile error.
    void on_qvrGraph_MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
    {
        Heard << QStringLiteral("plot %1 %2").arg(x).arg(y);
    }
    void on_EditImp_LimiteTextoAtingido(QObject* sender) { Heard << QStringLiteral("edit ") + sender->objectName(); }
};

}  // namespace

TEST(GeneratedForms, CodeUicMadeOfAFormTFormBuilderSavedHoldsEveryValue)
{
    QWidget made;
    Ui::Formulario ui;
    ui.setupUi(&made);
    const std::unique_ptr<QWidget> expected = FormWithEveryControlChanged();
    EXPECT_EQ(made.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
              expected->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
    ExpectSameControls(made, *expected);
    // Read from the chart itself, so that properties equally empty on both sides can't pass.
    EXPECT_EQ(ui.Somatocarta->Pontos().Count(), 2);
    EXPECT_EQ(ui.Somatocarta->Figuras().FiguraMeso().pixel(20, 20), qRgb(0, 200, 0));
}

// Designer saved Avaliacao.ui after loading the form above (with its controls moved apart),
// dropping a new somatochart, typing its points and connecting the plot's click.
TEST(GeneratedForms, CodeUicMadeOfAFormDesignerSavedHoldsWhatTFormBuilderLoads)
{
    QWidget made;
    Ui::Avaliacao ui;
    ui.setupUi(&made);
    ExpectSameControls(made, *FormWithEveryControlChanged());
    const std::unique_ptr<QWidget> loaded = LoadedByTFormBuilder(DesignerForm);
    ASSERT_NE(loaded, nullptr);
    // Compared both ways, so neither form may have a control the other lacks.
    ExpectSameControls(made, *loaded);
    ExpectSameControls(*loaded, made);

    // Dropped at its size, with nothing stored but its place and the points typed.
    EXPECT_EQ(ui.somatocarta->size(), QSize(375, 305));
    TSomatocarta nova;
    nova.AjustarTextoDosPontos(R"([{"X": 1.5, "Y": 2}, {"X": 3, "Forma": 1, "Tamanho": 5, "Cor": 32768}])");
    for (const QMetaProperty& property : OwnProperties(nova))
        EXPECT_EQ(property.read(ui.somatocarta), property.read(&nova)) << property.name();
}

TEST(GeneratedForms, TheSignalConnectedInDesignerReachesItsSlot)
{
    QWidget made;
    Ui::Avaliacao ui;
    ui.setupUi(&made);
    // A top-level widget never shown counts as hidden, so without this the last check would pass
    // with no click at all.
    made.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&made));
    QTest::mouseClick(ui.qvrGraph, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(made.isHidden()) << "Click(QObject*) is connected to the form's hide()";
}

TEST(GeneratedForms, TheGeneratedCodeConnectsTheControlsSignalsToSlotsByName)
{
    TFormWithSlots made;
    Ui::Formulario ui;
    ui.setupUi(&made);
    QTest::mousePress(ui.qvrGraph, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    ui.EditImp->AjustarFbInterfaceImpressoraAtiva(true);
    ui.EditImp->AjustarTexto(QString(5000, u'W'));
    // The whole list is compared: each signal has to arrive once, in this order, and the 5000
    // letters set in one go give a single entry.
    EXPECT_EQ(made.Heard, (QStringList{"plot 30 40", "edit EditImp"}));
}

TEST(GeneratedForms, RetranslatingKeepsPointsPicturesAndFontNameSetAtRunTime)
{
    for (const bool designer : {false, true}) {
        QWidget made;
        // Only one of the two is set up in each turn, so the controls are looked up by name in the
        // widget instead of through these members.
        Ui::Formulario fromBuilder;
        Ui::Avaliacao fromDesigner;
        if (designer)
            fromDesigner.setupUi(&made);
        else
            fromBuilder.setupUi(&made);
        auto* carta = made.findChild<TSomatocarta*>("Somatocarta");
        auto* grafico = made.findChild<TqvrGraph*>("qvrGraph");
        ASSERT_NE(carta, nullptr);
        carta->Pontos().AdicionarPonto(clBlue, 0, 4, 4, 3, "Nova");
        carta->Legenda().AjustarNomeDaFonte("Arial");
        QImage verde(45, 45, QImage::Format_RGB32);
        verde.fill(qRgb(0, 255, 0));
        carta->Figuras().AjustarFiguraEndo(verde);
        const QString title = grafico->Title();
        grafico->SetTitle("Trocado");

        if (designer)
            fromDesigner.retranslateUi(&made);
        else
            fromBuilder.retranslateUi(&made);
        // Two points from the form and the one added above; setting the form's points again would
        // bring the count back to 2.
        EXPECT_EQ(carta->Pontos().Count(), 3) << designer;
        EXPECT_EQ(carta->Legenda().NomeDaFonte(), "Arial") << designer;
        EXPECT_EQ(carta->Figuras().FiguraEndo().pixel(20, 20), qRgb(0, 255, 0)) << designer;
        EXPECT_EQ(grafico->Title(), title) << "a text to translate is set again";
    }
}

TEST(GeneratedForms, LupdateFindsNoTextInPointsPicturesOrFontNames)
{
    // A form with a somatochart alone: nothing in it is for translators.
    QWidget form;
    auto* carta = new TSomatocarta(&form);
    carta->setObjectName("carta");
    carta->Pontos().AdicionarPonto(clRed, 0, 1.5, -2, 4, "Ana");
    carta->Legenda().AjustarNomeDaFonte("Arial");
    QImage verde(45, 45, QImage::Format_RGB32);
    verde.fill(qRgb(0, 255, 0));
    carta->Figuras().AjustarFiguraEcto(verde);
    QTemporaryDir folder;
    QFile ui(folder.filePath("Carta.ui"));
    ASSERT_TRUE(ui.open(QIODevice::WriteOnly));
    TFormBuilder().save(&ui, &form);
    ui.close();
    EXPECT_EQ(TextsLupdateFinds(ui.fileName()), std::set<QString>());

    // Designer's form: the texts of the edits and the plot, none of the chart's data.
    const std::set<QString> found = TextsLupdateFinds(DesignerForm);
    // Shows that lupdate does find texts in this form, without which the absences checked below
    // would prove nothing.
    EXPECT_TRUE(found.contains("Nome do cliente"));
    QWidget made;
    Ui::Avaliacao generated;
    generated.setupUi(&made);
    for (const TSomatocarta* chart : made.findChildren<TSomatocarta*>())
        for (const char* data :
             {"Pontos", "Legenda_NomeDaFonte", "Figuras_FiguraEndo", "Figuras_FiguraMeso", "Figuras_FiguraEcto"})
            EXPECT_FALSE(found.contains(chart->property(data).toString()))
                << chart->objectName().toStdString() << "." << data;
}

#include "GeneratedFormTest.moc"
