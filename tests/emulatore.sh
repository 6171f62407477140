# Shared by the scripts that run programs built for another machine under
# qemu in user mode: the emulator registered for that machine's programs
# through binfmt_misc for as long as the script runs, and taken away again
# however it ends. Sourced; the caller defines di() to say one line, and
# calls togli_emulatore from its own clean-up.

binfmt=/proc/sys/fs/binfmt_misc
emulatore_montato=0
emulatore_voce=

# Make binfmt_misc send the programs of one machine to its qemu: qemu's
# name for the machine (aarch64), and the magic and mask of its programs'
# first bytes, which by default Debian's qemu-user-static gives in
# /usr/lib/binfmt.d. F: the interpreter is opened now, so it serves in any
# namespace. False, with one line saying why, where it cannot.
registra_emulatore() {
  local macchina=$1 magia=${2:-} maschera=${3:-}
  local qemu=/usr/bin/qemu-$macchina-static voce=qemu-$macchina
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
  if [ ! -e "$binfmt/register" ]; then
    if ! mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null; then
      di "binfmt_misc cannot be mounted here"
      return 1
    fi
    emulatore_montato=1
  fi
  if [ -e "$binfmt/$voce" ]; then
    di "using the $voce entry already registered here"
    return 0
  fi
  if ! echo ":$voce:M::$magia:$maschera:$qemu:F" >"$binfmt/register" \
    2>/dev/null; then
    di "binfmt_misc cannot be written here"
    return 1
  fi
  emulatore_voce=$voce
}

# Remove the entry and the mount made here, and nothing else.
togli_emulatore() {
  if [ -n "$emulatore_voce" ] && [ -e "$binfmt/$emulatore_voce" ]; then
    echo -1 >"$binfmt/$emulatore_voce" ||
      di "could not remove $binfmt/$emulatore_voce"
  fi
  emulatore_voce=
  if [ "$emulatore_montato" = 1 ]; then
    umount "$binfmt" || di "could not unmount $binfmt"
    emulatore_montato=0
  fi
}
