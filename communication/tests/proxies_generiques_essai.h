// What the tests of generic proxies and of the built-in services share: a
// service with one method per kind of parameter (essai_proxies.contrat), the
// objects it takes and lends (a callback, a progress factory's windows), and an invoker that hands a request's bytes
// straight to a serving proxy's Executer or to a list of proxies, as the link
// would, and keeps what it saw.
//
//   IPtr<TInvocateurDirectEssai> inv(Creer<TInvocateurDirectEssai>(proxyServant));
//   proxyAppelant->SetInvocateur(inv.get());
//   Interroger<IEssaiProxies>(proxyAppelant)->Vide();   // inv->appels[0].indiceMethode == 3
#pragma once

#include "communication/services/liste_proxies_services_invocables.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/progression.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/contrats/ancetre_essai.h"
#include "testing/contrats/essai_proxies_contrat.h"
#include "testing/fabrique_progression_essai.h"
#include "testing/rappel_essai.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <numeric>
#include <span>
#include <vector>

namespace orvane::test {

// Serves IEssaiProxies and IEssaiProgression.
class TServiceEssaiProxies : public TObjetInterfacable, public IEssaiProxies, public IEssaiProgression {
 public:
  TServiceEssaiProxies() : TObjetInterfacable(true) {}

  void Vide() override { ++appels; }
  double Calculer(int32_t a, double b) override {
    ++appels;
    return a * b;
  }
  void Lire(QString& texte, TPoint& point) override {
    ++appels;
    texte = u"lu"_qs;
    point = {3, 4, u"P"_qs};
  }
  void Modifier(int32_t& valeur, QString& texte) override {
    ++appels;
    valeur += 1;
    texte += u"+"_qs;
  }
  TPoint Deplacer(const TPoint& point) override {
    ++appels;
    return {point.X + 10, point.Y + 20, point.Nom + u"'"_qs};
  }
  TEntiers Longueurs(const TPoints& points) override {
    ++appels;
    TEntiers r;
    for (const TPoint& p : points) r.push_back(static_cast<int32_t>(p.Nom.size()));
    return r;
  }
  int32_t Additionner(std::span<const int32_t> valeurs) override {
    ++appels;
    return std::accumulate(valeurs.begin(), valeurs.end(), 0);
  }
  IPtr<IEssaiAncetre> Relayer(IEssaiAncetre* cible) override {
    ++appels;
    return IPtr<IEssaiAncetre>(TAncetre::De(cible ? cible->Version() * 2 : -1));
  }
  void Rappeler(IEssaiRappel* rappel, int32_t nombre) override {
    ++appels;
    rappelRecu = rappel != nullptr;
    for (int32_t i = 1; rappel && i <= nombre; ++i) rappel->Etape(i, u"étape"_qs);
    rappelGarde = rappel;
  }
  int64_t Decaler(int64_t echeanceParam) override {
    ++appels;
    echeance = echeanceParam;
    return echeanceParam + 1000;
  }
  void Echouer(const QString& texte) override {
    ++appels;
    throw Exception(texte);
  }
  QString Echo(const QString& texte) override {
    ++appels;
    return texte;
  }
  void Attendre() override { ++appels; }
  void Proteger() override { ++appels; }
  // One progress through each operation of the factory; fails after showing
  // it when Etapes is negative.
  void Progresser(IFabriqueProgression* fabrique, const QString& titre, int32_t etapes) override {
    ++appels;
    fabriqueRecue = fabrique != nullptr;
    if (!fabrique) return;
    const IPtr<IProgression> p = fabrique->CreerProgression(OvPOAvecInterruption | OvPOChiffreProgression, titre);
    p->SetValeurMin(1);
    p->SetValeurMax(etapes);
    p->Afficher();
    if (etapes < 0) throw Exception(u"étapes négatives"_qs);
    p->SetChangeTitre(titre + u" !"_qs);
    p->SetTexteInfo(u"presque"_qs);
    p->SetValeur(etapes);
    p->SetOptions(OvPOChiffreProgression | OvPOAfficherRestant);
    p->Masquer();
  }

  int appels = 0;
  bool rappelRecu = false;
  bool fabriqueRecue = false;
  IPtr<IEssaiRappel> rappelGarde;
  int64_t echeance = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEssaiProxies, IEssaiProgression>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// One request as the invoker saw it.
struct TAppelVuEssai {
  TGUID guidService;
  int32_t indiceMethode = 0;
  QByteArray parametres;
  int32_t autorisations = 0;
  bool sensUnique = false;
  QByteArray resultat;
};

// Hands each request to the serving proxy's Executer, or to a list of
// proxies (as an interlocutor serves a request), with the options changed by
// the bits of alteration, and gives back its result (nothing for a one-way
// call).
class TInvocateurDirectEssai : public TObjetInterfacable, public IInvocateurService {
 public:
  explicit TInvocateurDirectEssai(IProxyServiceInvocable* servant, int32_t typeDeClient = 128)
      : TObjetInterfacable(true), typeDeClient_(typeDeClient) {
    const IPtr<IProxyServiceInvocable> garde(servant);
    servir_ = [garde](const TGUID&, int32_t n, IInterface* contexte, const QByteArray& parametres, int32_t a) {
      return garde->Executer(n, contexte, parametres, a);
    };
  }
  TInvocateurDirectEssai(TListeProxiesServicesInvocables* liste, int32_t typeDeClient)
      : TObjetInterfacable(true), typeDeClient_(typeDeClient) {
    servir_ = [liste](const TGUID& guid, int32_t n, IInterface* contexte, const QByteArray& parametres, int32_t a) {
      return liste->InvoquerService(guid, n, parametres, {}, nullptr, contexte, a);
    };
  }

