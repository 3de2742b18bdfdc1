// A thread's stock of freed memory blocks of one size, handed again to the
// next allocations of that size on the same thread: objects made and freed
// at every message skip the allocator. A block freed on another thread joins
// that thread's stock; a full stock frees what it is given. A class takes it
// through TAllocationRecyclee (its own operator new and delete); a derived
// class of another size allocates as usual.
//
//   class TMessage : public TObject, public TAllocationRecyclee<TMessage> { ... };
//
// Each stock is trivial, so that destructors running after the thread's own
// cleanup (static objects, at exit) may still give blocks back: the cleanup
// frees the stocked blocks and closes the stock, which frees what comes later.
#pragma once

#include <cstddef>
#include <new>

namespace orvane {

template <size_t Taille, int Capacite = 8>
class TReserveBlocs {
 public:
  static void* Prendre() {
    TStock& s = stock_;
    if (s.nombre > 0) return s.blocs[--s.nombre];
    return ::operator new(Taille);
  }

  static void Rendre(void* bloc) noexcept {
    TStock& s = stock_;
    if (!s.ouvert) {
      if (s.ferme) {
        ::operator delete(bloc);
        return;
      }
      static_cast<void>(&fermeture_);  // registers the thread's cleanup
    }
    if (s.nombre == Capacite) {
      ::operator delete(bloc);
      return;
    }
    s.blocs[s.nombre++] = bloc;
  }

 private:
  struct TStock {
    void* blocs[Capacite];
    int nombre;
    bool ouvert;
    bool ferme;
  };
  struct TFermeture {
    TFermeture() noexcept { stock_.ouvert = true; }
    ~TFermeture() {
      TStock& s = stock_;
      while (s.nombre > 0) ::operator delete(s.blocs[--s.nombre]);
      s.ouvert = false;
      s.ferme = true;
    }
  };
  static thread_local constinit inline TStock stock_{};
  static thread_local inline TFermeture fermeture_;
};

template <class T, int Capacite = 8>
class TAllocationRecyclee {
 public:
  static void* operator new(size_t taille) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    return taille == sizeof(T) ? TReserveBlocs<sizeof(T), Capacite>::Prendre() : ::operator new(taille);
  }
  static void operator delete(void* bloc, size_t taille) noexcept {
    if (taille == sizeof(T))
      TReserveBlocs<sizeof(T), Capacite>::Rendre(bloc);
    else
      ::operator delete(bloc);
  }
};

}  // namespace orvane
