#!/usr/bin/env bash
# The whole road of veltovpn.exe under Wine, as a user walks it, on an Xvfb display of its own:
# the local world on Linux, the service under Wine's control manager with the AmneziaWG
# simulator, the window. Sign in through the browser (ShellExecuteW, Wine's winebrowser, a
# headless chromium that follows the redirects back to the window), see the signed-in start
# page, connect, see "GESCHÜTZT", konto.json with protected secrets, the offered update, and
# "Jetzt installieren" ending in the hand-over to powershell.exe (a recorder first on PATH).
#
#     strasse_unter_wine.sh BUILD-WIN
#
# BUILD-WIN/lokal is a Windows build pointed at the world (plain HTTP on loopback, the port its
# settings name). Needs WINEPREFIX and the Linux build (build/welt, build/fensterpruefung); run
# in a network namespace of its own. Every wait polls the screen or a file up to a generous
# limit; a failure names the screen it waited for and what it saw, and keeps the screenshots in
# BUILD-WIN/strasse-test.
set -euo pipefail
AUS="$1"
: "${WINEPREFIX:?WINEPREFIX fehlt}"
LOKAL="$AUS/lokal"
WURZEL="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
ARBEIT="$AUS/strasse-test"
PRUEFUNG="$WURZEL/build/fensterpruefung"
rm -rf "$ARBEIT"
mkdir -p "$ARBEIT"
source "$WURZEL/tests/windows/strasse.sh"
source "$WURZEL/tests/windows/anzeige.sh"

