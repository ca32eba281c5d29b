#pragma once

// True on mains power or when the power source cannot tell, false on battery; shows the
// matching one of status panels 4 (mains) and 5 (battery). Called by the waits of the link.
bool IsOnMainsPower();
