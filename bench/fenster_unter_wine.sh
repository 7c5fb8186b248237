#!/usr/bin/env bash
# The window under Wine next to the Linux build's, on an Xvfb display of its own: the size of
# veltovpn.exe stripped, the time from the start to the first frame of the welcome screen
# (median of several starts, Wine's server kept alive), and the CPU the idle window takes over
# a stretch of seconds (the window, and under Wine also its server and Wine's other processes).
# Figures only, no limits.
#
#     bench/fenster_unter_wine.sh [STARTS=5] [SEKUNDEN=30]
#
# Needs build/ (veltovpn, fensterpruefung) and build-win/ (veltovpn.exe and its prefix
# build-win/wine), as scripts/test leaves them; runs in a network namespace of its own.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/gemeinsam.sh"
source "$WURZEL/tests/windows/anzeige.sh"
if [ -z "${VELTOVPN_BENCH_NETZ:-}" ]; then
    VELTOVPN_BENCH_NETZ=1 im_netzraum bash "$0" "$@"
    exit
fi
STARTS="${1:-5}"
SEKUNDEN="${2:-30}"
AUS="$WURZEL/build-win"
PRUEFUNG="$WURZEL/build/fensterpruefung"
export WINEPREFIX="$AUS/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
ARBEIT="$(mktemp -d "${TMPDIR:-/tmp}/veltovpn-bench.XXXXXX")"
XVFB_PID=""
aufraeumen() {
    wineserver -k >/dev/null 2>&1 || true
    [ -z "$XVFB_PID" ] || kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$ARBEIT"
}
trap aufraeumen EXIT

anzeige_starten "$ARBEIT" || { echo "Xvfb startet nicht" >&2; exit 1; }
# Never signed in: both show the welcome screen.
export XDG_CONFIG_HOME="$ARBEIT/konfig" XDG_DATA_HOME="$ARBEIT/daten"
wineserver -k >/dev/null 2>&1 || true
wineserver -w
wineserver -p
rm -rf "$(winepath -u "$(wine cmd /c echo %APPDATA% | tr -d '\r')")/veltovpn"

jetzt_ms() { echo $(($(date +%s%N) / 1000000)); }
# Clock ticks (user + system) a process has used.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# The processes of our prefix: Wine's server (its folder is named after the prefix's device and
# inode) and every Wine process started with our WINEPREFIX.
wine_prozesse() {
    local schluessel p
    schluessel="$(printf 'server-%x-%x' "$(stat -c %d "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")"
    for p in /proc/[0-9]*; do
        if [[ "$(readlink "$p/cwd" 2>/dev/null)" == */"$schluessel" ]] ||
            tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "WINEPREFIX=$WINEPREFIX"; then
            echo "${p#/proc/}"
        fi
    done
}
summe_ticks() {
    local n=0 p
    for p in "$@"; do n=$((n + $(ticks "$p"))); done
    echo "$n"
}

# messen NAME PROGRAMM...: first frames of several starts, then the idle CPU of one more.
messen() {
    local name="$1"
    shift
    local zeiten=() beginn pid
    for _ in $(seq "$STARTS"); do
        beginn="$(jetzt_ms)"
        "$@" >/dev/null 2>&1 </dev/null &
        pid=$!
        "$PRUEFUNG" warten willkommen 60 "$ARBEIT/$name.png" >/dev/null
        zeiten+=($(($(jetzt_ms) - beginn)))
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    printf '%s: erstes Bild nach %s ms (Median; einzeln %s)\n' "$name" \
        "$(printf '%s\n' "${zeiten[@]}" | median)" "${zeiten[*]}"

    "$@" >/dev/null 2>&1 </dev/null &
    pid=$!
    "$PRUEFUNG" warten willkommen 60 "$ARBEIT/$name.png" >/dev/null
    sleep 2 # what the start itself brings settles
    local takt prozesse=() vorher_f vorher_w vorher_x nachher_f nachher_w nachher_x
    takt="$(getconf CLK_TCK)"
    [ "$name" = linux ] || mapfile -t prozesse < <(wine_prozesse | grep -vx "$pid")
    vorher_f="$(ticks "$pid")" vorher_w="$(summe_ticks "${prozesse[@]}")" vorher_x="$(ticks "$XVFB_PID")"
    sleep "$SEKUNDEN"
    nachher_f="$(ticks "$pid")" nachher_w="$(summe_ticks "${prozesse[@]}")" nachher_x="$(ticks "$XVFB_PID")"
    prozent() { awk -v t="$1" -v k="$takt" -v s="$SEKUNDEN" 'BEGIN { printf "%.2f %%", 100 * t / k / s }'; }
    printf '%s: Leerlauf über %s s: Fenster %s' "$name" "$SEKUNDEN" "$(prozent $((nachher_f - vorher_f)))"
    [ "$name" = linux ] ||
        printf ', Wine-Server und Wines Prozesse %s' "$(prozent $((nachher_w - vorher_w)))"
    printf ', Xvfb %s\n' "$(prozent $((nachher_x - vorher_x)))"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

gestrippt="$ARBEIT/veltovpn.exe"
x86_64-w64-mingw32-strip -o "$gestrippt" "$AUS/veltovpn.exe"
printf 'veltovpn.exe: %s Bytes gestrippt (%s mit Debug-Angaben)\n' "$(stat -c %s "$gestrippt")" \
    "$(stat -c %s "$AUS/veltovpn.exe")"
messen linux "$WURZEL/build/veltovpn"
messen wine wine "$AUS/veltovpn.exe"
