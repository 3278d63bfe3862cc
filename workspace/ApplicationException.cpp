/*
 * Filters an exception by its class name, then its sender, then its message. The wording of the
 * message decides both whether the box appears and which reason it carries, so the English phrases
 * searched for must match those of the conversion errors.
 */
#include "workspace/ApplicationException.h"

#include "model/DataModule.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/FlatControls.h"

namespace {

// Exactly the class, not one derived from it.
template <class T>
bool IsExactly(const QObject* object)
{
    // A derived class with Q_OBJECT has a staticMetaObject of its own, so its address differs.
    return object != nullptr && object->metaObject() == &T::staticMetaObject;
}

QString ReasonOf(const QString& message)
{
    // The first word found wins, in this order; with none, the box shows the edit's text alone.
    if (message.contains(QLatin1String("date")))
        return Translate("- It's not a valid date.");
    if (message.contains(QLatin1String("float")))
        return Translate("- It's not a valid float value.");
    if (message.contains(QLatin1String("integer")))
        return Translate("- It's not a valid integer value.");
    return QString();
}

}  // namespace

void ApplicationException(QObject* Sender, const Exception& E)
{
    if (E.ClassName() != QLatin1String("EConvertError")) {
        Application->ShowException(E);
        return;
    }
    if (IsExactly<TFlatPanel>(Sender))
        return;
    const QString message = E.Message();
    if (!message.contains(QLatin1String("is not a valid"))) {
        Application->ShowException(E);
        return;
    }
    const QString text = IsExactly<TFlatEdit>(Sender) ? static_cast<TFlatEdit*>(Sender)->Text() : QString();
    Application->MessageBox(text + ReasonOf(message), Translate("Vymex Rorurododozor"), MB_OK | MB_ICONERROR);
}
