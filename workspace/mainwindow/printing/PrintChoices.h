#pragma once

#include "platform/core/DateTime.h"

// What the print centre prints: its five sections and the days of the date-bound ones
// (scheduled workouts, planner, cards), both ends included. All off and 0 until the
// print options dialog sets them.
struct TPrintChoices {
    bool bDadosPrescricao = false;
    bool bPlanejamento = false;
    bool bTreinosAgendados = false;
    bool bZonasTreinamento = false;
    bool bCartoes = false;
    TDateTime dDataInicial = 0;
    TDateTime dDataFinal = 0;
};
