/*
 * Loads the built Designer plugin and checks the controls it offers: their names and palette
 * pages, the widgets they create, and the XML that Designer inserts when one is dropped on a form.
 * ControlsOfThePlugin feeds every test, and ReadDomXml reduces the XML to the two things compared,
 * a size and the properties kept out of translation.
 */
#include <QPluginLoader>
#include <QSize>
#include <QWidget>
#include <QXmlStreamReader>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// A plugin that cannot be loaded adds a failure and yields an empty list. An instance of another
// kind yields an empty list too, which the comparison in the first test then rejects.
QList<QDesignerCustomWidgetInterface*> ControlsOfThePlugin()
{
    // Never unloaded: the widgets it made live until the process ends.
    static QPluginLoader plugin(QStringLiteral(VYMEX_DESIGNER_PLUGIN));
    if (!plugin.load()) {
        ADD_FAILURE() << plugin.errorString().toStdString();
        return {};
    }
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(plugin.instance());
    return collection == nullptr ? QList<QDesignerCustomWidgetInterface*>() : collection->customWidgets();
}

}  // namespace

TEST(DesignerPlugin, OffersEveryControlUnderItsPalettePage)
{
    // Compared as a list, so the order in which the plugin offers the controls counts as well.
    const std::vector<std::pair<QString, QString>> expected = {
        {"TEditImp", "CompsKXP"},      {"TMemoImp", "CompsKXP"},     {"TRichEditKXP", "CompsKXP"},
        {"TDBGridKXP", "CompsKXP"},    {"TSomatocarta", "CompsKXP"}, {"TqvrGraph", "TALVORAN"},
        {"TCustomVersao", "TALVORAN"},
    };
    std::vector<std::pair<QString, QString>> offered;
    for (const QDesignerCustomWidgetInterface* control : ControlsOfThePlugin())
        offered.emplace_back(control->name(), control->group());
    EXPECT_EQ(offered, expected);
}

TEST(DesignerPlugin, CreatesEachControlOnTheFormAsDesignerPlacesIt)
{
    QWidget form;
    for (QDesignerCustomWidgetInterface* control : ControlsOfThePlugin()) {
        const std::string name = control->name().toStdString();
        QWidget* made = control->createWidget(&form);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->metaObject()->className(), name);
        EXPECT_EQ(made->parentWidget(), &form) << name;
        EXPECT_FALSE(control->isContainer()) << name;
        // The header is named after the class without its first letter: TEditImp has to give
        // controls/EditImp.h, and TqvrGraph controls/qvrGraph.h.
        EXPECT_EQ(control->includeFile(), "controls/" + control->name().mid(1) + ".h") << name;
        EXPECT_TRUE(control->domXml().contains("class=\"" + control->name() + "\"")) << name;
    }
}

namespace {

struct TDomXml {
    QSize Size;  // invalid when the control is dropped at Designer's choice
    std::vector<QString> NotTranslated;
};

// Walks the start elements and collects sizes and names wherever they are nested. Without width
// and height elements the size stays the invalid QSize(), which is what the table below expects
// for controls without a size.
TDomXml ReadDomXml(const QString& dom)
{
    TDomXml read;
    QXmlStreamReader xml(dom);
    QString element;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"width")
            read.Size.setWidth(xml.readElementText().toInt());
        else if (xml.name() == u"height")
            read.Size.setHeight(xml.readElementText().toInt());
        else if (xml.name() == u"stringpropertyspecification" && xml.attributes().value("notr") == u"true")
            read.NotTranslated.push_back(xml.attributes().value("name").toString());
    }
    // Malformed XML also ends the loop, so the error has to be checked here or a partial result
    // would be taken as complete.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return read;
}

}  // namespace

TEST(DesignerPlugin, DropsEachControlAtItsOwnSizeAndKeepsItsDataOutOfTranslation)
{
    const std::vector<QString> chartData = {"Pontos", "Legenda_NomeDaFonte", "Figuras_FiguraEndo", "Figuras_FiguraMeso",
                                            "Figuras_FiguraEcto"};
    // clang-format off
    const std::map<QString, TDomXml> expected = {
        {"TEditImp",      {QSize(), {}}},
        {"TMemoImp",      {QSize(), {}}},
        {"TRichEditKXP",  {QSize(), {}}},
        {"TDBGridKXP",    {QSize(), {}}},
        {"TSomatocarta",  {QSize(375, 305), chartData}},
        {"TqvrGraph",     {QSize(300, 300), {}}},
        {"TCustomVersao", {QSize(), {}}},
    };
    // clang-format on
    for (const QDesignerCustomWidgetInterface* control : ControlsOfThePlugin()) {
        const TDomXml read = ReadDomXml(control->domXml());
        // A control that is not in the table makes at() throw, which fails the test, so a new
        // control needs an entry here.
        const TDomXml& wanted = expected.at(control->name());
        EXPECT_EQ(read.Size, wanted.Size) << control->name().toStdString();
        EXPECT_EQ(read.NotTranslated, wanted.NotTranslated) << control->name().toStdString();
    }
}
