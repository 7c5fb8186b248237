#!/usr/bin/env bash
# The real service under Wine's service control manager: installed with --dienst-installieren,
# asked over 127.0.0.1:47391 from Linux (Wine uses the host's sockets), stopped with sc.exe,
# removed with --deinstallieren. Needs WINEPREFIX set and the Windows build in $1.
set -euo pipefail
source "$(dirname "$0")/wine.sh"
AUS="$1"
C="$WINEPREFIX/drive_c"
INST="$C/velto"
SIM="$INST/sim"
LOG="$SIM/aufrufe.log"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

fehler() {
    echo "FEHLER: $*" >&2
    echo "-- aufrufe.log:" >&2
    cat "$LOG" >&2 2>/dev/null || true
    exit 1
}

# One request, the reply line on standard output (empty when the service closed without one).
anfrage() {
    exec 3<>/dev/tcp/127.0.0.1/47391 || return 1
    printf 'VELTOVPN/1\n%s\n' "$1" >&3
    local zeile=""
    IFS= read -r -t 40 zeile <&3 || true
    exec 3<&- 3>&-
    printf '%s\n' "$zeile"
}

# warten BESCHREIBUNG SEKUNDEN BEFEHL...: repeats the command until it succeeds.
warten() {
    local was="$1" frist="$2"
    shift 2
    for _ in $(seq $((frist * 5))); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    fehler "$was: nicht innerhalb von $frist s"
}

sc_zustand() { wine sc query "$1" 2>/dev/null | tr -d '\r' | grep -q "STATE *: *[0-9]* *$2"; }
status_ist() { anfrage '{"befehl":"status"}' 2>/dev/null | grep -q "\"zustand\":\"$1\""; }
zaehlen() { grep -c "$1" "$LOG" || true; }
steuern() { wine "$INST/dienst_steuern.exe" VeltoVPN "$1" | tr -d '\r'; }

VERBINDEN='{"befehl":"verbinden","config":{"private_key":"cHJpdmF0ZQ==","adresse4":"10.8.0.7","adresse6":"fd00::7","server_pubkey":"cHVibGlj","endpoint":"203.0.113.5:51820","mtu":1280,"dns":"1.1.1.1","jc":4,"jmin":40,"jmax":70,"s1":0,"s2":0,"h1":1,"h2":2,"h3":3,"h4":4,"lan_erlauben":true}}'

# The executable with the AmneziaWG client beside it, where the service looks first.
rm -rf "$INST"
mkdir -p "$INST/amneziawg" "$SIM"
cp "$AUS/veltovpn.exe" "$AUS/attrappen/dienst_steuern.exe" "$AUS/attrappen/dienst_fragen.exe" \
    "$AUS/attrappen/fremder_lauscher.exe" "$INST/"
cp "$AUS/attrappen/amneziawg.exe" "$AUS/attrappen/awg.exe" "$AUS/attrappen/tunneldienst.exe" \
    "$INST/amneziawg/"

# Another program on the port would answer in the service's place.
port_frei() { ! (exec 3<>/dev/tcp/127.0.0.1/47391) 2>/dev/null; }
warten "Port 47391 frei (ein anderes Programm lauscht dort)" 60 port_frei

# Services get their environment from the registry, read when Wine's control manager starts:
# the simulator's folder goes there, then Wine starts afresh.
wine reg add 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' \
    /v VELTO_SIM /d 'C:\velto\sim' /f >/dev/null 2>&1
wine_starten 3600 || fehler "Wines Dienste: nicht innerhalb von 30 s"
# An interrupted earlier run may have left its services in this prefix.
for d in VeltoVPN 'AmneziaWGTunnel$VeltoVPN'; do
    wine sc stop "$d" >/dev/null 2>&1 || true
    wine sc delete "$d" >/dev/null 2>&1 || true
done
warten "Port 47391 frei nach dem Aufräumen" 30 port_frei

# The window's side checks its peer before it sends: a stranger on the port (the service is not
# even installed yet) sees the connection, but not one byte of the request.
echo "-- ein fremder Lauscher auf 47391"
wine 'C:\velto\fremder_lauscher.exe' 47391 >"$SIM/fremd.txt" 2>/dev/null &
fremd=$!
warten "fremder Lauscher bereit" 30 grep -q bereit "$SIM/fremd.txt"
antwort="$(wine 'C:\velto\dienst_fragen.exe' 2>/dev/null | tr -d '\r')" || true
[ "$antwort" = "FEHLER: Dienst nicht erreichbar" ] || fehler "fremder Lauscher: $antwort"
wait "$fremd" || fehler "fremder Lauscher: $(cat "$SIM/fremd.txt")"
tr -d '\r' <"$SIM/fremd.txt" | grep -qx 'bytes=0' || fehler "fremder Lauscher: $(cat "$SIM/fremd.txt")"
rm -f "$SIM/fremd.txt"
warten "Port 47391 wieder frei" 30 port_frei

