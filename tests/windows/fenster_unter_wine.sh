#!/usr/bin/env bash
# veltovpn.exe's window under Wine: without a display the start error and exit code 1; on an
# Xvfb display of its own the window "VeltoVPN" opens and stays open. Needs WINEPREFIX set and
# the Windows build in $1; run in a network namespace of its own (the window polls the
# service's port).
set -euo pipefail
AUS="$1"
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
# A display number of its own, chosen by Xvfb.
exec 7>"$ARBEIT/anzeige.txt"
Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp >"$ARBEIT/xvfb.txt" 2>&1 &
XVFB_PID=$!
exec 7>&-
for _ in $(seq 100); do
    [ -s "$ARBEIT/anzeige.txt" ] && break
    sleep 0.1
done
[ -s "$ARBEIT/anzeige.txt" ] || fehler "Xvfb startet nicht"
export DISPLAY=":$(head -n 1 "$ARBEIT/anzeige.txt")"
# One server for the prefix while the window runs, so Wine's start costs little.
wineserver -p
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
# It stays open: the frame loop runs rather than failing after the first frame.
sleep 2
kill -0 "$FENSTER_PID" 2>/dev/null || fehler "veltovpn.exe endete mit offenem Fenster"
[ ! -s "$ARBEIT/fenster-fehler.txt" ] || fehler "Fehlerausgabe des Fensters"
wineserver -k >/dev/null 2>&1 || true
while kill -0 "$FENSTER_PID" 2>/dev/null; do sleep 0.1; done
echo "Fenster unter Wine: ok"
