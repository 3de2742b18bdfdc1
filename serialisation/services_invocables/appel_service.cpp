#include "serialisation/services_invocables/appel_service.h"

#include "foundation/base/exceptions.h"
#include "foundation/containers/textes_conteneurs.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/services_invocables/textes_services.h"
#include "serialisation/services_invocables/trame_appel.h"

#include <QBuffer>
#include <QThread>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {

namespace {

// The numbers of the three root methods, which never travel.
constexpr int32_t NombreMethodesRacine = 3;

// A call's containers, in parameter order; few enough to live on the stack.
using Conteneurs = QVarLengthArray<TConteneurParametre*, 8>;

// One container per parameter, in order, then the couplings. On failure the
// containers made so far stay in conteneurs for the caller to release.
void CreerConteneurs(const TInfoMethodeServiceInvocable* methode, Conteneurs& conteneurs) {
  conteneurs.resize(methode->NbParametres());
  std::fill(conteneurs.begin(), conteneurs.end(), nullptr);
  for (int32_t i = 0; i < methode->NbParametres(); ++i) conteneurs[i] = methode->GetParametre(i)->CreerConteneur();
  for (const TypeInfoCouplageParametresServiceInvocable& couplage : methode->InfoCouplages())
    couplage.CouplerConteneurs(conteneurs);
}

// Releases every container in descending order, each even when another
// failed; the first failure is raised once all are released.
void LibererConteneurs(const TInfoMethodeServiceInvocable* methode, Conteneurs& conteneurs, bool liberer) {
  std::exception_ptr erreur;
  for (auto i = static_cast<int32_t>(conteneurs.size()) - 1; i >= 0; --i) {
    TConteneurParametre* conteneur = std::exchange(conteneurs[i], nullptr);
    if (!conteneur) continue;
    try {
      methode->GetParametre(i)->LibererConteneur(conteneur, liberer);
    } catch (...) {
      if (!erreur) erreur = std::current_exception();
    }
  }
  if (erreur) std::rethrow_exception(erreur);
}

// The same while another failure is on its way: theirs are dropped.
void LibererConteneursApresErreur(const TInfoMethodeServiceInvocable* methode, Conteneurs& conteneurs,
                                  bool liberer) noexcept {
  try {
    LibererConteneurs(methode, conteneurs, liberer);
  } catch (...) {
  }
}

TConteneurParametre* Conteneur(const Conteneurs& conteneurs, int32_t i) { return conteneurs[i]; }

// A memory stream and a binary formatter over it, for one body at a time,
// open for writing or for reading. Each thread keeps a few of each for its
// calls' bodies, open: a body takes one (a new one when a call made while
// another body is written or read, by a serialiser, finds none left) and
// gives it back without bytes or context. One left by a failure, or whose
// formatter something still holds, is not kept.
class TAtelierCorps {
 public:
  explicit TAtelierCorps(QIODevice::OpenMode mode) : formateur_(Creer<TBinaryFormatter>(&flux_)) {
    flux_.open(mode);
    mode_ = flux_.openMode();
  }
  TAtelierCorps(const TAtelierCorps&) = delete;
  TAtelierCorps& operator=(const TAtelierCorps&) = delete;

  // The formatter over these bytes from that position, with the call's context.
  IFormatter* Formateur(QByteArray octets, qint64 position, IInterface* contexte) {
    // Reopened if the last body's serialisers left it otherwise.
    if (flux_.openMode() != mode_) {
      flux_.close();
      flux_.open(mode_);
    }
    flux_.buffer() = std::move(octets);
    flux_.seek(position);
    formateur_->SetContexte(contexte);
    return formateur_.get();
  }
  // The stream's bytes, taken out.
  QByteArray Prendre() { return std::exchange(flux_.buffer(), {}); }
  // Emptied; false when the formatter is held elsewhere.
  bool Vider() {
    formateur_->SetContexte(nullptr);
    flux_.buffer() = QByteArray();
    return formateur_->RefCount() == 1;
  }

 private:
  // Declared before the formatter, which goes first.
  QBuffer flux_;
  IPtr<TBinaryFormatter> formateur_;
  // As the stream reports it once open.
  QIODevice::OpenMode mode_;
};

// Set when the thread's kept workshops are gone, at its end: a body written
// or read after that (by another object's destructor) uses its own.
thread_local bool ateliersFinis = false;

// The thread's kept workshops. Made after the thread's Qt data, so that a
// thread's end frees the streams before that data goes.
class TAteliersThread {
 public:
  TAteliersThread() { QThread::currentThread(); }
  ~TAteliersThread() { ateliersFinis = true; }
  TAteliersThread(const TAteliersThread&) = delete;
  TAteliersThread& operator=(const TAteliersThread&) = delete;
  static std::unique_ptr<TAtelierCorps> Nouveau(bool ecriture) {
    return std::make_unique<TAtelierCorps>(ecriture ? QIODevice::WriteOnly : QIODevice::ReadOnly);
  }
  std::unique_ptr<TAtelierCorps> Prendre(bool ecriture) {
    auto& libres = libres_[ecriture];
    if (libres.empty()) return Nouveau(ecriture);
    std::unique_ptr<TAtelierCorps> atelier = std::move(libres.back());
    libres.pop_back();
    return atelier;
  }
  void Rendre(bool ecriture, std::unique_ptr<TAtelierCorps> atelier) {
    auto& libres = libres_[ecriture];
    if (atelier->Vider() && libres.size() < kGardes) libres.push_back(std::move(atelier));
  }

