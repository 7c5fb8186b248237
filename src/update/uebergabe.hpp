#pragma once
// Download, check and hand-over of an offered update, without the job's messages.

#include "datensaetze/manifest.hpp"
#include "einstellungen/einstellungen.hpp"
#include "grundlagen/ergebnis.hpp"

#include <functional>
#include <string>

// Downloads the Windows installer of the offer, checks its digest, reports "Starte die
// Installation …" through `status` and starts the hidden PowerShell that runs it. Returns
// success once PowerShell runs (the caller then ends the process), else the text for the user.
Ergebnis<void> installer_uebergeben(const UpdateAngebot& angebot, bool wieder_verbinden,
                                    const Einstellungen& e,
                                    const std::function<void(std::string)>& status);
