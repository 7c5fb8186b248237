# shellcheck shell=bash
# The pieces of the whole road under Wine, shared by tests/windows/strasse_unter_wine.sh and
# `scripts/run --windows`: the local world on Linux, veltovpn.exe as the service under Wine's
# control manager with the AmneziaWG simulator, and the window. Sourced; needs WURZEL,
# WINEPREFIX, LOKAL (a Windows build pointed at the world: veltovpn.exe and attrappen/) and
# ARBEIT (a Linux folder for logs).

source "$WURZEL/scripts/gemeinsam.sh"
source "$WURZEL/tests/windows/wine.sh"

STRASSE_C="$WINEPREFIX/drive_c/velto"
STRASSE_EXE='C:\velto\veltovpn.exe'
STRASSE_PROTOKOLL='C:\velto\sim\powershell.txt'
STRASSE_KINDER=()

# A folder of the prefix's user as a Linux path: APPDATA, LOCALAPPDATA, ...
strasse_ordner() {
    winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"
}

# The program, the simulator beside it (where the service looks first) and the stand-in of
# powershell.exe in a folder of its own; the simulator's folder in the services' environment;
# the browser Wine hands URLs to (empty: Wine's own choice, xdg-open and friends); and a fresh
# account: konto.json and downloads of earlier runs go.
strasse_einrichten() {
    local browser="$1"
    rm -rf "$STRASSE_C"
    mkdir -p "$STRASSE_C/amneziawg" "$STRASSE_C/sim" "$STRASSE_C/powershell"
    cp "$LOKAL/veltovpn.exe" "$STRASSE_C/"
    cp "$LOKAL/attrappen/amneziawg.exe" "$LOKAL/attrappen/awg.exe" \
        "$LOKAL/attrappen/tunneldienst.exe" "$STRASSE_C/amneziawg/"
    cp "$LOKAL/attrappen/powershell/powershell.exe" "$STRASSE_C/powershell/"
    wine reg add 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' \
        /v VELTO_SIM /d 'C:\velto\sim' /f >/dev/null 2>&1
    if [ -n "$browser" ]; then
        wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$browser" /f >/dev/null 2>&1
    else
        wine reg delete 'HKCU\Software\Wine\WineBrowser' /v Browsers /f >/dev/null 2>&1 || true
    fi
    rm -rf "$(strasse_ordner APPDATA)/veltovpn" "$(strasse_ordner LOCALAPPDATA)/veltovpn"
}

# Wine afresh, so that its services read the environment above; a day of pings outlasts any
# trial.
strasse_wine_starten() {
    wine_starten 86400 && return 0
    echo "Wines Dienste starten nicht" >&2
    return 1
}

# build/welt on loopback (plain HTTP); its output in $ARBEIT/welt.log.
strasse_welt_starten() {
    local port="$1"
    "$WURZEL/build/welt" --port "$port" >"$ARBEIT/welt.log" 2>&1 &
    STRASSE_KINDER+=($!)
    for _ in $(seq 300); do
        port_offen "$port" && return 0
        sleep 0.1
    done
    echo "die Welt startet nicht:" >&2
    cat "$ARBEIT/welt.log" >&2
    return 1
}

strasse_status() {
    exec 3<>/dev/tcp/127.0.0.1/47391 || return 1
    printf 'VELTOVPN/1\n{"befehl":"status"}\n' >&3
    local zeile=""
    IFS= read -r -t 20 zeile <&3 || true
    exec 3<&- 3>&-
    printf '%s\n' "$zeile"
}

# The service installed as the program does it itself, until it answers on 127.0.0.1:47391.
# Then it is set to start on demand only: should a run end without removing it, the next Wine
# started in this prefix outside a namespace of its own must not bring it up on the machine's
# loopback (Wine's sc.exe cannot "config", so the registry value is set).
strasse_dienst_einrichten() {
    wine "$STRASSE_EXE" --dienst-installieren >/dev/null 2>&1 || true
    wine reg add 'HKLM\System\CurrentControlSet\Services\VeltoVPN' /v Start /t REG_DWORD /d 3 \
        /f >/dev/null 2>&1 || true
    for _ in $(seq 300); do
        strasse_status 2>/dev/null | grep -q '"zustand"' && return 0
        sleep 0.1
    done
    echo "der Dienst VeltoVPN antwortet nicht:" >&2
    wine sc query VeltoVPN >&2 2>&1 || true
    return 1
}

# The window, with the stand-in of powershell.exe first on PATH; its pid in STRASSE_FENSTER.
strasse_fenster_starten() {
    WINEPATH='C:\velto\powershell' VELTO_POWERSHELL_PROTOKOLL="$STRASSE_PROTOKOLL" \
        wine "$STRASSE_EXE" "$@" >"$ARBEIT/fenster-aus.txt" 2>"$ARBEIT/fenster-fehler.txt" \
        </dev/null &
    STRASSE_FENSTER=$!
}

# The recorded hand-over to powershell.exe, one argument a line; nothing when there was none.
strasse_uebergabe() {
    local datei
    datei="$(winepath -u "$STRASSE_PROTOKOLL")"
    [ -f "$datei" ] && tr '\0' '\n' <"$datei"
}

# Service and tunnel removed as the program does it, the world stopped. Wine itself is the
# caller's to end (its server runs for the caller's prefix).
strasse_abbauen() {
    wine "$STRASSE_EXE" --deinstallieren >/dev/null 2>&1 || true
    local pid
    for pid in "${STRASSE_KINDER[@]}"; do kill "$pid" 2>/dev/null || true; done
    STRASSE_KINDER=()
}
