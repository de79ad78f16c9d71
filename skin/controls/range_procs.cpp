#include "skin/controls/family_procs.h"

namespace skin::controls {

// Sliders, progress bars and up-down controls keep their own look until their painters draw them.
bool SliderMessage(const ControlMessage&, LRESULT*) { return false; }
bool ProgressMessage(const ControlMessage&, LRESULT*) { return false; }
bool UpDownMessage(const ControlMessage&, LRESULT*) { return false; }

}  // namespace skin::controls
