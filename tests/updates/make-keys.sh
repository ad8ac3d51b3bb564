#!/usr/bin/env bash
# Throw-away keys for the update tests, made in the folder given:
#   ca.pem                      a certificate authority of the test's own
#   server.pem, server.key      a certificate for 127.0.0.1 and localhost signed by it
#   update.pub(.b64), update.key  the minisign key pair that signs packages
#   other.pub(.b64), other.key    a second pair, that the program does not trust
set -euo pipefail
dir=$1
mkdir -p "$dir"
cd "$dir"
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
  -subj "/CN=Quorvane Update Test CA" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj "/CN=localhost" 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 \
  -extfile server.ext 2>/dev/null
for name in update other; do
  minisign -G -W -f -p "$name.pub" -s "$name.key" </dev/null >/dev/null
  base64 -w0 "$name.pub" > "$name.pub.b64"
done
