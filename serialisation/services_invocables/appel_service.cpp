#include "serialisation/services_invocables/appel_service.h"

#include "foundation/base/exceptions.h"
#include "foundation/containers/textes_conteneurs.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/services_invocables/textes_services.h"
#include "serialisation/services_invocables/trame_appel.h"

#include <QBuffer>

#include <cstring>
#include <exception>
#include <utility>
#include <vector>

namespace orvane {

namespace {

// The numbers of the three root methods, which never travel.
constexpr int32_t NombreMethodesRacine = 3;

using Conteneurs = std::vector<TConteneurParametre*>;

// One container per parameter, in order, then the couplings. On failure the
// containers made so far stay in conteneurs for the caller to release.
void CreerConteneurs(const TInfoMethodeServiceInvocable* methode, Conteneurs& conteneurs) {
  conteneurs.assign(static_cast<size_t>(methode->NbParametres()), nullptr);
  for (int32_t i = 0; i < methode->NbParametres(); ++i)
    conteneurs[static_cast<size_t>(i)] = methode->GetParametre(i)->CreerConteneur();
  for (const TypeInfoCouplageParametresServiceInvocable& couplage : methode->InfoCouplages())
    couplage.CouplerConteneurs(conteneurs);
}

// Releases every container in descending order, each even when another
// failed; the first failure is raised once all are released.
void LibererConteneurs(const TInfoMethodeServiceInvocable* methode, Conteneurs& conteneurs, bool liberer) {
  std::exception_ptr erreur;
  for (auto i = static_cast<int32_t>(conteneurs.size()) - 1; i >= 0; --i) {
    TConteneurParametre* conteneur = std::exchange(conteneurs[static_cast<size_t>(i)], nullptr);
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

TConteneurParametre* Conteneur(const Conteneurs& conteneurs, int32_t i) { return conteneurs[static_cast<size_t>(i)]; }

// What ecrire writes through a binary formatter, after kPlaceAvantCorps free
// bytes taken off the front afterwards: they stay as room before the bytes
// (nothing moves); a body with nothing written is empty.
template <class Ecrire>
QByteArray EcrireApresPlace(IInterface* contexte, Ecrire&& ecrire) {
  QBuffer flux;
  flux.buffer() = QByteArray(kPlaceAvantCorps, '\0');
  flux.open(QIODevice::WriteOnly);
  flux.seek(kPlaceAvantCorps);
  {
    IPtr<IFormatter> f = Creer<TBinaryFormatter>(&flux);
    f->SetContexte(contexte);
    ecrire(f.get());
  }
  flux.close();
  QByteArray corps = std::exchange(flux.buffer(), {});
  if (corps.size() == kPlaceAvantCorps) return {};
  corps.remove(0, kPlaceAvantCorps);
  return corps;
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
    QByteArray requete = EcrireApresPlace(contexte, [&](IFormatter* f) {
      for (int32_t i = 0; i < nombre; ++i) {
        const TInfoParametreServiceInvocable* p = methode->GetParametre(i);
        if (p->AMode(TypeModeParametre::mpEntrant)) p->EcrireValeur(Conteneur(conteneurs, i), f, format, false);
      }
    });
    const QByteArray reponse = echange(numero, std::move(requete), OptionsSecuriteAppel(service, methode));

    QBuffer flux;
    flux.setData(reponse);
    flux.open(QIODevice::ReadOnly);
    IPtr<IFormatter> f = Creer<TBinaryFormatter>(&flux);
    f->SetContexte(contexte);
    for (int32_t i = nombre - 1; i >= 0; --i) {
      const TInfoParametreServiceInvocable* p = methode->GetParametre(i);
      if (!p->AMode(TypeModeParametre::mpSortant)) continue;
      TConteneurParametre* c = Conteneur(conteneurs, i);
      p->LireValeur(c, f.get(), format, p->EstEntrantSortant());
      p->CopierValeur(c->AdresseValeur(), p->AdresseValeur(trame), false);
    }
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
    {
      QBuffer flux;
      flux.setData(requete);
      flux.open(QIODevice::ReadOnly);
      IPtr<IFormatter> f = Creer<TBinaryFormatter>(&flux);
      f->SetContexte(contexte);
      for (int32_t i = 0; i < nombre; ++i) {
        const TInfoParametreServiceInvocable* p = methode->GetParametre(i);
        TConteneurParametre* c = Conteneur(conteneurs, i);
        if (p->AMode(TypeModeParametre::mpEntrant)) p->LireValeur(c, f.get(), format, false);
        const bool parReference = p->AMode(TypeModeParametre::mpParReference);
        const int64_t taille = parReference ? 8 : p->Taille();
        // The layout is derived locally; a description changed after it is refused here.
        if (p->Offset() < 0 || p->Offset() + taille > trame.Taille()) throw ERangeError(SErreurVerificationEtendue);
        if (parReference)
          p->StockerAdresse(trame.Donnees(), c->AdresseValeur());
        else
          std::memcpy(trame.Donnees() + p->Offset(), c->AdresseValeur(), static_cast<size_t>(taille));
      }
    }

    invoquer(numero, trame.Donnees());
    if (methode->ResultatDansRegistre()) {
      const TInfoParametreServiceInvocable* resultat = methode->GetParametre(0);
      std::memcpy(Conteneur(conteneurs, 0)->AdresseValeur(), trame.Donnees() + OffsetResultatTrame,
                  static_cast<size_t>(resultat->Taille()));
    }

    reponse = EcrireApresPlace(contexte, [&](IFormatter* f) {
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
