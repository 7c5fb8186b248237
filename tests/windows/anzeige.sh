# shellcheck shell=bash
# anzeige_starten ORDNER: an Xvfb display of its own, its number chosen by Xvfb, for the window's
# tests under Wine; sets DISPLAY and XVFB_PID, logs to ORDNER/xvfb.log. Fails when Xvfb is not up
# within 10 s. Sourced.
anzeige_starten() {
    local nummer="$1/anzeige"
    exec 7>"$nummer"
    Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
    XVFB_PID=$!
    exec 7>&-
    for _ in $(seq 100); do
        [ -s "$nummer" ] && break
        sleep 0.1
    done
    [ -s "$nummer" ] || return 1
    DISPLAY=":$(head -n 1 "$nummer")"
    export DISPLAY
}
