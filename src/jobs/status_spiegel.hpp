#pragma once
// The latest status answer of the service, shared between the status poll and the window.

#include "datensaetze/status.hpp"

#include <memory>
#include <mutex>
#include <optional>

struct StatusSpiegel {
    std::mutex sperre;
    std::optional<Status> status; // absent until the first answer and after a failed poll
};

using StatusSpiegelGriff = std::shared_ptr<StatusSpiegel>;

inline StatusSpiegelGriff status_spiegel_erstellen() {
    return std::make_shared<StatusSpiegel>();
}

// A copy of the value held, taken under the lock.
std::optional<Status> status_spiegel_lesen(const StatusSpiegelGriff& spiegel);

// Replaces the value; the old one is released under the lock.
void status_spiegel_setzen(const StatusSpiegelGriff& spiegel, std::optional<Status> neu);
