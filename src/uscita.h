// The output queue, and what a failed read or write does: the reads and
// the console both write out what is queued before the program waits.
#pragma once

#include <string_view>

// Queue text for the standard output.
void scrivi(std::string_view testo);

// Queue an integer in decimal for the standard output.
void scrivi(long long numero);

// Write out everything queued; on a write error, end the program as
// termina_per_errore does.
void svuota();

// Write a message on the standard error at once.
void scrivi_errore(std::string_view messaggio);

// Hand what is queued to whoever writes it out itself (a key wait, which
// writes its screen once the keys typed before it are set aside): the
// text, valid until the next one is queued, and the queue empty.
std::string_view consegna_coda();

// What the line the cursor is on holds, as written out: after a prompt,
// the prompt's line.
std::string_view riga_in_corso();

// The echo of a line typed at the keyboard took the cursor to a new line:
// what is written next starts it.
void a_capo_dall_eco();

// The echo of data from a file or a pipe just queued stopped short of its
// line's end (eco_senza_fine), or ended a line (eco_con_fine). Whatever
// the program queues after an unfinished echo starts a line of its own,
// and a_capo_gia_scritto then tells, once, that the data's own line end
// is shown already.
void eco_senza_fine();
void eco_con_fine();
bool a_capo_gia_scritto();

// Which way a system call failed.
enum class guasto { lettura, scrittura };

// A failed read or write must never pass for success: report the reason on
// the standard error and end with status 1.
[[noreturn]] void termina_per_errore(guasto tipo, int errore);
