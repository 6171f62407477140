// Many runs in one process: what one run left in the reads and the output
// is used up through their own interface, so that the next starts anew.
#pragma once

// The output queue given up, the line in course ended, and the input read
// to its end as a terminal's, after which the next read starts a new
// input; then the stand-in system back to its start, its input a
// terminal's.
void letture_e_scritture_da_capo();
