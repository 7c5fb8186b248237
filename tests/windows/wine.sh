# shellcheck shell=bash
# Wine for one prefix, shared by the tests under Wine and `scripts/run --windows`. Sourced;
# needs WINEPREFIX.

# Whether our prefix's service control manager (services.exe) runs: other prefixes on this
# machine have one of their own.
wine_dienste_laufen() {
    local p
    for p in /proc/[0-9]*; do
        grep -qa 'services.exe' "$p/cmdline" 2>/dev/null &&
            tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
    done
    return 1
}

# wine_starten SEKUNDEN: Wine afresh, so that its services read the environment from the
# registry and run in this network namespace; one server kept alive, and a first process that
# holds the console Wine's services share (they die with it) for SEKUNDEN. Fails when the
# service control manager is not up within 30 s.
wine_starten() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w
    wineserver -p
    setsid wine ping -n "$1" 127.0.0.1 >/dev/null 2>&1 </dev/null &
    for _ in $(seq 300); do
        wine_dienste_laufen && return 0
        sleep 0.1
    done
    return 1
}
