/*
 * Presents the palette's controls to Qt Designer: the plugin makes one TDesignerControl per
 * palette entry, and each answers Designer's questions from that entry. The somatochart's control
 * also registers a factory, through which Designer obtains the menu for editing points; the edited
 * text returns to the form through its cursor.
 */
#include "designer/plugin/ControlsPlugin.h"

#include "controls/Somatocarta.h"
#include "designer/common/ControlsPalette.h"
#include "designer/common/PointsTaskMenu.h"

#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowCursorInterface>
#include <QDesignerFormWindowInterface>
#include <QExtensionFactory>
#include <QExtensionManager>
#include <QIcon>

namespace {
// Makes the points editor of every somatochart on a form.
class TPointsTaskMenuFactory : public QExtensionFactory {
public:
    using QExtensionFactory::QExtensionFactory;

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override
    {
        // Designer may ask about any object and any extension; null tells it that this factory has
        // nothing to offer.
        auto* carta = qobject_cast<TSomatocarta*>(object);
        if (carta == nullptr || iid != QLatin1String(Q_TYPEID(QDesignerTaskMenuExtension)))
            return nullptr;
        return new TPropriedadesPontos(*carta, &WriteToForm, parent);
    }

private:
    static void WriteToForm(TSomatocarta& carta, const QString& pontos)
    {
        // Setting the property through the cursor makes it an undoable command. A chart that is on
        // no form is left as it is.
        if (QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(&carta))
            form->cursor()->setWidgetProperty(&carta, QStringLiteral("Pontos"), pontos);
    }
};
}  // namespace

// The palette entry is held by reference, so it must outlive this object.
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

QWidget* TDesignerControl::createWidget(QWidget* parent) { return componente_.Criar(parent, true); }

bool TDesignerControl::isInitialized() const { return initialized_; }

void TDesignerControl::initialize(QDesignerFormEditorInterface* core)
{
    if (initialized_)
        return;
    initialized_ = true;
    // Each control is initialized separately; testing the class registers the factory for one of
    // them only. The extension manager becomes the factory's parent and deletes it.
    if (componente_.Classe == QLatin1String(TSomatocarta::staticMetaObject.className())) {
        QExtensionManager* extensions = core->extensionManager();
        extensions->registerExtensions(new TPointsTaskMenuFactory(extensions), Q_TYPEID(QDesignerTaskMenuExtension));
    }
}

QString TDesignerControl::domXml() const
{
    // The object name is the class name without its first letter, in lower case: TSomatocarta
    // gives "somatocarta".
    return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\"/></ui>")
        .arg(componente_.Classe, componente_.Classe.mid(1).toLower());
}

TControlsPlugin::TControlsPlugin(QObject* parent) : QObject(parent)
{
    for (const TPaleta::TComponente& componente : ControlsPalette().Componentes())
        controls_.append(new TDesignerControl(componente, this));
}

QList<QDesignerCustomWidgetInterface*> TControlsPlugin::customWidgets() const { return controls_; }
