/*
 * Saves forms to .ui XML in memory, loads them back and compares the controls, both with
 * TFormBuilder and with a plain QFormBuilder that gets the controls from the Designer plugin.
 * Saved and Loaded make the round trip, while SavedProperties and HowWritten read the XML itself,
 * to check what was written rather than what came back. A form file written by Designer serves as
 * the reference for loading and for the way properties are written.
 */
#include "controls/CustomVersao.h"
#include "controls/DBGridKXP.h"
#include "controls/EditImp.h"
#include "controls/MemoImp.h"
#include "controls/RichEditKXP.h"
#include "controls/Somatocarta.h"
#include "controls/qvrGraph.h"
#include "designer/common/ControlsPalette.h"
#include "designer/common/FormBuilder.h"
#include "tests/designer/EveryControlForm.h"
#include "tests/support/QtPrinters.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFormBuilder>
#include <QMetaProperty>
#include <QScopeGuard>
#include <QWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <utility>

// Lets GoogleTest show the values in a failed comparison. It finds the function by argument type,
// so it has to stand in QVariant's own namespace and not in the anonymous one below. A value
// without a text form prints as nothing.
inline void PrintTo(const QVariant& value, std::ostream* out) { *out << value.toString().toStdString(); }

namespace {

QByteArray Saved(QWidget& form)
{
    QBuffer ui;
    ui.open(QIODevice::WriteOnly);
    TFormBuilder().save(&ui, &form);
    return ui.data();
}

// The form comes back without a parent, so the caller owns it. A failed load is recorded here and
// gives null, which callers have to check before they use it.
std::unique_ptr<QWidget> Loaded(const QByteArray& ui, QFormBuilder& builder)
{
    QBuffer source;
    source.setData(ui);
    source.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> form(builder.load(&source));
    EXPECT_NE(form, nullptr) << builder.errorString().toStdString();
    return form;
}

std::unique_ptr<QWidget> Loaded(const QByteArray& ui)
{
    TFormBuilder builder;
    return Loaded(ui, builder);
}

// The names of the properties saved for the widget of that name.
std::set<QString> SavedProperties(const QByteArray& ui, const QString& widget)
{
    // Counts nesting so that only the widget's direct properties are taken. With ui at depth 1 and
    // the form at 2, a control on it is at 3 and its properties at 4. While no widget matches,
    // widgetDepth is -1 and the test asks for depth 0, which no start element has.
    std::set<QString> names;
    QXmlStreamReader xml(ui);
    int depth = 0;
    int widgetDepth = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == u"widget" && xml.attributes().value("name") == widget)
                widgetDepth = depth;
            else if (xml.name() == u"property" && depth == widgetDepth + 1)
                names.insert(xml.attributes().value("name").toString());
        } else if (xml.isEndElement()) {
            // The depth is compared before it is lowered, so the match is the end of the widget
            // itself and not of one of its children.
            if (depth-- == widgetDepth)
                widgetDepth = -1;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return names;
}

}  // namespace

