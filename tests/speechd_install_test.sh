#!/usr/bin/env bash
# sd_lofivox installed where speech-dispatcher looks, for each kind of prefix, in a fresh
# temporary home: /usr (staged, as a package builds it), the user's ~/.local (found by a
# private server started there) and a prefix elsewhere (the install's last line is the
# AddModule line that names it).
# usage: speechd_install_test.sh BUILD_DIR
set -euo pipefail
build_dir=$(readlink -f "$1")
work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ] && kill -0 "$server" 2>/dev/null; then
    kill -TERM "$server"
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "not ok - $*"
  exit 1
}

home=$work/home
mkdir -p "$home"
# A fresh account: no ~/.local at all, no configuration of its own.
run_install() {  # run_install LOG [cmake --install arguments]
  local log=$1
  shift
  env -i PATH="$PATH" HOME="$home" "$@" >"$log"
}

# 1. /usr, staged: the module where the server's system folder is, the configurations in /etc.
run_install "$work/usr.log" DESTDIR="$work/root" cmake --install "$build_dir" --prefix /usr
for f in usr/lib/speech-dispatcher-modules/sd_lofivox etc/speech-dispatcher/modules/lofivox.conf \
  etc/speech-dispatcher/modules/lofivox-generic.conf; do
  [ -e "$work/root/$f" ] || fail "/usr: not installed: $f"
done
[ -x "$work/root/usr/lib/speech-dispatcher-modules/sd_lofivox" ] || fail "/usr: module not executable"
[ ! -e "$home/.local" ] || fail "/usr: a staged install wrote into the home folder"
tail -n 1 "$work/usr.log" | grep -q "finds sd_lofivox in /usr/lib/speech-dispatcher-modules" ||
  fail "/usr: last message: $(tail -n 1 "$work/usr.log")"
echo "ok - /usr"

# 2. ~/.local: the user's module folder, ~/.local/share made, the configurations in ~/.config.
run_install "$work/local.log" cmake --install "$build_dir" --prefix "$home/.local"
for f in .local/libexec/speech-dispatcher-modules/sd_lofivox .local/bin/lofivox-cli \
  .config/speech-dispatcher/modules/lofivox.conf \
  .config/speech-dispatcher/modules/lofivox-generic.conf; do
  [ -e "$home/$f" ] || fail "~/.local: not installed: $f"
done
[ -d "$home/.local/share" ] || fail "~/.local: ~/.local/share not made"
tail -n 1 "$work/local.log" | grep -q "finds sd_lofivox in $home/.local/libexec" ||
  fail "~/.local: last message: $(tail -n 1 "$work/local.log")"
# An edited configuration survives a second install.
echo "RateFastest 700" >>"$home/.config/speech-dispatcher/modules/lofivox.conf"
run_install "$work/local2.log" cmake --install "$build_dir" --prefix "$home/.local"
grep -q "RateFastest 700" "$home/.config/speech-dispatcher/modules/lofivox.conf" ||
  fail "~/.local: an edited lofivox.conf was overwritten"
[ -e "$home/.config/speech-dispatcher/modules/lofivox.conf.new" ] ||
  fail "~/.local: the shipped lofivox.conf not put beside the edited one"
echo "ok - ~/.local"

# 3. Elsewhere: the last line is the one AddModule line, naming what was installed.
run_install "$work/opt.log" cmake --install "$build_dir" --prefix "$work/opt"
want="AddModule \"lofivox\" \"$work/opt/lib/speech-dispatcher-modules/sd_lofivox\" \"$work/opt/etc/speech-dispatcher/modules/lofivox.conf\""
last=$(tail -n 1 "$work/opt.log" | sed 's/^-- //')
[ "$last" = "$want" ] || fail "elsewhere: last line: $last"
[ -x "$work/opt/lib/speech-dispatcher-modules/sd_lofivox" ] || fail "elsewhere: module not there"
[ -e "$work/opt/etc/speech-dispatcher/modules/lofivox.conf" ] || fail "elsewhere: lofivox.conf not there"
echo "ok - elsewhere"

# The README's recipe on the fresh account: a private server started in that home, with the
# system's configuration (no AddModule line), lists the module from ~/.local.
if ! command -v speech-dispatcher >/dev/null || ! command -v spd-say >/dev/null; then
  echo "ok - # SKIP no speech-dispatcher"
  exit 0
fi
mkdir -p "$work/run" "$work/log"
chmod 700 "$work/run"
env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$work/run" \
  speech-dispatcher -s -t 0 -c unix_socket -S "$work/sock" -L "$work/log" -P "$work/pid" \
  >"$work/log/stdout" 2>&1 &
server=$!
for _ in $(seq 100); do
  [ -S "$work/sock" ] && break
  sleep 0.05
done
[ -S "$work/sock" ] || fail "server did not start"
modules=$(env -i PATH="$PATH" HOME="$home" SPEECHD_ADDRESS="unix_socket:$work/sock" \
  SPEECHD_CMD=/bin/false spd-say -O)
echo "$modules" | grep -qx lofivox || fail "server in the fresh home lists no lofivox: $modules"
echo "ok - found by a server in the fresh home"
