#include "workspace/ApplicationException.h"

#include "model/DataModule.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/EngineErrors.h"
#include "platform/ui/Application.h"
#include "platform/ui/FlatControls.h"

#include <cstdio>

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

struct TEngineAdvice {
    const char* happened;
    const char* advice;
};

TEngineAdvice AdviceFor(const EDBEngineError& error)
{
    using namespace EngineCode;
    switch (error.ErrorCode()) {
    case DiskFull: return {"The disk is full.", "Free some disk space and try again."};
    case WriteFailure:
        return {"The table could not be written.",
                "Check the permissions of the data folder and its tables, and try again."};
    case ReadFailure:
    case DirectoryNotFound:
        return {"The table could not be read.",
                "Check the permissions of the data folder and its tables, and try again."};
    case OutOfMemory: return {"There was not enough memory for this operation.", "Close other programs and try again."};
    default: break;
    }
    if (error.HasCategory(CatDataCorrupt))
        return {"The table is damaged.", "Close VymexPeriod and repair the tables with Rovezo."};
    return {"The database could not carry out the operation.", "If it happens again, check the tables with Rovezo."};
}

// What happened, to which table and what the user can do; the engine's own words and the
// statement go to standard error for whoever looks into it.
void ShowEngineError(const EDBEngineError& error)
{
    std::fprintf(stderr, "%s\n%s\n", qPrintable(error.Message()), qPrintable(error.Detail()));
    const TEngineAdvice advice = AdviceFor(error);
    QStringList lines{Translate(advice.happened)};
    if (!error.Tables().isEmpty())
        lines << Translate("Table: %1").arg(error.Tables().join(QStringLiteral(", ")));
    lines << Translate(advice.advice);
    Application->MessageBox(lines.join(QLatin1Char('\n')), Application->Title(), MB_OK | MB_ICONSTOP);
}

}  // namespace

void ApplicationException(QObject* Sender, const Exception& E)
{
    if (const auto* engine = dynamic_cast<const EDBEngineError*>(&E);
        engine != nullptr && !engine->HasCategory(EngineCode::CatLockConflict)) {
        ShowEngineError(*engine);
        return;
    }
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
