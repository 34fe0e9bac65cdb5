#include <cstdio>

int main() {
  std::puts("ostrel-tui " OSTREL_VERSION);
  return 0;
}
