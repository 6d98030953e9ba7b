// The REAL(8) error functions and Bessel functions.
#include <cmath>

#include "quon/quon.h"

namespace qarnel::quon {

double quon_erf(double x) { return std::erf(x); }
double quon_erfc(double x) { return std::erfc(x); }

double quon_j0(double x) { return j0(x); }
double quon_j1(double x) { return j1(x); }
double quon_jn(std::int32_t order, double x) { return jn(order, x); }
double quon_y0(double x) { return y0(x); }
double quon_y1(double x) { return y1(x); }
double quon_yn(std::int32_t order, double x) { return yn(order, x); }

}  // namespace qarnel::quon
