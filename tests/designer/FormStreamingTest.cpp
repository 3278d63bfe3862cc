/*
 * Saves forms holding the custom controls to .ui text and loads them back, checking which property
 * values survive and which are left out. Saved() and Loaded() wrap a form builder and in-memory
 * buffers; one test passes a plain QFormBuilder instead of TFormBuilder so that the plugin makes
 * the controls. The broad round trip builds a form from ControlsPalette(), lets
 * ChangeEveryProperty move the controls away from their defaults, then compares property by
 * property. The other tests build small forms or start from literal .ui text.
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
#include "tests/support/QtPrinters.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFormBuilder>
#include <QMetaProperty>
#include <QScopeGuard>
#include <QWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>
#include <set>

// QVariant is a global type, so this overload must stay outside the unnamed namespace for
// GoogleTest to find it by argument-dependent lookup. A value with no string form prints as
// nothing.
inline void PrintTo(const QVariant& value, std::ostream* out) { *out << value.toString().toStdString(); }

namespace {

QByteArray Saved(QWidget& form)
{
    QBuffer ui;
    ui.open(QIODevice::WriteOnly);
    TFormBuilder().save(&ui, &form);
    return ui.data();
}

// A failed load is recorded here with the builder's message but still returns null, so callers
// assert on the result before using it. The loaded form has no parent and belongs to the returned
// pointer.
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

// The properties the control's own class declares.
std::vector<QMetaProperty> OwnProperties(const QObject& control)
{
    const QMetaObject* meta = control.metaObject();
    std::vector<QMetaProperty> own;
    // propertyOffset() is the number of properties inherited from base classes, so starting there
    // skips everything QWidget and QObject declare.
    for (int index = meta->propertyOffset(); index < meta->propertyCount(); ++index)
        own.push_back(meta->property(index));
    return own;
}

// The generic writes skip these properties; ChangeEveryProperty gives them values through Pontos()
// and Figuras() instead.
bool SetByHand(const QMetaProperty& property)
{
    const QString name = QString::fromLatin1(property.name());
    return name == "Pontos" || name.startsWith("Figuras_");
}

// A value other than the given one that the property's setter takes.
QVariant OtherThan(const QMetaProperty& property, const QVariant& value)
{
    if (property.isEnumType()) {
        const QMetaEnum values = property.enumerator();
        // Steps to the next key and wraps at the end: with three keys, index 2 gives (2 + 1) % 3 =
        // 0. A value that matches no key falls through to the switch below.
        for (int key = 0; key < values.keyCount(); ++key)
            if (values.value(key) == value.toInt())
                return values.value((key + 1) % values.keyCount());
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool: return !value.toBool();
    case QMetaType::Int: return value.toInt() + 3;
    case QMetaType::Double: return value.toDouble() + 1.5;
    // Quotes, angle brackets, an ampersand and accented letters make the saved XML depend on
    // correct escaping and encoding.
    case QMetaType::QString: return value.toString() + QStringLiteral(" <ç & \"ã\">");
    case QMetaType::QColor:
        return value.value<QColor>() == QColor(37, 120, 200) ? QColor(200, 120, 37) : QColor(37, 120, 200);
    case QMetaType::QFont: {
        QFont font(QStringLiteral("Times New Roman"), 13);
        font.setItalic(true);
        font.setUnderline(true);
        return font;
    }
    default: ADD_FAILURE() << "no other value for " << property.name(); return value;
    }
}

QImage Picture(QRgb color)
{
    QImage picture(45, 45, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

// Every property of the control's own class away from a new control's value.
void ChangeEveryProperty(QWidget& control)
{
    const TPaleta::TComponente* componente = ControlsPalette().Componente(control.metaObject()->className());
    const std::unique_ptr<QWidget> fresh(componente->Criar(nullptr, false));
    for (const QMetaProperty& property : OwnProperties(control)) {
        if (!property.isWritable() || !property.isStored() || SetByHand(property))
            continue;
        // The new value is derived from the fresh control's value, not from the control's current
        // one. write() returns false when the value cannot be converted to the property's type.
        EXPECT_TRUE(property.write(&control, OtherThan(property, property.read(fresh.get())))) << property.name();
    }
    if (auto* carta = qobject_cast<TSomatocarta*>(&control)) {
        carta->Pontos().AdicionarPonto(clRed, 0, 1.5, -2, 4, QStringLiteral("Ana \"A\" <1>"));
        carta->Pontos().AdicionarPonto(RGBColor(0, 128, 0), 1, -3.25, 7.125, 6, QStringLiteral("João & Zé"));
        carta->Figuras().AjustarFiguraEndo(Picture(qRgb(200, 0, 0)));
        carta->Figuras().AjustarFiguraMeso(Picture(qRgb(0, 200, 0)));
        carta->Figuras().AjustarFiguraEcto(Picture(qRgb(0, 0, 200)));
    }
    // A second pass after all the writes catches a setter that ignored its value or clamped it
    // back to the default, and one that undid an earlier property. It includes the points and
    // figures that the first pass skipped.
    for (const QMetaProperty& property : OwnProperties(control)) {
        if (!property.isWritable() || !property.isStored())
            continue;
        EXPECT_NE(property.read(&control), property.read(fresh.get())) << property.name() << " kept its default";
    }
}

// Every control of the palette on one form, each moved away from the top left corner.
std::unique_ptr<QWidget> FormWithEveryControl()
{
    auto form = std::make_unique<QWidget>();
    form->setObjectName("Formulario");
    int top = 10;
    for (const TPaleta::TComponente& componente : ControlsPalette().Componentes()) {
        QWidget* control = componente.Criar(form.get(), false);
        // The class name without its first letter, such as EditImp for TEditImp; the round trip
        // finds the reloaded control by this name.
        control->setObjectName(componente.Classe.mid(1));
        control->move(20, top);
        top += 40;
    }
    return form;
}

// The names of the properties saved for the widget of that name.
std::set<QString> SavedProperties(const QByteArray& ui, const QString& widget)
{
    std::set<QString> names;
    QXmlStreamReader xml(ui);
    int depth = 0;
    // Minus one means outside the wanted widget. The property check then asks for depth 0, which
    // no start tag has, since depth is raised to at least 1 first.
    int widgetDepth = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // With ui at depth 1, the form at 2 and the wanted widget at 3, its own properties sit
            // at 4; those of a widget nested in it sit at 5 and are not collected.
            if (xml.name() == u"widget" && xml.attributes().value("name") == widget)
                widgetDepth = depth;
            else if (xml.name() == u"property" && depth == widgetDepth + 1)
                names.insert(xml.attributes().value("name").toString());
        } else if (xml.isEndElement()) {
            if (depth-- == widgetDepth)
                widgetDepth = -1;
        }
    }
    // The loop also ends on malformed XML, so the error has to be checked afterwards.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return names;
}

}  // namespace

TEST(FormStreaming, EveryControlSavedWithOtherValuesThanANewOneLoadsBackEqual)
{
    const std::unique_ptr<QWidget> form = FormWithEveryControl();
    // Direct children only, so widgets that a control may make inside itself are not treated as
    // palette controls.
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ChangeEveryProperty(*control);
    // ChangeEveryProperty reaches only what a control's own class declares, so text and word wrap
    // get their values here and are compared separately after loading.
    form->findChild<TEditImp*>()->setText("Nome do cliente");
    form->findChild<TMemoImp*>()->setPlainText("Primeira linha\nSegunda linha");
    form->findChild<TRichEditKXP*>()->setPlainText("Texto formatado");
    form->findChild<TCustomVersao*>()->setWordWrap(true);

    const QByteArray ui = Saved(*form);
    const std::unique_ptr<QWidget> loaded = Loaded(ui);
    ASSERT_NE(loaded, nullptr);
    for (const QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString name = control->objectName();
        const QWidget* reloaded = loaded->findChild<QWidget*>(name);
        ASSERT_NE(reloaded, nullptr) << name.toStdString();
        EXPECT_STREQ(reloaded->metaObject()->className(), control->metaObject()->className());
        EXPECT_EQ(reloaded->pos(), control->pos()) << name.toStdString();
        // Own properties are compared without the writable and stored filters, so read-only ones
        // have to match too.
        for (const QMetaProperty& property : OwnProperties(*control))
            EXPECT_EQ(property.read(reloaded), property.read(control)) << name.toStdString() << "." << property.name();
    }
    EXPECT_EQ(loaded->findChild<TEditImp*>()->text(), "Nome do cliente");
    EXPECT_EQ(loaded->findChild<TMemoImp*>()->toPlainText(), "Primeira linha\nSegunda linha");
    EXPECT_EQ(loaded->findChild<TRichEditKXP*>()->toPlainText(), "Texto formatado");
    EXPECT_TRUE(loaded->findChild<TCustomVersao*>()->wordWrap());
    TColecaoDePontos& pontos = loaded->findChild<TSomatocarta*>()->Pontos();
    ASSERT_EQ(pontos.Count(), 2);
    // -3.25 and 7.125 are exact in binary, so they can be compared for plain equality.
    EXPECT_EQ(pontos.Items(1).X, -3.25);
    EXPECT_EQ(pontos.Items(1).Y, 7.125);
    EXPECT_EQ(pontos.Items(1).Cor, RGBColor(0, 128, 0));
    EXPECT_EQ(pontos.Items(1).Forma, 1);
    EXPECT_EQ(pontos.Items(1).Tamanho, 6);
    EXPECT_EQ(pontos.Items(1).Descricao, "João & Zé");
    // Only FiguraMeso was given green, so this also notices the three figures being exchanged.
    EXPECT_EQ(loaded->findChild<TSomatocarta*>()->Figuras().FiguraMeso().pixel(20, 20), qRgb(0, 200, 0));
}

TEST(FormStreaming, APropertyHoldingItsDeclaredDefaultIsLeftOut)
{
    QWidget form;
    auto* grafico = new TqvrGraph(&form);
    grafico->setObjectName("grafico");
    grafico->SetBorder(false);
    grafico->SetTitle(QString());
    // Moves the margin away and then back to its default. The saved form must omit it, which shows
    // that omission goes by the current value and not by whether a setter ran. The chart size
    // below is treated the same way.
    grafico->SetTBmargin(20);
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
    // Whole sets are compared, so an unexpected extra property fails as well as a missing one.
    EXPECT_EQ(SavedProperties(ui, "carta"), (std::set<QString>{"objectName"}));
    EXPECT_EQ(SavedProperties(ui, "versao"), (std::set<QString>{"objectName"}));

    // A form's stored default reloads as the new control's value.
    const std::unique_ptr<QWidget> loaded = Loaded(ui);
    ASSERT_NE(loaded, nullptr);
    const auto* recarregado = loaded->findChild<TqvrGraph*>();
    EXPECT_FALSE(recarregado->Border());
    EXPECT_EQ(recarregado->Title(), "");
    EXPECT_EQ(recarregado->TBmargin(), 10);
    EXPECT_EQ(loaded->findChild<TSomatocarta*>()->TamanhoDaCarta(), 300);
}

TEST(FormStreaming, TheVersionLabelNeverTakesACaptionFromTheForm)
{
    // Captures the version before it is changed below and restores it on any exit, including the
    // early return of a failed ASSERT.
    const auto restore = qScopeGuard(
        [version = QCoreApplication::applicationVersion()] { QCoreApplication::setApplicationVersion(version); });
    QCoreApplication::setApplicationVersion("1.2.3.4");
    QWidget form;
    (new TCustomVersao(&form))->setObjectName("versao");
    QByteArray ui = Saved(form);
    const QByteArray label = "<widget class=\"TCustomVersao\" name=\"versao\">";
    // replace() does nothing when the label does not match the saved text exactly, so the
    // assertion below confirms that the caption really was inserted.
    ui.replace(label, label + "<property name=\"text\"><string>9.9.9.9</string></property>");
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
    // Punctuation, quotes and markup signs exercise the point text, and -0.1 and 11.9 have no
    // exact binary form. The next point adds zeros and an empty description.
    carta->Pontos().AdicionarPonto(clBlue, 1, -0.1, 11.9, 3, "João; \"Zé\" <2>");
    carta->Pontos().AdicionarPonto(clBlack, 2, 0, 0, 0, QString());
    carta->Legenda().AjustarFbVisivel(false);
    carta->Legenda().AjustarCoordIniX(12);
    carta->Legenda().AjustarFcCorDeFundo(clYellow);
    carta->Legenda().AjustarNomeDaFonte("Arial");

    QFormBuilder builder;
    builder.setPluginPath({QFileInfo(QStringLiteral(VYMEX_DESIGNER_PLUGIN)).absolutePath()});
    const std::unique_ptr<QWidget> loaded = Loaded(Saved(form), builder);
    ASSERT_NE(loaded, nullptr);
    // The plugin made these controls, so they are found by name as plain QObjects and read through
    // the property system alone, without relying on the control classes built into this program.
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

// As Qt Designer wrote it with the plugin, after "Edit points..." added a point.
TEST(FormStreaming, AFormSavedByDesignerLoadsWithoutThePlugin)
{
    // An XML declaration has to be the very first characters, so the raw string starts on the same
    // line. The points are a JSON array inside one string property, with its quotes escaped;
    // neither point gives a Forma.
    const QByteArray ui = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Avaliacao</class>
 <widget class="QWidget" name="Avaliacao">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>760</width><height>420</height></rect>
  </property>
  <widget class="TSomatocarta" name="somatocarta">
   <property name="geometry">
    <rect><x>10</x><y>10</y><width>375</width><height>305</height></rect>
   </property>
   <property name="Pontos" stdset="0">
    <string>[{&quot;Cor&quot;:255,&quot;Descricao&quot;:&quot;Ana&quot;,&quot;Tamanho&quot;:4,&quot;X&quot;:1.5,&quot;Y&quot;:-2},{&quot;Cor&quot;:255,&quot;Descricao&quot;:&quot;Caio&quot;,&quot;Tamanho&quot;:5,&quot;X&quot;:-1,&quot;Y&quot;:10}]</string>
   </property>
   <property name="Legenda_CoordIniX" stdset="0">
    <number>260</number>
   </property>
  </widget>
  <widget class="TqvrGraph" name="grafico">
   <property name="geometry">
    <rect><x>400</x><y>10</y><width>360</width><height>302</height></rect>
   </property>
   <property name="Title" stdset="0">
    <string>Frequência cardíaca</string>
   </property>
   <property name="PlotDestination">
    <enum>qvrGraphTypes::Both</enum>
   </property>
   <property name="YAxis_OriginValue" stdset="0">
    <double>60.000000000000000</double>
   </property>
   <property name="YAxis_AxisLabel" stdset="0">
    <string>bpm</string>
   </property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget>
   <class>TSomatocarta</class>
   <extends>QWidget</extends>
   <header>controls/Somatocarta.h</header>
  </customwidget>
  <customwidget>
   <class>TqvrGraph</class>
   <extends>QWidget</extends>
   <header>controls/qvrGraph.h</header>
  </customwidget>
 </customwidgets>
 <resources/>
 <connections/>
</ui>
)";
    const std::unique_ptr<QWidget> loaded = Loaded(ui);
    ASSERT_NE(loaded, nullptr);
    auto* carta = loaded->findChild<TSomatocarta*>("somatocarta");
    ASSERT_NE(carta, nullptr);
    ASSERT_EQ(carta->Pontos().Count(), 2);
    EXPECT_EQ(carta->Pontos().Items(1).Descricao, "Caio");
    EXPECT_EQ(carta->Pontos().Items(1).Y, 10);
    EXPECT_EQ(carta->Legenda().CoordIniX(), 260);
    auto* grafico = loaded->findChild<TqvrGraph*>("grafico");
    ASSERT_NE(grafico, nullptr);
    EXPECT_EQ(grafico->Title(), "Frequência cardíaca");
    // The form spells this value as qvrGraphTypes::Both, so the loader has to resolve the enum
    // name.
    EXPECT_EQ(grafico->PlotDestination(), Both);
    EXPECT_EQ(grafico->YAxis()->OriginValue(), 60);
    EXPECT_EQ(grafico->YAxis()->AxisLabel(), "bpm");
    // The form gives no label for this axis, so it keeps the one a new control has.
    EXPECT_EQ(grafico->XAxis()->AxisLabel(), "Título do Eixo");
}
