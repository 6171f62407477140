// The system layer's memory for the records: a large block is aligned to
// large pages and mapped for itself alone, it is given back whole, and an
// address space that cannot hold it gives null, not a crash.

#include "sistema.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr std::size_t mega = std::size_t{1} << 20;
constexpr std::size_t pagina_grande = 2 * mega;

// The process's address space in KiB, from /proc; read into a buffer on
// the stack, so that reading it maps nothing.
long spazio_kib() {
  char testo[8192];
  int fd = open("/proc/self/status", O_RDONLY);
  if (fd < 0) {
    return -1;
  }
  ssize_t n = read(fd, testo, sizeof testo - 1);
  close(fd);
  if (n <= 0) {
    return -1;
  }
  testo[n] = '\0';
  const char *riga = std::strstr(testo, "VmSize:");
  long kib = -1;
  if (riga == nullptr || std::sscanf(riga, "VmSize: %ld", &kib) != 1) {
    return -1;
  }
  return kib;
}

// Whether this runs under an emulator (built for another machine).
bool sotto_emulatore() {
#ifdef CONTASEGNI_EMULATO
  return true;
#else
  return false;
#endif
}

// A kernel that does not align large mappings to large pages (Linux before
// 6.7, say) gives one that starts anywhere: while this is set, every
// mapping starts a page past a large page's start, as such a kernel may
// place it.
bool fuori_asse = false;

} // namespace

extern "C" void *mmap(void *dove, std::size_t byte, int protezione, int modo,
                      int fd, off_t da) {
  using funzione = void *(*)(void *, std::size_t, int, int, int, off_t);
  static const funzione vera =
      reinterpret_cast<funzione>(dlsym(RTLD_NEXT, "mmap"));
  if (!fuori_asse) {
    return vera(dove, byte, protezione, modo, fd, da);
  }
  constexpr std::size_t pagina = 4096;
  std::size_t tutto = byte + pagina_grande + pagina;
  char *p = static_cast<char *>(vera(dove, tutto, protezione, modo, fd, da));
  if (p == MAP_FAILED) {
    return p;
  }
  std::uintptr_t asse =
      (reinterpret_cast<std::uintptr_t>(p) + pagina_grande - 1) /
      pagina_grande * pagina_grande;
  char *inizio = reinterpret_cast<char *>(asse) + pagina;
  munmap(p, static_cast<std::size_t>(inizio - p));
  munmap(inizio + byte, static_cast<std::size_t>(p + tutto - inizio - byte));
  return inizio;
}

namespace {

// A large block, written at both ends, takes its size in whole large pages
// of address space, starts on a large page, and leaves nothing behind.
TEST(BloccoDiMemoria, BloccoGrandeAllineatoEResoIntero) {
  if (sotto_emulatore()) {
    GTEST_SKIP() << "under an emulator the address space is the emulator's";
  }
  const std::size_t misure[] = {pagina_grande, pagina_grande + 1, 8 * mega,
                                8 * mega + 12345, 31 * mega - 8};
  for (bool disallineata : {false, true}) {
    for (std::size_t byte : misure) {
      SCOPED_TRACE(disallineata ? "mapped a page past a large page"
                                : "mapped where the kernel likes");
      const std::size_t intero =
          (byte + pagina_grande - 1) / pagina_grande * pagina_grande;
      long prima = spazio_kib();
      ASSERT_GT(prima, 0) << "no VmSize in /proc/self/status";
      fuori_asse = disallineata;
      char *p = static_cast<char *>(prendi_memoria(byte));
      fuori_asse = false;
      long preso = spazio_kib();
      ASSERT_NE(p, nullptr) << byte;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % pagina_grande, 0u)
          << byte;
      EXPECT_EQ(preso - prima, static_cast<long>(intero / 1024)) << byte;
      p[0] = 1;
      p[byte - 1] = 2;
      rendi_memoria(p, byte);
      EXPECT_EQ(spazio_kib(), prima) << byte;
    }
  }
}

// A small block comes and goes as any other.
TEST(BloccoDiMemoria, BloccoPiccolo) {
  const std::size_t misure[] = {1, 8, 4096, pagina_grande - 1};
  for (std::size_t byte : misure) {
    char *p = static_cast<char *>(prendi_memoria(byte));
    ASSERT_NE(p, nullptr) << byte;
    p[0] = 1;
    p[byte - 1] = 2;
    rendi_memoria(p, byte);
  }
}

// Under a limit on the address space, a block beyond it is null, and the
// limit taken away, the same block can be had.
TEST(BloccoDiMemoria, OltreIlLimiteNullo) {
  if (sotto_emulatore()) {
    GTEST_SKIP() << "under an emulator the address space is the emulator's";
  }
#ifdef CONTASEGNI_SANITIZZATO
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
  rlimit prima{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &prima), 0);
  long ora = spazio_kib();
  ASSERT_GT(ora, 0);
  rlimit stretto = prima;
  stretto.rlim_cur = static_cast<rlim_t>(ora) * 1024 + 64 * mega;
  ASSERT_EQ(setrlimit(RLIMIT_AS, &stretto), 0);
  void *p = prendi_memoria(128 * mega);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &prima), 0);
  EXPECT_EQ(p, nullptr);
  p = prendi_memoria(128 * mega);
  ASSERT_NE(p, nullptr);
  rendi_memoria(p, 128 * mega);
}

} // namespace
