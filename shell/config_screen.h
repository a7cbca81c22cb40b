// The memory configuration screen.
#pragma once

namespace qv {

// How to set up the terminal, and the choice of one of eight memory
// budgets (SPEICHERWAHL 1..8) with the digits or the cursor keys; Enter,
// Esc and Ctrl-C leave, keeping the choice made.
void KONFIGURATION();

}  // namespace qv
