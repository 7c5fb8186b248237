# Shared by scripts/test and scripts/run: installs what the build needs, configures, builds.
# Sourced, not run.

WURZEL="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 4)}"

# Debian 12 packages of the build and the tests; one a line in scripts/pakete.txt (or the
# list given).
pakete_installieren() {
    local liste="${1:-$WURZEL/scripts/pakete.txt}"
    local fehlend=()
    while read -r p; do
        [ -z "$p" ] || [ "${p#\#}" != "$p" ] && continue
        # "a|b": either package will do; the first is installed when neither is.
        local da=""
        for a in ${p//|/ }; do
            dpkg-query -W -f='${Status}' "$a" 2>/dev/null | grep -q "install ok installed" && da=1
        done
        [ -n "$da" ] || fehlend+=("${p%%|*}")
    done < "$liste"
    if [ ${#fehlend[@]} -gt 0 ]; then
        echo "== installiere: ${fehlend[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
    fi
}

# bauen ORDNER [cmake-Optionen ...]; with ZIELE="a b" only those targets are built.
bauen() {
    local ordner="$1"; shift
    cmake -S "$WURZEL" -B "$ordner" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    local ziele=()
    for z in ${ZIELE:-}; do ziele+=(--target "$z"); done
    cmake --build "$ordner" -j "$JOBS" "${ziele[@]}"
}

# im_netzraum BEFEHL...: runs the command in a network namespace of its own with nothing but
# the loopback interface, so that what binds 127.0.0.1:47391 and 43124 (the service, the
# sign-in, their tests) meets neither another run on this machine nor a service running here.
# Inside, both ports are kept out of the kernel's choice of free ports: a test's listener on
# port 0 or an outgoing connection could otherwise be given 43124 or 47391 by chance and hold it
# while another test waits for it. Where the system allows no namespace (unshare -n needs root),
# it says so and runs the command as it is.
im_netzraum() {
    if unshare -n true 2>/dev/null && command -v ip >/dev/null; then
        unshare -n bash -c 'ip link set lo up &&
            { echo 43124,47391 >/proc/sys/net/ipv4/ip_local_reserved_ports; } 2>/dev/null
            exec "$@"' netzraum "$@"
    else
        echo "== kein eigener Netzraum (unshare -n nicht erlaubt oder ip fehlt):" \
            "127.0.0.1:47391 und 43124 werden mit diesem Rechner geteilt" >&2
        "$@"
    fi
}

# port_offen PORT: whether something answers on 127.0.0.1:PORT.
port_offen() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# welt_optionen BASIS: into the array WELT_OPTIONEN, the CMake settings of a build pointed at the
# local world on BASIS (plain HTTP on loopback), trusting the public half of the world's update
# key and no extra CA.
welt_optionen() {
    local basis="$1" schluessel
    read -r schluessel <"$WURZEL/tests/welt/update_schluessel.txt"
    WELT_OPTIONEN=(-DVELTOVPN_ID_BASIS="$basis" -DVELTOVPN_API_BASIS="$basis/vpn/v1"
        -DVELTOVPN_UPDATE_URL="$basis/vpn/v1/version"
        -DVELTOVPN_DOWNLOAD_BASIS="$basis/veltovpn/download/"
        -DVELTOVPN_UPDATE_SCHLUESSEL="$schluessel" -DVELTOVPN_TEST_CA=)
}
