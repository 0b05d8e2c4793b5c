#!/usr/bin/env bash
# The main job on a fresh machine: installs what is missing, builds the app bundle, prepares
# a simulated device, runs the app with its default game script, then delivers a push whose
# media is served on 127.0.0.1 and prints the content that comes back.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release -DREELWICK_BENCHMARKS=OFF -DREELWICK_WERROR=ON
cmake --build --preset release -j "$(nproc)"

build=build/release
app=$build/Reelwick.app
device=$build/platform/device
group=group.com.quenfold.reelwick

REELWICK_DEVICE_DIR=$(mktemp -d)
export REELWICK_DEVICE_DIR
work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$REELWICK_DEVICE_DIR" "$work"
}
trap cleanup EXIT

echo "== device: $REELWICK_DEVICE_DIR"
"$device" schemes add tweakport
"$device" schemes add sharingapp
"$device" defaults write "$group" ct_accountId "RW-DEMO-ACCOUNT"
"$device" defaults write "$group" ct_accountToken "demo-token"
"$device" defaults write "$group" ct_accountRegion "eu1"
"$device" defaults write "$group" ct_deviceId "-hdevice-player"
"$device" defaults write "$group" ct_identity_map -dict "-hdevice-player" "player-42"

echo "== Reelwick with its default script"
"$app/Reelwick"

echo "== a push with media served on 127.0.0.1"
cp scripts/media/reel.png "$work/reel.png"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work" > "$work/server.log" 2>&1 &
server=$!
port=
for _ in $(seq 1 100); do
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the media server did not start" >&2; exit 1; }

cat > "$work/payload.json" <<JSON
{
  "aps": {"alert": {"title": "Jackpot!", "body": "Your free spins are waiting"}, "mutable-content": 1},
  "notificationGroup": "daily-bonus",
  "ct_mediaUrl": "http://127.0.0.1:$port/reel.png",
  "ct_mediaType": "image",
  "wzrk_pn": true,
  "wzrk_id": "campaign-1"
}
JSON
"$device" push "$app/PlugIns/Pushwren.appex" "$work/payload.json"
