#include "engine/random.h"

namespace qv {

RandomStream& gameRandom() {
  static RandomStream stream;
  return stream;
}

}  // namespace qv
