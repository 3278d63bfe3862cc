/*
 * Lets a form designer edit a somatochart's points: the action runs Edit, which compares the
 * points as text before and after the editor and passes a difference to the form's callback.
 */
#include "designer/common/PointsTaskMenu.h"

#include "controls/EditorPropriedadesPontos.h"
#include "controls/Somatocarta.h"

#include <QAction>

TPropriedadesPontos::TPropriedadesPontos(TSomatocarta& carta, TGravarNoFormulario gravar, QObject* parent)
    : QObject(parent), carta_(carta), gravar_(std::move(gravar)), editar_(new QAction(tr("Edit points..."), this))
{
    connect(editar_, &QAction::triggered, this, &TPropriedadesPontos::Edit);
}

QAction* TPropriedadesPontos::preferredEditAction() const { return editar_; }

QList<QAction*> TPropriedadesPontos::taskActions() const { return {editar_}; }

void TPropriedadesPontos::Edit()
{
    // Kept both to detect a change and to restore the chart afterwards.
    const QString antes = carta_.TextoDosPontos();
    EditarPontos(carta_.Pontos());
    const QString depois = carta_.TextoDosPontos();
    if (depois == antes)
        return;
    // The editor changed the chart itself; the form must make the change to record it.
    carta_.AjustarTextoDosPontos(antes);
    gravar_(carta_, depois);
}
