// The input of the reads as UTF-8 in one block, parsed in place by their
// grammars: read from the standard input or typed at the keyboard, its
// byte-order mark dropped, UTF-16 made UTF-8, and data from a file or a
// pipe shown on a terminal as if typed.
#pragma once

// The bytes held and not yet parsed; the byte at fine is a NUL, which no
// grammar takes. A read moves inizio past what it took, for the next one.
struct byte_da_leggere {
  const char *inizio;
  const char *fine;
};

// The bytes a read starts from. At a terminal, an end of input ended only
// the read before: this one waits at the keyboard again.
byte_da_leggere &apri_lettura();

// The bytes held, the same ones apri_lettura gave, after blocco_seguente.
byte_da_leggere &byte_del_blocco();

// All the bytes held parsed: fetch the next block of input; false at end
// of input.
bool blocco_seguente();
