/*
 * Each refusal stores its details and restarts a single-shot timer, so a burst of refusals ends in
 * at most one box, about the last of them.
 */
#include "designer/common/RefusalNotice.h"

#include "controls/Somatocarta.h"
#include "platform/ui/ModalHost.h"

TRefusalNotice::TRefusalNotice(TSomatocarta& carta) : QObject(&carta), carta_(carta)
{
    pause_.setSingleShot(true);
    pause_.setInterval(PauseMs);
    connect(&pause_, &QTimer::timeout, this, &TRefusalNotice::Tell);
    connect(&carta, &TSomatocarta::ValorRecusado, this, &TRefusalNotice::Refused);
}

void TRefusalNotice::Refused(const QString& propriedade, const QString& motivo)
{
    propriedade_ = propriedade;
    motivo_ = motivo;
    // Read again at every refusal, so Tell compares with the value that stood when the last text
    // was refused.
    kept_ = carta_.property(propriedade.toLatin1().constData());
    pause_.start();
}

void TRefusalNotice::Tell()
{
    if (carta_.property(propriedade_.toLatin1().constData()) != kept_)
        return;
    CurrentModalHost().ShowBox({tr("%1 of %2 refused: %3.").arg(propriedade_, carta_.objectName(), motivo_),
                                tr("Somatochart"), MB_OK | MB_ICONWARNING});
}
