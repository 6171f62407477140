#!/usr/bin/env bash
# The namespaces the emulated sets run in (tests/emulatore.sh): inside, a
# binfmt_misc of their own, mounted and empty, and only their own
# processes; the kernel's own binfmt_misc unchanged; and a set ended by
# SIGTERM or SIGINT ends every process it started inside, the ones the
# namespaces' first process did not wait for included.
#
#   bash tests/spazio_proprio.sh
#
# Where the kernel gives no private binfmt_misc it says SALTATO and why.
set -euo pipefail
questo=$(readlink -f "${BASH_SOURCE[0]}")

# Say one thing, as this script.
di() { echo "spazio_proprio: $*"; }
# shellcheck source=tests/emulatore.sh
. "$(dirname "$questo")/emulatore.sh"

# What it does inside, by its first word.
case ${1:-} in
controlla)
  nel_proprio_spazio "$questo" "$@"
  voci=$(ls "$binfmt")
  if [ "$voci" != "$(printf 'register\nstatus')" ]; then
    di "the private binfmt_misc holds: $voci"
    exit 1
  fi
  processi=(/proc/[0-9]*)
  if [ "${#processi[@]}" != 1 ]; then
    di "processes seen inside: ${processi[*]}"
    exit 1
  fi
  exit 0
  ;;
lascia)
  nel_proprio_spazio "$questo" "$@"
  sleep "$2" & # left behind: nobody waits for it
  wait
  exit 0
  ;;
esac

# The kernel's own binfmt_misc, as the run finds it.
del_kernel() {
  grep -c ' binfmt_misc ' /proc/self/mounts || true
  ls "$binfmt"
}

# Whether a process whose command line is the one given is alive, within
# ten seconds of the question: 0 when what is asked ("c'è": there, "non
# c'è": gone) holds.
aspetta() {
  local voluto=$1 comando=$2 i
  for ((i = 0; i < 200; i++)); do
    local trovato=no
    local cmd
    for cmd in /proc/[0-9]*/cmdline; do
      if [ "$({ tr '\0' ' ' <"$cmd"; } 2>/dev/null)" = "$comando " ]; then
        trovato=si
        break
      fi
    done
    if { [ "$voluto" = "c'è" ] && [ $trovato = si ]; } ||
      { [ "$voluto" = "non c'è" ] && [ $trovato = no ]; }; then
      return 0
    fi
    sleep 0.05
  done
  return 1
}

prima=$(del_kernel)
esito=$(bash "$questo" controlla) || {
  echo "$esito"
  exit 1
}
if [[ $esito == *SALTATO:* ]]; then
  echo "$esito"
  exit 0
fi
# each set in a process group of its own, as a shell runs a command, so
# that SIGINT is not ignored in it as in a script's background
set -m
for segnale in TERM INT; do
  durata=3599.$$$RANDOM
  bash "$questo" lascia "$durata" &
  script=$!
  if ! aspetta "c'è" "sleep $durata"; then
    di "the process inside never started"
    exit 1
  fi
  kill -"$segnale" "$script"
  wait "$script" || true
  if ! aspetta "non c'è" "sleep $durata"; then
    di "SIG$segnale to the set left a process it started running"
    exit 1
  fi
  di "SIG$segnale: nothing left running"
done
if [ "$(del_kernel)" != "$prima" ]; then
  di "the kernel's own binfmt_misc changed"
  exit 1
fi
di "done"
