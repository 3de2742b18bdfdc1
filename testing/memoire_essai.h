// The memory that an action holds at its peak, for the tests that bound what
// a hostile input may make a reader allocate: a count of heap bytes taken
// through the address sanitizer's allocator hooks. In a build without the
// sanitizer nothing is counted: MesureMemoireDisponible() is false and the
// tests leave the bound unchecked.
//
//   const int64_t pic = test::PicMemoire([&] { EXPECT_THROW(lecteur.Lire(octets), EReadError); });
//   if (test::MesureMemoireDisponible()) EXPECT_LT(pic, 64 * octets.size() + (1 << 20));
#pragma once

#include <cstdint>
#include <functional>

namespace orvane::test {

bool MesureMemoireDisponible();

// The most heap bytes held at once while the action ran, beyond those held
// when it began (every thread's allocations count). The action checks its
// own refusal: an exception that leaves it leaves this call too.
int64_t PicMemoire(const std::function<void()>& action);

}  // namespace orvane::test
