#include "link/status_byte_wait.h"

AttemptVerdict StatusByteWait(CommandCall& /*call*/) {
    return AttemptVerdict::SuccessEnd;
}
