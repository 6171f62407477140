#!/usr/bin/env bash
# Two runs of the 32-bit set on one wine prefix take turns
# (tests/prove_32bit --prefisso=DIR): while another run holds the prefix,
# a second one says it waits and does nothing, and goes on when the first
# has ended, or gives up once its wait is over. A free prefix is taken at
# once. No wine is needed: the runs
# here stop at the missing build.
#
#   bash tests/turni_del_prefisso.sh
set -euo pipefail
set_32bit=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/prove_32bit

# Say one thing, as this script.
di() { echo "turni_del_prefisso: $*"; }

cartella=$(mktemp -d)
trap 'rm -rf "$cartella"' EXIT
prefisso=$cartella/prefisso
uscita=$cartella/uscita
nessuna_costruzione=$cartella/nessuna-costruzione

# Wait up to 60 s for the output of the run whose process is given to hold
# the words given; false if it never does, or ends first.
aspetta_parole() {
  local fine=$((SECONDS + 60))
  until grep -q "$1" "$uscita"; do
    if [ "$SECONDS" -ge "$fine" ] || ! kill -0 "$2" 2>/dev/null; then
      return 1
    fi
    sleep 0.1
  done
}

# 1. A free prefix: taken at once, so the run reaches the missing build.
esito=0
bash "$set_32bit" --prefisso="$prefisso" "$nessuna_costruzione" >"$uscita" 2>&1 ||
  esito=$?
if [ "$esito" != 1 ] || grep -q 'waiting' "$uscita" ||
  ! grep -q 'no test build' "$uscita"; then
  di "a free prefix: status $esito, and it said:"
  cat "$uscita"
  exit 1
fi

# 2. A prefix another run holds: this test holds its lock, as that run would.
exec 7>>"$prefisso.lock"
flock 7
# 2a. held longer than the wait allows: the run gives up, saying why
esito=0
CONTASEGNI_ATTESA_DEL_PREFISSO=1 timeout 60 bash "$set_32bit" --prefisso="$prefisso" \
  "$nessuna_costruzione" >"$uscita" 2>&1 7>&- || esito=$?
if [ "$esito" != 1 ] || ! grep -q 'had not ended 1 s later' "$uscita"; then
  di "a prefix held past the wait: status $esito, and it said:"
  cat "$uscita"
  exit 1
fi
# 2b. released while the run waits: it goes on
bash "$set_32bit" --prefisso="$prefisso" "$nessuna_costruzione" >"$uscita" 2>&1 7>&- &
seconda=$!
if ! aspetta_parole 'waiting for the other run' "$seconda"; then
  di "a held prefix: the second run never said it waits; it said:"
  cat "$uscita"
  kill "$seconda" 2>/dev/null || true
  exit 1
fi
if grep -q 'no test build' "$uscita" || ! kill -0 "$seconda" 2>/dev/null; then
  di "a held prefix: the second run went on while the first held it:"
  cat "$uscita"
  exit 1
fi
# The first run ends: the second goes on.
flock -u 7
esito=0
wait "$seconda" || esito=$?
if [ "$esito" != 1 ] || ! grep -q 'no test build' "$uscita"; then
  di "after the first run: status $esito, and it said:"
  cat "$uscita"
  exit 1
fi
di "a free prefix taken at once; a held one waited for, then taken, or given up after the wait"
