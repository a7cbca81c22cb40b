#include "platform/console.h"
#include "platform/terminal.h"
#include "shell/main_program.h"

int main(int argc, char** argv) {
  qv::Terminal terminal;
  if (!terminal.open()) return 1;
  qv::con::use(terminal);
  qv::QUORVANDELMIST(argc > 0 ? argv[0] : "quorvandelmist");
  return 0;
}
