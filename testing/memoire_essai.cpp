/*
 * Measures the peak of heap use around an action with two process-wide atomics, a running total
 * and its highest value, which the allocator hooks update. PicMemoire resets the shared peak, so
 * measures must not nest or overlap.
 */
#include "testing/memoire_essai.h"

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define OV_MEMOIRE_COMPTEE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_MEMOIRE_COMPTEE 1
#endif
#endif

#ifdef OV_MEMOIRE_COMPTEE
// The sanitizer's allocator interface (its header does not ship with every compiler).
extern "C" {
size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                              void (*freeHook)(const volatile void*));
}
#endif

namespace orvane::test {

namespace {

// Signed, since freeing a block allocated before the hooks were installed can take the total below
// zero; only differences count.
std::atomic<int64_t> g_courant{0};
std::atomic<int64_t> g_pic{0};

#ifdef OV_MEMOIRE_COMPTEE
void SurAllocation(const volatile void* /*adresse*/, size_t taille) {
  const int64_t courant =
      g_courant.fetch_add(static_cast<int64_t>(taille), std::memory_order_relaxed) + static_cast<int64_t>(taille);
  int64_t pic = g_pic.load(std::memory_order_relaxed);
  // A failed exchange reloads pic, so the loop ends once another thread has stored a peak at least
  // as high.
  while (courant > pic && !g_pic.compare_exchange_weak(pic, courant, std::memory_order_relaxed)) {
  }
}

void SurLiberation(const volatile void* adresse) {
  g_courant.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(adresse)), std::memory_order_relaxed);
}

bool InstallerCrochets() {
  // The static makes installation happen once; a second pair of hooks would count every block
  // twice.
  static const bool installes = __sanitizer_install_malloc_and_free_hooks(&SurAllocation, &SurLiberation) != 0;
  return installes;
}
#endif

}  // namespace

bool MesureMemoireDisponible() {
#ifdef OV_MEMOIRE_COMPTEE
  return InstallerCrochets();
#else
  return false;
#endif
}

int64_t PicMemoire(const std::function<void()>& action) {
  // Comes before the total is read, so the hooks already count when the action starts.
  const bool compte = MesureMemoireDisponible();
  const int64_t depart = g_courant.load(std::memory_order_relaxed);
  g_pic.store(depart, std::memory_order_relaxed);
  action();
  return compte ? g_pic.load(std::memory_order_relaxed) - depart : 0;
}

}  // namespace orvane::test
