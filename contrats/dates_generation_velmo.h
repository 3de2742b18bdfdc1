// The generation dates of the timetable files read by the automatic reading
// (nine date-times, days since 30 December 1899), carried whole by the
// automatic tasks' service.
#pragma once

#include "serialisation/typeinfo/infos_type.h"
#include "serialisation/typeinfo/tableaux_statiques.h"

#include <array>

namespace orvane {

struct TypeDatesGenerationVelmo : std::array<double, 9> {};

}  // namespace orvane

OV_DECRIRE_TABLEAU_STATIQUE(orvane::TypeDatesGenerationVelmo, "TypeDatesGenerationVelmo", double, nullptr, 1)
