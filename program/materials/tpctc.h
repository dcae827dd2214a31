// Thermal expansion coefficients as points (material set, temperature, coefficient): TPCTC
// for concrete, TPRTC for rebar and TPTTC for tendons, one family with one table each, and
// the look-ups that interpolate a set's coefficient at a temperature.
#pragma once

#include "program/materials/set_table.h"
#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct ThermalPoint : WordRecord<3> {
  enum Word : int { MP = 0, TP = 1, TC = 2 };  // TC in 1/degC (the TC= value times 1.0E-5)
  static ThermalPoint defaults() { return ThermalPoint{}; }
};
static_assert(sizeof(ThermalPoint) == 12);

enum class ThermalKind : int { Concrete = 0, Rebar = 1, Tendon = 2 };

SetTable<ThermalPoint>& thermal_table(ThermalKind kind);
// The current point shared by the three statements (MP, TP, TC).
ThermalPoint& thermal_current();

void TPCTC_DMA(int count, Items& items, int len);
void TPRTC_DMA(int count, Items& items, int len);
void TPTTC_DMA(int count, Items& items, int len);
void TPCTC_PRI();
void TPRTC_PRI();
void TPTTC_PRI();
void TPCTC_RET(int mp, float temp, float& alpha);
void TPRTC_RET(int mp, float temp, float& alpha);
void TPTTC_RET(int mp, float temp, float& alpha);

// The coefficient of set mp at temp from one table: no point 1.0E-5; one point its
// coefficient; otherwise interpolated between the set's own points, linear below its first
// point, its last coefficient above its last point, and 1.0E-5 for a set without points.
float thermal_coefficient(const SetTable<ThermalPoint>& t, int mp, float temp);

}  // namespace ktr
