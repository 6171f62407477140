// The pieces of the command line's texts that each platform has its own,
// in the habits of its users; one file per platform, chosen by the build.
#pragma once

#include <string_view>

// Whether a command-line word is the platform's own way to ask a program
// for help ("/?" on Windows); the GNU options are the same everywhere.
bool parola_di_aiuto(std::string_view parola);

// The end of the help: how a file of data is given to the program in the
// platform's shells, how the input is ended at the keyboard, the options,
// where to read more.
std::string_view aiuto_della_piattaforma();

// The name of the licence's file, as the platform's package holds it.
std::string_view file_della_licenza();
