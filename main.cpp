/*
 * Runs the command-line options first and exits with their status unless it is negative; only then
 * opens the terminal, hands it to the console layer and starts the main program.
 */
#include <iostream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/terminal.h"
#include "shell/main_program.h"
#include "shell/options.h"

int main(int argc, char** argv) {
  const std::vector<std::string> argumente(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int status = qv::OPTIONEN_AUSFUEHREN(qv::OPTIONEN_LESEN(argumente), std::cout, std::cerr);
  if (status >= 0) return status;
  qv::Terminal terminal;
  if (!terminal.open()) return 1;
  qv::con::use(terminal);
  qv::QUORVANDELMIST(qv::EIGENER_PFAD(argc > 0 ? argv[0] : "quorvandelmist"));
  return 0;
}
