/*
 * Guards the shared status with one mutex, so a reader gets either the old answer or the new one
 * whole.
 */
#include "jobs/status_spiegel.hpp"

std::optional<Status> status_spiegel_lesen(const StatusSpiegelGriff& spiegel) {
    std::lock_guard lock(spiegel->sperre);
    return spiegel->status;
}

void status_spiegel_setzen(const StatusSpiegelGriff& spiegel, std::optional<Status> neu) {
    std::lock_guard lock(spiegel->sperre);
    spiegel->status = std::move(neu);
}
