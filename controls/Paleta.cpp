/*
 * Finds a palette component by its exact class name; of duplicates, the first registered is
 * returned.
 */
#include "controls/Paleta.h"

#include <algorithm>

const TPaleta::TComponente* TPaleta::Componente(const QString& classe) const
{
    const auto achado = std::find_if(componentes_.begin(), componentes_.end(),
                                     [&](const TComponente& componente) { return componente.Classe == classe; });
    // The pointer goes stale when a later registration makes the vector grow.
    return achado == componentes_.end() ? nullptr : &*achado;
}
