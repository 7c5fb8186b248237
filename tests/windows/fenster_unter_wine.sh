#!/usr/bin/env bash
# veltovpn.exe's window under Wine: without a display the start error and exit code 1; on an
# Xvfb display of its own the window "VeltoVPN" opens and stays open, 400 x 800 inside and no
# smaller than 360 x 600, with the program's icon, and its welcome screen has the pixels of the
# Linux build's. Needs WINEPREFIX set, the Windows build in $1 and the Linux build (test_gui,
# fensterpruefung); run in a network namespace of its own (the window polls the service's
# port).
#
# Without a window manager Wine leaves the minimum out of WM_NORMAL_HINTS and _NET_WM_ICON
# empty: the minimum is asked of Win32 (fenster_abfragen.exe, which also tries to shrink the
# window), the icon is read from the pixmap Wine puts into WM_HINTS.
set -euo pipefail
AUS="$1"
: "${WINEPREFIX:?WINEPREFIX fehlt}"
WURZEL="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$WURZEL/tests/windows/anzeige.sh"
PRUEFUNG="$WURZEL/build/fensterpruefung"
ARBEIT="$AUS/fenster-test"
rm -rf "$ARBEIT"
mkdir -p "$ARBEIT"
XVFB_PID=""
aufraeumen() {
    wineserver -k >/dev/null 2>&1 || true
    [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
}
trap aufraeumen EXIT

fehler() {
    echo "FEHLER: $*" >&2
    for f in "$ARBEIT"/*.txt; do
        [ -s "$f" ] && { echo "-- $(basename "$f"):" >&2; cat "$f" >&2; }
    done
    exit 1
}

echo "-- ohne Anzeige"
# Wine's desktop process keeps the display it was started with: a fresh server, no display.
wineserver -k >/dev/null 2>&1 || true
wineserver -w
code=0
env -u DISPLAY -u WAYLAND_DISPLAY wine "$AUS/veltovpn.exe" >"$ARBEIT/aus.txt" \
    2>"$ARBEIT/fehler.txt" </dev/null || code=$?
[ "$code" = 1 ] || fehler "ohne Anzeige: Exitcode $code"
# One line: "VeltoVPN: ", the toolkit's text, a line feed alone.
head -c 10 "$ARBEIT/fehler.txt" | grep -qx 'VeltoVPN: ' || fehler "ohne Anzeige: keine Startfehlerzeile"
[ "$(wc -l <"$ARBEIT/fehler.txt")" = 1 ] || fehler "ohne Anzeige: mehr als eine Zeile"
[ "$(tail -c 1 "$ARBEIT/fehler.txt" | od -An -c | tr -d ' ')" = '\n' ] ||
    fehler "ohne Anzeige: Zeile endet nicht mit einem Zeilenvorschub"
grep -q $'\r' "$ARBEIT/fehler.txt" && fehler "ohne Anzeige: CR in der Fehlerzeile"
[ ! -s "$ARBEIT/aus.txt" ] || fehler "ohne Anzeige: Ausgabe auf stdout"
wineserver -k >/dev/null 2>&1 || true
wineserver -w

echo "-- Fenster auf Xvfb"
anzeige_starten "$ARBEIT" || fehler "Xvfb startet nicht"
# The Linux build's welcome screen on the same display, before a Wine window shares its title.
"$WURZEL/build/test_gui" --gtest_filter=BildschirmSeiten.WillkommenMitLogo >"$ARBEIT/linux.txt" 2>&1 ||
    fehler "Linux-Bildschirm"
cp "$WURZEL/build/bildschirm_willkommen.png" "$ARBEIT/linux-willkommen.png"
rm -f "$ARBEIT/linux.txt"
# One server for the prefix while the window runs, so Wine's start costs little.
wineserver -p
# The welcome screen needs a user that never signed in.
rm -rf "$(winepath -u "$(wine cmd /c echo %APPDATA% | tr -d '\r')")/veltovpn"
beginn=$(date +%s%N)
wine "$AUS/veltovpn.exe" >"$ARBEIT/fenster-aus.txt" 2>"$ARBEIT/fenster-fehler.txt" </dev/null &
FENSTER_PID=$!
disown "$FENSTER_PID" # ended by the server below; no job notice from the shell
fenster=""
for _ in $(seq 300); do
    fenster="$(xdotool search --onlyvisible --name '^VeltoVPN$' 2>/dev/null | head -n 1 || true)"
    [ -n "$fenster" ] && break
    kill -0 "$FENSTER_PID" 2>/dev/null || fehler "veltovpn.exe endete, bevor ein Fenster erschien"
    sleep 0.1
done
[ -n "$fenster" ] || fehler "kein Fenster \"VeltoVPN\" nach 30 s"
echo "   Fenster nach $((($(date +%s%N) - beginn) / 1000000)) ms"
xprop -id "$fenster" _NET_WM_NAME >"$ARBEIT/xprop.txt" 2>&1 || fehler "xprop"
grep -qx '_NET_WM_NAME(UTF8_STRING) = "VeltoVPN"' "$ARBEIT/xprop.txt" || fehler "Titel"

echo "-- Willkommen wie unter Linux"
"$PRUEFUNG" warten willkommen 60 "$ARBEIT/wine-willkommen.png" >/dev/null 2>"$ARBEIT/warten.txt" ||
    fehler "Willkommensseite"
"$PRUEFUNG" vergleichen "$ARBEIT/linux-willkommen.png" "$ARBEIT/wine-willkommen.png" \
    >"$ARBEIT/vergleich.txt" 2>&1 || fehler "Willkommensseite anders als unter Linux"
echo "   $(cat "$ARBEIT/vergleich.txt")"
rm -f "$ARBEIT/vergleich.txt" "$ARBEIT/warten.txt"

echo "-- Größe, Mindestgröße, Icon"
# The X window is the client area: Wine draws no frame without a window manager.
xwininfo -id "$fenster" >"$ARBEIT/xwininfo.txt" || fehler "xwininfo"
grep -q 'Width: 400$' "$ARBEIT/xwininfo.txt" && grep -q 'Height: 800$' "$ARBEIT/xwininfo.txt" ||
    fehler "X-Fenster nicht 400 × 800"
rm -f "$ARBEIT/xwininfo.txt"
wine "$AUS/fenster_abfragen.exe" >"$ARBEIT/abfrage.txt" 2>/dev/null || fehler "fenster_abfragen.exe"
tr -d '\r' <"$ARBEIT/abfrage.txt" >"$ARBEIT/win32.txt"
printf '%s\n' "titel VeltoVPN" "innen 400 800" "minimum 360 600" "verkleinert 360 600" \
    "wieder 400 800" >"$ARBEIT/win32.soll"
cmp -s "$ARBEIT/win32.soll" "$ARBEIT/win32.txt" ||
    fehler "Win32: $(diff "$ARBEIT/win32.soll" "$ARBEIT/win32.txt")"
rm -f "$ARBEIT"/abfrage.txt "$ARBEIT"/win32.*
"$PRUEFUNG" icon "$WURZEL/assets/fenster_icon.png" >"$ARBEIT/icon.txt" 2>&1 || fehler "Icon"
echo "   $(cat "$ARBEIT/icon.txt")"
rm -f "$ARBEIT/icon.txt"

# It stays open: the frame loop runs rather than failing after the first frame.
kill -0 "$FENSTER_PID" 2>/dev/null || fehler "veltovpn.exe endete mit offenem Fenster"
[ ! -s "$ARBEIT/fenster-fehler.txt" ] || fehler "Fehlerausgabe des Fensters"
wineserver -k >/dev/null 2>&1 || true
while kill -0 "$FENSTER_PID" 2>/dev/null; do sleep 0.1; done
echo "Fenster unter Wine: ok"
