#!/bin/sh
# Test CA and loopback server certificates for the world, plus a second CA that the client
# does not trust. Usage: zertifikate.sh ORDNER
set -eu
ordner=$1
mkdir -p "$ordner"
cd "$ordner"
erweiterungen=$(mktemp)
trap 'rm -f "$erweiterungen"' EXIT
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n' >"$erweiterungen"

erzeugen() { # vorsilbe name
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 3650 \
        -subj "/CN=$2" -keyout "${1}ca.key" -out "${1}ca.pem" 2>/dev/null
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj "/CN=127.0.0.1" \
        -keyout "${1}server.key" -out "${1}server.csr" 2>/dev/null
    openssl x509 -req -in "${1}server.csr" -CA "${1}ca.pem" -CAkey "${1}ca.key" \
        -CAcreateserial -days 3650 -extfile "$erweiterungen" -out "${1}server.pem" 2>/dev/null
    rm -f "${1}server.csr" "${1}ca.srl"
}
erzeugen "" "VeltoVPN Test-CA"
erzeugen "fremd_" "Unbekannte Test-CA"
