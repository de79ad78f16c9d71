#include "skin/controls/family_procs.h"

namespace skin::controls {

// Buttons keep their own look until their painters draw them.
bool ButtonMessage(const ControlMessage&, LRESULT*) { return false; }

}  // namespace skin::controls