TEST(FormStreaming, EveryControlSavedWithOtherValuesThanANewOneLoadsBackEqual)
{
    const std::unique_ptr<QWidget> form = FormWithEveryControlChanged();
    // A property still at its default could be lost on the way and compare equal all the same, so
    // none may remain before the round trip.
    for (const QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(PropertiesAtDefault(*control), std::vector<QString>()) << control->objectName().toStdString();

    const QByteArray ui = Saved(*form);
    const std::unique_ptr<QWidget> loaded = Loaded(ui);
    ASSERT_NE(loaded, nullptr);
    for (const QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = control->objectName();
        const QWidget* reloaded = loaded->findChild<QWidget*>(name);
        ASSERT_NE(reloaded, nullptr) << name.toStdString();
        // Shows that the builder made the control's own class and not a base widget in its place.
        EXPECT_STREQ(reloaded->metaObject()->className(), control->metaObject()->className());
        EXPECT_EQ(reloaded->pos(), control->pos()) << name.toStdString();
        for (const QMetaProperty& property : OwnProperties(*control))
            EXPECT_EQ(property.read(reloaded), property.read(control)) << name.toStdString() << "." << property.name();
    }
    EXPECT_EQ(loaded->findChild<TEditImp*>()->text(), "Nome do cliente");
    EXPECT_EQ(loaded->findChild<TMemoImp*>()->toPlainText(), "Primeira linha\nSegunda linha");
    EXPECT_EQ(loaded->findChild<TRichEditKXP*>()->toPlainText(), "Texto formatado");
    EXPECT_TRUE(loaded->findChild<TCustomVersao*>()->wordWrap());
    TColecaoDePontos& pontos = loaded->findChild<TSomatocarta*>()->Pontos();
    ASSERT_EQ(pontos.Count(), 2);
    // Exact comparison works because -3.25 and 7.125 have exact binary representations.
    EXPECT_EQ(pontos.Items(1).X, -3.25);
    EXPECT_EQ(pontos.Items(1).Y, 7.125);
    EXPECT_EQ(pontos.Items(1).Cor, RGBColor(0, 128, 0));
    EXPECT_EQ(pontos.Items(1).Forma, 1);
    EXPECT_EQ(pontos.Items(1).Tamanho, 6);
    EXPECT_EQ(pontos.Items(1).Descricao, "João & Zé");
    EXPECT_EQ(loaded->findChild<TSomatocarta*>()->Figuras().FiguraMeso().pixel(20, 20), qRgb(0, 200, 0));
}

TEST(FormStreaming, APropertyHoldingItsDeclaredDefaultIsLeftOut)
{
    QWidget form;
    auto* grafico = new TqvrGraph(&form);
    grafico->setObjectName("grafico");
    grafico->SetBorder(false);
    grafico->SetTitle(QString());
    grafico->SetTBmargin(20);
    // Moved away and back to the default, as is the chart's size below: the property has to be
    // left out because of its value, even though its setter was called.
    grafico->SetTBmargin(10);
    grafico->XAxis()->SetAxisLabel("Tempo (s)");
    auto* carta = new TSomatocarta(&form);
    carta->setObjectName("carta");
    carta->AjustarTamanhoDaCarta(250);
    carta->AjustarTamanhoDaCarta(300);
    (new TCustomVersao(&form))->setObjectName("versao");

    const QByteArray ui = Saved(form);
    // The plot has laid itself out, which sets its size.
    EXPECT_EQ(SavedProperties(ui, "grafico"),
              (std::set<QString>{"objectName", "geometry", "Border", "Title", "XAxis_AxisLabel"}));
    EXPECT_EQ(SavedProperties(ui, "carta"), (std::set<QString>{"objectName"}));
    EXPECT_EQ(SavedProperties(ui, "versao"), (std::set<QString>{"objectName"}));

    // A form's stored default reloads as the new control's value.
    const std::unique_ptr<QWidget> loaded = Loaded(ui);
    ASSERT_NE(loaded, nullptr);
    const auto* recarregado = loaded->findChild<TqvrGraph*>();
    EXPECT_FALSE(recarregado->Border());
    // An empty title differs from a new graph's, so it was saved and has to come back empty
    // instead of being replaced by the default.
    EXPECT_EQ(recarregado->Title(), "");
    EXPECT_EQ(recarregado->TBmargin(), 10);
    EXPECT_EQ(loaded->findChild<TSomatocarta*>()->TamanhoDaCarta(), 300);
}

TEST(FormStreaming, TheVersionLabelNeverTakesACaptionFromTheForm)
{
    // The application version is global to the process, so the guard puts it back even when an
    // assertion ends the test early.
    const auto restore = qScopeGuard(
        [version = QCoreApplication::applicationVersion()] { QCoreApplication::setApplicationVersion(version); });
    QCoreApplication::setApplicationVersion("1.2.3.4");
    QWidget form;
    (new TCustomVersao(&form))->setObjectName("versao");
    QByteArray ui = Saved(form);
    const QByteArray label = "<widget class=\"TCustomVersao\" name=\"versao\">";
    ui.replace(label, label + "<property name=\"text\"><string>9.9.9.9</string></property>");
    // The replacement does nothing if the builder writes the tag in another form; the test would
    // then pass without a caption in the file.
    ASSERT_TRUE(ui.contains("9.9.9.9"));
    const std::unique_ptr<QWidget> loaded = Loaded(ui);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->findChild<TCustomVersao*>()->text(), "1.2.3.4");
}

