// The REAL(8) error functions and Bessel functions.
#include <cmath>

#include "quon/exp_log.h"
#include "quon/quon.h"

namespace qarnel::quon {
namespace {

// With this step and this many nodes, the trapezoidal rule below is good to 60 bits.
constexpr double step = 15.0 / 32;
constexpr int node_count = 15;

struct Node {
  double square;
  Pair weight;
};

constexpr std::array<Node, node_count> nodes = [] {
  const Quad decay = exp_series(-step * step);
  std::array<Node, node_count> table{};
  for (int n = 0; n < node_count; ++n) {
    Quad weight = (n == 0 ? 1 : 2) * step / M_PIq;
    for (int i = 0; i < n * n; ++i) weight *= decay;
    table[n] = {n * n * step * step, to_pair(weight)};
  }
  return table;
}();

// erfc(x) is x exp(-x^2) / pi times the integral of exp(-t^2) / (t^2 + x^2) over all t, which the
// trapezoidal rule gets right but for the residues at t = +-ix.
double erfc_by_quadrature(double x) {
  constexpr int weighty_nodes = 3;
  constexpr auto pole_limit = static_cast<double>(M_PIq / step);
  const Pair square = product(x, x);
  Pair integral = {0};
  for (int n = node_count - 1; n >= weighty_nodes; --n)
    integral.hi += nodes[n].weight.hi / (nodes[n].square + square.hi);
  for (int n = 0; n < weighty_nodes; ++n)
    integral = integral + nodes[n].weight / (Pair{nodes[n].square} + square);

  const auto [fraction, exponent] = scaled_exp(-square);
  const double residues =
      x < pole_limit ? 2 / (quon_exp(2 * pole_limit * x) - 1) * power_of_two(-exponent) : 0;
  return rounded(Scaled{fraction * integral * Pair{x} - Pair{residues}, exponent});
}

}  // namespace

double quon_erf(double x) { return std::erf(x); }

// The C library is several ulp off between these limits; beyond them the result is near 1 or 2, or vanishes.
double quon_erfc(double x) { return within(x, 0.5, 28) ? erfc_by_quadrature(x) : std::erfc(x); }

double quon_j0(double x) { return j0(x); }
double quon_j1(double x) { return j1(x); }
double quon_jn(std::int32_t order, double x) { return jn(order, x); }
double quon_y0(double x) { return y0(x); }
double quon_y1(double x) { return y1(x); }
double quon_yn(std::int32_t order, double x) { return yn(order, x); }

}  // namespace qarnel::quon
