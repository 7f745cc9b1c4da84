#!/usr/bin/env bash
# Starts the editor under a virtual X server, waits until its window is
# shown, saves a picture of the whole screen and ends the editor:
#   ./tools/screenshot.sh OUT.png [files...]
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: tools/screenshot.sh OUT.png [files...]" >&2
  exit 2
fi
out=$(realpath -m "$1")
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
./tools/deps.sh screenshot

exe=$(./tools/run.sh --build-only)

args=()
for a in "$@"; do
  case "$a" in
    -*|/*) args+=("$a") ;;
    *) if [ -e "$OLDPWD/$a" ]; then args+=("$OLDPWD/$a"); else args+=("$a"); fi ;;
  esac
done

# A private home, so that the screenshot shows the factory settings and
# never talks to an editor the user has running.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"

inner="$scratch/inner.sh"
cat > "$inner" <<'INNER'
#!/usr/bin/env bash
set -u
out=$1; exe=$2; shift 2
"$exe" --new-instance "$@" &
pid=$!
# Wait (at most 30 s) until a window of the editor is mapped.
for _ in $(seq 1 300); do
  if xwininfo -root -tree 2>/dev/null | grep -qi 'quillnote\|untitled\|\.qnf'; then break; fi
  if ! kill -0 "$pid" 2>/dev/null; then echo "the editor ended early" >&2; exit 1; fi
  sleep 0.1
done
sleep 1
import -window root "$out"
status=$?
kill -TERM "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status
INNER
chmod +x "$inner"
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_RUNTIME_DIR="$scratch/runtime" \
  QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1024x768x24" "$inner" "$out" "$exe" "${args[@]+"${args[@]}"}"
echo "$out"