echo "-- --version und das Fenster"
# Exactly these 15 bytes: no CR before the line feed (a C runtime in text mode would add one).
wine 'C:\velto\veltovpn.exe' --version >"$SIM/version.txt" || fehler "--version endete nicht mit 0"
printf 'VeltoVPN 0.2.5\n' | cmp -s - "$SIM/version.txt" || fehler "--version: $(od -c "$SIM/version.txt")"
code=0
wine 'C:\velto\veltovpn.exe' --verbinden 2>"$SIM/fenster.txt" || code=$?
[ "$code" = 1 ] || fehler "Fenster: Exitcode $code"
grep -q '^VeltoVPN: ' "$SIM/fenster.txt" || fehler "Fenster: $(cat "$SIM/fenster.txt")"
rm -f "$SIM/version.txt" "$SIM/fenster.txt"

echo "-- --dienst-installieren"
wine 'C:\velto\veltovpn.exe' --dienst-installieren || fehler "--dienst-installieren endete nicht mit 0"
warten "Dienst läuft" 20 sc_zustand VeltoVPN RUNNING
warten "Dienst antwortet" 20 status_ist getrennt
antwort="$(anfrage '{"befehl":"status"}')"
GETRENNT='{"zustand":"getrennt","fehler":null,"handshake_vor_s":null,"empfangen":0,"gesendet":0,"endpoint":null,"version":"0.2.5","messung":[]}'
[ "$antwort" = "$GETRENNT" ] || fehler "status: $antwort"

# What the window's check compares: the running service's process (QueryServiceStatusEx), the
# owner of the listener and the owner of the service's end of the window's connection
# (GetExtendedTcpTable). Wine 8 names no owner (0) for any socket: their descriptors live in the
# wineserver, and Wine looks for owners only among the descriptors of its Windows processes.
# Under Wine the check therefore takes an owner of 0 for the service's while the service runs;
# the stranger above was refused because it did not.
echo "-- die Prüfung der Gegenstelle gegen den echten Dienst"
besitzer="$(wine 'C:\velto\dienst_fragen.exe' --besitzer 2>/dev/null | tr -d '\r')"
echo "   $besitzer"
dienst_pid="$(echo "$besitzer" | sed -n 's/^dienst=\([0-9]*\)\(,0\)\{0,1\} .*/\1/p')"
lauscher="$(echo "$besitzer" | sed -n 's/.* lauscher=\([^ ]*\).*/\1/p')"
verbindung="${besitzer##* verbindung=}"
[ -n "$dienst_pid" ] && [ "$dienst_pid" != 0 ] || fehler "Prozess des Dienstes: $besitzer"
case "$besitzer" in *'abbild=C:\velto\veltovpn.exe '*) ;; *) fehler "Abbild des Dienstes: $besitzer" ;; esac
[ "$lauscher" = "$dienst_pid" ] || [ "$lauscher" = 0 ] || fehler "Besitzer des Lauschers: $besitzer"
[ "$verbindung" = "$dienst_pid" ] || [ "$verbindung" = 0 ] || fehler "Besitzer der Verbindung: $besitzer"
antwort="$(wine 'C:\velto\dienst_fragen.exe' 2>/dev/null | tr -d '\r')" || true
[ "$antwort" = "$GETRENNT" ] || fehler "Fenster an den Dienst: $antwort"

echo "-- verbinden, trennen"
antwort="$(anfrage "$VERBINDEN")"
echo "$antwort" | grep -q '"endpoint":"203.0.113.5:51820"' || fehler "verbinden: $antwort"
echo "$antwort" | grep -q '"fehler":null' || fehler "verbinden: $antwort"
warten "Tunneldienst läuft" 10 sc_zustand 'AmneziaWGTunnel$VeltoVPN' RUNNING
warten "verbunden" 30 status_ist verbunden
grep -q '^Endpoint = 203.0.113.5:51820' "$SIM/tunnel.conf" || fehler "Konfiguration nicht übergeben"
# Handed over, then deleted (the path as the service saw it, below its ProgramData).
konfig="$(grep -a $'^amneziawg\t/installtunnelservice\t' "$LOG" | tail -1 | cut -f3 | tr -d '\r')"
[ -n "$konfig" ] || fehler "keine Installation"
[ ! -e "$(winepath -u "$konfig")" ] || fehler "Konfigurationsdatei $konfig blieb liegen"
[ -d "$(winepath -u "${konfig%\\*}")" ] || fehler "Ordner der Konfiguration fehlt"
antwort="$(anfrage '{"befehl":"trennen"}')"
echo "$antwort" | grep -q '"zustand":"getrennt"' || fehler "trennen: $antwort"
sc_zustand 'AmneziaWGTunnel$VeltoVPN' RUNNING && fehler "Tunneldienst läuft nach dem Trennen"

