#pragma once

#include "game/data/records.h"

namespace zq::units {

/// Writes the back-end's balance rows into the unit templates of the running App: every unit made
/// from then on has their non-zero values. A row that names no unit, or a unit without the part
/// that the row changes, changes nothing.
void ApplyUnitBalance(const data::PrefabPropertyData& balance);

}  // namespace zq::units
