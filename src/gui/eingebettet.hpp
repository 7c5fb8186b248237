#pragma once
// Files built into the executable (cmake/Einbetten.cmake). Each array is followed by a zero
// byte that is not counted in its size.

#include <cstddef>

#define VELTO_EINGEBETTET(name)                                                                    \
    extern const unsigned char name[];                                                             \
    extern const std::size_t name##_groesse;

VELTO_EINGEBETTET(schrift_phosphor)
VELTO_EINGEBETTET(schrift_text)
VELTO_EINGEBETTET(schrift_text_fett)
VELTO_EINGEBETTET(schrift_mono)
VELTO_EINGEBETTET(bild_logo)
VELTO_EINGEBETTET(bild_fenster_icon)

#undef VELTO_EINGEBETTET
