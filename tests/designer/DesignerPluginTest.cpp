/*
 * Loads the Designer plugin through QPluginLoader and checks the custom controls it offers.
 * ControlsOfThePlugin() gives both tests the list of interfaces; the first compares names and
 * palette groups, the second has each interface make its widget on a form and checks the result.
 */
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

QList<QDesignerCustomWidgetInterface*> ControlsOfThePlugin()
{
    // Never unloaded: the widgets it made live until the process ends.
    static QPluginLoader plugin(QStringLiteral(VYMEX_DESIGNER_PLUGIN));
    // Both tests call this, and load() on a plugin that is already loaded simply returns true.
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
    const std::vector<std::pair<QString, QString>> expected = {
        {"TEditImp", "CompsKXP"},      {"TMemoImp", "CompsKXP"},     {"TRichEditKXP", "CompsKXP"},
        {"TDBGridKXP", "CompsKXP"},    {"TSomatocarta", "CompsKXP"}, {"TqvrGraph", "TALVORAN"},
        {"TCustomVersao", "TALVORAN"},
    };
    std::vector<std::pair<QString, QString>> offered;
    for (const QDesignerCustomWidgetInterface* control : ControlsOfThePlugin())
        offered.emplace_back(control->name(), control->group());
    // Vector equality makes the order of the controls count too.
    EXPECT_EQ(offered, expected);
}

TEST(DesignerPlugin, CreatesEachControlOnTheFormAsDesignerPlacesIt)
{
    QWidget form;
    for (QDesignerCustomWidgetInterface* control : ControlsOfThePlugin()) {
        const std::string name = control->name().toStdString();
        // The form is the parent and deletes the widget when it goes out of scope.
        QWidget* made = control->createWidget(&form);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->metaObject()->className(), name);
        EXPECT_EQ(made->parentWidget(), &form) << name;
        EXPECT_FALSE(control->isContainer()) << name;
        // mid(1) drops the leading T, so TEditImp must name controls/EditImp.h.
        EXPECT_EQ(control->includeFile(), "controls/" + control->name().mid(1) + ".h") << name;
        EXPECT_TRUE(control->domXml().contains("class=\"" + control->name() + "\"")) << name;
    }
}
