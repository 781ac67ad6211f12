// CMatrix beside Eigen on the same 300 x 300 data: the product and the inverse; and copies, whose cost must not grow
// with the size until the first write.
#include <Eigen/Dense>

#include <random>

#include "Matrix.h"
#include "PairedRatio.h"

namespace {

const int kSize = 300;

struct Operands {
  Operands() : a(kSize, kSize), b(kSize, kSize), ea(kSize, kSize), eb(kSize, kSize) {
    std::mt19937 random(113);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (int r = 0; r < kSize; ++r) {
      for (int c = 0; c < kSize; ++c) {
        double x = value(random) + (c == r ? kSize : 0.0);  // well conditioned
        double y = value(random);
        a.SetElement(c, r, x);
        b.SetElement(c, r, y);
        ea(c, r) = x;  // a(c, r) is Eigen's (c, r): the product is the same on both sides
        eb(c, r) = y;
      }
    }
  }
  CMatrix a, b;
  Eigen::MatrixXd ea, eb;
};

Operands& Shared() {
  static Operands operands;
  return operands;
}

void ProductOurs(benchmark::State& state) {
  for (auto _ : state) {
    CMatrix p = Shared().a * Shared().b;
    benchmark::DoNotOptimize(p.GetNumRows());
  }
}

void ProductEigen(benchmark::State& state) {
  for (auto _ : state) {
    Eigen::MatrixXd p = Shared().ea * Shared().eb;
    benchmark::DoNotOptimize(p.data());
  }
}

void InverseOurs(benchmark::State& state) {
  for (auto _ : state) {
    CMatrix inverse = Shared().a.GetInverted();
    benchmark::DoNotOptimize(inverse.GetNumRows());
  }
}

void InverseEigen(benchmark::State& state) {
  for (auto _ : state) {
    Eigen::MatrixXd inverse = Shared().ea.inverse();
    benchmark::DoNotOptimize(inverse.data());
  }
}

// Copies of a matrix of the given side, each dropped again; no element is written.
void Copy(benchmark::State& state) {
  CMatrix source((int)state.range(0), (int)state.range(0));
  for (auto _ : state) {
    CMatrix copy(source);
    benchmark::DoNotOptimize(copy.GetNumRows());
  }
}

// A copy and its first write, which pays for the private storage.
void CopyAndWrite(benchmark::State& state) {
  CMatrix source((int)state.range(0), (int)state.range(0));
  for (auto _ : state) {
    CMatrix copy(source);
    copy.SetElement(0, 0, 1.0);
    benchmark::DoNotOptimize(copy.GetNumRows());
  }
}

}  // namespace

int main(int argc, char** argv) {
  Shared();
  for (auto* b : {benchmark::RegisterBenchmark("ProductOurs", ProductOurs),
                  benchmark::RegisterBenchmark("ProductEigen", ProductEigen),
                  benchmark::RegisterBenchmark("InverseOurs", InverseOurs),
                  benchmark::RegisterBenchmark("InverseEigen", InverseEigen)}) {
    b->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.1)->MinTime(0.2);
  }
  benchmark::RegisterBenchmark("CopyLarge", Copy)->Arg(1000)->MinWarmUpTime(0.05)->MinTime(0.1);
  benchmark::RegisterBenchmark("CopySmall", Copy)->Arg(10)->MinWarmUpTime(0.05)->MinTime(0.1);
  benchmark::RegisterBenchmark("CopyAndWriteLarge", CopyAndWrite)->Arg(1000)->MinWarmUpTime(0.05)->MinTime(0.1);
  return RunPairedBenchmarks(argc, argv,
                             {{"ProductOurs", "ProductEigen", 3.0},
                              {"InverseOurs", "InverseEigen", 3.0},
                              {"CopyLarge", "CopySmall", 2.0},
                              {"CopyAndWriteLarge", "CopyLarge", 0}});
}