XVFB_PID=""
aufraeumen() {
    strasse_abbauen
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
        /d 'winedbg --auto %ld %ld' /f >/dev/null 2>&1 || true
    wineserver -k >/dev/null 2>&1 || true
    [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
}
trap aufraeumen EXIT

fehler() {
    echo "FEHLER: $*" >&2
    "$PRUEFUNG" aufnehmen "$ARBEIT/zuletzt.png" 2>/dev/null || true
    for f in "$ARBEIT"/*.txt "$ARBEIT"/*.log; do
        [ -s "$f" ] && [ "$f" != "$ARBEIT/absturz.txt" ] &&
            { echo "-- $(basename "$f"):" >&2; tail -n 20 "$f" >&2; }
    done
    if [ -s "$ARBEIT/absturz.txt" ]; then
        echo "-- Absturz (winedbg, ganz in absturz.txt):" >&2
        sed -n '/^Unhandled exception/p; /^Backtrace:/,/^Modules:/p' "$ARBEIT/absturz.txt" | head -n 40 >&2
    fi
    echo "-- Bildschirme: $ARBEIT" >&2
    exit 1
}

# fensterpruefung with the offer the world makes, so its places match the window's top bar.
pruefung() { "$PRUEFUNG" --update "$ARBEIT/angebot.json" "$@"; }

# A window that ended on its own before its time fails the road at once.
fenster_lebt() {
    kill -0 "$STRASSE_FENSTER" 2>/dev/null && return 0
    local code=0
    wait "$STRASSE_FENSTER" || code=$?
    fehler "das Fenster endete unerwartet (Code $code)"
}

# warten ZUSTAND SEKUNDEN: the screen state, or the failure with what the screen showed.
warten() {
    fenster_lebt
    pruefung warten "$1" "$2" "$ARBEIT/$1.png" >/dev/null 2>"$ARBEIT/warten.err" && return 0
    fenster_lebt
    fehler "$(sed '1s/^FEHLER: //' "$ARBEIT/warten.err")"
}

zeigt() { pruefung zustand 2>/dev/null | tr ',' '\n' | tr -d ' ' | grep -qx "$1"; }

# klicken LAGE TEXT VORHER NACHHER SEKUNDEN: clicks the item where the window draws it in LAGE
# and waits for the screen NACHHER. A click the window missed (after a while the screen still
# shows VORHER, the button still usable, twice in a row, so a status poll in between does not
# fool it) is made again; one that started something is not.
klicken() {
    local lage="$1" text="$2" vorher="$3" nachher="$4" frist="$5"
    local ende=$((SECONDS + frist)) xy
    while :; do
        fenster_lebt
        xy="$(pruefung punkt "$lage" "$text" 2>"$ARBEIT/warten.err")" ||
            fehler "$(sed '1s/^FEHLER: //' "$ARBEIT/warten.err")"
        # shellcheck disable=SC2086 # "x y"
        xdotool mousemove $xy sleep 0.2 click 1 sleep 0.2 mousemove 1200 1000
        pruefung warten "$nachher" 8 "$ARBEIT/$nachher.png" >/dev/null 2>&1 && return 0
        zeigt "$vorher" && sleep 1.5 && zeigt "$vorher" && [ "$SECONDS" -lt "$ende" ] || break
        echo "   (Klick auf „$text“ kam nicht an, noch einmal)"
    done
    warten "$nachher" $((ende > SECONDS ? ende - SECONDS : 1))
}

echo "-- Welt, Wine, Dienst"
anzeige_starten "$ARBEIT" || fehler "Xvfb startet nicht"
port_offen 47391 && fehler "127.0.0.1:47391 ist schon belegt"
basis="$(sed -n 's/^VELTOVPN_ID_BASIS:[A-Z]*=//p' "$LOKAL/CMakeCache.txt")"
[[ "$basis" == http://127.0.0.1:* ]] || fehler "$LOKAL zeigt nicht auf die lokale Welt: $basis"
strasse_welt_starten "${basis##*:}" || fehler "Welt"
curl -sf "$basis/vpn/v1/version" >"$ARBEIT/angebot.json" || fehler "kein Update-Angebot der Welt"
read -r version datei < <(pruefung angebot) || fehler "Angebot unlesbar: $(cat "$ARBEIT/angebot.json")"
# Wine hands the sign-in URL to this browser: headless chromium, the final page into a file.
export VELTOVPN_BROWSER_SEITE="$ARBEIT/browser-seite.html"
strasse_einrichten "$WURZEL/tests/attrappen/browser/chromium_browser"
# A crash writes its backtrace into absturz.txt instead of opening a dialog.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d \
    "C:\windows\system32\cmd.exe /c C:\windows\system32\winedbg.exe --auto %ld %ld >$(winepath -w "$ARBEIT/absturz.txt") 2>&1" \
    /f >/dev/null 2>&1
strasse_wine_starten || fehler "Wine"
strasse_dienst_einrichten || fehler "Dienst"

echo "-- Fenster, Anmeldung im Browser"
strasse_fenster_starten
warten willkommen 60
klicken willkommen "Mit VeltoID anmelden" willkommen getrennt 120
# The browser writes its last page once it has loaded, which may be after the window has it.
for _ in $(seq 300); do
    grep -q '>Angemeldet<' "$VELTOVPN_BROWSER_SEITE" 2>/dev/null && break
    sleep 0.1
done
grep -q '>Angemeldet<' "$VELTOVPN_BROWSER_SEITE" 2>/dev/null ||
    fehler "der Browser kam nicht auf der Seite „Angemeldet“ an"

echo "-- Verbinden"
klicken getrennt Verbinden getrennt verbunden 120
strasse_status | grep -q '"zustand":"verbunden"' || fehler "Dienst: $(strasse_status)"
# The simulator got the first location of the world.
grep -q '^Endpoint = 127.0.0.1:51820' "$STRASSE_C/sim/tunnel.conf" ||
    fehler "Tunnel nicht zum Standort der Welt: $(cat "$STRASSE_C/sim/tunnel.conf")"

echo "-- konto.json"
konto="$(strasse_ordner APPDATA)/veltovpn/konto.json"
[ -f "$konto" ] || fehler "keine konto.json in %APPDATA%\\veltovpn"
for feld in refresh_token private_key; do
    grep -q "\"$feld\": \"geschuetzt:" "$konto" ||
        fehler "$feld in konto.json nicht geschützt: $(grep "\"$feld\"" "$konto" || true)"
done
grep -q '"name": ' "$konto" || fehler "kein Name in konto.json"

echo "-- Update $version, Installieren"
warten update-angeboten 60
klicken verbunden Update update-angeboten update-seite 60
xy="$(pruefung punkt update "Jetzt installieren" 2>"$ARBEIT/warten.err")" ||
    fehler "$(sed '1s/^FEHLER: //' "$ARBEIT/warten.err")"
ende=$((SECONDS + 120))
naechster=0
while kill -0 "$STRASSE_FENSTER" 2>/dev/null; do
    [ "$SECONDS" -lt "$ende" ] ||
        fehler "das Fenster endet nicht nach „Jetzt installieren“ ($(pruefung zustand 2>&1))"
    # Clicked while the page still offers its button: a missed click is made again.
    if [ "$SECONDS" -ge "$naechster" ] && zeigt update-seite; then
        # shellcheck disable=SC2086 # "x y"
        xdotool mousemove $xy sleep 0.2 click 1 sleep 0.2 mousemove 1200 1000
        naechster=$((SECONDS + 8))
    fi
    sleep 0.2
done
code=0
wait "$STRASSE_FENSTER" || code=$?
[ "$code" = 0 ] || fehler "das Fenster endete mit $code nach der Übergabe"

echo "-- Übergabe an powershell.exe"
lokal_win="$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')"
installer="$lokal_win\\veltovpn\\$datei"
curl -sf "$basis/veltovpn/download/$datei" >"$ARBEIT/installer.soll" || fehler "Download der Welt"
cmp -s "$ARBEIT/installer.soll" "$(winepath -u "$installer")" ||
    fehler "$installer fehlt oder ist nicht der Installer der Welt"
# Connected when the button was pressed: the program comes back with --verbinden.
befehl="Start-Sleep -Seconds 1; Start-Process -FilePath '$installer' -ArgumentList '/S' -Verb RunAs -Wait; Start-Process -FilePath '$STRASSE_EXE' -ArgumentList '--verbinden'"
printf '%s\n' -NoProfile -WindowStyle Hidden -Command "$befehl" >"$ARBEIT/uebergabe.soll"
strasse_uebergabe >"$ARBEIT/uebergabe.txt" || fehler "powershell.exe wurde nicht gestartet"
cmp -s "$ARBEIT/uebergabe.soll" "$ARBEIT/uebergabe.txt" ||
    fehler "Übergabe: $(diff "$ARBEIT/uebergabe.soll" "$ARBEIT/uebergabe.txt")"
echo "Straße unter Wine: ok"
