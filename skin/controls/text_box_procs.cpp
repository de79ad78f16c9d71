#include "skin/controls/family_procs.h"

namespace skin::controls {

// Edit, list and combo boxes keep their own look until their painters draw them.
bool EditMessage(const ControlMessage&, LRESULT*) { return false; }
bool ListMessage(const ControlMessage&, LRESULT*) { return false; }
bool ComboMessage(const ControlMessage&, LRESULT*) { return false; }
void EditHoverLook(const ControlMessage& m, bool) { InvalidateRect(m.control, nullptr, FALSE); }
void ListHoverLook(const ControlMessage& m, bool) { InvalidateRect(m.control, nullptr, FALSE); }
void ComboHoverLook(const ControlMessage& m, bool) { InvalidateRect(m.control, nullptr, FALSE); }

}  // namespace skin::controls
