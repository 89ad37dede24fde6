// Meets undefined behaviour (a signed overflow the compiler cannot see
// coming) and then exits 0.  Built with the fuzz targets' flags it must
// instead stop at the overflow with the sanitizer's report and a failure
// status: that is what makes undefined behaviour fail a fuzz run.
#include <cstdio>
#include <cstdlib>

int main(int argc, char**) {
  volatile int big = 2147483647;
  const int sum = big + argc;  // argc is at least 1
  std::printf("carried on past the overflow: %d\n", sum);
  return 0;
}
