/*
 * Presents each palette component to Qt Designer as a custom widget. TControlsPlugin wraps the
 * components in TDesignerControl objects, which answer Designer's questions from the component's
 * own data and make the widgets through its Criar. The somatochart gets two additions: a
 * TRefusalNotice on each chart made for a form, and a factory, registered in initialize, that
 * supplies its points editor.
 */
#include "designer/plugin/ControlsPlugin.h"

#include "controls/PropriedadesPublicadas.h"
#include "controls/Somatocarta.h"
#include "designer/common/ControlsPalette.h"
#include "designer/common/PointsTaskMenu.h"
#include "designer/common/RefusalNotice.h"

#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowCursorInterface>
#include <QDesignerFormWindowInterface>
#include <QExtensionFactory>
#include <QExtensionManager>
#include <QIcon>
#include <QMetaProperty>
#include <QXmlStreamWriter>

#include <memory>

namespace {
// Makes the points editor of every somatochart on a form.
class TPointsTaskMenuFactory : public QExtensionFactory {
public:
    using QExtensionFactory::QExtensionFactory;

protected:
    // The extension manager may ask for any object and any interface, and null tells it that this
    // factory has nothing to offer. Only a somatochart asked for its task menu gets an object,
    // owned by the given parent.
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override
    {
        auto* carta = qobject_cast<TSomatocarta*>(object);
        if (carta == nullptr || iid != QLatin1String(Q_TYPEID(QDesignerTaskMenuExtension)))
            return nullptr;
        return new TPropriedadesPontos(*carta, &WriteToForm, parent);
    }

private:
    // The cursor sets the property as an edit of the form, which is what makes it undoable. A
    // chart that lies on no form window is left as it is.
    static void WriteToForm(TSomatocarta& carta, const QString& pontos)
    {
        if (QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(&carta))
            form->cursor()->setWidgetProperty(&carta, QStringLiteral("Pontos"), pontos);
    }
};
// The position is always 0, 0, since only the size matters here: the user chooses the place when
// dropping the control.
void WriteGeometry(QXmlStreamWriter& xml, const QSize& size)
{
    xml.writeStartElement(QStringLiteral("property"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("geometry"));
    xml.writeStartElement(QStringLiteral("rect"));
    xml.writeTextElement(QStringLiteral("x"), QStringLiteral("0"));
    xml.writeTextElement(QStringLiteral("y"), QStringLiteral("0"));
    xml.writeTextElement(QStringLiteral("width"), QString::number(size.width()));
    xml.writeTextElement(QStringLiteral("height"), QString::number(size.height()));
    xml.writeEndElement();
    xml.writeEndElement();
}

// The data carried as text, which Designer then keeps out of translation.
void WriteNotTranslated(QXmlStreamWriter& xml, const QMetaObject& control)
{
    xml.writeStartElement(QStringLiteral("propertyspecifications"));
    // propertyCount includes inherited properties, so the Qt base's properties are put to the same
    // test as the control's own.
    for (int index = 0; index < control.propertyCount(); ++index) {
        const QString name = QString::fromLatin1(control.property(index).name());
        if (!PropriedadeNaoTraduzida(control, name))
            continue;
        xml.writeEmptyElement(QStringLiteral("stringpropertyspecification"));
        xml.writeAttribute(QStringLiteral("name"), name);
        xml.writeAttribute(QStringLiteral("notr"), QStringLiteral("true"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("singleline"));
    }
    xml.writeEndElement();
}
}  // namespace

// The component is kept by reference, not copied, so it must outlive this object. The palette it
// comes from is a static that is filled once.
TDesignerControl::TDesignerControl(const TPaleta::TComponente& componente, QObject* parent)
    : QObject(parent), componente_(componente)
{
}

QString TDesignerControl::name() const { return componente_.Classe; }

QString TDesignerControl::group() const { return componente_.Pagina; }

QString TDesignerControl::toolTip() const { return componente_.Dica; }

QString TDesignerControl::whatsThis() const { return componente_.Dica; }

QString TDesignerControl::includeFile() const { return componente_.Cabecalho; }

QIcon TDesignerControl::icon() const { return {}; }

bool TDesignerControl::isContainer() const { return false; }

QWidget* TDesignerControl::createWidget(QWidget* parent)
{
    QWidget* control = componente_.Criar(parent, true);
    // The notice makes itself a child of the chart in its constructor, so the chart deletes it and
    // no pointer is kept here.
    if (auto* carta = qobject_cast<TSomatocarta*>(control))
        new TRefusalNotice(*carta);
    return control;
}

bool TDesignerControl::isInitialized() const { return initialized_; }

void TDesignerControl::initialize(QDesignerFormEditorInterface* core)
{
    if (initialized_)
        return;
    // Set before registering, so a repeated call returns early and does not register a second
    // factory.
    initialized_ = true;
    // One factory serves every chart, so only the somatochart's entry registers it. The other
    // controls' entries just become initialized.
    if (componente_.Classe == QLatin1String(TSomatocarta::staticMetaObject.className())) {
        QExtensionManager* extensions = core->extensionManager();
        extensions->registerExtensions(new TPointsTaskMenuFactory(extensions), Q_TYPEID(QDesignerTaskMenuExtension));
    }
}

// A control that sets its own size when made is dropped at that size.
QString TDesignerControl::domXml() const
{
    // A trial control without a parent, made only to learn its size; the unique_ptr deletes it on
    // return.
    const std::unique_ptr<QWidget> control(componente_.Criar(nullptr, true));
    QString dom;
    QXmlStreamWriter xml(&dom);
    xml.writeStartElement(QStringLiteral("ui"));
    xml.writeAttribute(QStringLiteral("language"), QStringLiteral("c++"));
    xml.writeStartElement(QStringLiteral("widget"));
    xml.writeAttribute(QStringLiteral("class"), componente_.Classe);
    // The default object name drops the first letter of the class and lowers the rest:
    // "TSomatocarta" becomes "somatocarta".
    xml.writeAttribute(QStringLiteral("name"), componente_.Classe.mid(1).toLower());
    if (control->testAttribute(Qt::WA_Resized))
        WriteGeometry(xml, control->size());
    xml.writeEndElement();
    // The class entry stands beside the widget element, not inside it, so the widget has to be
    // closed first.
    xml.writeStartElement(QStringLiteral("customwidgets"));
    xml.writeStartElement(QStringLiteral("customwidget"));
    xml.writeTextElement(QStringLiteral("class"), componente_.Classe);
    WriteNotTranslated(xml, *componente_.Meta);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    return dom;
}

// Each wrapper is a child of the plugin and is deleted with it; controls_ only lists them, in the
// palette's order.
TControlsPlugin::TControlsPlugin(QObject* parent) : QObject(parent)
{
    for (const TPaleta::TComponente& componente : ControlsPalette().Componentes())
        controls_.append(new TDesignerControl(componente, this));
}

QList<QDesignerCustomWidgetInterface*> TControlsPlugin::customWidgets() const { return controls_; }
