# shellcheck shell=bash
# windows_bauen ORDNER [cmake-Optionen ...]: the MinGW-w64 build into ORDNER, with the window's
# libraries from scripts/windows-bibliotheken; ZIELE as for bauen. Sourced after gemeinsam.sh.
windows_bauen() {
    local aus="$1"
    shift
    local bibliotheken
    bibliotheken="$(bash "$WURZEL/scripts/windows-bibliotheken")"
    # nlohmann/json's and stb's headers alone: /usr/include as a whole would bring Linux
    # headers into the build.
    rm -rf "$aus/kopf-include"
    mkdir -p "$aus/kopf-include"
    # Their times kept, so that a new copy rebuilds nothing.
    cp -rp /usr/include/nlohmann /usr/include/stb "$aus/kopf-include/"
    # The icon font the Linux build already fetched, else npm.
    local phosphor=()
    [ -f "$WURZEL/build/schriften/Phosphor.ttf" ] &&
        phosphor=(-DVELTOVPN_PHOSPHOR_TTF="$WURZEL/build/schriften/Phosphor.ttf")
    bauen "$aus" -DCMAKE_TOOLCHAIN_FILE="$WURZEL/cmake/mingw-w64.cmake" \
        -DVELTOVPN_WIN_BIBLIOTHEKEN="$bibliotheken" -DVELTOVPN_NLOHMANN_INCLUDE="$aus/kopf-include" \
        -DVELTOVPN_STB_INCLUDE="$aus/kopf-include" "${phosphor[@]}" "$@"
}

# windows_lokal_bauen PORT: build-win/lokal, the Windows build pointed at the local world on
# PORT (plain HTTP on loopback), with the AmneziaWG simulator and the stand-in of powershell.exe
# that the whole road under Wine needs.
windows_lokal_bauen() {
    welt_optionen "http://127.0.0.1:$1"
    ZIELE="veltovpn attrappe_amneziawg attrappe_awg tunneldienst powershell_attrappe" \
        windows_bauen "$WURZEL/build-win/lokal" "${WELT_OPTIONEN[@]}"
}