 private:
  static constexpr size_t kGardes = 4;
  // For reading, for writing.
  std::vector<std::unique_ptr<TAtelierCorps>> libres_[2];
};

// A workshop of the thread for a scope; kept again only when the scope ends normally.
class TAtelierPris {
 public:
  explicit TAtelierPris(bool ecriture)
      : ecriture_(ecriture),
        atelier_(Ateliers() ? Ateliers()->Prendre(ecriture) : TAteliersThread::Nouveau(ecriture)) {}
  ~TAtelierPris() {
    if (std::uncaught_exceptions() == exceptions_ && Ateliers()) Ateliers()->Rendre(ecriture_, std::move(atelier_));
  }
  TAtelierPris(const TAtelierPris&) = delete;
  TAtelierPris& operator=(const TAtelierPris&) = delete;
  TAtelierCorps* operator->() const { return atelier_.get(); }

 private:
  // Nil once the thread's are gone.
  static TAteliersThread* Ateliers() {
    if (ateliersFinis) return nullptr;
    thread_local TAteliersThread ateliers;
    return &ateliers;
  }
  bool ecriture_;
  std::unique_ptr<TAtelierCorps> atelier_;
  int exceptions_ = std::uncaught_exceptions();
};

// The size of the last request and of the last reply body written by the
// thread (up to a cap): a thread's calls tend to carry bodies alike.
enum TypeCorps : uint8_t { tcRequete, tcReponse };
thread_local qsizetype tailleDernierCorps[2] = {0, 0};

// What ecrire writes through a binary formatter, after kPlaceAvantCorps free
// bytes taken off the front afterwards: they stay as room before the bytes
// (nothing moves); a body with nothing written is empty.
template <class Ecrire>
QByteArray EcrireApresPlace(TypeCorps type, IInterface* contexte, Ecrire&& ecrire) {
  // Room from the start for a small body, or for one as large as the last
  // body of its kind, and after it: such a body is written without the
  // buffer growing.
  constexpr qsizetype kCapaciteInitiale = 256;
  constexpr qsizetype kTailleRetenueMax = 64 * 1024;
  qsizetype& tailleDerniere = tailleDernierCorps[type];
  QByteArray octets;
  octets.reserve(std::max(kCapaciteInitiale, kPlaceAvantCorps + tailleDerniere + kPlaceApresCorps));
  octets.fill('\0', kPlaceAvantCorps);
  const TAtelierPris atelier(true);
  ecrire(atelier->Formateur(std::move(octets), kPlaceAvantCorps, contexte));
  QByteArray corps = atelier->Prendre();
  tailleDerniere = std::min(corps.size() - kPlaceAvantCorps, kTailleRetenueMax);
  if (corps.size() == kPlaceAvantCorps) return {};
  corps.remove(0, kPlaceAvantCorps);
  return corps;
}

// Has lire read the body through a binary formatter.
template <class Lire>
void LireCorps(IInterface* contexte, const QByteArray& corps, Lire&& lire) {
  const TAtelierPris atelier(false);
  lire(atelier->Formateur(corps, 0, contexte));
}

}  // namespace

int32_t OptionsSecuriteAppel(IInfoServiceInvocable* service, const TInfoMethodeServiceInvocable* methode) {
  return service->GetAutorisationsSpeciales() | methode->AutorisationsSpeciales();
}

void VerifierOptionsSecurite(IInfoServiceInvocable* service, const TInfoMethodeServiceInvocable* methode,
                             int32_t optionsRecues, int32_t bitsIgnores) {
  if ((optionsRecues ^ OptionsSecuriteAppel(service, methode)) & ~bitsIgnores)
    throw Exception(SAccesRefuseOptionsSecurite);
}

TInfoMethodeServiceInvocable* MethodeAppelable(IInfoServiceInvocable* service, int32_t numero) {
  if (numero < NombreMethodesRacine || numero >= service->GetNombreMethodes())
    throw Exception(SMethodeServiceInconnue, {service->GetNomService(), numero});
  return service->GetMethode(numero);
}

