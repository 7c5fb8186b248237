#!/bin/sh
# Test CA and server certificates for the world, plus a second CA that the client does not
# trust and a certificate of the known CA for another host name. Usage: zertifikate.sh ORDNER
#
# RSA keys and the name "localhost": Windows' certificate chain check under Wine refuses EC
# chains, and Schannel matches DNS names only (the IP entry serves OpenSSL on Linux).
set -eu
ordner=$1
mkdir -p "$ordner"
cd "$ordner"
erweiterungen=$(mktemp)
trap 'rm -f "$erweiterungen"' EXIT

ca() { # vorsilbe name
    openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=$2" \
        -keyout "${1}ca.key" -out "${1}ca.pem" 2>/dev/null
}
server() { # ca-vorsilbe ziel-vorsilbe name subjectAltName
    printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n' \
        "$4" >"$erweiterungen"
    openssl req -newkey rsa:2048 -nodes -subj "/CN=$3" \
        -keyout "${2}server.key" -out "${2}server.csr" 2>/dev/null
    openssl x509 -req -in "${2}server.csr" -CA "${1}ca.pem" -CAkey "${1}ca.key" \
        -CAcreateserial -days 3650 -extfile "$erweiterungen" -out "${2}server.pem" 2>/dev/null
    rm -f "${2}server.csr" "${1}ca.srl"
}
ca "" "VeltoVPN Test-CA"
server "" "" localhost "DNS:localhost,IP:127.0.0.1"
server "" "anders_" anderswo.example "DNS:anderswo.example"
ca "fremd_" "Unbekannte Test-CA"
server "fremd_" "fremd_" localhost "DNS:localhost,IP:127.0.0.1"
