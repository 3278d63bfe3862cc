#include "designer/common/FormBuilder.h"

#include "designer/common/ControlsPalette.h"

#include "controls/PropriedadesPublicadas.h"

#include <QBuffer>
#include <QMetaProperty>
#include <QVariant>
#include <QWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <set>
#include <vector>

namespace {

// An enumeration's key with its scope, as Qt Designer writes it and uic needs it.
QString QualifiedKey(const QMetaProperty& property, const QString& key)
{
    if (!property.isEnumType() || key.contains(QLatin1String("::")))
        return key;
    return QString::fromLatin1(property.enumerator().scope()) + QLatin1String("::") + key;
}

void WriteCustomWidgets(QXmlStreamWriter& writer, const std::set<QString>& classes)
{
    writer.writeStartElement(QStringLiteral("customwidgets"));
    for (const QString& name : classes) {
        const TPaleta::TComponente& control = *ControlsPalette().Componente(name);
        writer.writeStartElement(QStringLiteral("customwidget"));
        writer.writeTextElement(QStringLiteral("class"), name);
        writer.writeTextElement(QStringLiteral("extends"), QString::fromLatin1(QtBaseClass(*control.Meta).className()));
        writer.writeTextElement(QStringLiteral("header"), control.Cabecalho);
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

// Rewrites a form as Qt Designer writes one that holds the package's controls: their own
// properties with stdset="0", enumerations with their scope, the data carried as text not
// for translation, and an entry for each control's class after the form's widget, so that
// uic makes code that compiles against the controls.
class TAsDesignerWrites {
public:
    explicit TAsDesignerWrites(const QByteArray& saved) : reader_(saved), writer_(&result_)
    {
        writer_.setAutoFormatting(true);
        writer_.setAutoFormattingIndent(1);
    }

    QByteArray Result()
    {
        while (!reader_.atEnd()) {
            switch (reader_.readNext()) {
            case QXmlStreamReader::StartElement: Start(); break;
            case QXmlStreamReader::EndElement: End(); break;
            case QXmlStreamReader::Characters: Characters(); break;
            default: writer_.writeCurrentToken(reader_); break;
            }
        }
        return result_;
    }

private:
    void Start()
    {
        const QString name = reader_.name().toString();
        QXmlStreamAttributes attributes = reader_.attributes();
        const bool inWidget = !open_.empty() && open_.back() == QLatin1String("widget");
        if (name == QLatin1String("widget")) {
            const TPaleta::TComponente* control = ControlsPalette().Componente(attributes.value("class").toString());
            widgets_.push_back(control == nullptr ? nullptr : control->Meta);
            if (control != nullptr)
                used_.insert(control->Classe);
        } else if (name == QLatin1String("property") && inWidget && widgets_.back() != nullptr) {
            StartControlProperty(*widgets_.back(), attributes);
        } else if (property_.isValid() && open_.back() == QLatin1String("property")) {
            if (name == QLatin1String("enum")) {
                writer_.writeTextElement(name, QualifiedKey(property_, reader_.readElementText()));
                return;
            }
            if (name == QLatin1String("string") && PropriedadeNaoTraduzida(*widgets_.back(), property_.name())
                && !attributes.hasAttribute(QStringLiteral("notr")))
                attributes.append(QStringLiteral("notr"), QStringLiteral("true"));
        }
        open_.push_back(name);
        writer_.writeStartElement(name);
        writer_.writeAttributes(attributes);
        space_.clear();
        leaf_ = true;
    }

    void StartControlProperty(const QMetaObject& control, QXmlStreamAttributes& attributes)
    {
        const QString name = attributes.value("name").toString();
        property_ = control.property(control.indexOfProperty(name.toLatin1().constData()));
        if (IsOwnProperty(control, name) && !attributes.hasAttribute(QStringLiteral("stdset")))
            attributes.append(QStringLiteral("stdset"), QStringLiteral("0"));
    }

    void End()
    {
        // Spaces alone are a value only where they are all an element holds.
        if (leaf_ && !space_.isEmpty())
            writer_.writeCharacters(space_);
        space_.clear();
        leaf_ = false;
        writer_.writeEndElement();
        const QString name = open_.back();
        open_.pop_back();
        if (name == QLatin1String("property"))
            property_ = QMetaProperty();
        if (name != QLatin1String("widget"))
            return;
        widgets_.pop_back();
        if (widgets_.empty() && !used_.empty())
            WriteCustomWidgets(writer_, used_);
    }

    void Characters()
    {
        if (reader_.isWhitespace())
            space_ = reader_.text().toString();
        else
            writer_.writeCharacters(reader_.text().toString());
    }

    QXmlStreamReader reader_;
    QByteArray result_;
    QXmlStreamWriter writer_;
    std::vector<QString> open_;
    // The class of each open widget; null for one that is not on the palette.
    std::vector<const QMetaObject*> widgets_;
    std::set<QString> used_;
    // The control's property being written; invalid outside one.
    QMetaProperty property_;
    QString space_;
    bool leaf_ = false;
};

}  // namespace

TFormBuilder::TFormBuilder() : holder_(std::make_unique<QWidget>()) {}

TFormBuilder::~TFormBuilder() = default;

void TFormBuilder::save(QIODevice* dev, QWidget* widget)
{
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    QFormBuilder::save(&saved, widget);
    dev->write(TAsDesignerWrites(saved.data()).Result());
}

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
