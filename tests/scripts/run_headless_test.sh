#!/usr/bin/env bash
# make run without a display: the VNC server asks for the password printed with the address
# (made for the run, on nobody's command line), and a port already taken is said, not hidden.
# Usage: run_headless_test.sh <scripts/run-headless>
set -u
script="$1"
for tool in Xvfb x11vnc ss; do
    command -v "$tool" >/dev/null || { echo "sin $tool: prueba omitida"; exit 77; }
done
fail() { echo "FALLA: $*" >&2; exit 1; }

port=""
for p in $(seq 5990 6090); do
    ss -ltnH "sport = :$p" | grep -q . || { port=$p; break; }
done
[ -n "$port" ] || fail "no hay un puerto libre para la prueba"

tmp="$(mktemp -d)"
primera=""
finish() {
    [ -f "$tmp/pid" ] && kill "$(cat "$tmp/pid")" 2>/dev/null
    [ -n "$primera" ] && wait "$primera" 2>/dev/null
    rm -rf "$tmp"
}
trap finish EXIT
# The program stands in for the real one: it waits, and says who it is so it can be ended.
printf '#!/bin/sh\necho $$ > "%s/pid"\nexec sleep 60\n' "$tmp" >"$tmp/programa"
chmod +x "$tmp/programa"

TV_PUERTO_VNC=$port bash "$script" "$tmp/programa" >"$tmp/uno.out" 2>"$tmp/uno.err" &
primera=$!
for _ in $(seq 300); do
    grep -q "contraseña" "$tmp/uno.out" && [ -f "$tmp/pid" ] && break
    kill -0 "$primera" 2>/dev/null || break
    sleep 0.1
done
line="$(cat "$tmp/uno.out")"
echo "$line"
grep -q "localhost:$port" <<<"$line" || fail "no dice la dirección: $line $(cat "$tmp/uno.err")"
password="$(sed -n 's/.*contraseña: \([^ ]*\)$/\1/p' <<<"$line")"
[ "${#password}" -eq 8 ] || fail "la contraseña impresa no tiene 8 caracteres: '$password'"
if ps -eo args | grep -F -- "$password" | grep -v -F "grep" | grep -q .; then
    fail "la contraseña está en la línea de órdenes de un proceso"
fi

# RFB handshake: the server offers VNC authentication (2) only, never "None" (1).
exec 3<>"/dev/tcp/127.0.0.1/$port" || fail "nadie escucha en $port"
version="$(timeout 5 head -c 12 <&3)"
[[ "$version" == RFB* ]] || fail "respuesta que no es RFB: '$version'"
printf 'RFB 003.008\n' >&3
read -r cuantos tipo < <(timeout 5 head -c 2 <&3 | od -An -tu1)
exec 3>&-
[ "${cuantos:-0}" -ge 1 ] && [ "${tipo:-0}" -eq 2 ] || fail "tipos de seguridad: $cuantos $tipo"

# A second run finds the port taken: it fails and says so, without printing an address.
TV_PUERTO_VNC=$port bash "$script" "$tmp/programa" >"$tmp/dos.out" 2>"$tmp/dos.err"
rc=$?
[ $rc -ne 0 ] || fail "la segunda copia terminó bien con el puerto ocupado"
grep -q "ocupado" "$tmp/dos.err" || fail "no dice que el puerto está ocupado: $(cat "$tmp/dos.err")"
grep -q "Conecte" "$tmp/dos.out" && fail "imprimió la dirección aunque no escucha"
echo "bien"
exit 0
