# Shared by the scripts that run programs built for another machine under
# qemu in user mode. Such a script runs again inside namespaces of its own
# (user, mount and PID), where binfmt_misc is a private instance: the
# emulator registered there serves only the processes inside, the kernel's
# own instance is never touched, and when the script ends the kernel ends
# every process it started there, and no other. Sourced; the caller
# defines di() to say one line.

binfmt=/proc/sys/fs/binfmt_misc

# The namespaces, as unshare makes them: root inside is the caller, and
# /proc shows only the processes inside.
spazio_proprio=(unshare --user --map-root-user --mount --pid --fork
  --mount-proc --kill-child)

# Whether this shell is the first process of namespaces made by
# nel_proprio_spazio.
dentro_lo_spazio_proprio() {
  [ "$$" = 1 ] && [ "${CONTASEGNI_SPAZIO_PROPRIO:-}" = 1 ]
}

# Run the script at the path given again, with the words that follow,
# inside namespaces of its own, and exit with its status; inside them,
# mount the private binfmt_misc and return. Where the kernel cannot give
# one (before Linux 6.7, or with user namespaces turned off) say why and
# exit 0: the emulated cases are skipped, never run on the kernel's own
# instance.
nel_proprio_spazio() {
  local script=$1
  shift
  if dentro_lo_spazio_proprio; then
    mount -t binfmt_misc binfmt_misc "$binfmt"
    return 0
  fi
  if ! "${spazio_proprio[@]}" sh -c \
    "mount -t binfmt_misc binfmt_misc $binfmt" 2>/dev/null; then
    di "SALTATO: this kernel gives no private binfmt_misc in a user namespace (Linux 6.7 or later, user namespaces allowed): the emulated cases are not run"
    exit 0
  fi
  CONTASEGNI_SPAZIO_PROPRIO=1 "${spazio_proprio[@]}" bash "$script" "$@" &
  local figlio=$!
  # unshare holds SIGINT and SIGTERM back while it waits; killed, it takes
  # the namespaces' first process with it, and the kernel every other one
  # inside
  trap 'kill -KILL "$figlio" 2>/dev/null; exit 130' INT
  trap 'kill -KILL "$figlio" 2>/dev/null; exit 143' TERM
  local esito=0
  wait "$figlio" || esito=$?
  exit "$esito"
}

# Make the private binfmt_misc send the programs of one machine to its
# qemu: qemu's name for the machine (aarch64), and the magic and mask of
# its programs' first bytes, which by default Debian's qemu-user-static
# gives in /usr/lib/binfmt.d. F: the interpreter is opened now. False,
# with one line saying why, where it cannot.
registra_emulatore() {
  local macchina=$1 magia=${2:-} maschera=${3:-}
  local qemu=/usr/bin/qemu-$macchina-static
  if [ ! -x "$qemu" ]; then
    di "$qemu is not installed (Debian's qemu-user-static)"
    return 1
  fi
  if [ -z "$magia" ]; then
    local conf=/usr/lib/binfmt.d/qemu-$macchina.conf
    if [ ! -r "$conf" ]; then
      di "$conf is missing: nothing tells the programs of $macchina"
      return 1
    fi
    local vuoto nome tipo posizione resto
    IFS=: read -r vuoto nome tipo posizione magia maschera resto <"$conf"
  fi
  if ! dentro_lo_spazio_proprio; then
    di "the emulator is registered only inside namespaces of this run's own"
    return 1
  fi
  if ! echo ":qemu-$macchina:M::$magia:$maschera:$qemu:F" \
    >"$binfmt/register"; then
    di "the private binfmt_misc cannot be written"
    return 1
  fi
}
