// The part of the console layer that is the same on every platform.

#include "console.h"

#include "flussi.h"

#include <string_view>

namespace {

constexpr std::string_view invitopausa =
    "Premere un tasto per continuare . . . ";
constexpr std::string_view acapo = "\n";

} // namespace

void pausa() {
  scrivi(invitopausa);
  tasto();
  scrivi(acapo);
}
