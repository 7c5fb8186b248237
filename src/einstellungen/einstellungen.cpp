/*
 * Supplies the version text and the one settings value fixed by build macros.
 */
#include "einstellungen/einstellungen.hpp"

#include "build_einstellungen.hpp"

const char VERSION[] = VELTOVPN_VERSION;

const Einstellungen& Einstellungen::vom_build() {
    // Filled by position: the order must match the struct, and swapped strings would still
    // compile.
    static const Einstellungen e{VELTOVPN_ID_BASIS,          VELTOVPN_API_BASIS,
                                 VELTOVPN_UPDATE_URL,        VELTOVPN_DOWNLOAD_BASIS,
                                 VELTOVPN_UPDATE_SCHLUESSEL, VELTOVPN_TEST_CA};
    return e;
}
