// Owned handles: a handle of the platform layer (a file descriptor, an SQLite
// connection or statement, a registry key, a service table...) held by one
// owner, which releases it once: when the owner goes, or earlier with Fermer
// when the release's own result matters. Move-only.
//
// A rule type says what the handle is and how it is released (as
// RegleHandleSysteme of handle_systeme.h for file descriptors):
//   struct RegleHandleSysteme {
//     using Valeur = int;
//     static constexpr int kAucun = kHandleInvalide;                 // no handle
//     static bool Liberer(int handle) { return FermerHandle(handle); }   // false: errno set
//   };
//
//   TypeHandleSysteme fd(open(chemin, O_RDONLY | O_CLOEXEC));
//   if (!fd) return false;
//   if (read(fd.Get(), tampon, taille) < 0) return false;   // closed, errno of read kept
//   return fd.Fermer();                                     // the close's own result
//
// The release on destruction keeps errno as it was, so that an early return
// reports the failure that caused it, not the release's.
#pragma once

#include <cerrno>
#include <utility>

namespace orvane::plateforme {

template <class Regle>
class TypeHandlePossede {
 public:
  using Valeur = typename Regle::Valeur;

  TypeHandlePossede() noexcept = default;
  explicit TypeHandlePossede(Valeur valeur) noexcept : valeur_(valeur) {}
  ~TypeHandlePossede() { Reinitialiser(); }

  TypeHandlePossede(TypeHandlePossede&& autre) noexcept : valeur_(autre.Abandonner()) {}
  TypeHandlePossede& operator=(TypeHandlePossede&& autre) noexcept {
    if (this != &autre) Reinitialiser(autre.Abandonner());
    return *this;
  }
  TypeHandlePossede(const TypeHandlePossede&) = delete;
  TypeHandlePossede& operator=(const TypeHandlePossede&) = delete;

  Valeur Get() const noexcept { return valeur_; }
  explicit operator bool() const noexcept { return valeur_ != Regle::kAucun; }

  // Releases the handle now: true when the release succeeds (or nothing is
  // held), false with errno set by the release.
  bool Fermer() noexcept {
    if (valeur_ == Regle::kAucun) return true;
    return Regle::Liberer(std::exchange(valeur_, Regle::kAucun));
  }

  // Gives the handle to the caller, who releases it from then on.
  [[nodiscard]] Valeur Abandonner() noexcept { return std::exchange(valeur_, Regle::kAucun); }

  // Releases what is held (errno kept) and holds the new handle.
  void Reinitialiser(Valeur valeur = Regle::kAucun) noexcept {
    const Valeur ancienne = std::exchange(valeur_, valeur);
    if (ancienne == Regle::kAucun) return;
    const int erreur = errno;
    Regle::Liberer(ancienne);
    errno = erreur;
  }

  // The place where a call that hands out a handle through an out-parameter
  // writes it; what was held is released first.
  Valeur& Recevoir() noexcept {
    Reinitialiser();
    return valeur_;
  }

 private:
  Valeur valeur_ = Regle::kAucun;
};

}  // namespace orvane::plateforme