// Through a plain form builder that makes the controls with the Designer plugin.
TEST(FormStreaming, TitleAxisLabelsPointsAndLegendSurviveAFormLoadedWithThePlugin)
{
    QWidget form;
    auto* grafico = new TqvrGraph(&form);
    grafico->setObjectName("grafico");
    grafico->SetTitle(QString());
    grafico->XAxis()->SetAxisLabel("Tempo (s)");
    grafico->YAxis()->SetAxisLabel("Frequência <bpm> & \"VO2\"");
    grafico->YAxis2()->SetAxisLabel(QString());
    auto* carta = new TSomatocarta(&form);
    carta->setObjectName("carta");
    carta->Pontos().AdicionarPonto(clRed, 0, 1.5, -2, 4, "Ana");
    carta->Pontos().AdicionarPonto(clBlue, 1, -0.1, 11.9, 3, "João; \"Zé\" <2>");
    // The points include a negative fraction, a separator, quotes and markup characters in a
    // description, and here zeros with an empty description. They are compared below as the one
    // text that holds them all.
    carta->Pontos().AdicionarPonto(clBlack, 2, 0, 0, 0, QString());
    carta->Legenda().AjustarFbVisivel(false);
    carta->Legenda().AjustarCoordIniX(12);
    carta->Legenda().AjustarFcCorDeFundo(clYellow);
    carta->Legenda().AjustarNomeDaFonte("Arial");

    QFormBuilder builder;
    builder.setPluginPath({QFileInfo(QStringLiteral(VYMEX_DESIGNER_PLUGIN)).absolutePath()});
    const std::unique_ptr<QWidget> loaded = Loaded(Saved(form), builder);
    ASSERT_NE(loaded, nullptr);
    // The controls are found by object name and read through named properties, so the checks do
    // not depend on a cast to the class types compiled into this test.
    const QObject* plot = loaded->findChild<QObject*>("grafico");
    const QObject* chart = loaded->findChild<QObject*>("carta");
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(chart, nullptr);
    EXPECT_STREQ(plot->metaObject()->className(), "TqvrGraph");
    EXPECT_EQ(plot->property("Title").toString(), "");
    EXPECT_EQ(plot->property("XAxis_AxisLabel").toString(), "Tempo (s)");
    EXPECT_EQ(plot->property("YAxis_AxisLabel").toString(), "Frequência <bpm> & \"VO2\"");
    EXPECT_EQ(plot->property("YAxis2_AxisLabel").toString(), "");
    EXPECT_EQ(chart->property("Pontos").toString(), carta->TextoDosPontos());
    EXPECT_FALSE(chart->property("Legenda_Visivel").toBool());
    EXPECT_EQ(chart->property("Legenda_CoordIniX").toInt(), 12);
    EXPECT_EQ(chart->property("Legenda_CorDeFundo").value<QColor>(), QColor(255, 255, 0));
    EXPECT_EQ(chart->property("Legenda_NomeDaFonte").toString(), "Arial");
}

// Qt Designer wrote it with the plugin: a form with every control changed, loaded, with a
// somatochart dropped on it and its points typed into the property editor.
TEST(FormStreaming, AFormSavedByDesignerLoadsWithoutThePlugin)
{
    QFile designer(QStringLiteral(VYMEX_DESIGNER_FORM_SOURCES "/Avaliacao.ui"));
    ASSERT_TRUE(designer.open(QIODevice::ReadOnly));
    const std::unique_ptr<QWidget> loaded = Loaded(designer.readAll());
    ASSERT_NE(loaded, nullptr);
    // Two charts whose names differ only in the case of the first letter: object names are
    // case-sensitive, so this is the changed one and the one below was dropped in Designer.
    auto* carta = loaded->findChild<TSomatocarta*>("Somatocarta");
    ASSERT_NE(carta, nullptr);
    ASSERT_EQ(carta->Pontos().Count(), 2);
    EXPECT_EQ(carta->Pontos().Items(1).Descricao, "João & Zé");
    EXPECT_EQ(carta->Pontos().Items(1).Y, 7.125);
    // A new chart holds 250, as the check on the other chart shows, and OtherThan adds 3 to an
    // int: 253.
    EXPECT_EQ(carta->Legenda().CoordIniX(), 253);
    auto* nova = loaded->findChild<TSomatocarta*>("somatocarta");
    ASSERT_NE(nova, nullptr);
    ASSERT_EQ(nova->Pontos().Count(), 2);
    EXPECT_EQ(nova->Pontos().Items(1).Forma, 1);
    EXPECT_EQ(nova->Pontos().Items(1).Cor, RGBColor(0, 128, 0));
    EXPECT_EQ(nova->Legenda().CoordIniX(), 250) << "a new chart's";
    auto* grafico = loaded->findChild<TqvrGraph*>("qvrGraph");
    ASSERT_NE(grafico, nullptr);
    EXPECT_EQ(grafico->Title(), "Título do Gráfico <ç & \"ã\">");
    EXPECT_EQ(grafico->PlotDestination(), PrinterOnly);
    EXPECT_EQ(grafico->PenMode(), pmNotCopy);
    EXPECT_EQ(grafico->YAxis()->OriginValue(), 1.5);
    EXPECT_EQ(grafico->XAxis()->AxisLabel(), "Título do Eixo <ç & \"ã\">");
}

