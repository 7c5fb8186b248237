#!/usr/bin/env bash
# The modules' GoogleTest programs of the Windows build under Wine: the platform layer, the
# portable helpers, the records and their JSON forms, http, the peer check's judgement, the message
# channel, the codecs, konto and its jobs, update, the window's jobs and the headless window. Each
# program runs its own local world on plain HTTP; the Linux build's build/tls_vorne serves the
# world's TLS on loopback, so it must share the network namespace with Wine: run this script in a
# namespace of its own. Needs WINEPREFIX set and the Windows build in $1.
set -euo pipefail
source "$(dirname "$0")/wine.sh"
AUS="$1"
VORNE="$(cd "$(dirname "$0")/../.." && pwd)/build/tls_vorne"
ARBEIT="$AUS/module-test"
# The platform layer's program runs first, alone: its peer lookups must find no service
# "VeltoVPN" in the prefix.
OHNE_DIENST=(test_plattform)
PROGRAMME=(test_grundlagen test_datensaetze test_http test_ipc test_kanal test_kodierung test_konto test_konto_jobs test_konto_anmeldung
    test_update test_jobs test_gui)
rm -rf "$ARBEIT"
mkdir -p "$ARBEIT"
VORNE_PID=""
dienst_entfernen() {
    wine sc stop VeltoVPN >/dev/null 2>&1 || true
    wine sc delete VeltoVPN >/dev/null 2>&1 || true
}
aufraeumen() {
    dienst_entfernen
    wineserver -k >/dev/null 2>&1 || true
    [ -z "$VORNE_PID" ] || kill "$VORNE_PID" 2>/dev/null || true
}
trap aufraeumen EXIT

fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}

"$VORNE" "$AUS/welt_zert" >"$ARBEIT/tls_vorne.txt" 2>&1 &
VORNE_PID=$!
for _ in $(seq 100); do
    [ -s "$ARBEIT/tls_vorne.txt" ] && break
    sleep 0.05
done
port="$(head -n 1 "$ARBEIT/tls_vorne.txt")"
[[ "$port" =~ ^[0-9]+$ ]] || fehler "tls_vorne startet nicht: $(cat "$ARBEIT/tls_vorne.txt")"
export VELTO_TLS_VORNE="$port"

# laufen PROGRAMM...: the programs side by side (each has its own world, folders and ports; the
# sign-in's 43124 only one of them), a line each; the failed ones are added to `gescheitert`.
gescheitert=()
laufen() {
    local p laeufe=()
    for p in "$@"; do
        (
            b=$(date +%s%N)
            code=0
            # Output to a file: a pipe would be held by the wineserver for seconds.
            timeout 600 wine "$AUS/$p.exe" --gtest_color=no >"$ARBEIT/$p.txt" 2>&1 </dev/null ||
                code=$?
            echo "$code $((($(date +%s%N) - b) / 1000000))" >"$ARBEIT/$p.ende"
        ) &
        laeufe+=($!)
    done
    wait "${laeufe[@]}"
    local code dauer zeile
    for p in "$@"; do
        read -r code dauer <"$ARBEIT/$p.ende"
        zeile="$(grep -a '^\[  PASSED  \]' "$ARBEIT/$p.txt" | tr -d '\r' || true)"
        if [ "$code" != 0 ] || [ -z "$zeile" ]; then
            gescheitert+=("$p")
            echo "-- $p.exe: Exitcode $code nach $dauer ms" >&2
            grep -a -E '^\[  FAILED  \]|Failure|^unknown file' "$ARBEIT/$p.txt" >&2 ||
                tail -n 40 "$ARBEIT/$p.txt" >&2
        else
            echo "   $p.exe: ${zeile#\[  PASSED  \] } ($dauer ms)"
        fi
    done
}

# One server for the prefix while the programs run, so each start costs little.
wine_starten 3600 || fehler "Wines Dienste starten nicht"
dienst_entfernen # left by an interrupted run
beginn=$(date +%s%N)
laufen "${OHNE_DIENST[@]}"

# The window's side sends to a listener only once it belongs to the running service
# "VeltoVPN". Wine names no owner of any listener, so there that check can only ask whether the
# service runs: a placeholder service (the simulator's tunneldienst.exe, which just runs until
# stopped) lets the jobs' tests reach their stand-in service in the test process.
platzhalter="$(winepath -w "$AUS/attrappen/tunneldienst.exe")"
wine sc create VeltoVPN binPath= "\"$platzhalter\" VeltoVPN" >"$ARBEIT/sc.txt" 2>&1 ||
    fehler "sc create: $(cat "$ARBEIT/sc.txt")"
wine sc start VeltoVPN >>"$ARBEIT/sc.txt" 2>&1 || fehler "sc start: $(cat "$ARBEIT/sc.txt")"
for _ in $(seq 100); do
    wine sc query VeltoVPN 2>/dev/null | tr -d '\r' | grep -q 'STATE *: *[0-9]* *RUNNING' && break
    sleep 0.1
done
wine sc query VeltoVPN 2>/dev/null | tr -d '\r' | grep -q 'STATE *: *[0-9]* *RUNNING' ||
    fehler "Platzhalterdienst VeltoVPN läuft nicht: $(cat "$ARBEIT/sc.txt")"

laufen "${PROGRAMME[@]}"
if [ ${#gescheitert[@]} -gt 0 ]; then
    # A program that stopped half-way may have left the local application data folder pointed
    # at its test folder: the prefix gets the default back.
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
        /v 'Local AppData' /t REG_EXPAND_SZ /d '%USERPROFILE%\AppData\Local' /f >/dev/null 2>&1 || true
    fehler "${gescheitert[*]} (Ausgaben in $ARBEIT)"
fi
echo "Modultests unter Wine: ok ($((($(date +%s%N) - beginn) / 1000000)) ms)"