  int32_t GetTypeDeClient() override { return typeDeClient_; }
  bool GetIndicateurCreation() override { return false; }
  IPtr<IInterface> GetContexteSerialisation() override { return contexte; }
  void Invoquer(QByteArray& resultat, const TGUID& guidService, int32_t indiceMethode, QByteArray& parametres,
                int32_t autorisations, bool sensUnique) override {
    appels.push_back({guidService, indiceMethode, parametres, autorisations, sensUnique, {}});
    IInterface* cote = contexteServant ? contexteServant.get() : contexte.get();
    const QByteArray r = reponse ? reponse(guidService, indiceMethode)
                                 : servir_(guidService, indiceMethode, cote, parametres, autorisations ^ alteration);
    resultat = sensUnique ? QByteArray() : r;
    appels.back().resultat = resultat;
  }

  // The calling side's serialisation context, and the serving side's when it differs.
  IPtr<IInterface> contexte;
  IPtr<IInterface> contexteServant;
  int32_t alteration = 0;
  // When set, answers in place of the target: the peer's bytes, as sent.
  std::function<QByteArray(const TGUID& guidService, int32_t indiceMethode)> reponse;
  std::vector<TAppelVuEssai> appels;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInvocateurService>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::function<QByteArray(const TGUID&, int32_t, IInterface*, const QByteArray&, int32_t)> servir_;
  int32_t typeDeClient_;
};

// A generic proxy of the contract interface I.
template <class I>
IPtr<IProxyServiceInvocable> ProxyDe(int32_t typesDeClients, bool asynchrone = false) {
  IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<I>()));
  return IPtr<IProxyServiceInvocable>(
      Creer<TProxyGeneriqueServiceInvocable>(description.get(), typesDeClients, asynchrone));
}

// A call of each kind of parameter on an IEssaiProxies served by
// TServiceEssaiProxies, checking what comes back, and the method number it uses.
struct TCasAllerRetourEssai {
  const char* nom;
  std::function<void(IEssaiProxies*)> appel;
  int32_t indiceMethode;
};

inline std::vector<TCasAllerRetourEssai> CasAllerRetourEssai() {
  return {
      {"sans paramètre", [](IEssaiProxies* p) { p->Vide(); }, 3},
      {"entrées et résultat", [](IEssaiProxies* p) { EXPECT_DOUBLE_EQ(p->Calculer(3, 1.5), 4.5); }, 4},
      {"sorties",
       [](IEssaiProxies* p) {
         QString texte = u"ancien"_qs;
         TPoint point;
         p->Lire(texte, point);
         EXPECT_EQ(texte, u"lu"_qs);
         EXPECT_EQ(point.X, 3);
         EXPECT_EQ(point.Nom, u"P"_qs);
       },
       5},
      {"var",
       [](IEssaiProxies* p) {
         int32_t valeur = 41;
         QString texte = u"a"_qs;
         p->Modifier(valeur, texte);
         EXPECT_EQ(valeur, 42);
         EXPECT_EQ(texte, u"a+"_qs);
       },
       6},
      {"enregistrement",
       [](IEssaiProxies* p) {
         const TPoint r = p->Deplacer({1, 2, u"é"_qs});
         EXPECT_EQ(r.X, 11);
         EXPECT_EQ(r.Y, 22);
         EXPECT_EQ(r.Nom, u"é'"_qs);
       },
       7},
      {"tableau dynamique",
       [](IEssaiProxies* p) {
         TPoints points;
         points.push_back({0, 0, u"ab"_qs});
         points.push_back({0, 0, u"abcd"_qs});
         EXPECT_EQ(p->Longueurs(points), (TEntiers{2, 4}));
       },
       8},
      {"tableau ouvert",
       [](IEssaiProxies* p) {
         const int32_t valeurs[] = {1, 2, 3, 4};
         EXPECT_EQ(p->Additionner(valeurs), 10);
       },
       9},
      {"interface",
       [](IEssaiProxies* p) {
         IPtr<IEssaiAncetre> cible(test::TAncetre::De(21));
         EXPECT_EQ(p->Relayer(cible.get())->Version(), 42);
         EXPECT_EQ(p->Relayer(nullptr)->Version(), -1);
       },
       10},
      {"Int64", [](IEssaiProxies* p) { EXPECT_EQ(p->Decaler(5000), 6000); }, 12},
      {"chaîne", [](IEssaiProxies* p) { EXPECT_EQ(p->Echo(u"écho"_qs), u"écho"_qs); }, 14},
  };
}

}  // namespace orvane::test
