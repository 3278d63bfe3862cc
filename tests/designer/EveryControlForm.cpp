/*
 * Builds a form from the controls palette and moves the controls away from their initial values,
 * so that saving and loading have something to lose. Properties are found through Qt's meta-object
 * system, and a newly made control of the same class supplies the values to differ from.
 * ChangeEveryProperty writes the differing values, and PropertiesAtDefault reports those that
 * still match.
 */
#include "tests/designer/EveryControlForm.h"

#include "controls/CustomVersao.h"
#include "controls/EditImp.h"
#include "controls/MemoImp.h"
#include "controls/RichEditKXP.h"
#include "controls/Somatocarta.h"
#include "designer/common/ControlsPalette.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMetaEnum>

#include <optional>

namespace {

// These are left out of the generic change and set through the chart's own objects in
// ChangePointsAndPictures.
bool SetByHand(const QMetaProperty& property)
{
    const QString name = QString::fromLatin1(property.name());
    return name == "Pontos" || name.startsWith("Figuras_");
}

// A value other than the given one that the property's setter takes.
std::optional<QVariant> OtherThan(const QMetaProperty& property, const QVariant& value)
{
    // An enumeration moves to its next key and wraps at the end: with three keys, the last one
    // gives (2 + 1) % 3 = 0, the first. A value that matches no key falls through to the switch.
    if (property.isEnumType()) {
        const QMetaEnum values = property.enumerator();
        for (int key = 0; key < values.keyCount(); ++key)
            if (values.value(key) == value.toInt())
                return values.value((key + 1) % values.keyCount());
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool: return !value.toBool();
    case QMetaType::Int: return value.toInt() + 3;
    case QMetaType::Double: return value.toDouble() + 1.5;
    // The suffix holds accented letters and the characters XML has to escape, so an encoding or
    // escaping error shows up after a reload.
    case QMetaType::QString: return value.toString() + QStringLiteral(" <ç & \"ã\">");
    case QMetaType::QColor:
        return value.value<QColor>() == QColor(37, 120, 200) ? QColor(200, 120, 37) : QColor(37, 120, 200);
    case QMetaType::QFont: {
        QFont font(QStringLiteral("Times New Roman"), 13);
        font.setItalic(true);
        font.setUnderline(true);
        return font;
    }
    // A type without a case is skipped by ChangeEveryProperty, and PropertiesAtDefault then names
    // the property if it is writable and stored.
    default: return std::nullopt;
    }
}

QImage Picture(QRgb color)
{
    QImage picture(45, 45, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

// Each picture has a colour of its own, so two figures exchanged on the way would be noticed.
void ChangePointsAndPictures(TSomatocarta& carta)
{
    carta.Pontos().AdicionarPonto(clRed, 0, 1.5, -2, 4, QStringLiteral("Ana \"A\" <1>"));
    carta.Pontos().AdicionarPonto(RGBColor(0, 128, 0), 1, -3.25, 7.125, 6, QStringLiteral("João & Zé"));
    carta.Figuras().AjustarFiguraEndo(Picture(qRgb(200, 0, 0)));
    carta.Figuras().AjustarFiguraMeso(Picture(qRgb(0, 200, 0)));
    carta.Figuras().AjustarFiguraEcto(Picture(qRgb(0, 0, 200)));
}

}  // namespace

std::unique_ptr<QWidget> FormWithEveryControl()
{
    auto form = std::make_unique<QWidget>();
    form->setObjectName("Formulario");
    int top = 10;
    // The form becomes the parent and so the owner of each control. The first sits at (20, 10),
    // the next at (20, 50).
    for (const TPaleta::TComponente& componente : ControlsPalette().Componentes()) {
        QWidget* control = componente.Criar(form.get(), false);
        control->setObjectName(componente.Classe.mid(1));
        control->move(20, top);
        top += 40;
    }
    return form;
}

std::vector<QMetaProperty> OwnProperties(const QObject& control)
{
    const QMetaObject* meta = control.metaObject();
    std::vector<QMetaProperty> own;
    for (int index = meta->propertyOffset(); index < meta->propertyCount(); ++index)
        own.push_back(meta->property(index));
    return own;
}

namespace {
// Made without a parent, so the returned pointer is the sole owner. The class has to be in the
// palette, as the lookup result is dereferenced directly.
std::unique_ptr<QWidget> NewControlLike(const QWidget& control)
{
    return std::unique_ptr<QWidget>(
        ControlsPalette().Componente(control.metaObject()->className())->Criar(nullptr, false));
}
}  // namespace

void ChangeEveryProperty(QWidget& control)
{
    const std::unique_ptr<QWidget> fresh = NewControlLike(control);
    for (const QMetaProperty& property : OwnProperties(control)) {
        if (!property.isWritable() || !property.isStored() || SetByHand(property))
            continue;
        // The starting value is read from the new control, not from the one being changed, so an
        // earlier change cannot bring a property back to its default.
        if (const std::optional<QVariant> other = OtherThan(property, property.read(fresh.get())))
            property.write(&control, *other);
    }
    if (auto* carta = qobject_cast<TSomatocarta*>(&control))
        ChangePointsAndPictures(*carta);
}

std::vector<QString> PropertiesAtDefault(const QWidget& control)
{
    const std::unique_ptr<QWidget> fresh = NewControlLike(control);
    std::vector<QString> unchanged;
    for (const QMetaProperty& property : OwnProperties(control))
        if (property.isWritable() && property.isStored() && property.read(&control) == property.read(fresh.get()))
            unchanged.push_back(QString::fromLatin1(property.name()));
    return unchanged;
}

std::unique_ptr<QWidget> FormWithEveryControlChanged()
{
    std::unique_ptr<QWidget> form = FormWithEveryControl();
    // Direct children only: a control's inner widgets are not controls of the palette, and
    // NewControlLike could not make their like.
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ChangeEveryProperty(*control);
    // Set last, so these texts stand whatever the generic change wrote before.
    form->findChild<TEditImp*>()->setText("Nome do cliente");
    form->findChild<TMemoImp*>()->setPlainText("Primeira linha\nSegunda linha");
    form->findChild<TRichEditKXP*>()->setPlainText("Texto formatado");
    form->findChild<TCustomVersao*>()->setWordWrap(true);
    return form;
}
