#include "designer/common/FormBuilder.h"

#include "designer/common/ControlsPalette.h"

#include <QMetaProperty>
#include <QVariant>
#include <QWidget>

TFormBuilder::TFormBuilder() : holder_(std::make_unique<QWidget>()) {}

TFormBuilder::~TFormBuilder() = default;

QWidget* TFormBuilder::createWidget(const QString& className, QWidget* parent, const QString& name)
{
    const TPaleta::TComponente* componente = ControlsPalette().Componente(className);
    if (componente == nullptr)
        return QFormBuilder::createWidget(className, parent, name);
    QWidget* widget = componente->Criar(parent, false);
    widget->setObjectName(name);
    return widget;
}

DomWidget* TFormBuilder::createDom(QWidget* widget, DomWidget* parent, bool recursive)
{
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    if (!newWidgets_.contains(className))
        newWidgets_.emplace(className, createWidget(className, holder_.get(), QString()));
    // The package's controls hold no other widgets: their children are their own parts,
    // such as a grid's scroll bars, which the control makes again.
    return QFormBuilder::createDom(widget, parent, recursive && ControlsPalette().Componente(className) == nullptr);
}

// As the base class does, but in the order the class declares its properties.
QList<DomProperty*> TFormBuilder::computeProperties(QObject* object)
{
    QList<DomProperty*> properties;
    const QMetaObject* meta = object->metaObject();
    for (int index = 0; index < meta->propertyCount(); ++index) {
        const QMetaProperty property = meta->property(index);
        // A property a subclass declares again is saved once, as the subclass declares it.
        if (!property.isWritable() || meta->indexOfProperty(property.name()) != index)
            continue;
        if (DomProperty* saved = createProperty(object, QString::fromLatin1(property.name()), property.read(object)))
            properties.append(saved);
    }
    return properties;
}

bool TFormBuilder::checkProperty(QObject* object, const QString& name) const
{
    const QMetaObject* meta = object->metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty(name.toLatin1()));
    if (!property.isValid())
        return true;
    // What a designer does not edit, such as a text edit's document, is no part of a form.
    if (!property.isStored() || !property.isDesignable())
        return false;
    const auto newWidget = newWidgets_.find(QString::fromLatin1(meta->className()));
    if (newWidget == newWidgets_.end() || newWidget->second == nullptr)
        return true;
    return property.read(object) != property.read(newWidget->second);
}

// The base class writes an enumeration only when it reads as a plain integer.
DomProperty* TFormBuilder::createProperty(QObject* object, const QString& name, const QVariant& value)
{
    const QMetaObject* meta = object->metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty(name.toLatin1()));
    QVariant number = value;
    if (property.isEnumType() && number.convert(QMetaType::fromType<int>()))
        return QFormBuilder::createProperty(object, name, number);
    return QFormBuilder::createProperty(object, name, value);
}
