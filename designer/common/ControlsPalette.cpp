/*
 * Seven Register calls fill one palette on first use, and two lookups then climb a control's chain
 * of parent classes against that palette.
 */
#include "designer/common/ControlsPalette.h"

#include "controls/CustomVersao.h"
#include "controls/DBGridKXP.h"
#include "controls/EditImp.h"
#include "controls/MemoImp.h"
#include "controls/RichEditKXP.h"
#include "controls/Somatocarta.h"
#include "controls/qvrGraph.h"

const TPaleta& ControlsPalette()
{
    static const TPaleta paleta = [] {
        TPaleta registrada;
        EditImp::Register(registrada);
        MemoImp::Register(registrada);
        RichEditKXP::Register(registrada);
        DBGridKXP::Register(registrada);
        Somatocarta::Register(registrada);
        qvrGraph::Register(registrada);
        CustomVersao::Register(registrada);
        return registrada;
    }();
    return paleta;
}

const QMetaObject& QtBaseClass(const QMetaObject& control)
{
    // The climb starts at the control itself, so a class that is not on the palette is returned
    // unchanged.
    const QMetaObject* base = &control;
    while (base->superClass() != nullptr
           && ControlsPalette().Componente(QString::fromLatin1(base->className())) != nullptr)
        base = base->superClass();
    return *base;
}

bool IsOwnProperty(const QMetaObject& control, const QString& property)
{
    // Property indexes run from the root class down: with 60 base properties, index 59 is
    // inherited and 60 is the control's own. An unknown name gives -1, hence false.
    return control.indexOfProperty(property.toLatin1().constData()) >= QtBaseClass(control).propertyCount();
}
