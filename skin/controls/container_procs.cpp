#include "skin/controls/family_procs.h"

namespace skin::controls {

// Headers, labels, grids and containers keep their own look until their painters draw them.
bool HeaderMessage(const ControlMessage&, LRESULT*) { return false; }
bool LabelMessage(const ControlMessage&, LRESULT*) { return false; }
bool GridMessage(const ControlMessage&, LRESULT*) { return false; }
bool ContainerMessage(const ControlMessage&, LRESULT*) { return false; }

}  // namespace skin::controls