namespace {

// How a form writes each property of each widget: its stdset and notr attributes and the
// enumeration's key, by "widget.property"; and its custom widget entries.
struct TWritten {
    std::map<QString, QString> Properties;
    std::set<QString> CustomWidgets;
};

// Goes through the start elements and credits each property to the widget opened last, which is
// right as long as a widget's properties come before its child widgets. A string property with
// stdset 0 and no notr attribute, for example, becomes "stdset=0 notr=".
TWritten HowWritten(const QByteArray& ui)
{
    TWritten written;
    QXmlStreamReader xml(ui);
    QString widget;
    QString property;
    QString custom;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"widget") {
            widget = attributes.value("name").toString();
        } else if (xml.name() == u"property") {
            property = widget + u'.' + attributes.value("name").toString();
            written.Properties[property] = "stdset=" + attributes.value("stdset").toString();
        } else if (xml.name() == u"string" && !property.isEmpty()) {
            written.Properties[property] += " notr=" + attributes.value("notr").toString();
        } else if (xml.name() == u"enum" && !property.isEmpty()) {
            written.Properties[property] += u' ' + xml.readElementText();
        } else if (xml.name() == u"customwidget") {
            // Clearing the property keeps later strings from being added to the last one. The
            // single space makes custom non-empty, which marks that an entry is being read.
            property.clear();
            custom = u' ';
        } else if (!custom.isEmpty() && (xml.name() == u"class" || xml.name() == u"extends")) {
            custom += xml.readElementText() + u' ';
        } else if (!custom.isEmpty() && xml.name() == u"header") {
            // The header completes the entry, so class and extends have to come before it. The
            // exchange empties custom, which ends the entry and gives a text of class, base and
            // header separated by spaces.
            written.CustomWidgets.insert(std::exchange(custom, QString()) + xml.readElementText());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return written;
}

}  // namespace

TEST(FormStreaming, TFormBuilderWritesTheControlsPropertiesAsDesignerWroteThem)
{
    QFile designer(QStringLiteral(VYMEX_DESIGNER_FORM_SOURCES "/Avaliacao.ui"));
    ASSERT_TRUE(designer.open(QIODevice::ReadOnly));
    const QByteArray written = designer.readAll();
    const std::unique_ptr<QWidget> loaded = Loaded(written);
    ASSERT_NE(loaded, nullptr);
    const TWritten byDesigner = HowWritten(written);
    // The form was loaded from the very bytes it is compared with, so a difference comes from how
    // TFormBuilder reads or writes and not from other values.
    const TWritten byBuilder = HowWritten(Saved(*loaded));
    int compared = 0;
    for (const auto& [property, how] : byDesigner.Properties) {
        // Every control's own property was changed, so the builder writes each; of the Qt
        // widgets' properties, Designer keeps some a new widget holds, which it leaves out.
        if (!how.startsWith("stdset=0") && !byBuilder.Properties.contains(property))
            continue;
        ASSERT_TRUE(byBuilder.Properties.contains(property)) << property.toStdString();
        EXPECT_EQ(byBuilder.Properties.at(property), how) << property.toStdString();
        ++compared;
    }
    // The loop skips properties the builder left out, so this lower bound keeps the test from
    // passing with hardly anything compared.
    EXPECT_GE(compared, 100) << "the form holds every control's own properties";
    EXPECT_EQ(byBuilder.CustomWidgets, byDesigner.CustomWidgets);
}