void AppelerMethodeService(IInfoServiceInvocable* service, int32_t numero, uint8_t* trame,
                           const TypeEchangeAppelService& echange, IInterface* contexte,
                           TypeClasseFormatSerialisation format) {
  if (!format) format = TFSTout::Classe();
  const TInfoMethodeServiceInvocable* methode = MethodeAppelable(service, numero);
  const int32_t nombre = methode->NbParametres();
  Conteneurs conteneurs;
  try {
    CreerConteneurs(methode, conteneurs);

    for (int32_t i = 0; i < nombre; ++i) {
      const TInfoParametreServiceInvocable* p = methode->GetParametre(i);
      if (p->AMode(TypeModeParametre::mpEntrant))
        p->CopierValeur(p->AdresseValeur(trame), Conteneur(conteneurs, i)->AdresseValeur(), false);
    }
    QByteArray requete = EcrireApresPlace(tcRequete, contexte, [&](IFormatter* f) {
      for (int32_t i = 0; i < nombre; ++i) {
        const TInfoParametreServiceInvocable* p = methode->GetParametre(i);
        if (p->AMode(TypeModeParametre::mpEntrant)) p->EcrireValeur(Conteneur(conteneurs, i), f, format, false);
      }
    });
    const QByteArray reponse = echange(numero, std::move(requete), OptionsSecuriteAppel(service, methode));

    LireCorps(contexte, reponse, [&](IFormatter* f) {
      for (int32_t i = nombre - 1; i >= 0; --i) {
        const TInfoParametreServiceInvocable* p = methode->GetParametre(i);
        if (!p->AMode(TypeModeParametre::mpSortant)) continue;
        TConteneurParametre* c = Conteneur(conteneurs, i);
        p->LireValeur(c, f, format, p->EstEntrantSortant());
        p->CopierValeur(c->AdresseValeur(), p->AdresseValeur(trame), false);
      }
    });
  } catch (...) {
    LibererConteneursApresErreur(methode, conteneurs, false);
    throw;
  }
  LibererConteneurs(methode, conteneurs, false);
}

QByteArray ExecuterMethodeService(IInfoServiceInvocable* service, int32_t numero, const QByteArray& requete,
                                  int32_t optionsRecues, const TypeInvocationTrame& invoquer, IInterface* contexte,
                                  TypeClasseFormatSerialisation format, int32_t bitsIgnores) {
  if (!format) format = TFSTout::Classe();
  const TInfoMethodeServiceInvocable* methode = MethodeAppelable(service, numero);
  VerifierOptionsSecurite(service, methode, optionsRecues, bitsIgnores);
  const int32_t nombre = methode->NbParametres();
  TTrameAppel trame(methode->TaillePile());
  QByteArray reponse;
  Conteneurs conteneurs;
  try {
    CreerConteneurs(methode, conteneurs);
    LireCorps(contexte, requete, [&](IFormatter* f) {
      for (int32_t i = 0; i < nombre; ++i) {
        const TInfoParametreServiceInvocable* p = methode->GetParametre(i);
        TConteneurParametre* c = Conteneur(conteneurs, i);
        if (p->AMode(TypeModeParametre::mpEntrant)) p->LireValeur(c, f, format, false);
        const bool parReference = p->AMode(TypeModeParametre::mpParReference);
        const int64_t taille = parReference ? 8 : p->Taille();
        // The layout is derived locally; a description changed after it is refused here.
        if (p->Offset() < 0 || p->Offset() + taille > trame.Taille()) throw ERangeError(SErreurVerificationEtendue);
        if (parReference)
          p->StockerAdresse(trame.Donnees(), c->AdresseValeur());
        else
          std::memcpy(trame.Donnees() + p->Offset(), c->AdresseValeur(), static_cast<size_t>(taille));
      }
    });

    invoquer(numero, trame.Donnees());
    if (methode->ResultatDansRegistre()) {
      const TInfoParametreServiceInvocable* resultat = methode->GetParametre(0);
      std::memcpy(Conteneur(conteneurs, 0)->AdresseValeur(), trame.Donnees() + OffsetResultatTrame,
                  static_cast<size_t>(resultat->Taille()));
    }

    reponse = EcrireApresPlace(tcReponse, contexte, [&](IFormatter* f) {
      for (int32_t i = nombre - 1; i >= 0; --i) {
        const TInfoParametreServiceInvocable* p = methode->GetParametre(i);
        if (p->AMode(TypeModeParametre::mpSortant))
          p->EcrireValeur(Conteneur(conteneurs, i), f, format, p->EstEntrantSortant());
      }
    });
  } catch (...) {
    LibererConteneursApresErreur(methode, conteneurs, true);
    throw;
  }
  LibererConteneurs(methode, conteneurs, true);
  return reponse;
}

}  // namespace orvane