echo "-- Steuerbefehle"
[ "$(steuern 4)" = ok ] || fehler "Interrogate: $(steuern 4)"
# Pause is not among the accepted controls: the control manager answers 1052 before the
# handler (which would say 120) sees it.
pause="$(steuern 2)"
[ "$pause" = 120 ] || [ "$pause" = 1052 ] || fehler "Pause: $pause"


# A second Stop during the tear-down never reaches the handler here: Wine's control manager
# refuses it (1061) and then stops serving the tunnel service's removal, so only one is sent.
echo "-- sc stop während einer Verbindung"
anfrage "$VERBINDEN" >/dev/null
warten "verbunden" 30 status_ist verbunden
vorher="$(zaehlen /uninstalltunnelservice)"
echo 3 >"$SIM/amneziawg.stockt" # the tear-down takes 3 s
wine sc stop VeltoVPN >/dev/null 2>&1 || fehler "sc stop"
warten "Dienst gestoppt" 30 sc_zustand VeltoVPN STOPPED
rm -f "$SIM/amneziawg.stockt"
nachher="$(zaehlen /uninstalltunnelservice)"
[ "$nachher" -eq $((vorher + 1)) ] || fehler "Abbau lief $((nachher - vorher))-mal"
sc_zustand 'AmneziaWGTunnel$VeltoVPN' RUNNING && fehler "Tunneldienst läuft nach dem Stopp"
status_ist getrennt && fehler "gestoppter Dienst antwortet noch"

# A service that cannot listen ends at once, with the port's error: in the foreground on
# standard error with exit code 1, under the control manager as STOPPED with the error as its
# exit code, never reported as running. So the window sees no service, and under Wine it does
# not take the stranger's listener (without an owner) for the service's.
echo "-- ein Fremder hält den Port: --dienst und sc start enden mit dem Fehler"
wine 'C:\velto\fremder_lauscher.exe' 47391 >"$SIM/fremd.txt" 2>/dev/null &
fremd=$!
warten "fremder Lauscher bereit" 30 grep -q bereit "$SIM/fremd.txt"
code=0
wine 'C:\velto\veltovpn.exe' --dienst 2>"$SIM/dienst.txt" || code=$?
[ "$code" = 1 ] || fehler "--dienst bei belegtem Port: Exitcode $code"
portfehler="$(tr -d '\r' <"$SIM/dienst.txt")"
[[ "$portfehler" =~ ^Port:\ .+\ \(os\ error\ 10048\)$ ]] || fehler "--dienst bei belegtem Port: $portfehler"
vorher="$(zaehlen /uninstalltunnelservice)"
wine sc start VeltoVPN >/dev/null 2>&1 || true
exitcode_ist() { wine sc query VeltoVPN 2>/dev/null | tr -d '\r' | grep -q "WIN32_EXIT_CODE *: *$1 "; }
warten "Dienst endet mit dem Fehler des Ports" 30 exitcode_ist 10048
sc_zustand VeltoVPN STOPPED || fehler "Dienst nach dem Portfehler: $(wine sc query VeltoVPN 2>&1)"
[ "$(zaehlen /uninstalltunnelservice)" -gt "$vorher" ] || fehler "der Dienst lief nicht an"
antwort="$(wine 'C:\velto\dienst_fragen.exe' 2>/dev/null | tr -d '\r')" || true
[ "$antwort" = "FEHLER: Dienst nicht erreichbar" ] || fehler "Fenster beim Fremden: $antwort"
wait "$fremd" || fehler "fremder Lauscher: $(cat "$SIM/fremd.txt")"
tr -d '\r' <"$SIM/fremd.txt" | grep -qx 'bytes=0' || fehler "fremder Lauscher: $(cat "$SIM/fremd.txt")"
rm -f "$SIM/fremd.txt" "$SIM/dienst.txt"
warten "Port 47391 wieder frei" 30 port_frei

echo "-- --deinstallieren"
daten="$(winepath -u "$(wine cmd /c echo %ProgramData% | tr -d '\r')")/VeltoVPN"
mkdir -p "$daten"
echo rest >"$daten/rest"
wine 'C:\velto\veltovpn.exe' --deinstallieren || fehler "--deinstallieren endete nicht mit 0"
wine sc query VeltoVPN >/dev/null 2>&1 && fehler "Dienst nach --deinstallieren noch vorhanden"
[ ! -e "$daten" ] || fehler "$daten nach --deinstallieren vorhanden"
echo "Dienst unter Wine: ok"
