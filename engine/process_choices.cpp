// The process's choices for every game.
#include "engine/process_choices.h"

namespace qv {

ProcessChoices processChoices;

}  // namespace qv
