// The floor of a command-line job's start: a bare Qt Core application that
// writes one line and leaves.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication aplicacao(argc, argv);
  std::puts("uso: nucleo_minimo");
  return 0;
}
